#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fill/application_factory.h"
#include "fill/frm_client_mno_map.h"
#include "formkit/frm_display.h"
#include "host/memory_host.h"
#include "platform/workbook_files_disk.h"
#include "platform/xlsx_writer.h"
#include "shell/context.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const auto candidate =
          std::filesystem::temp_directory_path() / ("vlrs-fill-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Applications over the real workbook files, each remembered as it starts.
class DiskApplicationFactory : public ApplicationFactory {
 public:
  std::unique_ptr<Application> create() override {
    auto app = std::make_unique<MemoryApplication>(std::make_unique<DiskWorkbookFiles>());
    started.push_back(app.get());
    return app;
  }
  std::vector<MemoryApplication*> started;
};

// Cells by row, then by column letters.
using Rows = std::map<int, std::map<std::string, CellValue>>;

inline CellValue T(std::string s) {
  return CellValue::Text(std::move(s));
}
inline CellValue N(double v) {
  return CellValue::Number(v);
}

inline void PutRows(MemorySheet& sheet, const Rows& rows) {
  for (const auto& [row, cells] : rows) {
    for (const auto& [letters, value] : cells) sheet.setValue({row, *ColumnIndex(letters)}, value);
  }
}

// The host application with the destination workbook "Data.xlsx" (sheet "Orders"), source files
// written as .xlsx into a temporary folder and opened through the real workbook files.
class FillFilesTest : public ::testing::Test {
 protected:
  FillFilesTest() {
    auto ui = std::make_unique<ui::HeadlessUi>();
    ui_ = ui.get();
    ctx_.setUi(std::move(ui));
    auto host = std::make_unique<MemoryApplication>(std::make_unique<DiskWorkbookFiles>());
    host_ = host.get();
    ctx_.setApp(std::move(host));
    auto book = std::make_unique<MemoryWorkbook>("Data.xlsx", 0);
    book->addSheet("Orders");
    destinationBook_ = &host_->addWorkbook(std::move(book));
    orders_ = &destinationBook_->sheet(1);
    UseApplicationFactory(ctx_, factory_);
  }

  // Writes a source workbook with the sheet "Numbers" (client IDs in A, numbers in B) and gives
  // its path.
  std::string writeSource(const std::string& fileName, const Rows& rows) {
    MemoryWorkbook book(fileName, 0);
    PutRows(book.addSheet("Numbers"), rows);
    book.addSheet("Other");
    const std::filesystem::path path = folder_.path() / fileName;
    WriteXlsx(book, path);
    return path.string();
  }

  frmClient_MNO_Map& openForm() {
    frmClient_MNO_Map& form = ctx_.form<frmClient_MNO_Map>();
    form.ExcelObj(*host_);
    ctx_.ui().showModeless(form);
    return form;
  }

  void browse(frmClient_MNO_Map& form, const std::string& path) {
    ui_->queueOpenFile(path);
    form.cmdBrowse.click();
  }

  static void chooseColumns(frmClient_MNO_Map& form) {
    form.cmbSheetName.setText("Numbers");
    form.cmbClientID_Col.setText("A");
    form.cmbMNO.setText("B");
    form.cmbActive_SheetName.setText("Orders");
    form.cmbActive_ClientID_Col.setText("A");
    form.cmbFill_MNO.setText("C");
  }

  // Browses the source, chooses the columns and presses Ok.
  void fill(const std::string& sourcePath) {
    frmClient_MNO_Map& form = openForm();
    browse(form, sourcePath);
    chooseColumns(form);
    form.cmdOk.click();
    ctx_.collectUnloadedForms();
  }

  CellValue filled(int row) const { return orders_->value({row, 3}); }
  bool progressOpen() const { return ctx_.isFormLoaded<frmDisplay>(); }

  TempFolder folder_;
  Context ctx_;
  ui::HeadlessUi* ui_ = nullptr;
  MemoryApplication* host_ = nullptr;
  MemoryWorkbook* destinationBook_ = nullptr;
  MemorySheet* orders_ = nullptr;
  std::shared_ptr<DiskApplicationFactory> factory_ = std::make_shared<DiskApplicationFactory>();
};

}  // namespace vlrs::testing
