// Browse and fill on the form: the dialog, the progress window, how a fill ends and every way out.
#include <gtest/gtest.h>

#include "fill/fill_texts.h"
#include "unit/fill/fill_fixture.h"

namespace vlrs::testing {
namespace {

// Remembers the filter of every open-file dialog.
class FilterRecordingUi : public ui::HeadlessUi {
 public:
  // Notes the filter, then hands over to HeadlessUi, so that answers queued by browse() are still
  // returned.
  std::optional<std::string> openFileDialog(std::string_view title, std::string_view filter) override {
    // Stored as a std::string because the view need not outlive the call.
    filters.emplace_back(filter);
    return HeadlessUi::openFileDialog(title, filter);
  }
  std::vector<std::string> filters;
};

// The source holds C1 and C2 with numbers and C3 without one, while the destination lists C2, C1,
// C3. A full fill therefore puts 0098765 in C1 of the sheet, replaces "old" in C2 and leaves
// "kept" in C3.
class FillRun : public FillFormTest {
 protected:
  FillRun() {
    prepareSource(
        "Phones.xlsx",
        {{{"A", T("C1")}, {"B", T("+9190001")}}, {{"A", T("C2")}, {"B", T("0098765")}}, {{"A", T("C3")}}});
    PutRow(*orders_, 1, {{"A", T("C2")}});
    PutRow(*orders_, 2, {{"A", T("C1")}, {"C", T("old")}});
    PutRow(*orders_, 3, {{"A", T("C3")}, {"C", T("kept")}});
  }

  // Brings the form to the point where Ok can be pressed. The browse is what starts the source
  // application, so factory_->started[0] exists only after this call.
  frmClient_MNO_Map& browsedForm() {
    frmClient_MNO_Map& form = openForm();
    browse(form, "/data/Phones.xlsx");
    chooseColumns(form);
    return form;
  }

  std::string progressText() { return ctx_.form<frmDisplay>().Label1.caption(); }
};

TEST_F(FillRun, BrowseOpensTheSourceReadOnlyInASecondApplication) {
  // The Ui is replaced before the form opens, so the browse runs through the recording one. ui_
  // has to be redirected too, because browse() queues its answer there and would otherwise use the
  // Ui that was replaced.
  auto ui = std::make_unique<FilterRecordingUi>();
  // The raw pointer is taken before the move, since the Context owns the object afterwards.
  FilterRecordingUi* recording = ui.get();
  ctx_.setUi(std::move(ui));
  ui_ = recording;
  frmClient_MNO_Map& form = openForm();
  browse(form, "/data/Phones.xlsx");

  ASSERT_EQ(recording->filters.size(), 1u);
  EXPECT_EQ(recording->filters[0], "Excel 2003 (*.xls)|*.xls|Excel 2007 (*.xlsx)|*.xlsx");
  EXPECT_EQ(form.txtFileName.text(), "/data/Phones.xlsx");
  ASSERT_EQ(factory_->started.size(), 1u);
  MemoryApplication& source = *factory_->started[0];
  ASSERT_NE(form.sourceWorkbook(), nullptr);
  EXPECT_EQ(form.sourceWorkbook(), source.activeWorkbook());
  EXPECT_TRUE(form.sourceWorkbook()->readOnly());
  EXPECT_EQ(host_->workbookCount(), 1);  // the user's application is untouched
  EXPECT_EQ(form.cmbSheetName.items(), (std::vector<std::string>{"Numbers"}));
  EXPECT_EQ(form.cmbSheetName.text(), "Numbers");
  EXPECT_TRUE(recording->boxes().empty());

  // A second browse uses the same application and makes the new workbook the source.
  prepareSource("More.xlsx", {}, {"Extra"});
  // More.xlsx can be prepared after the application was started because PreparedFiles looks names
  // up in the shared map at each load.
  browse(form, "/data/More.xlsx");
  EXPECT_EQ(factory_->started.size(), 1u);
  // The first source workbook stays open beside the new one; the form merely points to the newer.
  EXPECT_EQ(source.workbookCount(), 2);
  EXPECT_EQ(form.sourceWorkbook()->name(), "More.xlsx");
  EXPECT_EQ(form.cmbSheetName.items(), (std::vector<std::string>{"Numbers", "Extra"}));
}

TEST_F(FillRun, CancelledOrRefusedBrowsesLeaveTheSourceAsItWas) {
  frmClient_MNO_Map& form = openForm();
  // An empty optional queues a cancelled dialog: no box appears and no application is started.
  browse(form, std::nullopt);
  EXPECT_TRUE(factory_->started.empty());
  EXPECT_TRUE(ui_->boxes().empty());
  // The source list still shows the host's sheets that ExcelObj put there when the form opened.
  EXPECT_EQ(form.cmbSheetName.items(), (std::vector<std::string>{"Orders", "Customers"}));

  // The extension is judged before a source application is created, which is why the factory has
  // still started none after the refusal.
  browse(form, "/data/Phones.csv");
  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->lastBox().text, "Browse only MS-Excel file");
  EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Information);
  EXPECT_EQ(ui_->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(factory_->started.empty());
  EXPECT_EQ(form.sourceWorkbook(), nullptr);
}

TEST_F(FillRun, AFileThatCannotBeOpenedShowsItsError) {
  frmClient_MNO_Map& form = openForm();
  // No book of this name was prepared, so PreparedFiles::load throws RuntimeError 1004; the form
  // catches it and shows its description unchanged.
  browse(form, "/data/Missing.xlsx");
  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->lastBox().text, "'Missing.xlsx' could not be found.");
  EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(form.sourceWorkbook(), nullptr);
}

TEST_F(FillRun, WithoutAFactoryTheBrowseSaysTheApplicationCannotStart) {
  // Takes back the factory that the fixture installed, so the browse has nothing to create an
  // application with.
  UseApplicationFactory(ctx_, nullptr);
  frmClient_MNO_Map& form = openForm();
  browse(form, "/data/Phones.xlsx");
  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->lastBox().text, kNoSourceInstanceText);
  EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Critical);
}

TEST_F(FillRun, AFillWritesTheNumbersClosesTheSourceAndUnloadsTheForm) {
  frmClient_MNO_Map& form = browsedForm();
  // Taken before the click because the form gives up its source during the fill. The object is
  // read again after the unload, so the application has to outlive the form's use of it.
  MemoryApplication& source = *factory_->started[0];
  form.cmdOk.click();

  // Leading zeros, and the plus sign in the next row, survive because the numbers are written as
  // text.
  EXPECT_EQ(filled(1), T("0098765"));
  EXPECT_EQ(filled(2), T("+9190001"));
  // C3 has no number in the source, so it yields no pair and the destination cell keeps its value.
  EXPECT_EQ(filled(3), T("kept"));
  EXPECT_TRUE(ui_->boxes().empty());  // no completion message
  EXPECT_EQ(source.workbookCount(), 0);
  EXPECT_FALSE(progressOpen());
  EXPECT_FALSE(form.isLoaded());
  EXPECT_TRUE(form.cmdOk.enabled());
  // The next command finds a fresh form without a source.
  frmClient_MNO_Map& next = openForm();
  EXPECT_EQ(next.sourceWorkbook(), nullptr);
  EXPECT_EQ(next.txtFileName.text(), "");
}

TEST_F(FillRun, ProgressCaptionsCountTheRowsOfBothWalks) {
  frmClient_MNO_Map& form = browsedForm();
  std::vector<std::string> seen;
  bool okEnabledDuringFill = true;
  // The hook runs whenever the fill pumps events, so it samples the caption in the middle of both
  // walks.
  ui_->setPumpHook([&] {
    seen.push_back(progressText());
    okEnabledDuringFill = okEnabledDuringFill && form.cmdOk.enabled();
  });
  form.cmdOk.click();

  // Source: rows 1 and 2 complete (two pumps each), rows 3 to 504 incomplete; destination: rows 1 to 3
  // hold IDs, rows 4 to 505 are empty.
  ASSERT_EQ(seen.size(), 2u + 2u + 502u + 505u);
  EXPECT_EQ(seen[0], "Please wait - Fetching Record : 1");
  EXPECT_EQ(seen[1], "Please wait - Fetching Record : 1");
  EXPECT_EQ(seen[2], "Please wait - Fetching Record : 2");
  // Rows 1 and 2 take two entries each, indexes 0 to 3. From row 3 on, a source row r sits at
  // index r + 1, so row 504 is at 505 and the destination walk starts at 506.
  EXPECT_EQ(seen[4], "Please wait - Fetching Record : 3");
  EXPECT_EQ(seen[505], "Please wait - Fetching Record : 504");
  EXPECT_EQ(seen[506], "Please wait - Filling Record : 1");
  // The destination walk ends after 502 empty IDs in a row: the last ID is in row 3, and 3 + 502 =
  // 505.
  EXPECT_EQ(seen.back(), "Please wait - Filling Record : 505");
  EXPECT_FALSE(okEnabledDuringFill);
  EXPECT_FALSE(ctx_.form<frmDisplay>().Cancel_Process.visible());
}

TEST_F(FillRun, ClosingTheProgressWindowLetsTheFillRunOn) {
  frmClient_MNO_Map& form = browsedForm();
  ui_->setPumpHook([&] {
    // The first pump comes at source row 1, so the window is gone before the destination walk
    // begins. The check keeps the hook from asking for a progress form that is no longer loaded.
    if (progressOpen()) ctx_.form<frmDisplay>().close();
  });
  form.cmdOk.click();
  EXPECT_EQ(filled(2), T("+9190001"));
  EXPECT_FALSE(progressOpen());
  EXPECT_FALSE(form.isLoaded());
}

TEST_F(FillRun, ExitDuringTheFillStopsItQuietly) {
  // These rows would all be filled from C1 if the walk went on, so an empty cell in row 4 shows
  // that it stopped.
  for (int row = 4; row <= 400; ++row) PutRow(*orders_, row, {{"A", T("C1")}});
  frmClient_MNO_Map& form = browsedForm();
  MemoryApplication& source = *factory_->started[0];
  ui_->setPumpHook([&] {
    // A row is pumped before its cell is written, so leaving at row 2 keeps "old" there while row
    // 1 is already filled. The isLoaded() check prevents a second click on Exit once the form has
    // gone.
    if (progressText() == "Please wait - Filling Record : 2" && form.isLoaded()) form.cmdExit.click();
  });
  form.cmdOk.click();
  EXPECT_TRUE(ui_->boxes().empty());
  EXPECT_FALSE(form.isLoaded());
  EXPECT_FALSE(progressOpen());
  EXPECT_EQ(source.workbookCount(), 0);
  EXPECT_EQ(filled(1), T("0098765"));
  EXPECT_EQ(filled(2), T("old"));  // the row being reached when the form went
  EXPECT_TRUE(filled(4).isEmpty());
}

TEST_F(FillRun, ASourceWithoutPairsSaysSoAndKeepsTheFormAndSource) {
  frmClient_MNO_Map& form = browsedForm();
  // With an empty number column no source row is complete, so the lookup has no pairs and the
  // destination is left alone.
  form.cmbMNO.setText("D");  // nothing there
  form.cmdOk.click();

  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->lastBox().text, kNoPairsText);
  EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Information);
  EXPECT_EQ(ui_->lastBox().title, "DOZ_Izazureduru");
  EXPECT_EQ(filled(2), T("old"));
  EXPECT_FALSE(progressOpen());
  EXPECT_TRUE(form.isLoaded());
  EXPECT_TRUE(form.cmdOk.enabled());
  // Unlike the failures further down, this outcome keeps the source, so the user can choose
  // another column and press Ok again without a new browse.
  ASSERT_NE(form.sourceWorkbook(), nullptr);

  // The right column then fills.
  form.cmbMNO.setText("B");
  form.cmdOk.click();
  EXPECT_EQ(filled(2), T("+9190001"));
  // Still the one box from the first attempt; the successful fill adds none.
  EXPECT_EQ(ui_->boxes().size(), 1u);
}

// What a failure case may change before Ok is pressed.
struct Scene {
  // The members are references into the running test, so a Scene must not be used after that
  // test's body ends.
  frmClient_MNO_Map& form;
  MemoryApplication& host;
  MemoryWorkbook& destinationBook;
  MemoryApplication& source;
  ui::HeadlessUi& ui;
  Context& ctx;
};

// The text is a std::string because several expected messages are assembled from constants.
struct FailureCase {
  const char* name;
  std::function<void(Scene&)> arrange;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it, a failure would print the raw bytes of the struct instead of the case
// name.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// FillRun already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class FillFailure : public FillRun, public ::testing::WithParamInterface<FailureCase> {};

// Each case damages one thing after a good browse, then presses Ok. Whatever broke, the result has
// to be the same: one critical box, no progress window, a usable form and no source.
TEST_P(FillFailure, ShowsTheErrorClosesTheProgressAndForgetsTheSource) {
  frmClient_MNO_Map& form = browsedForm();
  // Declared in the test body so that it outlives the click; one pump hook keeps a reference to
  // it.
  Scene scene{form, *host_, *destinationBook_, *factory_->started[0], *ui_, ctx_};
  GetParam().arrange(scene);
  form.cmdOk.click();
  // Removed so that the second fill below runs undisturbed.
  ui_->setPumpHook(nullptr);

  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->lastBox().text, GetParam().text);
  EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui_->lastBox().title, "DOZ_Izazureduru");
  EXPECT_FALSE(progressOpen());
  EXPECT_TRUE(form.isLoaded());
  EXPECT_TRUE(form.cmdOk.enabled());
  EXPECT_EQ(form.sourceWorkbook(), nullptr);

  // Without a new browse the next fill has no source.
  ui_->clearBoxes();
  // The columns are still chosen, so the missing source is the one thing this fill can complain
  // about.
  form.cmdOk.click();
  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->lastBox().text, kNoSourceText);
  EXPECT_FALSE(progressOpen());
}

// Expected when a workbook or the source application disappears, whichever side it is on: three
// paragraphs separated by blank lines.
const std::string kGone = std::string(kDisconnectedText) + "\n\n" + std::string(kSheetInUseText) + "\n\n" +
                          std::string(kReselectText);

// The first five cases do their damage before Ok is pressed. The last two install a pump hook
// instead, so that the workbook vanishes while a walk is under way.
INSTANTIATE_TEST_SUITE_P(
    Fill, FillFailure,
    ::testing::Values(FailureCase{"SourceSheetRenamed",
                                  [](Scene& s) { s.form.sourceWorkbook()->sheet(1).rename("Renamed"); },
                                  "There is no sheet named \"Numbers\" in \"Phones.xlsx\"."},
                      FailureCase{"DestinationSheetRenamed",
                                  [](Scene& s) { s.destinationBook.sheet(1).rename("Renamed"); },
                                  "There is no sheet named \"Orders\" in \"Data.xlsx\"."},
                      FailureCase{"NoHostWorkbook", [](Scene& s) { s.host.close(s.destinationBook); },
                                  std::string(kNoWorkbookText)},
                      FailureCase{"SourceClosed", [](Scene& s) { s.source.closeAll(); }, kGone},
                      FailureCase{"SourceQuit", [](Scene& s) { s.source.quit(); }, kGone},
                      FailureCase{"SourceClosedWhileReading",
                                  [](Scene& s) {
                                    // The hook runs at many pumps; the count check makes it close
                                    // the workbooks once.
                                    s.ui.setPumpHook([&source = s.source] {
                                      if (source.workbookCount() > 0) source.closeAll();
                                    });
                                  },
                                  kGone},
                      FailureCase{"DestinationClosedWhileFilling",
                                  [](Scene& s) {
                                    // Captures the Scene by reference, which holds because the
                                    // test removes the hook before its Scene goes out of scope.
                                    s.ui.setPumpHook([&s] {
                                      const bool filling =
                                          s.ctx.isFormLoaded<frmDisplay>() &&
                                          s.ctx.form<frmDisplay>().Label1.caption().starts_with(
                                              kFillingCaption);
                                      // Waiting for the filling caption lets the source walk
                                      // finish first, so the loss hits the destination walk.
                                      if (filling && s.host.workbookCount() > 0) s.host.closeAll();
                                    });
                                  },
                                  kGone}));

}  // namespace
}  // namespace vlrs::testing
