/*
 * Writes a delivery report into a new last sheet and words the messages about names and rows that
 * do not fit. ReportRecordCapacity is asked before the reply is read, so the report arrives
 * already cut to size. WriteReportSheet makes all its name checks before it adds the sheet, then
 * writes the headings and the records from top to bottom.
 */
#include "reports/report_sheet.h"

#include <algorithm>

#include "base/runtime_error.h"
#include "base/text.h"

namespace vlrs {

namespace {

constexpr std::size_t kMaxSheetNameChars = 31;
constexpr std::string_view kForbiddenNameChars = ":\\/?*[]";

void WriteRow(Sheet& sheet, int row, const std::vector<std::string>& fields, bool bold) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].empty()) continue;
    // Field 0 goes to column 1, which is "A".
    const CellAddress cell{row, static_cast<int>(i) + 1};
    sheet.setLiteralText(cell, fields[i]);
    if (bold) sheet.setBold(cell, true);
  }
}

}  // namespace

std::string SheetNameProblem(std::string_view name) {
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (name.empty()) return "A sheet name cannot be blank.";
  // Counts characters, not bytes, so accented letters do not use up the limit faster.
  if (CharCount(name) > kMaxSheetNameChars)
    return "The sheet name " + quoted + " is longer than 31 characters.";
  if (const auto bad = name.find_first_of(kForbiddenNameChars); bad != std::string_view::npos) {
    return "The sheet name " + quoted + " contains \"" + std::string(1, name[bad]) +
           "\"; a sheet name cannot contain any of : \\ / ? * [ ].";
  }
  if (name.front() == '\'' || name.back() == '\'') {
    return "The sheet name " + quoted + " begins or ends with an apostrophe, which a sheet name cannot.";
  }
  return {};
}

std::size_t ReportRecordCapacity(Workbook& book) {
  if (book.sheetCount() < 1) return 0;
  // The new sheet does not exist yet, so the last sheet's row count stands in for it. One row is
  // kept for the headings: 65536 rows leave 65535 records.
  const std::int32_t rows = book.sheet(book.sheetCount()).rowCount();
  return rows > 1 ? static_cast<std::size_t>(rows - 1) : 0;
}

std::string RecordsLeftOutText(const DeliveryReport& report) {
  const std::size_t kept = report.records.size();
  // The total is rebuilt from both parts: 65535 kept and 10 left out are reported as 65545
  // records.
  return std::string(kRecordsLeftOutOpening) + std::to_string(kept + report.recordsLeftOut) +
         " records, but a sheet has room for " + std::to_string(kept) + " below its heading row: " +
         (report.recordsLeftOut == 1
              ? std::string("the last record was")
              : "the last " + std::to_string(report.recordsLeftOut) + " records were") +
         " not written.";
}

Sheet& WriteReportSheet(Workbook& book, std::string_view name, const DeliveryReport& report,
                        const std::function<void(std::size_t)>& afterRecord) {
  if (const std::string problem = SheetNameProblem(name); !problem.empty()) {
    throw RuntimeError(kErrApplication, problem);
  }
  if (const Sheet* existing = book.sheetByName(name)) {
    throw RuntimeError(kErrApplication, "Cannot rename a sheet to the same name as another sheet (\"" +
                                            existing->name() + "\").");
  }
  if (book.sheetCount() < 1) throw RuntimeError(kErrSubscript, "Subscript out of range");
  Sheet& sheet = book.addSheetAfter(book.sheet(book.sheetCount()));
  sheet.rename(name);

  WriteRow(sheet, 1, report.headings, true);
  const std::int32_t rows = sheet.rowCount();
  const std::size_t count =
      std::min(report.records.size(), rows > 1 ? static_cast<std::size_t>(rows - 1) : std::size_t{0});
  for (std::size_t r = 1; r <= count; ++r) {
    // Record 1 is element 0 of the list and goes to row 2, below the headings.
    WriteRow(sheet, static_cast<int>(r) + 1, report.records[r - 1], false);
    if (afterRecord) afterRecord(r);
  }
  return sheet;
}

}  // namespace vlrs
