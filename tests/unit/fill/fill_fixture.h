#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "fill/application_factory.h"
#include "fill/frm_client_mno_map.h"
#include "formkit/frm_display.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "shell/context.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

// Source workbooks a test prepared, "opened" by file name; each open builds a fresh copy.
class PreparedFiles : public WorkbookFiles {
 public:
  using Maker = std::function<std::unique_ptr<MemoryWorkbook>()>;
  explicit PreparedFiles(std::shared_ptr<std::map<std::string, Maker>> books) : books_(std::move(books)) {}

  std::unique_ptr<MemoryWorkbook> load(const std::filesystem::path& path, bool readOnly) override {
    const auto it = books_->find(path.filename().string());
    if (it == books_->end())
      throw RuntimeError(1004, "'" + path.filename().string() + "' could not be found.");
    auto book = it->second();
    book->setPath(path.string());
    book->setReadOnly(readOnly);
    return book;
  }
  void save(const MemoryWorkbook&, const std::filesystem::path&) override {
    throw RuntimeError(1004, "Saving is not expected here.");
  }

 private:
  std::shared_ptr<std::map<std::string, Maker>> books_;
};

// Starts in-memory applications over the prepared files and remembers each one it started.
class RecordingFactory : public ApplicationFactory {
 public:
  explicit RecordingFactory(std::shared_ptr<std::map<std::string, PreparedFiles::Maker>> books)
      : books_(std::move(books)) {}
  std::unique_ptr<Application> create() override {
    auto app = std::make_unique<MemoryApplication>(std::make_unique<PreparedFiles>(books_));
    started.push_back(app.get());
    return app;
  }
  std::vector<MemoryApplication*> started;

 private:
  std::shared_ptr<std::map<std::string, PreparedFiles::Maker>> books_;
};

// One row of a sheet: column letters to cell values.
using Row = std::map<std::string, CellValue>;

inline CellValue T(std::string s) {
  return CellValue::Text(std::move(s));
}
inline CellValue N(double v) {
  return CellValue::Number(v);
}

inline void PutRow(MemorySheet& sheet, int row, const Row& cells) {
  for (const auto& [letters, value] : cells) sheet.setValue({row, *ColumnIndex(letters)}, value);
}

// A Context with the headless Ui, the host application with the destination workbook "Data.xlsx"
// (sheets "Orders" and "Customers", "Orders" active) and a factory of source applications.
class FillFormTest : public ::testing::Test {
 protected:
  FillFormTest() {
    auto ui = std::make_unique<ui::HeadlessUi>();
    ui_ = ui.get();
    ctx_.setUi(std::move(ui));
    auto host = std::make_unique<MemoryApplication>();
    host_ = host.get();
    ctx_.setApp(std::move(host));
    auto book = std::make_unique<MemoryWorkbook>("Data.xlsx", 0);
    book->addSheet("Orders");
    book->addSheet("Customers");
    destinationBook_ = &host_->addWorkbook(std::move(book));
    orders_ = &destinationBook_->sheet(1);
    factory_ = std::make_shared<RecordingFactory>(books_);
    UseApplicationFactory(ctx_, factory_);
  }

  // A source file with one sheet "Numbers" (and more, when named) holding those rows from row 1.
  void prepareSource(const std::string& fileName, std::vector<Row> rows,
                     std::vector<std::string> moreSheets = {}) {
    (*books_)[fileName] = [fileName, rows, moreSheets] {
      auto book = std::make_unique<MemoryWorkbook>(fileName, 0);
      MemorySheet& sheet = book->addSheet("Numbers");
      for (const std::string& name : moreSheets) book->addSheet(name);
      for (std::size_t i = 0; i < rows.size(); ++i) PutRow(sheet, static_cast<int>(i) + 1, rows[i]);
      return book;
    };
  }

  frmClient_MNO_Map& openForm() {
    frmClient_MNO_Map& form = ctx_.form<frmClient_MNO_Map>();
    form.ExcelObj(*host_);
    ctx_.ui().showModeless(form);
    return form;
  }

  void browse(frmClient_MNO_Map& form, std::optional<std::string> path) {
    ui_->queueOpenFile(std::move(path));
    form.cmdBrowse.click();
  }

  // Source client IDs in A, numbers in B; destination IDs in A, filled into C.
  static void chooseColumns(frmClient_MNO_Map& form) {
    form.cmbClientID_Col.setText("A");
    form.cmbMNO.setText("B");
    form.cmbActive_SheetName.setText("Orders");
    form.cmbActive_ClientID_Col.setText("A");
    form.cmbFill_MNO.setText("C");
  }

  CellValue filled(int row) const { return orders_->value({row, 3}); }
  bool progressOpen() const { return ctx_.isFormLoaded<frmDisplay>(); }

  Context ctx_;
  ui::HeadlessUi* ui_ = nullptr;
  MemoryApplication* host_ = nullptr;
  MemoryWorkbook* destinationBook_ = nullptr;
  MemorySheet* orders_ = nullptr;
  std::shared_ptr<std::map<std::string, PreparedFiles::Maker>> books_ =
      std::make_shared<std::map<std::string, PreparedFiles::Maker>>();
  std::shared_ptr<RecordingFactory> factory_;
};

}  // namespace vlrs::testing
