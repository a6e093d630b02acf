#include "cell_data.h"

#include <algorithm>

#include "base/cp1252.h"
#include "base/text.h"

namespace vlrs::sim {

namespace {

// Whether an entry's name (Windows-1252) spells the template's name (UTF-8).
bool SameName(std::string_view cp1252Name, std::string_view utf8Name) {
  return AsciiPrefixLength(cp1252Name) == cp1252Name.size() ? cp1252Name == utf8Name
                                                            : Cp1252ToUtf8(cp1252Name) == utf8Name;
}

}  // namespace

bool ReadCellRecord(std::string_view decoded, std::size_t& at, std::vector<CellEntryView>& entries) {
  entries.clear();
  std::size_t entryAt = at;
  std::size_t soh = std::string_view::npos;  // the entry's first
  for (std::size_t i = at;; ++i) {
    const bool last = i == decoded.size();
    const char c = last ? kRecordSeparator : decoded[i];
    if (c == kEntrySeparator || c == kRecordSeparator) {
      if (soh == std::string_view::npos) return false;
      entries.emplace_back(decoded.substr(entryAt, soh - entryAt), decoded.substr(soh + 1, i - soh - 1));
      at = i + 1;
      if (c == kRecordSeparator) return true;
      entryAt = i + 1;
      soh = std::string_view::npos;
    } else if (c == kEntryNameEnd && soh == std::string_view::npos) {
      soh = i;
    }
  }
}

std::optional<std::size_t> CountCellRecords(std::string_view decoded) {
  if (decoded.empty()) return 0;
  std::size_t records = 1;
  bool named = false;  // the entry read so far has its SOH
  for (const char c : decoded) {
    if (c == kEntryNameEnd) {
      named = true;
    } else if (c == kEntrySeparator || c == kRecordSeparator) {
      if (!named) return std::nullopt;
      named = false;
      records += c == kRecordSeparator;
    }
  }
  if (!named) return std::nullopt;
  return records;
}

std::optional<std::vector<CellRecord>> ParseCellData(std::string_view decoded) {
  std::vector<CellRecord> records;
  std::vector<CellEntryView> entries;
  for (std::size_t at = 0; !decoded.empty() && at <= decoded.size();) {
    if (!ReadCellRecord(decoded, at, entries)) return std::nullopt;
    records.emplace_back(entries.begin(), entries.end());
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
  const bool sameNames = planned_ && std::equal(record.begin(), record.end(), names_.begin(), names_.end(),
                                                [](const CellEntryView& entry, std::string_view name) {
                                                  return entry.first == name;
                                                });
  if (!sameNames) plan(record);
  for (const Step& step : steps_) {
    out.append(template_.substr(step.literalAt, step.literalLength));
    AppendCp1252AsUtf8(out, record[step.entry].second);
  }
  out.append(template_.substr(tailAt_));
}

int SmsParts(std::size_t chars) {
  if (chars <= 160) return 1;
  return static_cast<int>((chars + 152) / 153);
}

}  // namespace vlrs::sim
