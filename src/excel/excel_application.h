/*
 * Declares the Excel side of the host's application, workbook and sheet interfaces.
 * ExcelApplication holds Excel's Application object and two maps of wrappers, and workbookOf and
 * sheetOf lead from an Office object to its wrapper. Each wrapper keeps a late-bound reference to
 * its own Office object plus a plain reference back to the application. The wrappers belong to the
 * maps, so a pointer or reference to one is good only while its map entry exists.
 */
#pragma once
#include <map>
#include <memory>

#include "excel/late_binding.h"
#include "host/host.h"

namespace vlrs::excel {

class ExcelWorkbook;
class ExcelSheet;

// Excel's Application reached by late binding, behind the host ports. Workbooks and sheets are kept
// per Office object (by identity), so the same workbook is the same object to the add-in each time.
class ExcelApplication : public Application {
 public:
  explicit ExcelApplication(Late application);
  ~ExcelApplication() override;

  Workbook* activeWorkbook() override;
  Sheet* activeSheet() override;
  int workbookCount() const override;
  Workbook& workbook(int position) override;
  void activateWorkbook(Workbook& w) override;
  Workbook& open(std::string_view path, bool readOnly) override;
  void closeAll() override;
  void quit() override;

  const Late& object() const { return app_; }
  // The one wrapper of an Office workbook or sheet object.
  ExcelWorkbook& workbookOf(Late workbook);
  ExcelSheet& sheetOf(Late sheet);

 private:
  // Declared before the maps and therefore destroyed after them: the wrappers release their
  // workbooks and sheets while the Application reference is still held.
  Late app_;
  // The keys are bare pointers that hold no reference themselves. The Late inside the mapped
  // wrapper keeps the Office object alive, so its address cannot pass to another object while the
  // entry exists.
  std::map<IUnknown*, std::unique_ptr<ExcelWorkbook>> workbooks_;
  std::map<IUnknown*, std::unique_ptr<ExcelSheet>> sheets_;
};

class ExcelSheet : public Sheet {
 public:
  ExcelSheet(ExcelApplication& app, Late sheet) : app_(app), sheet_(std::move(sheet)) {}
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
  const Late& object() const { return sheet_; }

 private:
  Late cell(const CellAddress& a) const;
  // Not owned. The application's map owns this sheet, so the reference holds for as long as the
  // sheet does.
  ExcelApplication& app_;
  Late sheet_;
};

class ExcelWorkbook : public Workbook {
 public:
  ExcelWorkbook(ExcelApplication& app, Late workbook) : app_(app), book_(std::move(workbook)) {}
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
  const Late& object() const { return book_; }

 private:
  ExcelApplication& app_;
  Late book_;
};

}  // namespace vlrs::excel
