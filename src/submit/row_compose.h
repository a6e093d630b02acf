#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "submit/column_cells.h"

namespace vlrs {

class Sheet;

// What the row-wise walk needs of one row, read and composed without touching anything but the sheet,
// so it can be worked out ahead of the walk. Two parts, as the walk asks for them: the number, and
// (only for a row whose number is usable) the message and cell data.
struct ComposedRow {
  std::int32_t row = 0;
  // The number part.
  std::string number;  // cleaned
  bool usable = false;
  std::exception_ptr numberFailure;  // what reading it threw; the rest is then not composed
  // The rest.
  bool composed = false;
  std::optional<std::size_t> uncalculatedColumn;  // the first placeholder cell waiting for a calculation
  std::string message;                            // the template with the row's texts put in
  std::optional<char32_t> unencodable;            // the first character of those texts cp1252 lacks
  std::string cellData;                           // the row's entries, each URL-encoded with its STX
  std::exception_ptr restFailure;

  // Ready for row `r`, keeping the buffers' room.
  void reset(std::int32_t r);
};

// Composes rows of one template: the placeholders' names, their tokens and their columns, and the
// number column. Safe to call from several threads at once on a sheet that allows reads from them.
class RowComposer {
 public:
  struct Placeholder {
    std::string name;
    std::string token;
    ColumnCells column;
  };
  // Buffers one caller (one thread) keeps between rows, so composing allocates little.
  struct Scratch {
    std::string replaced;
    std::string entry;
  };
  RowComposer(std::string messageTemplate, std::vector<Placeholder> placeholders, ColumnCells mobile);

  // The number part of `row` (throws what the read throws).
  void readNumber(const Sheet& sheet, ComposedRow& row) const;
  // The rest; no text is read once a placeholder cell is found waiting for its calculation.
  void compose(const Sheet& sheet, ComposedRow& row, Scratch& scratch) const;
  // Both, with what they throw kept in the row instead.
  void composeKeepingFailures(const Sheet& sheet, ComposedRow& row, Scratch& scratch) const;

  const std::vector<Placeholder>& placeholders() const { return placeholders_; }

 private:
  std::string template_;
  std::vector<Placeholder> placeholders_;
  ColumnCells mobile_;
};

}  // namespace vlrs
