/*
 * Turns the set of feature bits into the phrases shown to the user: descriptions() walks the enum
 * values in declaration order, keeps those whose bit is set and takes each text from
 * FeatureDescription, so the order in which features were added has no effect.
 */
#include "platform/workbook_features.h"

namespace vlrs {

std::string FeatureDescription(UnkeptFeature f) {
  switch (f) {
    case UnkeptFeature::Charts:
      return "charts";
    case UnkeptFeature::Images:
      return "pictures";
    case UnkeptFeature::Comments:
      return "comments";
    case UnkeptFeature::MergedCells:
      return "merged cells";
    case UnkeptFeature::ColumnWidths:
      return "column widths";
    case UnkeptFeature::RowHeights:
      return "row heights";
    case UnkeptFeature::ChartSheets:
      return "chart sheets (kept as empty sheets)";
    case UnkeptFeature::HiddenSheets:
      return "hidden sheets (they become visible)";
    case UnkeptFeature::Hyperlinks:
      return "hyperlinks";
    case UnkeptFeature::ConditionalFormatting:
      return "conditional formatting";
    case UnkeptFeature::DataValidation:
      return "data validation";
    case UnkeptFeature::DefinedNames:
      return "named ranges";
    case UnkeptFeature::FrozenPanes:
      return "frozen panes";
    case UnkeptFeature::FillsAndBorders:
      return "cell colours, borders and fonts other than bold and italic";
    case UnkeptFeature::Macros:
      return "macros";
    case UnkeptFeature::OtherSheets:
      return "every sheet but the active one";
    case UnkeptFeature::NumberFormats:
      return "number formats, bold and formulas (only the values are written)";
    case UnkeptFeature::Formulas:
      return "formulas (their last results are written as values)";
  }
  // Reached only by a value that is none of the enumerators, since each case above returns; the
  // result is then an empty phrase.
  return {};
}

std::vector<std::string> WorkbookFeatures::descriptions() const {
  std::vector<std::string> out;
  // Formulas is the bound because it is the last enumerator; one declared after it would be left
  // out until this bound moves. With Charts (0) and MergedCells (3) set, the passes for 0 and 3
  // give "charts" and "merged cells".
  for (unsigned i = 0; i <= static_cast<unsigned>(UnkeptFeature::Formulas); ++i) {
    const auto f = static_cast<UnkeptFeature>(i);
    if (has(f)) out.push_back(FeatureDescription(f));
  }
  return out;
}

}  // namespace vlrs
