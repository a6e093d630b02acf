#pragma once
#include <string>

#include "cli/schedule_text.h"

namespace vlrs {
class Workbook;
}

namespace vlrs::cli {

class Session;

// Fetches the delivery reports of the days from..to into a new sheet of the workbook (the active
// one): shows frmDR through the add-in's "Delivery Report", fills the sheet name and the dates and
// presses Get, which logs in when needed. Refused: its box (or a line on standard error) said why;
// InPart: the sheet was written but some records did not fit (the form's box said how many).
enum class ReportWritten { Refused, Whole, InPart };
ReportWritten RunReportForm(Session& session, Workbook& book, const std::string& sheetName,
                            const DayText& from, const DayText& to);

}  // namespace vlrs::cli
