// A reader on its own thread, its sink's events handed on to the calling thread: every event in
// order (across many batches), numbers the reader leaves as text read as it would read them, the
// reader's error after the events before it, the receiver's error stopping the reader, and no
// thread left behind either way.
#include "platform/workbook_sink_relay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/runtime_error.h"
#include "platform/cell_number_value.h"
#include "platform/workbook_file_error.h"

namespace vlrs {
namespace {

// Writes down every event as a line, and the thread it came on.
class RecordingSink : public WorkbookSink {
 public:
  std::vector<std::string> lines;
  std::thread::id thread = std::this_thread::get_id();
  bool otherThread = false;
  std::size_t throwAt = SIZE_MAX;  // the event (0-based) that throws

  void beginSheet(std::string_view name) override { note("sheet " + std::string(name)); }
  void cell(const CellAddress& a, CellData&& data) override {
    note("cell " + CellAddressText(a) + " " + ValueToText(data.value) + " " + data.numberFormat + " " +
         data.formula);
  }
  void foundCell(const CellAddress& a, FoundCell&& f) override {
    note("found " + CellAddressText(a) + " " + std::to_string(static_cast<int>(f.value.kind())) + " " +
         ValueToText(f.value) + " " + (f.sharedString ? std::to_string(*f.sharedString) : "-") + " " +
         std::string(f.formula) + " " + std::to_string(f.look.style) + std::string(f.look.numberFormat) +
         (f.look.bold ? "b" : "") + (f.look.italic ? "i" : ""));
  }
  void sharedStrings(std::shared_ptr<const SharedStringTable> table) override {
    note("strings " + std::to_string(table->size()));
  }
  void activateSheet(int position) override { note("activate " + std::to_string(position)); }
  void hideSheet() override { note("hide"); }
  void columnWidth(int column, double width, bool hidden) override {
    note("width " + std::to_string(column) + " " + std::to_string(width) + (hidden ? " hidden" : ""));
  }

 private:
  void note(std::string line) {
    if (std::this_thread::get_id() != thread) otherThread = true;
    if (lines.size() == throwAt) throw std::logic_error("receiver refused event " + std::to_string(throwAt));
    lines.push_back(std::move(line));
  }
};

// A cell written as a number, as a sheet reader gives it: its text to a receiver that reads
// numbers itself, the value read here to any other. Both views are of buffers rewritten after the
// call, as a reader rewrites its own.
void GiveNumberCell(WorkbookSink& sink, const CellAddress& a, std::size_t i, std::string& text,
                    std::string& formula) {
  struct Case {
    const char* text;
    bool dateStyle;
    bool date1904;
  };
  // Numbers, dates in either system, texts that are no number and the serial of no day.
  static constexpr Case kCases[] = {
      {"2.5", false, false},    {" -17 ", false, false},
      {"+1e3", false, false},   {"45000.75", true, false},
      {"45000.75", true, true}, {"60", true, false},
      {"12abc", false, false},  {"12abc", true, false},
      {"", false, false},       {"0.1000000000000000055511151231257827", false, false}};
  const Case& c = kCases[(i / 18) % std::size(kCases)];  // i is 6 + 18k
  text = c.text;
  formula = i % 4 == 0 ? "=A" + std::to_string(i) + "*2" : "";
  FoundCell f;
  f.formula = formula;
  f.look = CellLook{5, c.dateStyle ? "yyyy-mm-dd" : "General", false, false};
  if (sink.readsNumberTexts()) {
    f.numberText = text;
    f.dateStyle = c.dateStyle;
    f.date1904 = c.date1904;
  } else {
    f.value = CellValueOfNumberText(text, c.dateStyle, c.date1904);
  }
  sink.foundCell(a, std::move(f));
  text.assign(text.size(), '9');
  formula.assign(formula.size(), 'x');
}

// Gives `events` events of every kind, formulas from one buffer it rewrites after each cell.
void GiveEvents(WorkbookSink& sink, std::size_t events) {
  auto table = std::make_shared<SharedStringTable>();
  std::string formula;
  std::string number;
  for (std::size_t i = 0; i < events; ++i) {
    const int row = static_cast<int>(i) + 1;
    switch (i % 9) {
      case 0:
        sink.beginSheet("Sheet " + std::to_string(i));
        break;
      case 1:
        sink.cell({row, 2}, CellData{CellValue::Text("t" + std::to_string(i)), "0.00", false, "=B1"});
        break;
      case 2:
        sink.sharedStrings(table);
        break;
      case 3:
        sink.activateSheet(row);
        break;
      case 4:
        sink.hideSheet();
        break;
      case 5:
        sink.columnWidth(row % 300 + 1, 0.5 * static_cast<double>(i), i % 2 == 0);
        break;
      case 6: {
        if (i % 2 == 0) {
          GiveNumberCell(sink, {row, 4}, i, number, formula);
          break;
        }
        FoundCell f;
        f.sharedString = static_cast<std::uint32_t>(i);
        f.look = CellLook{7, "m/d/yyyy", true, false};
        sink.foundCell({row, 3}, std::move(f));
        break;
      }
      default: {
        formula = i % 2 == 0 ? "=SUM(A1:A" + std::to_string(i) + ")" : "";
        FoundCell f;
        // Every kind of value, with and without a formula; the last date is one no file gives.
        const int day = static_cast<int>(i % 28) + 1;
        const CellValue values[] = {CellValue::Number(static_cast<double>(i) / 4),
                                    CellValue::Number(-0.0),
                                    CellValue::Date({2026, 12, day, 23, 59, 58}),
                                    CellValue::Boolean(i % 4 == 0),
                                    CellValue::Text("own text " + std::to_string(i)),
                                    CellValue::Error("#N/A"),
                                    CellValue(),
                                    CellValue::Date({-4, 300, day, 0, 0, 0})};
        f.value = values[(i / 9) % std::size(values)];
        f.formula = formula;
        f.look = CellLook{2, "General", false, true};
        sink.foundCell({row, 5}, std::move(f));
        formula.assign(formula.size(), 'x');  // the view the sink got must not see this
      }
    }
  }
}

// What the receiver records when the reader calls it directly, the reference for the relay.
std::vector<std::string> DirectLines(std::size_t events) {
  RecordingSink direct;
  GiveEvents(direct, events);
  return direct.lines;
}

TEST(WorkbookSinkRelay, EveryEventArrivesInOrderOnTheCallingThread) {
  for (const std::size_t events : {0u, 1u, 2047u, 2048u, 2049u, 20000u}) {
    SCOPED_TRACE(events);
    RecordingSink relayed;
    RelaySinkEvents(relayed, [&](WorkbookSink& sink) { GiveEvents(sink, events); });
    EXPECT_EQ(relayed.lines, DirectLines(events));
    EXPECT_FALSE(relayed.otherThread);
  }
}

TEST(WorkbookSinkRelay, AReadersErrorComesOutAfterTheEventsBeforeIt) {
  for (const std::size_t events : {0u, 1u, 2048u, 5000u}) {
    SCOPED_TRACE(events);
    RecordingSink relayed;
    try {
      RelaySinkEvents(relayed, [&](WorkbookSink& sink) {
        GiveEvents(sink, events);
        throw FileReadError("book.xlsx", "sheet \"A\" is broken");
      });
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(FileReadError("book.xlsx", "sheet \"A\" is broken").what()));
    }
    EXPECT_EQ(relayed.lines, DirectLines(events));
  }
}

TEST(WorkbookSinkRelay, AReceiversErrorStopsTheReaderAndLeavesNoThread) {
  for (const std::size_t throwAt : {0u, 1u, 2047u, 2048u, 9000u}) {
    SCOPED_TRACE(throwAt);
    RecordingSink relayed;
    relayed.throwAt = throwAt;
    std::atomic<bool> readerDone = false;
    EXPECT_THROW(RelaySinkEvents(relayed,
                                 [&](WorkbookSink& sink) {
                                   struct Done {
                                     std::atomic<bool>& done;
                                     ~Done() { done = true; }
                                   } done{readerDone};
                                   for (;;) GiveEvents(sink, 1000);  // a reader that never ends by itself
                                 }),
                 std::logic_error);
    EXPECT_TRUE(readerDone);  // the reader unwound before the call returned
    EXPECT_EQ(relayed.lines.size(), throwAt);
  }
}

}  // namespace
}  // namespace vlrs
