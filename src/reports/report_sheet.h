#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "reports/report_reply.h"

namespace vlrs {

// Why the host would refuse `name` for a new sheet (1 to 31 characters, none of : \ / ? * [ ], no
// apostrophe at either end), empty when it would not. Checked before a sheet is added, so a refused
// name leaves the workbook as it was.
std::string SheetNameProblem(std::string_view name);

// Data records the sheets of this workbook can take below the heading row.
std::size_t ReportRecordCapacity(Workbook& book);

// The information shown after a report sheet is written when the reply had more data records than
// the sheet has rows for; it begins with kRecordsLeftOutOpening.
inline constexpr std::string_view kRecordsLeftOutOpening = "The delivery report has ";
std::string RecordsLeftOutText(const DeliveryReport& report);

// Refuses (RuntimeError, nothing added) a name SheetNameProblem refuses or another sheet has. Else adds
// a worksheet after the last sheet (it becomes the active sheet), names it, writes the headings
// into row 1 in bold and data record r into row r + 1, every field as literal text, the first in
// column A. Empty fields leave their cell empty. `afterRecord(r)` runs after each data record.
Sheet& WriteReportSheet(Workbook& book, std::string_view name, const DeliveryReport& report,
                        const std::function<void(std::size_t)>& afterRecord);

}  // namespace vlrs
