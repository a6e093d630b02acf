#pragma once
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <memory>
#include <vector>

#include "host/host.h"

namespace vlrs::calc {

namespace uno = com::sun::star::uno;
namespace sheet = com::sun::star::sheet;

class CalcWorkbook;

// A sheet of a Calc document. Values come from the cell's content and number format type, texts as
// Calc displays them.
class CalcSheet : public Sheet {
 public:
  CalcSheet(CalcWorkbook& book, uno::Reference<sheet::XSpreadsheet> sheet)
      : book_(book), sheet_(std::move(sheet)) {}

  std::string name() const override;
  void rename(std::string_view newName) override;
  std::int32_t rowCount() const override;
  CellValue value(const CellAddress& a) const override;
  std::string text(const CellAddress& a) const override;
  bool bold(const CellAddress& a) const override;
  std::string numberFormat(const CellAddress& a) const override;
  void setValue(const CellAddress& a, CellValue v) override;
  void setValueAsTyped(const CellAddress& a, std::string_view text) override;
  void setLiteralText(const CellAddress& a, std::string_view text) override;
  void setBold(const CellAddress& a, bool bold) override;
  void setNumberFormat(const CellAddress& a, std::string_view format) override;
  void selectColumn(int column) override;

  const uno::Reference<sheet::XSpreadsheet>& uno() const { return sheet_; }

 private:
  CalcWorkbook& book_;
  uno::Reference<sheet::XSpreadsheet> sheet_;
};

// A Calc document. Once it is closed every call throws the disconnected error.
class CalcWorkbook : public Workbook {
 public:
  explicit CalcWorkbook(uno::Reference<sheet::XSpreadsheetDocument> doc) : doc_(std::move(doc)) {}

  std::string name() const override;
  std::string path() const override;
  bool readOnly() const override;
  int sheetCount() const override;
  Sheet& sheet(int position) override;
  Sheet* sheetByName(std::string_view name) override;
  Sheet& addSheetAfter(Sheet& after) override;
  Sheet* activeSheet() override;
  void activate(Sheet& s) override;
  bool dirty() const override;
  void setDirty(bool d) override;

  const uno::Reference<sheet::XSpreadsheetDocument>& uno() const { return doc_; }
  // Throws the disconnected error when the document is gone.
  void check() const;
  void close();

 private:
  CalcSheet& wrap(const uno::Reference<sheet::XSpreadsheet>& s);

  uno::Reference<sheet::XSpreadsheetDocument> doc_;
  std::vector<std::unique_ptr<CalcSheet>> sheets_;
};

// The spreadsheet documents of a LibreOffice process. A hidden application sees only the documents it
// opened itself (hidden, for the fill); quitting it closes them.
class CalcApplication : public Application {
 public:
  CalcApplication(uno::Reference<uno::XComponentContext> ctx, bool hidden);
  ~CalcApplication() override;

  Workbook* activeWorkbook() override;
  Sheet* activeSheet() override;
  int workbookCount() const override;
  Workbook& workbook(int position) override;
  void activateWorkbook(Workbook& w) override;
  Workbook& open(std::string_view path, bool readOnly) override;
  void closeAll() override;
  void quit() override;

 private:
  std::vector<uno::Reference<sheet::XSpreadsheetDocument>> documents() const;
  CalcWorkbook& wrap(const uno::Reference<sheet::XSpreadsheetDocument>& doc);
  void checkRunning() const;

  uno::Reference<uno::XComponentContext> ctx_;
  bool hidden_;
  bool quit_ = false;
  std::vector<std::unique_ptr<CalcWorkbook>> books_;
  std::vector<uno::Reference<sheet::XSpreadsheetDocument>> opened_;
};

}  // namespace vlrs::calc
