// A filter formula as the user types it ("#B# like 'Bas%' and #C# > 5"): its columns, the criteria
// made from it, the parse, and the filter bound to a record set and applied.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cell_value.h"
#include "submit/filter_formula.h"
#include "submit/record_set.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

namespace {

// Fields of each type, named the way the filtered send names its columns, with a few records that
// hold every kind of value, Null included.
vlrs::RecordSet SampleRecords() {
  vlrs::RecordSet records;
  records.appendField("FC_A", vlrs::FieldType::VarChar, vlrs::kMobileFieldSize);
  records.appendField("FC_B", vlrs::FieldType::VarChar);
  records.appendField("FC_C", vlrs::FieldType::Integer);
  records.appendField("FC_D", vlrs::FieldType::DateTime);
  const vlrs::CellValue rows[][4] = {
      {vlrs::CellValue::Number(9800000002), vlrs::CellValue::Text("Bashir"), vlrs::CellValue::Number(5),
       vlrs::CellValue::Date({2009, 12, 28, 0, 0, 0})},
      {vlrs::CellValue::Text("98-000"), vlrs::CellValue::Text("it's"), vlrs::CellValue::Text("-7"),
       vlrs::CellValue::Text("1/2/2010 10:30")},
      {vlrs::CellValue(), vlrs::CellValue(), vlrs::CellValue(), vlrs::CellValue()},
  };
  for (const auto& row : rows) {
    records.addNew();
    for (std::size_t f = 0; f < 4; ++f) records.set(f, row[f]);
  }
  return records;
}

void Apply(std::string_view criteria) {
  static const vlrs::RecordSet sample = SampleRecords();
  const vlrs::FilterParse parse = vlrs::ParseFilter(criteria);
  VLRS_FUZZ_CHECK(parse.tree.has_value() != !parse.problem.empty());
  if (!parse.tree) return;
  vlrs::RecordSet records = sample;
  vlrs::FilterBinding binding = vlrs::BindFilter(*parse.tree, records);
  VLRS_FUZZ_CHECK(binding.filter.has_value() != !binding.problem.empty());
  if (!binding.filter) return;
  records.setFilter(*binding.filter);
  VLRS_FUZZ_CHECK(records.recordCount() <= records.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view formula = vlrs::fuzz::AsText(data, size);
  const auto columns = vlrs::FormulaColumns(formula);
  Apply(vlrs::FormulaCriteria(formula, columns));
  Apply(formula);
  return 0;
}
