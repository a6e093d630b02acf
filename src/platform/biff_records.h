#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

class XlsCodePage;

// One record of a workbook stream with the CONTINUE records that follow it: `segments[0]` is the
// record's own data, the rest the continuations in order.
struct BiffRecord {
  std::uint16_t type = 0;
  std::size_t offset = 0;  // of the record header within the stream
  std::vector<std::string_view> segments;
};

// Walks the records of a workbook stream from an offset. A record whose declared length runs past
// the end of the stream is a FileStructureError.
class BiffRecordReader {
 public:
  BiffRecordReader(std::string_view stream, std::size_t offset);
  // The next record, or null at the end of the stream. The record is valid until the next call:
  // it is reused, so a walk over a million records allocates nothing.
  const BiffRecord* next();

 private:
  std::string_view stream_;
  std::size_t at_;
  BiffRecord record_;
};

// An unsigned integer stored little-endian at `b`; one load on the machines we build for.
template <typename T>
T LittleEndian(const char* b) {
  T v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, b, sizeof v);
  } else {
    for (int i = static_cast<int>(sizeof v) - 1; i >= 0; --i)
      v = static_cast<T>((v << 8) | static_cast<unsigned char>(b[i]));
  }
  return v;
}

// Reads the fields of one record across its continuations. Every read past the record's end is a
// FileStructureError. Strings of Excel 97 and later switch between one-byte and two-byte characters
// where a CONTINUE starts; everything else simply runs on into the next segment.
class BiffFieldReader {
 public:
  explicit BiffFieldReader(const BiffRecord& record) : record_(record), segment_(record.segments.front()) {}

  // Inline: every field of every cell comes through these.
  std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)[0]); }
  std::uint16_t u16() { return LittleEndian<std::uint16_t>(take(2).data()); }
  std::uint32_t u32() { return LittleEndian<std::uint32_t>(take(4).data()); }
  double f64() { return std::bit_cast<double>(LittleEndian<std::uint64_t>(take(8).data())); }
  void skip(std::size_t n);
  // Bytes left in the current segment (fixed fields never span segments).
  std::size_t leftInSegment() const { return segment_.size() - pos_; }
  bool atEnd() const;

  // An Excel 97 string: a character count of `countBytes` (1 or 2) bytes, option flags, its
  // characters, then its rich-text runs and phonetic data, which are skipped.
  std::string unicodeString(int countBytes);
  // An Excel 95 string: a count of `countBytes` bytes, then bytes in the workbook's code page.
  std::string byteString(int countBytes, XlsCodePage& codePage);

 private:
  void nextSegment();
  // Within the current segment, moving on when it is spent.
  std::string_view take(std::size_t n) {
    if (n <= segment_.size() - pos_ && n > 0) {
      pos_ += n;
      return segment_.substr(pos_ - n, n);
    }
    return takeAcross(n);
  }
  std::string_view takeAcross(std::size_t n);
  void appendChars(std::string& out, std::size_t count, bool wide);

  const BiffRecord& record_;
  std::size_t index_ = 0;     // of the current segment
  std::string_view segment_;  // record_.segments[index_]
  std::size_t pos_ = 0;
};

}  // namespace vlrs
