// Choosing the source file: which names are taken, and what happens when the source goes away.
#include <gtest/gtest.h>

#include "fill/fill_texts.h"
#include "integration/fill/fill_files_fixture.h"

namespace vlrs::testing {
namespace {

// Puts the source-file choice of the form through real files in a temporary folder: which names
// are taken, what a damaged file shows, and what happens when the source goes away between
// choosing the columns and pressing Ok. The tests write the source file first, then open the form,
// queue a path for the file dialog and click Browse. Results are read back from the message boxes
// kept by ui_, the applications remembered by factory_, and column C of orders_.
struct NameCase {
  const char* fileName;
  bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is listed by its file name
// instead of by the bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.fileName;
}

class SourceFileNames : public FillFilesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SourceFileNames, AreJudgedByTheirLastExtension) {
  // Every file is an .xlsx package, whatever its name says.
  const std::string path = writeSource(GetParam().fileName, {{1, {{"A", T("C1")}, {"B", T("111")}}}});
  PutRows(*orders_, {{1, {{"A", T("C1")}}}});
  frmClient_MNO_Map& form = openForm();
  browse(form, path);
  EXPECT_EQ(form.txtFileName.text(), path);

  if (GetParam().accepted) {
    // The streamed text is evaluated only on failure, so lastBox() is not called while there is no
    // box.
    EXPECT_TRUE(ui_->boxes().empty()) << ui_->lastBox().text;
    ASSERT_NE(form.sourceWorkbook(), nullptr);
    EXPECT_EQ(form.cmbSheetName.items(), (std::vector<std::string>{"Numbers", "Other"}));
    chooseColumns(form);
    form.cmdOk.click();
    EXPECT_EQ(filled(1), T("111"));
  } else {
    // An ASSERT, because the lines below read lastBox(), which needs a box to exist.
    ASSERT_EQ(ui_->boxes().size(), 1u);
    EXPECT_EQ(ui_->lastBox().text, "Browse only MS-Excel file");
    EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(ui_->lastBox().title, "DOZ_Izazureduru");
    EXPECT_EQ(form.sourceWorkbook(), nullptr);
    // A refused name must not cost the start of a source application.
    EXPECT_TRUE(factory_->started.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SourceFileNames,
                         ::testing::Values(NameCase{"Phones.XLSX", true}, NameCase{"phones.xlsx", true},
                                           NameCase{"phones.v2.final.xlsx", true},
                                           NameCase{"package.xls", true}, NameCase{"phones.csv", false},
                                           NameCase{"phones.xlsx.csv", false},
                                           NameCase{"phones.xlsx.bak", false}, NameCase{"phones", false}));

TEST_F(FillFilesTest, ADamagedSourceFileShowsWhyItCannotBeOpened) {
  const std::filesystem::path path = folder_.path() / "broken.xlsx";
  // The stream is a temporary that ends with this statement, so the text is flushed and the file
  // closed before Browse reads it.
  std::ofstream(path) << "not a workbook";
  frmClient_MNO_Map& form = openForm();
  browse(form, path.string());
  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Critical);
  EXPECT_NE(ui_->lastBox().text.find("broken.xlsx"), std::string::npos) << ui_->lastBox().text;
  EXPECT_EQ(form.sourceWorkbook(), nullptr);
}

// Compared as a whole, so the line breaks and the blanks around the last sentence count.
const std::string kGoneText = std::string(kDisconnectedText) + "\n\n" +
                              "Description: Sheet containing mobilenumbers is already in use." + "\n\n" +
                              " Please click on Browse button to reselect the Sheet!!! ";

class SourceGone : public FillFilesTest {
 protected:
  SourceGone() {
    source_ = writeSource("Phones.xlsx", {{1, {{"A", T("C1")}, {"B", T("111")}}}});
    PutRows(*orders_, {{1, {{"A", T("C1")}}}});
  }

  // Stops just short of Ok, which is where the tests take the source away.
  frmClient_MNO_Map& browsedForm() {
    frmClient_MNO_Map& form = openForm();
    browse(form, source_);
    chooseColumns(form);
    return form;
  }

  // The first Ok reports the loss and drops the source, so the second gets the message for no
  // source at all. A failed ASSERT leaves only this helper; the calling test goes on.
  void expectGoneMessageThenNoSource(frmClient_MNO_Map& form) {
    form.cmdOk.click();
    ASSERT_EQ(ui_->boxes().size(), 1u);
    EXPECT_EQ(ui_->lastBox().text, kGoneText);
    EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Critical);
    EXPECT_EQ(ui_->lastBox().title, "DOZ_Izazureduru");
    EXPECT_FALSE(progressOpen());
    EXPECT_TRUE(form.cmdOk.enabled());
    EXPECT_TRUE(form.isLoaded());
    EXPECT_TRUE(filled(1).isEmpty());

    // Cleared so that the count of one below belongs to the second press alone.
    ui_->clearBoxes();
    form.cmdOk.click();
    ASSERT_EQ(ui_->boxes().size(), 1u);
    EXPECT_EQ(ui_->lastBox().text, kNoSourceText);
    ui_->clearBoxes();
  }

  std::string source_;
};

TEST_F(SourceGone, AClosedSourceWorkbookNeedsANewBrowse) {
  frmClient_MNO_Map& form = browsedForm();
  // Closes the workbook but leaves the application running, unlike quit() in the next test.
  factory_->started[0]->closeAll();
  expectGoneMessageThenNoSource(form);

  browse(form, source_);
  chooseColumns(form);
  form.cmdOk.click();
  EXPECT_TRUE(ui_->boxes().empty());
  EXPECT_EQ(filled(1), T("111"));
  EXPECT_EQ(factory_->started.size(), 1u);  // the same application opened it again
}

TEST_F(SourceGone, AQuitSourceApplicationIsStartedAgainByTheNextBrowse) {
  frmClient_MNO_Map& form = browsedForm();
  factory_->started[0]->quit();
  expectGoneMessageThenNoSource(form);

  browse(form, source_);
  EXPECT_TRUE(ui_->boxes().empty());
  // An ASSERT, since started[1] is read next and exists only if Browse started a second
  // application.
  ASSERT_EQ(factory_->started.size(), 2u);
  EXPECT_EQ(form.sourceWorkbook(), factory_->started[1]->activeWorkbook());
  chooseColumns(form);
  form.cmdOk.click();
  EXPECT_TRUE(ui_->boxes().empty());
  EXPECT_EQ(filled(1), T("111"));
  EXPECT_FALSE(form.isLoaded());
}

TEST_F(SourceGone, UnloadingAfterTheSourceQuitRaisesNothing) {
  frmClient_MNO_Map& form = browsedForm();
  factory_->started[0]->quit();
  form.cmdExit.click();
  EXPECT_FALSE(form.isLoaded());
  EXPECT_TRUE(ui_->boxes().empty());
}

}  // namespace
}  // namespace vlrs::testing
