/*
 * Encodes an image as a PNG without compressing it. Pixels are laid out as rows of RGBA bytes,
 * wrapped in a zlib stream of stored blocks and framed as length, type, data and checksum chunks.
 * Two checksums are involved: Adler-32 closes the zlib stream, CRC-32 closes each chunk.
 */
#include "calc/png_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace vlrs::calc {

namespace {

// Table-driven CRC-32 with the reflected polynomial; the table is built once, on the first call.
std::uint32_t Crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::string_view bytes) {
  std::uint32_t a = 1, b = 0;
  // Read as unsigned, since a signed char would subtract for bytes above 127. The single byte 97
  // gives a = 98 and b = 98, so the result is 0x00620062.
  for (unsigned char c : bytes) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data. IEND therefore has
// length 0 but still a CRC over its four letters.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  out += typed;
  PutBigEndian(out, Crc32(typed));
}

// A zlib stream of stored blocks (at most 65535 bytes each).
std::string StoredZlib(std::string_view raw) {
  std::string out = "\x78\x01";
  std::size_t pos = 0;
  // Runs at least once, so empty input still gets its final block. 70000 bytes become a block of
  // 65535 with flag 0 and one of 4465 with flag 1; the latter's length bytes are 71 11, followed
  // by the complement 8E EE.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out.append(raw.substr(pos, n));
    pos += n;
  } while (pos < raw.size());
  PutBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

std::string PngBytes(const ui::Image& image) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(image.height) * (1 + 4 * static_cast<std::size_t>(image.width)));
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < image.width; ++x) {
      // Pixels are packed as ARGB and written as RGBA: 0x80FF0010 becomes FF 00 10 80.
      const std::uint32_t argb = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      raw += static_cast<char>((argb >> 16) & 0xFF);
      raw += static_cast<char>((argb >> 8) & 0xFF);
      raw += static_cast<char>(argb & 0xFF);
      raw += static_cast<char>(argb >> 24);
    }
  }
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(image.width));
  PutBigEndian(header, static_cast<std::uint32_t>(image.height));
  // The explicit length 5 keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace vlrs::calc
