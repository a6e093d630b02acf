// The filtered send from "Send" to the local gateway: which rows the formula selects and what each
// recipient gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gateway/url_encode.h"
#include "gateway_fixture.h"

namespace vlrs::testing {
namespace {

using Received = std::vector<std::pair<std::string, std::string>>;

// One filtered send from sheet to outbox: what is typed, how the count question is answered, and
// the messages and boxes that must result, both in order.
struct FilterCase {
  const char* name;
  std::vector<std::vector<std::string>> rows;  // from row 2; columns A (number), B, C
  const char* rowRanges;                       // nullptr: start and end row
  const char* line;
  const char* formula;
  // Stays empty where the run must end before the count question, as with no selected row or a
  // refused formula.
  std::optional<ui::Answer> countAnswer;
  Received received;
  std::vector<std::string> boxes;
};

// Column B holds dates on every row of a case that starts it with one.
void PutDates(MemorySheet& sheet, const std::vector<LocalDateTime>& dates) {
  for (std::size_t i = 0; i < dates.size(); ++i) {
    // The first date goes to row 2, column B, in line with the first entry of the case's rows.
    sheet.setValue({static_cast<int>(i) + 2, 2}, CellValue::Date(dates[i]));
  }
}

class FilteredGatewayTest : public GatewaySendTest {
 protected:
  // Builds a new sheet, fills the form, sends, then compares boxes and outbox. Dates are written
  // after the text rows, so they would replace text in column B; the date cases therefore give
  // only column A.
  void run(const FilterCase& c, const std::vector<LocalDateTime>& datesInB = {}) {
    SCOPED_TRACE(c.name);
    gateway().reset();
    ui->clearBoxes();
    sheet = app->newWorkbook(1).activeSheet();
    for (std::size_t i = 0; i < c.rows.size(); ++i) putRow(static_cast<int>(i) + 2, c.rows[i]);
    PutDates(*sheet, datesInB);
    // The two ways of choosing rows are not equal: the cases show that a bad number stops a walk
    // over typed ranges but is passed over between a start and an end row.
    if (c.rowRanges != nullptr) {
      form->optRows.setValue(true);
      form->txtRows.setText(c.rowRanges);
    } else {
      // Data starts in row 2, so three entries give the range 2 to 4.
      rows(2, static_cast<int>(c.rows.size()) + 1);
    }
    form->txtMsg.setText(c.line);
    form->FilterFormula = c.formula;
    if (c.countAnswer) ui->queueAnswer(*c.countAnswer);
    pressSend();

    EXPECT_EQ(boxTexts(), c.boxes);
    EXPECT_EQ(received(), c.received);
    // An empty outbox alone would also fit a request that the gateway turned down; this checks
    // that no send page was asked at all.
    if (c.received.empty()) {
      EXPECT_TRUE(nothingPosted());
    }
    expectCleanEnd();
  }
};

TEST_F(FilteredGatewayTest, OnlyTheRowsMeetingTheFormulaAreSent) {
  // In the whole-number case column B reads as 5, empty, 12 and 8, since 7.6 is rounded. "#B# > 3
  // AND #B# <> 8" then keeps 5 and 12: the empty value fails and the rounded 8 is excluded. The
  // three cases with 98-765 differ in how rows are chosen and whether the message has a
  // placeholder: a typed range without one keeps the rows before the bad number, with one it sends
  // nothing, and a start and end row merely skip it.
  const FilterCase cases[] = {
      {"like with % selects the texts that start so, ignoring case",
       {{"9800000002", "Basket"}, {"9800000003", "bastion"}, {"9800000004", "Tower"}},
       nullptr,
       "Hi #B#",
       "#B# like 'Bas%'",
       ui::Answer::OK,
       {{"9800000002", "Hi Basket"}, {"9800000003", "Hi bastion"}},
       {"2 records has been filtered. Do you want to SMS?", "2 SMS Messages Sent"}},
      {"a formula that selects nothing sends nothing",
       {{"9800000002", "Basket"}, {"9800000003", "Tower"}},
       nullptr,
       "Hi #B#",
       "#B# = 'Tent'",
       std::nullopt,
       {},
       {" 0 Records Selected !!!"}},
      {"a number on the first row makes whole numbers; a later text is empty and fails every comparison",
       {{"9800000002", "5"}, {"9800000003", "many"}, {"9800000004", "12"}, {"9800000005", "7.6"}},
       nullptr,
       "Hello",
       "#B# > 3 AND #B# <> 8",
       ui::Answer::OK,
       {{"9800000002", "Hello"}, {"9800000004", "Hello"}},
       {"2 records has been filtered. Do you want to SMS?", "2 SMS Messages Sent"}},
      {"a row range with a number that is no number stops the walk",
       {{"9800000002", "a"}, {"98-765", "b"}, {"9800000004", "c"}},
       "2-4",
       "Hello",
       "#B# <> 'z'",
       ui::Answer::OK,
       {{"9800000002", "Hello"}},
       {"Invalid mobile number in column of A3", "1 records has been filtered. Do you want to SMS?",
        "1 SMS Messages Sent"}},
      {"with a placeholder, that row ends the run",
       {{"9800000002", "a"}, {"98-765", "b"}, {"9800000004", "c"}},
       "2-4",
       "Hi #B#",
       "#B# <> 'z'",
       std::nullopt,
       {},
       {"Invalid mobile number in column of A3"}},
      {"a number written 98-765 is never sent",
       {{"9800000002", "a"}, {"98-765", "b"}, {"9800000004", "c"}},
       nullptr,
       "Hi #B#",
       "#B# <> 'z'",
       ui::Answer::OK,
       {{"9800000002", "Hi a"}, {"9800000004", "Hi c"}},
       {"2 records has been filtered. Do you want to SMS?", "2 SMS Messages Sent"}},
      {"Cancel on the count question sends nothing",
       {{"9800000002", "Basket"}},
       nullptr,
       "Hi #B#",
       "#B# like 'B*'",
       ui::Answer::Cancel,
       {},
       {"1 records has been filtered. Do you want to SMS?"}},
      {"a formula the filter cannot read is refused",
       {{"9800000002", "Basket"}},
       nullptr,
       "Hi #B#",
       "#B# = Basket",
       std::nullopt,
       {},
       {"The filter formula cannot be used: 'Basket' is no value: write a text in single quotes ('Basket'), "
        "a "
        "date between # signs (#12/28/2009#) or a number.\r\nPlease correct it with the Filter button; "
        "nothing "
        "has been sent."}},
  };
  for (const auto& c : cases) run(c);
}

// A single # marks a column placeholder in the formula, so a date's own signs are doubled to tell
// the two apart.
TEST_F(FilteredGatewayTest, ADateBetweenDoubledSignsComparesAsADate) {
  const FilterCase dateCase = {"##12/28/2009## reaches the filter as #12/28/2009#",
                               {{"9800000002"}, {"9800000003"}, {"9800000004"}},
                               nullptr,
                               "Due #B#",
                               "#B#>##12/28/2009##",
                               ui::Answer::OK,
                               {{"9800000004", "Due 12/29/2009 9:30:00 AM"}},
                               {"1 records has been filtered. Do you want to SMS?", "1 SMS Messages Sent"}};
  // The comparison is strict and includes the time: midnight on the 28th is not greater than
  // itself, so only 9:30 on the 29th passes. That cell also shows the form in which a date enters
  // the message.
  run(dateCase, {{2009, 12, 27, 0, 0, 0}, {2009, 12, 28, 0, 0, 0}, {2009, 12, 29, 9, 30, 0}});

  // Written in quotes, as the input box's example has it.
  const FilterCase quoted = {"a date in quotes",
                             {{"9800000002"}, {"9800000003"}, {"9800000004"}},
                             nullptr,
                             "Due",
                             "#B#>='12/28/2009'",
                             ui::Answer::OK,
                             {{"9800000003", "Due"}, {"9800000004", "Due"}},
                             {"2 records has been filtered. Do you want to SMS?", "2 SMS Messages Sent"}};
  // With >= the 28th counts as well, so two of the three rows are selected.
  run(quoted, {{2009, 12, 27, 0, 0, 0}, {2009, 12, 28, 0, 0, 0}, {2009, 12, 29, 9, 30, 0}});
}

TEST_F(FilteredGatewayTest, TheBodyCarriesTheTemplateAndTheSelectedRowsValues) {
  putRow(2, {"9800000002", "Basket", "5"});
  putRow(3, {"9800000003", "Tower", "7"});
  rows(2, 3);
  form->txtMsg.setText("Hi #B#, pay #C#");
  // Row 2 passes because 5 is below 6. Row 3 fails both sides, with 7 and "Tower", so its values
  // must not appear in the body.
  form->FilterFormula = "#C# < 6 OR #B# = 'none'";
  ui->queueAnswer(ui::Answer::OK);
  pressSend();
  EXPECT_EQ(received(), (Received{{"9800000002", "Hi Basket, pay 5"}}));
  const std::string body = gateway().lastBody();
  // The message travels unfilled, with %23 for # and %2C for the comma, and the gateway puts the
  // values in. In MMCellData %01 separates a column letter from its value and %02 separates
  // columns, so "C%015" is column C with the value 5. The comparison ends at "passwd=", before the
  // password's value.
  const std::string head =
      "mobilenumber=9800000002&message=Hi+%23B%23%2C+pay+%23C%23"
      "&MMCellData=B%01Basket%02C%015&user=alice&passwd=";
  EXPECT_EQ(body.substr(0, head.size()), head);
  const std::string tail = "&ver=1.0&SenderName=VuzaDOZ&IsConcatSMS=0&TOS=N&ResellerDomain=" +
                           UrlEncode(ctx.constants().resellerDomain);
  // Compares from the end of the body, so the fields between head and tail do not have to be spelt
  // out.
  EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
}

}  // namespace
}  // namespace vlrs::testing
