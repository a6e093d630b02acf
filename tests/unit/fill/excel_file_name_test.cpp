/*
 * Runs HasExcelExtension over a table of paths, each with its expected answer. The text after the
 * last point is compared whole: upper and mixed case still pass, while a trailing blank as in
 * "phones.xlsx " fails. In "/data.xlsx/phones" that text is "xlsx/phones", so a folder's extension
 * does not count.
 */
#include <gtest/gtest.h>

#include "fill/excel_file_name.h"

namespace vlrs {
namespace {

struct NameCase {
  const char* path;
  bool excel;
};

class ExcelFileName : public testing::TestWithParam<NameCase> {};

TEST_P(ExcelFileName, IsJudgedByTheTextAfterTheLastPoint) {
  // The path is streamed so that a failing case names itself.
  EXPECT_EQ(HasExcelExtension(GetParam().path), GetParam().excel) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExcelFileName,
    testing::Values(NameCase{"/home/u/phones.xlsx", true}, NameCase{"/home/u/PHONES.XLSX", true},
                    NameCase{"C:\\data\\phones.Xls", true}, NameCase{"phones.xls", true},
                    NameCase{"phones.csv", false}, NameCase{"phones.xlsm", false},
                    NameCase{"phones.xlsx.csv", false}, NameCase{"phones.csv.xlsx", true},
                    NameCase{"my.phones.v2.xls", true}, NameCase{"phones.xlsx ", false},
                    NameCase{"phones.", false}, NameCase{"phones", false},
                    // No point at all: the whole path is the extension.
                    NameCase{"xlsx", true}, NameCase{"/data.xlsx/phones", false}, NameCase{"", false}));

}  // namespace
}  // namespace vlrs
