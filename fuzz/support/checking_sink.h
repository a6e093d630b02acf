#pragma once
#include <string_view>

#include "host/memory_host.h"
#include "platform/workbook_memory_sink.h"

namespace vlrs::fuzz {

// Builds a MemoryWorkbook as the workbook files adapter does, and aborts when a reader breaks the
// sink's contract: a cell before any sheet, or an address outside the sheet.
class CheckingSink : public WorkbookSink {
 public:
  CheckingSink() : book_("fuzz.xlsx", 0), memory_(book_) {}

  void beginSheet(std::string_view name) override;
  void cell(const CellAddress& a, CellData&& data) override;
  void activateSheet(int position) override;
  void columnWidth(int column, double width, bool hidden) override;
  void hideSheet() override;

  const MemoryWorkbook& book() const { return book_; }

 private:
  MemoryWorkbook book_;
  MemoryWorkbookSink memory_;
  bool inSheet_ = false;
};

}  // namespace vlrs::fuzz
