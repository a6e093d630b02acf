#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vlrs {

// Parts of a workbook file that the model does not hold, so saving the workbook would drop them. The
// readers note what they meet; the save plan tells the user before a file is replaced.
enum class UnkeptFeature : std::uint8_t {
  Charts,
  Images,
  Comments,
  MergedCells,
  ColumnWidths,
  RowHeights,
  ChartSheets,
  HiddenSheets,
  Hyperlinks,
  ConditionalFormatting,
  DataValidation,
  DefinedNames,
  FrozenPanes,
  FillsAndBorders,
  Macros,
  OtherSheets,    // a .csv file holds one sheet only
  NumberFormats,  // a .csv file holds no formats, bold or formulas
  Formulas,       // an .xls file's formulas are read as their last results
};

class WorkbookFeatures {
 public:
  void add(UnkeptFeature f) { bits_ |= Bit(f); }
  bool has(UnkeptFeature f) const { return (bits_ & Bit(f)) != 0; }
  bool any() const { return bits_ != 0; }
  void merge(const WorkbookFeatures& other) { bits_ |= other.bits_; }
  bool operator==(const WorkbookFeatures&) const = default;

  // What the user loses, one phrase each, in a fixed order: "charts", "merged cells" ...
  std::vector<std::string> descriptions() const;

 private:
  static std::uint32_t Bit(UnkeptFeature f) { return std::uint32_t{1} << static_cast<unsigned>(f); }
  std::uint32_t bits_ = 0;
};

std::string FeatureDescription(UnkeptFeature f);

}  // namespace vlrs
