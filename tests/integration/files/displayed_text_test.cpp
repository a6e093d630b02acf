// A send from workbooks LibreOffice wrote posts, for every placeholder, the text LibreOffice shows
// in that cell: the texts are LibreOffice's own "as shown" csv export of each workbook.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/column_letters.h"
#include "platform/workbook_files_disk.h"
#include "support/gateway_send_form.h"
#include "unit/files/files_test_support.h"

namespace vlrs::testing {
namespace {

// The fields of a csv line as LibreOffice writes them: comma separated, quoted where needed.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::vector<std::string>> CsvRows(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) rows.push_back(CsvFields(line));
  }
  return rows;
}

// Where LibreOffice's text is its own and not what the spreadsheet shows in a standard-width column:
// its "as shown" export writes General numbers with up to 15 digits whatever their width (the host
// shows 11 characters at most), and under hh:mm:ss it drops a 0.99999 second that it rounds under
// [h]:mm:ss. The send posts the host's text there.
struct OwnText {
  const char* cell;
  const char* libreOffice;
  const char* posted;
};
const OwnText kLibreOfficeOwn[] = {
    {"I3", "0.333333333333333", "0.333333333"},
    {"J3", "123456790262.833", "1.23457E+11"},
    {"I4", "123456789012", "1.23457E+11"},
    {"I5", "0.0000123", "1.23E-05"},
    {"R5", "00:00:00", "00:00:01"},
};

class DisplayedTextTest : public GatewaySendFormTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static void SetUpTestSuite() { StartGateway({"--account", "alice:secret:100000"}); }
};

// Each row's message names every column but the number's, "|" between them, so the posted text
// splits back into the cells' displayed texts.
TEST_P(DisplayedTextTest, EveryPlaceholderPostsTheTextTheSpreadsheetShows) {
  const std::filesystem::path book = FilesData(std::string("libreoffice-shown/") + GetParam());
  const auto expected = CsvRows(FilesData(std::string("libreoffice-shown/") + GetParam() + ".csv"));
  ASSERT_GE(expected.size(), 2u);
  const std::size_t columns = expected[0].size();

  app->addWorkbook(DiskWorkbookFiles().load(book, true));
  std::string message;
  for (std::size_t c = 2; c <= columns; ++c) {
    message += (c > 2 ? "|#" : "#") + ColumnLetters(static_cast<int>(c)) + "#";
  }
  form->txtMsg.setText(message);
  form->optRowRange.setValue(true);
  form->txtStartRow.setText("2");
  form->txtEndRow.setText(std::to_string(expected.size()));
  ui->queueAnswer(ui::Answer::OK);  // the messages are longer than one SMS
  pressSend();

  const auto outbox = gateway().outbox();
  ASSERT_EQ(outbox.size(), expected.size() - 1);
  for (std::size_t r = 1; r < expected.size(); ++r) {
    const auto& posted = outbox[r - 1];
    EXPECT_EQ(posted.at("number"), expected[r][0]);
    std::vector<std::string> texts;
    std::istringstream text(posted.at("text"));
    for (std::string t; std::getline(text, t, '|');) texts.push_back(t);
    ASSERT_EQ(texts.size(), columns - 1) << posted.at("text");
    for (std::size_t c = 1; c < columns; ++c) {
      const std::string cell = ColumnLetters(static_cast<int>(c) + 1) + std::to_string(r + 1);
      std::string shown = expected[r][c];
      for (const OwnText& own : kLibreOfficeOwn) {
        if (cell != own.cell) continue;
        EXPECT_EQ(shown, own.libreOffice) << "the fixture changed: " << cell;
        shown = own.posted;
      }
      EXPECT_EQ(texts[c - 1], shown) << GetParam() << " " << ColumnLetters(static_cast<int>(c) + 1) << r + 1
                                     << " (" << expected[0][c] << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LibreOffice, DisplayedTextTest, ::testing::Values("shown.xls", "shown.xlsx"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(6);
                         });

}  // namespace
}  // namespace vlrs::testing
