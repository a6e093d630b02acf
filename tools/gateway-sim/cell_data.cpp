#include "cell_data.h"

#include <algorithm>
#include <array>

#include "base/cp1252.h"
#include "base/text.h"

namespace vlrs::sim {

namespace {

// The value of each hex digit (either case), -1 for any other byte: looked up several million times.
constexpr std::array<signed char, 256> kHexDigits = [] {
  std::array<signed char, 256> digits{};
  digits.fill(-1);
  for (int i = 0; i < 10; ++i) digits['0' + i] = static_cast<signed char>(i);
  for (int i = 0; i < 6; ++i) {
    digits['A' + i] = static_cast<signed char>(10 + i);
    digits['a' + i] = static_cast<signed char>(10 + i);
  }
  return digits;
}();

int HexDigit(char c) {
  return kHexDigits[static_cast<unsigned char>(c)];
}

// One byte of the decoded field and how many bytes of the encoded field give it: "%XX" (either
// case) three, anything else one ("+", a space, never separates anything here).
struct FieldByte {
  char byte;
  std::size_t length;
};

inline FieldByte DecodedAt(std::string_view encoded, std::size_t i) {
  if (encoded[i] == '%' && encoded.size() - i >= 3) {
    const int hi = HexDigit(encoded[i + 1]);
    const int lo = HexDigit(encoded[i + 2]);
    if (hi >= 0 && lo >= 0) return {static_cast<char>(hi * 16 + lo), 3};
  }
  return {encoded[i], 1};
}

// The encoded bytes that may be or give a separator: "%" and the three separators themselves.
constexpr std::array<bool, 256> kMaySeparate = [] {
  std::array<bool, 256> may{};
  for (const char c : {'%', kEntryNameEnd, kEntrySeparator, kRecordSeparator})
    may[static_cast<unsigned char>(c)] = true;
  return may;
}();

// Where the next byte at or after `i` that may separate is, or the end.
inline std::size_t NextMaySeparate(std::string_view encoded, std::size_t i) {
  while (i < encoded.size() && !kMaySeparate[static_cast<unsigned char>(encoded[i])]) ++i;
  return i;
}

// Appends an encoded value decoded (Windows-1252) as UTF-8.
void AppendDecodedAsUtf8(std::string& out, std::string_view encoded) {
  for (std::size_t i = 0; i < encoded.size();) {
    // Runs of plain ASCII, most of any value, are the same bytes encoded, decoded and in UTF-8.
    std::size_t run = i;
    while (run < encoded.size() && encoded[run] != '%' && encoded[run] != '+' &&
           static_cast<unsigned char>(encoded[run]) < 0x80) {
      ++run;
    }
    out.append(encoded.data() + i, run - i);
    i = run;
    if (i == encoded.size()) break;
    const FieldByte b = encoded[i] == '+' ? FieldByte{' ', 1} : DecodedAt(encoded, i);
    if (static_cast<unsigned char>(b.byte) < 0x80) {
      out.push_back(b.byte);
    } else {
      AppendCp1252AsUtf8(out, std::string_view(&b.byte, 1));
    }
    i += b.length;
  }
}

std::string Decoded(std::string_view encoded) {
  std::string out;
  for (std::size_t i = 0; i < encoded.size();) {
    const FieldByte b = encoded[i] == '+' ? FieldByte{' ', 1} : DecodedAt(encoded, i);
    out.push_back(b.byte);
    i += b.length;
  }
  return out;
}

// Whether an entry's encoded name (Windows-1252 once decoded) spells the template's name (UTF-8).
bool SameName(std::string_view encodedName, std::string_view utf8Name) {
  std::string name;
  AppendDecodedAsUtf8(name, encodedName);
  return name == utf8Name;
}

}  // namespace

bool ReadCellRecord(std::string_view encoded, std::size_t& at, std::vector<CellEntryView>& entries) {
  entries.clear();
  std::size_t entryAt = at;
  std::size_t soh = std::string_view::npos;  // the entry's first, and where its value starts
  std::size_t valueAt = 0;
  for (std::size_t i = NextMaySeparate(encoded, at);; i = NextMaySeparate(encoded, i)) {
    const bool last = i == encoded.size();
    const FieldByte b = last ? FieldByte{kRecordSeparator, 1} : DecodedAt(encoded, i);
    if (b.byte == kEntrySeparator || b.byte == kRecordSeparator) {
      if (soh == std::string_view::npos) return false;
      entries.emplace_back(encoded.substr(entryAt, soh - entryAt), encoded.substr(valueAt, i - valueAt));
      at = i + b.length;
      if (b.byte == kRecordSeparator) return true;
      entryAt = at;
      soh = std::string_view::npos;
    } else if (b.byte == kEntryNameEnd && soh == std::string_view::npos) {
      soh = i;
      valueAt = i + b.length;
    }
    i += b.length;
  }
}

std::optional<std::size_t> CountCellRecords(std::string_view encoded) {
  if (encoded.empty()) return 0;
  std::size_t records = 1;
  bool named = false;  // the entry read so far has its SOH
  for (std::size_t i = NextMaySeparate(encoded, 0); i < encoded.size(); i = NextMaySeparate(encoded, i)) {
    const FieldByte b = DecodedAt(encoded, i);
    if (b.byte == kEntryNameEnd) {
      named = true;
    } else if (b.byte == kEntrySeparator || b.byte == kRecordSeparator) {
      if (!named) return std::nullopt;
      named = false;
      records += b.byte == kRecordSeparator;
    }
    i += b.length;
  }
  if (!named) return std::nullopt;
  return records;
}

std::optional<std::vector<CellRecord>> ParseCellData(std::string_view encoded) {
  std::vector<CellRecord> records;
  std::vector<CellEntryView> entries;
  for (std::size_t at = 0; !encoded.empty() && at <= encoded.size();) {
    if (!ReadCellRecord(encoded, at, entries)) return std::nullopt;
    CellRecord& record = records.emplace_back();
    for (const auto& [name, value] : entries) record.emplace_back(Decoded(name), Decoded(value));
  }
  return records;
}

void TemplateFiller::plan(std::span<const CellEntryView> record) {
  planned_ = true;
  names_.clear();
  for (const auto& entry : record) names_.push_back(entry.first);
  steps_.clear();
  std::size_t i = 0;
  std::size_t literalAt = 0;
  while (i < template_.size()) {
    const auto open = template_.find('#', i);
    if (open == std::string_view::npos) break;
    const auto close = template_.find('#', open + 1);
    if (close == std::string_view::npos) break;
    const auto name = template_.substr(open + 1, close - open - 1);
    const auto match = name.empty() ? record.end()
                                    : std::find_if(record.begin(), record.end(),
                                                   [&](const auto& e) { return SameName(e.first, name); });
    if (match != record.end()) {
      steps_.push_back({literalAt, open - literalAt, static_cast<std::size_t>(match - record.begin())});
      i = close + 1;
      literalAt = i;
    } else {
      i = close;
    }
  }
  tailAt_ = literalAt;
}

void TemplateFiller::append(std::string& out, std::span<const CellEntryView> record) {
  // Names spelt alike are the same names; two spellings of one name only cost a new plan.
  const bool sameNames = planned_ && std::equal(record.begin(), record.end(), names_.begin(), names_.end(),
                                                [](const CellEntryView& entry, std::string_view name) {
                                                  return entry.first == name;
                                                });
  if (!sameNames) plan(record);
  for (const Step& step : steps_) {
    out.append(template_.substr(step.literalAt, step.literalLength));
    AppendDecodedAsUtf8(out, record[step.entry].second);
  }
  out.append(template_.substr(tailAt_));
}

int SmsParts(std::size_t chars) {
  if (chars <= 160) return 1;
  return static_cast<int>((chars + 152) / 153);
}

}  // namespace vlrs::sim
