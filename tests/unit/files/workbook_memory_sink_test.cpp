// Sheet names read from files that the host would refuse are mended, never a reason to fail the file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/workbook_memory_sink.h"

namespace vlrs {
namespace {

struct NameCase {
  const char* name;
  std::string read;
  std::string mended;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<NameCase> NameCases() {
  const std::string x30(30, 'x');
  return {
      {"ForbiddenCharacters", "a:b/c?d*e[f]g\\h", "a_b_c_d_e_f_g_h"},
      {"ApostrophesAtEitherEnd", "'quoted'", "quoted"},
      {"Blank", "", "Sheet"},
      {"OnlyApostrophes", "''", "Sheet"},
      {"TooLong", std::string(40, 'y'), std::string(31, 'y')},
      // Cut to 31 characters, the name would end in an apostrophe.
      {"CutBeforeAnApostrophe", x30 + "'tail", x30},
      {"TakenNameGetsANumber", "Data", "Data (2)"},
      {"TakenLongNameIsCutForItsNumber", std::string(31, 'z'), std::string(27, 'z') + " (2)"},
  };
}

class MendedSheetNames : public testing::TestWithParam<NameCase> {};

TEST_P(MendedSheetNames, AreNamesTheHostTakes) {
  MemoryWorkbook book("b.xls", 0, true);
  book.addSheet("Data");
  book.addSheet(std::string(31, 'z'));
  const std::string mended = MendedSheetName(GetParam().read, book);
  EXPECT_EQ(mended, GetParam().mended);
  EXPECT_NO_THROW(book.addSheet(mended));
}

INSTANTIATE_TEST_SUITE_P(Names, MendedSheetNames, testing::ValuesIn(NameCases()),
                         [](const testing::TestParamInfo<NameCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vlrs
