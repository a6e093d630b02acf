#include "submit/row_selection.h"

#include <utility>

#include "base/number_text.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "send/frm_send_sms.h"
#include "send/row_ranges.h"

namespace vlrs {

RowSelection RowSelection::Span(std::int32_t first, std::int32_t last) {
  RowSelection s;
  s.current_ = first;
  s.last_ = last;
  return s;
}

RowSelection RowSelection::List(std::vector<std::int32_t> rows) {
  RowSelection s;
  s.fromList_ = true;
  s.rows_ = std::move(rows);
  return s;
}

void RowSelection::discard() {
  rows_ = {};
  next_ = 0;
  fromList_ = true;
}

std::int32_t WholeNumber(std::string_view text) {
  const auto n = ParseNumber(text);
  if (!n) throw RuntimeError(kErrTypeMismatch, "Type mismatch");
  return ToInt32(*n);
}

std::optional<RowSelection> ReadRowSelection(frmSendSMS& form) {
  if (form.optRows.value()) {
    std::vector<std::int32_t> rows = ParseRowRanges(Trim(form.txtRows.text()));
    if (rows.empty() || IsInvalidRowList(rows)) {
      form.txtRows.setFocus();
      return std::nullopt;
    }
    return RowSelection::List(std::move(rows));
  }
  const std::int32_t first = WholeNumber(form.txtStartRow.text());
  const std::int32_t last = ToInt32(LeadingNumber(form.txtEndRow.text()));
  return RowSelection::Span(first, last);
}

}  // namespace vlrs
