#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vlrs {

// A row-range text such as "2-19, 27-35": pieces separated by ",", each one row number or two joined
// by "-". The longest row list a text may expand to; a longer one counts as invalid text.
inline constexpr std::size_t kMaxRowListSize = 16'777'216;

// The rows of a row-range text, in text order, each range expanded ascending; repeats stay.
// - an empty text gives an empty list;
// - a range whose low bound is above its high bound ("9-4") adds nothing;
// - numbers may have blanks around them and a decimal part (rounded, halves to the even neighbour);
// - any piece that is no number ("2,,5", "7-", "x", "-5"), a number beyond 32 bits, or a list that
//   would hold more than kMaxRowListSize rows gives the invalid marker {0}.
// Time and memory are linear in the text and the rows produced.
std::vector<std::int32_t> ParseRowRanges(std::string_view text);

// The engines' test of a row list: its first element is 0 (the invalid marker, or a text "0").
inline bool IsInvalidRowList(const std::vector<std::int32_t>& rows) {
  return !rows.empty() && rows.front() == 0;
}

// A row box's text as a whole number, as the host converts it: a number rounded half to even, else
// RuntimeError "Type mismatch" (or "Overflow" beyond 32 bits).
std::int32_t WholeNumber(std::string_view text);

// The rows a send names: the list of a row-range text, or a first and a last row.
struct RowChoice {
  bool isList = false;
  std::vector<std::int32_t> rows;
  std::int32_t first = 0;
  std::int32_t last = -1;
};

// How the send form's row options read: `fromList` gives the list of the trimmed range text, else the
// start text (whole number) to the leading number of the end text. Nothing when the range text is
// empty or invalid. Throws RuntimeError for a start row that is no number.
std::optional<RowChoice> ReadRowChoice(bool fromList, std::string_view rowsText, std::string_view startText,
                                       std::string_view endText);

}  // namespace vlrs
