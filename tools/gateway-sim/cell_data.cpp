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

std::span<const CellEntryView> CellDataView::record(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : recordEnds_[i - 1];
  return std::span<const CellEntryView>(entries_).subspan(begin, recordEnds_[i] - begin);
}

std::optional<CellDataView> ParseCellDataView(std::string_view decoded) {
  CellDataView view;
  if (decoded.empty()) return view;
  const auto records = static_cast<std::size_t>(std::count(decoded.begin(), decoded.end(), kRecordSeparator));
  view.recordEnds_.reserve(records + 1);
  view.entries_.reserve(
      records + 1 + static_cast<std::size_t>(std::count(decoded.begin(), decoded.end(), kEntrySeparator)));
  std::size_t at = 0;
  while (true) {
    std::size_t end = at;
    while (end < decoded.size() && decoded[end] != kEntrySeparator && decoded[end] != kRecordSeparator) ++end;
    const auto entry = decoded.substr(at, end - at);
    const auto soh = entry.find(kEntryNameEnd);
    if (soh == std::string_view::npos) return std::nullopt;
    view.entries_.emplace_back(entry.substr(0, soh), entry.substr(soh + 1));
    if (end == decoded.size() || decoded[end] == kRecordSeparator)
      view.recordEnds_.push_back(view.entries_.size());
    if (end == decoded.size()) break;
    at = end + 1;
  }
  return view;
}

std::optional<std::vector<CellRecord>> ParseCellData(std::string_view decoded) {
  const auto view = ParseCellDataView(decoded);
  if (!view) return std::nullopt;
  std::vector<CellRecord> records;
  records.reserve(view->size());
  for (std::size_t i = 0; i < view->size(); ++i) {
    CellRecord& record = records.emplace_back();
    for (const auto& [name, value] : view->record(i)) record.emplace_back(name, value);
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
