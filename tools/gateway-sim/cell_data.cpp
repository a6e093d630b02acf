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
  while (true) {
    std::size_t end = at;
    while (end < decoded.size() && decoded[end] != kEntrySeparator && decoded[end] != kRecordSeparator) ++end;
    const auto entry = decoded.substr(at, end - at);
    const auto soh = entry.find(kEntryNameEnd);
    if (soh == std::string_view::npos) return false;
    entries.emplace_back(entry.substr(0, soh), entry.substr(soh + 1));
    at = end + 1;
    if (end == decoded.size() || decoded[end] == kRecordSeparator) return true;
  }
}

std::optional<std::size_t> CountCellRecords(std::string_view decoded) {
  std::vector<CellEntryView> entries;
  std::size_t count = 0;
  for (std::size_t at = 0; !decoded.empty() && at <= decoded.size(); ++count) {
    if (!ReadCellRecord(decoded, at, entries)) return std::nullopt;
  }
  return count;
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

void AppendExpandedTemplate(std::string& out, std::string_view templateText,
                            std::span<const CellEntryView> record) {
  std::size_t i = 0;
  while (i < templateText.size()) {
    const auto open = templateText.find('#', i);
    if (open == std::string_view::npos) break;
    const auto close = templateText.find('#', open + 1);
    if (close == std::string_view::npos) break;
    const auto name = templateText.substr(open + 1, close - open - 1);
    const CellEntryView* match = nullptr;
    if (!name.empty()) {
      for (const auto& entry : record) {
        if (SameName(entry.first, name)) {
          match = &entry;
          break;
        }
      }
    }
    if (match) {
      out.append(templateText.substr(i, open - i));
      AppendCp1252AsUtf8(out, match->second);
      i = close + 1;
    } else {
      out.append(templateText.substr(i, close - i));
      i = close;
    }
  }
  out.append(templateText.substr(i));
}

int SmsParts(std::size_t chars) {
  if (chars <= 160) return 1;
  return static_cast<int>((chars + 152) / 153);
}

}  // namespace vlrs::sim
