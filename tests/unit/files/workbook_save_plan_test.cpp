// The decisions and texts of saving without loss.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/memory_host.h"
#include "platform/workbook_features.h"
#include "platform/workbook_save_plan.h"

namespace vlrs {
namespace {

// Checks how a save is decided before anything is written, against a set of paths that stands in
// for the disk and matches them as exact strings. PlanSave takes a SaveRequest and that predicate
// and gives a decision (write, ask first or refuse) with the backup path, the suggested name, the
// losses and the message. When it asks first, InterpretSaveAnswer turns the typed answer into
// cancel, replace or save elsewhere. SaveConfirmations holds the files already agreed to, and
// MakeSaveRequest passes that on as overwriteConfirmed, which lets the next plan write without
// asking.
FileExists ExistingFiles(std::set<std::string> files) {
  return [files = std::move(files)](const std::filesystem::path& p) { return files.count(p.string()) != 0; };
}

// Leaves the other fields at their defaults, so a test sets just the ones its decision depends on.
// The source may be empty.
SaveRequest Request(const char* source, const char* target) {
  SaveRequest r;
  r.source = source;
  r.target = target;
  return r;
}

WorkbookFeatures Features(std::initializer_list<UnkeptFeature> list) {
  WorkbookFeatures f;
  for (auto x : list) f.add(x);
  return f;
}

// The target is not in the set, so nothing is replaced: no backup is planned and no losses are
// reported.
TEST(SavePlan, ANewFileIsWrittenWithoutAsking) {
  const SavePlan plan = PlanSave(Request("/w/Book1.xlsx", "/w/New.xlsx"), ExistingFiles({"/w/Book1.xlsx"}));
  EXPECT_EQ(plan.decision, SaveDecision::Write);
  EXPECT_TRUE(plan.backup.empty());
  EXPECT_FALSE(plan.losses.any()) << "the source file stays as it is";
}

TEST(SavePlan, ReplacingTheSourceAsksFirstAndSaysWhatIsLost) {
  SaveRequest request = Request("/w/Book1.xlsx", "/w/Book1.xlsx");
  request.unkept = Features({UnkeptFeature::Charts, UnkeptFeature::MergedCells, UnkeptFeature::ColumnWidths});
  // "Book1 (2).xlsx" is taken as well, which pushes the suggested name on to "(3)".
  const SavePlan plan = PlanSave(request, ExistingFiles({"/w/Book1.xlsx", "/w/Book1 (2).xlsx"}));
  EXPECT_EQ(plan.decision, SaveDecision::AskFirst);
  EXPECT_EQ(plan.suggested, "/w/Book1 (3).xlsx");
  EXPECT_EQ(plan.backup, "/w/Book1.bak.xlsx");
  EXPECT_EQ(plan.title, "Save");
  // The whole text is compared, so new wording has to be entered here too. Its last sentence is a
  // promise that InterpretSaveAnswer keeps: typing the file's own name means replace.
  EXPECT_EQ(plan.message,
            "\"Book1.xlsx\" already exists (this workbook was opened from it) and would be replaced.\n\n"
            "These cannot be kept and would be lost: charts, merged cells and column widths.\n"
            "The previous version would be kept as \"Book1.bak.xlsx\".\n\n"
            "Save as a new file under the name below, or enter \"Book1.xlsx\" to replace it.");
}

TEST(SavePlan, ReplacingAnotherFileAsksFirstToo) {
  const SavePlan plan =
      PlanSave(Request("/w/Book1.xlsx", "/w/Other.xlsx"), ExistingFiles({"/w/Book1.xlsx", "/w/Other.xlsx"}));
  EXPECT_EQ(plan.decision, SaveDecision::AskFirst);
  // rfind with position 0 tests for a prefix. The target is not the source, so the remark in
  // brackets is absent, and with nothing unkept the backup sentence follows directly.
  EXPECT_EQ(
      plan.message.rfind("\"Other.xlsx\" already exists and would be replaced.\nThe previous version", 0), 0u)
      << plan.message;
}

// A confirmation removes the question, not the backup: the target still exists and its previous
// version still gets a path.
TEST(SavePlan, OnceConfirmedItWritesAndStillKeepsThePreviousVersion) {
  SaveRequest request = Request("/w/Book1.xlsx", "/w/Book1.xlsx");
  request.overwriteConfirmed = true;
  request.unkept = Features({UnkeptFeature::Comments});
  const SavePlan plan = PlanSave(request, ExistingFiles({"/w/Book1.xlsx"}));
  EXPECT_EQ(plan.decision, SaveDecision::Write);
  EXPECT_EQ(plan.backup, "/w/Book1.bak.xlsx");
}

TEST(SavePlan, ReadOnlyWorkbookRefusesItsOwnFileOnly) {
  const auto exists = ExistingFiles({"/w/Source.xlsx"});
  SaveRequest request = Request("/w/Source.xlsx", "/w/Source.xlsx");
  request.readOnly = true;
  const SavePlan own = PlanSave(request, exists);
  EXPECT_EQ(own.decision, SaveDecision::Refuse);
  EXPECT_EQ(
      own.message,
      "\"Source.xlsx\" was opened read-only and cannot be saved over. Save it under another name, such as "
      "\"Source (2).xlsx\".");
  // Same request, still read-only, with another target: the refusal depends on target and source
  // being the same file.
  request.target = "/w/Copy.xlsx";
  const SavePlan other = PlanSave(request, exists);
  EXPECT_EQ(other.decision, SaveDecision::Write);
}

// The extension of the target decides, even where the target is the source itself, as with the
// first entry. A missing extension is refused as well.
TEST(SavePlan, OnlyXlsxAndCsvCanBeWritten) {
  for (const char* target : {"/w/Book1.xls", "/w/Book1.ods", "/w/Book1.XLSM", "/w/Book1"}) {
    const SavePlan plan = PlanSave(Request("/w/Book1.xls", target), ExistingFiles({}));
    EXPECT_EQ(plan.decision, SaveDecision::Refuse) << target;
    EXPECT_EQ(plan.suggested.extension(), ".xlsx") << target;
  }
  // The upper-case extension is accepted, so the comparison ignores case.
  EXPECT_EQ(PlanSave(Request("", "/w/Book1.CSV"), ExistingFiles({})).decision, SaveDecision::Write);
}

// No unkept features are set here: three sheets give OtherSheets, and the formats flag gives
// NumberFormats. The question itself comes from the .csv file that already exists.
TEST(SavePlan, CsvSaysWhatItCannotHold) {
  SaveRequest request = Request("/w/Book1.xlsx", "/w/Book1.csv");
  request.sheetCount = 3;
  request.hasFormatsOrFormulas = true;
  const SavePlan plan = PlanSave(request, ExistingFiles({"/w/Book1.csv"}));
  EXPECT_EQ(plan.decision, SaveDecision::AskFirst);
  EXPECT_TRUE(plan.losses.has(UnkeptFeature::OtherSheets));
  EXPECT_TRUE(plan.losses.has(UnkeptFeature::NumberFormats));
  EXPECT_NE(plan.message.find("every sheet but the active one and number formats, bold and formulas"),
            std::string::npos)
      << plan.message;
}

TEST(SavePlan, PathsBeside) {
  EXPECT_EQ(BackupPathFor("/w/My Book.xlsx"), "/w/My Book.bak.xlsx");
  EXPECT_EQ(BackupPathFor("data.csv"), "data.bak.csv");
  // Numbering starts at 2 even though "/w/a.xlsx" itself is free here, then goes up to the first
  // name not taken: with 2 and 3 present the result is 4.
  EXPECT_EQ(FreeSiblingPath("/w/a.xlsx", ExistingFiles({})), "/w/a (2).xlsx");
  EXPECT_EQ(FreeSiblingPath("/w/a.xlsx", ExistingFiles({"/w/a (2).xlsx", "/w/a (3).xlsx"})), "/w/a (4).xlsx");
}

// An answer of nullopt differs from a blank one in type, but both cancel and leave the target
// empty.
struct AnswerCase {
  std::optional<std::string> answer;
  SaveAnswerKind kind;
  const char* target;
};

class SaveAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(SaveAnswers, MeanWhatTheUserTyped) {
  // Built by hand instead of by PlanSave, so these cases depend on the interpretation alone.
  SavePlan plan;
  plan.decision = SaveDecision::AskFirst;
  plan.target = "/w/Book1.xlsx";
  plan.suggested = "/w/Book1 (2).xlsx";
  const SaveAnswer answer = InterpretSaveAnswer(plan, GetParam().answer);
  EXPECT_EQ(answer.kind, GetParam().kind);
  EXPECT_EQ(answer.target.string(), GetParam().target);
}

// Surrounding quotes are removed, a bare name lands in the folder of the target, and a missing
// extension becomes .xlsx. So "Book1" ends up as "/w/Book1.xlsx", equal to the target, and means
// replace, while "Report" names another file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAnswers,
    testing::Values(AnswerCase{std::nullopt, SaveAnswerKind::Cancel, ""},
                    AnswerCase{"  ", SaveAnswerKind::Cancel, ""},
                    AnswerCase{"Book1.xlsx", SaveAnswerKind::Replace, "/w/Book1.xlsx"},
                    AnswerCase{"\"Book1.xlsx\"", SaveAnswerKind::Replace, "/w/Book1.xlsx"},
                    AnswerCase{"/w/Book1.xlsx", SaveAnswerKind::Replace, "/w/Book1.xlsx"},
                    AnswerCase{"Book1", SaveAnswerKind::Replace, "/w/Book1.xlsx"},
                    AnswerCase{"Book1 (2).xlsx", SaveAnswerKind::SaveElsewhere, "/w/Book1 (2).xlsx"},
                    AnswerCase{"Report", SaveAnswerKind::SaveElsewhere, "/w/Report.xlsx"},
                    AnswerCase{"/tmp/x.csv", SaveAnswerKind::SaveElsewhere, "/tmp/x.csv"}));

TEST(SaveConfirmations, RememberedPerFile) {
  SaveConfirmations c;
  EXPECT_FALSE(c.confirmed("/w/a.xlsx"));
  // The path is confirmed with a "./" inside and looked up without it, so paths have to be
  // normalized before they are compared.
  c.confirm("/w/./a.xlsx");
  EXPECT_TRUE(c.confirmed("/w/a.xlsx"));
  EXPECT_FALSE(c.confirmed("/w/b.xlsx"));
}

TEST(SaveRequests, ComeFromTheWorkbook) {
  MemoryWorkbook book("Book1.xlsx", 2);
  book.setPath("/w/Book1.xlsx");
  book.setReadOnly(true);
  // Unformatted text on the active sheet must not count as a format, or every plain .csv save
  // would warn of losses.
  book.sheet(1).setLiteralText({1, 1}, "plain");
  SaveConfirmations confirmations;
  confirmations.confirm("/w/Book1.csv");
  const WorkbookFeatures unkept = Features({UnkeptFeature::Charts});

  SaveRequest csv = MakeSaveRequest(book, "/w/Book1.csv", unkept, confirmations);
  EXPECT_EQ(csv.source, "/w/Book1.xlsx");
  EXPECT_TRUE(csv.readOnly);
  EXPECT_TRUE(csv.overwriteConfirmed);
  EXPECT_EQ(csv.unkept, unkept);
  EXPECT_EQ(csv.sheetCount, 2);
  EXPECT_FALSE(csv.hasFormatsOrFormulas);

  book.sheet(2).setBold({1, 1}, true);
  EXPECT_FALSE(MakeSaveRequest(book, "/w/Book1.csv", {}, confirmations).hasFormatsOrFormulas)
      << "only the active sheet goes into a .csv";
  book.sheet(1).setNumberFormat({2, 1}, "0.00");
  book.sheet(1).setValue({2, 1}, CellValue::Number(2));
  EXPECT_TRUE(MakeSaveRequest(book, "/w/Book1.csv", {}, confirmations).hasFormatsOrFormulas);
  // Sheet 1 now has a number format, but the flag stays off because an .xlsx target keeps formats.
  // The confirmation was for "/w/Book1.csv" and does not carry over to this file.
  const SaveRequest xlsx = MakeSaveRequest(book, "/w/Other.xlsx", {}, confirmations);
  EXPECT_FALSE(xlsx.hasFormatsOrFormulas);
  EXPECT_FALSE(xlsx.overwriteConfirmed);
}

// Column widths are added first and come out last: the order does not follow the calls to add,
// which keeps messages stable.
TEST(WorkbookFeatures, DescriptionsInAFixedOrder) {
  const auto f = Features({UnkeptFeature::ColumnWidths, UnkeptFeature::Charts, UnkeptFeature::Images});
  EXPECT_EQ(f.descriptions(), (std::vector<std::string>{"charts", "pictures", "column widths"}));
}

}  // namespace
}  // namespace vlrs
