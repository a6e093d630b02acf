/*
 * Turns the row texts of the send form into row numbers. ParseRowRanges cuts the text at commas,
 * ParsePiece reads each piece as a number or a range, and the ranges are expanded in the order
 * written, duplicates included. ReadRowChoice uses that list or a first and last row. An unusable
 * list comes back as no value, while a start row that is not a number throws.
 */
#include "send/row_ranges.h"

#include <cmath>
#include <limits>
#include <optional>

#include "base/number_text.h"
#include "base/runtime_error.h"
#include "base/text.h"

namespace vlrs {

namespace {

// 64-bit bounds keep the row count, and the loop step past the largest 32-bit row, from
// overflowing.
struct RowRange {
  std::int64_t low = 0;
  std::int64_t high = 0;  // below low: adds nothing
};

// One row number: a number with blanks around it, rounded, within 32 bits.
std::optional<std::int64_t> RowNumber(std::string_view part) {
  const std::optional<double> value = ParseNumber(part);
  if (!value) return std::nullopt;
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  const double rounded = RoundHalfEven(*value);
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (!(rounded >= kMin && rounded <= kMax)) return std::nullopt;  // NaN fails too
  return static_cast<std::int64_t>(rounded);
}

// Splits at the first dash, and both sides must be numbers: "3-7" gives 3 to 7, while a lone "4"
// becomes 4 to 4.
std::optional<RowRange> ParsePiece(std::string_view piece) {
  const std::size_t dash = piece.find('-');
  if (dash == std::string_view::npos) {
    const auto n = RowNumber(piece);
    if (!n) return std::nullopt;
    return RowRange{*n, *n};
  }
  const auto low = RowNumber(piece.substr(0, dash));
  const auto high = RowNumber(piece.substr(dash + 1));
  if (!low || !high) return std::nullopt;
  return RowRange{*low, *high};
}

std::vector<std::int32_t> InvalidMarker() {
  return {0};
}

}  // namespace

std::vector<std::int32_t> ParseRowRanges(std::string_view text) {
  if (text.empty()) return {};

  // First every piece and the size of the result, so a huge range is refused before anything grows.
  std::vector<RowRange> ranges;
  std::size_t total = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const auto range = ParsePiece(piece);
    if (!range) return InvalidMarker();
    // A reversed range such as "7-3" is skipped, not refused; alone it leaves the list empty,
    // which ReadRowChoice turns down.
    if (range->high >= range->low) {
      const auto count = static_cast<std::size_t>(range->high - range->low + 1);
      // Subtracting avoids a wrapping sum; total never exceeds the limit, so the difference cannot
      // go below zero.
      if (count > kMaxRowListSize - total) return InvalidMarker();
      total += count;
      ranges.push_back(*range);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }

  std::vector<std::int32_t> rows;
  rows.reserve(total);
  // "2-4,7,3" yields 2, 3, 4, 7, 3: nothing is sorted or merged.
  for (const RowRange& r : ranges) {
    for (std::int64_t row = r.low; row <= r.high; ++row) rows.push_back(static_cast<std::int32_t>(row));
  }
  return rows;
}

std::int32_t WholeNumber(std::string_view text) {
  const auto n = ParseNumber(text);
  if (!n) throw RuntimeError(kErrTypeMismatch, "Type mismatch");
  return ToInt32(*n);
}

std::optional<RowChoice> ReadRowChoice(bool fromList, std::string_view rowsText, std::string_view startText,
                                       std::string_view endText) {
  RowChoice choice;
  if (fromList) {
    choice.isList = true;
    choice.rows = ParseRowRanges(Trim(rowsText));
    if (choice.rows.empty() || IsInvalidRowList(choice.rows)) return std::nullopt;
    return choice;
  }
  choice.first = WholeNumber(startText);
  // The end row goes through LeadingNumber, without the type-mismatch check that WholeNumber makes
  // for the start row.
  choice.last = ToInt32(LeadingNumber(endText));
  return choice;
}

}  // namespace vlrs
