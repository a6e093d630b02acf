/*
 * Splits a workbook stream into records and decodes the fields and strings inside them.
 * BiffRecordReader gathers a record and its continuations as views into the stream, without
 * copying bytes, so the stream must outlive them. BiffFieldReader then walks those segments with a
 * segment index and a position that its reads share, which means fields must be read in the order
 * they are stored. Strings may run over segment borders; running out of data throws.
 */
#include "platform/biff_records.h"

#include <algorithm>
#include <cstring>

#include "base/utf8.h"
#include "platform/file_structure_error.h"
#include "platform/xls_code_page.h"

namespace vlrs {

namespace {

constexpr std::uint16_t kContinue = 0x003C;

std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

[[noreturn]] void Short() {
  throw FileStructureError("the file is damaged (a record is shorter than what it holds)");
}

}  // namespace

BiffRecordReader::BiffRecordReader(std::string_view stream, std::size_t offset)
    : stream_(stream), at_(offset) {}

const BiffRecord* BiffRecordReader::next() {
  const auto header = [&](std::size_t at, std::uint16_t& type, std::string_view& data) {
    // `at` never exceeds the stream size, so the subtraction cannot wrap, as a test of the form at
    // + 4 > size could near the top of the range.
    if (stream_.size() - at < 4) {
      throw FileStructureError("the file is damaged (a record runs past the end of the workbook stream)");
    }
    type = U16(stream_, at);
    const std::uint16_t length = U16(stream_, at + 2);
    if (stream_.size() - at - 4 < length) {
      throw FileStructureError("the file is damaged (a record runs past the end of the workbook stream)");
    }
    data = stream_.substr(at + 4, length);
    return at + 4 + length;
  };
  if (at_ >= stream_.size()) return nullptr;
  // Streams are padded to a whole sector with zeros; a zero type and length is that padding.
  if (stream_.size() - at_ >= 4 && U16(stream_, at_) == 0 && U16(stream_, at_ + 2) == 0) return nullptr;
  record_.offset = at_;
  // Clearing keeps the vector's capacity, which is what lets later records reuse it.
  record_.segments.clear();
  std::string_view data;
  at_ = header(at_, record_.type, data);
  record_.segments.push_back(data);
  // One to three leftover bytes end this loop quietly; the following call to next() then reports
  // them as damage.
  while (stream_.size() - at_ >= 4 && U16(stream_, at_) == kContinue) {
    std::uint16_t type = 0;
    at_ = header(at_, type, data);
    record_.segments.push_back(data);
  }
  return &record_;
}

void BiffFieldReader::nextSegment() {
  if (index_ + 1 >= record_.segments.size()) {
    throw FileStructureError("the file is damaged (a string runs past the end of its record)");
  }
  segment_ = record_.segments[++index_];
  pos_ = 0;
}

bool BiffFieldReader::atEnd() const {
  if (leftInSegment() > 0) return false;
  // Empty continuations hold nothing to read, so they do not count as remaining data.
  for (std::size_t s = index_ + 1; s < record_.segments.size(); ++s) {
    if (!record_.segments[s].empty()) return false;
  }
  return true;
}

std::string_view BiffFieldReader::takeAcross(std::size_t n) {
  // Moves on only when the segment is fully spent. A 4-byte field with 2 bytes left throws instead
  // of being joined, and a request for 0 bytes stays where it is.
  if (leftInSegment() == 0 && index_ + 1 < record_.segments.size() && n > 0) nextSegment();
  if (leftInSegment() < n) Short();
  const std::string_view out = segment_.substr(pos_, n);
  pos_ += n;
  return out;
}

void BiffFieldReader::skip(std::size_t n) {
  while (n > 0) {
    // Unlike takeAcross, a skip may cross several segments, empty ones included.
    if (leftInSegment() == 0) {
      if (index_ + 1 >= record_.segments.size()) Short();
      segment_ = record_.segments[++index_];
      pos_ = 0;
      continue;
    }
    const std::size_t step = n < leftInSegment() ? n : leftInSegment();
    pos_ += step;
    n -= step;
  }
}

void BiffFieldReader::appendChars(std::string& out, std::size_t count, bool wide) {
  std::size_t done = 0;
  // Holds the first half of a surrogate pair until the second arrives. It lives outside the loop
  // so that a pair cut by a CONTINUE is still joined.
  char16_t high = 0;
  while (done < count) {
    if (leftInSegment() == 0) {
      // A string cut by a CONTINUE goes on with a fresh flags byte: its characters may change width.
      nextSegment();
      wide = (u8() & 0x01) != 0;
      continue;
    }
    const std::size_t width = wide ? 2 : 1;
    const std::size_t fit = leftInSegment() / width;
    // One byte left where two-byte characters are expected: 1 / 2 is 0, and without this check the
    // loop would never advance.
    if (fit == 0) Short();
    const std::size_t n = fit < count - done ? fit : count - done;
    const std::string_view bytes = take(n * width);
    done += n;
    if (!wide && high == 0) {
      // One-byte characters are Latin-1: runs of ASCII go over as they are.
      for (std::size_t i = 0; i < n;) {
        std::size_t ascii = i;
        while (ascii < n && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
        out.append(bytes.substr(i, ascii - i));
        if (ascii < n) AppendUtf8(out, static_cast<unsigned char>(bytes[ascii++]));
        i = ascii;
      }
      continue;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t c = wide ? static_cast<char16_t>(U16(bytes, 2 * i))
                              : static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
      if (high != 0) {
        if (c >= 0xDC00 && c <= 0xDFFF) {
          // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
          AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (c - 0xDC00));
          high = 0;
          continue;
        }
        // The waiting half found no partner; it is replaced, and `c` is still handled on its own
        // below.
        AppendUtf8(out, kReplacementChar);
        high = 0;
      }
      if (c >= 0xD800 && c <= 0xDBFF) {
        high = c;
      } else {
        AppendUtf8(out, c);
      }
    }
  }
  if (high != 0) AppendUtf8(out, kReplacementChar);
}

std::string BiffFieldReader::unicodeString(int countBytes) {
  const std::size_t count = countBytes == 1 ? u8() : u16();
  const std::uint8_t flags = u8();
  // Both sizes stand before the characters, though the data they measure comes after them, so they
  // must be read now.
  const std::size_t runs = (flags & 0x08) != 0 ? u16() : 0;
  const std::size_t phonetic = (flags & 0x04) != 0 ? u32() : 0;
  std::string out;
  out.reserve(count);
  appendChars(out, count, (flags & 0x01) != 0);
  // Each run takes four bytes. Skipping runs and phonetic data leaves the reader at the field
  // after the string.
  skip(4 * runs);
  skip(phonetic);
  return out;
}

std::string BiffFieldReader::byteString(int countBytes, XlsCodePage& codePage) {
  const std::size_t count = countBytes == 1 ? u8() : u16();
  std::string bytes;
  bytes.reserve(count);
  // No flags byte is expected at a segment border here. The bytes are collected whole before
  // conversion, so a multi-byte character cut by a border reaches the code page in one piece.
  while (bytes.size() < count) {
    if (leftInSegment() == 0) nextSegment();
    const std::size_t n = std::min(leftInSegment(), count - bytes.size());
    bytes.append(take(n));
  }
  return codePage.toUtf8(bytes);
}

}  // namespace vlrs
