#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/memory_host.h"
#include "platform/workbook_sink.h"

namespace vlrs {

// Builds the sheets of a MemoryWorkbook from what a reader finds. A sheet name the host refuses (some
// writers allow longer names or other characters) is mended rather than failing the whole file.
class MemoryWorkbookSink : public WorkbookSink {
 public:
  explicit MemoryWorkbookSink(MemoryWorkbook& book) : book_(book) {}
  void beginSheet(std::string_view name) override;
  void cell(const CellAddress& a, CellData&& data) override;
  void foundCell(const CellAddress& a, FoundCell&& found) override;
  void sharedStrings(std::shared_ptr<const SharedStringTable> table) override;
  void activateSheet(int position) override;
  void columnWidth(int column, double width, bool hidden) override;
  void hideSheet() override;

 private:
  MemoryWorkbook& book_;
  MemorySheet* sheet_ = nullptr;
  // The sheet's format id of each reader style met on this sheet, kUnknownFormat before.
  static constexpr std::uint32_t kUnknownFormat = 0xFFFFFFFF;
  std::uint32_t formatOf(const CellLook& look);
  std::vector<std::uint32_t> formatOfStyle_;
};

// A name the host accepts for a sheet read from a file: forbidden characters become "_", at most 31
// characters, no apostrophe at either end, a number appended while the name is taken.
std::string MendedSheetName(std::string_view name, MemoryWorkbook& book);

}  // namespace vlrs
