#include "cell_data.h"

#include "base/text.h"

namespace vlrs::sim {

std::optional<std::vector<CellRecord>> ParseCellData(std::string_view decoded) {
  std::vector<CellRecord> records;
  if (decoded.empty()) return records;
  for (const auto& recordText : Split(decoded, std::string_view(&kRecordSeparator, 1))) {
    CellRecord record;
    for (const auto& entry : Split(recordText, std::string_view(&kEntrySeparator, 1))) {
      const auto soh = entry.find(kEntryNameEnd);
      if (soh == std::string::npos) return std::nullopt;
      record.emplace_back(entry.substr(0, soh), entry.substr(soh + 1));
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::string ExpandTemplate(std::string_view templateText, const CellRecord& record) {
  std::string out;
  out.reserve(templateText.size());
  std::size_t i = 0;
  while (i < templateText.size()) {
    const auto open = templateText.find('#', i);
    if (open == std::string_view::npos) break;
    const auto close = templateText.find('#', open + 1);
    if (close == std::string_view::npos) break;
    const auto name = templateText.substr(open + 1, close - open - 1);
    const std::pair<std::string, std::string>* match = nullptr;
    if (!name.empty()) {
      for (const auto& entry : record) {
        if (entry.first == name) {
          match = &entry;
          break;
        }
      }
    }
    if (match) {
      out.append(templateText.substr(i, open - i));
      out.append(match->second);
      i = close + 1;
    } else {
      out.append(templateText.substr(i, close - i));
      i = close;
    }
  }
  out.append(templateText.substr(i));
  return out;
}

int SmsParts(std::size_t chars) {
  if (chars <= 160) return 1;
  return static_cast<int>((chars + 152) / 153);
}

}  // namespace vlrs::sim
