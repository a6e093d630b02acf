#include "platform/workbook_sink_relay.h"

#include <bit>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vlrs {

namespace {

// Events a batch holds before it goes to the calling thread, and batches in flight: enough to
// smooth out both threads' pace, little enough to stay in the caches.
constexpr std::size_t kBatchEvents = 2048;
constexpr std::size_t kBatches = 4;

enum class EventKind : std::uint8_t {
  BeginSheet,
  Cell,
  FoundCell,
  SharedStrings,
  Activate,
  Hide,
  ColumnWidth
};

// An event as a reader gave it, in full.
struct Event {
  Event(EventKind k, const CellAddress& at) : kind(k), a(at) {}
  Event(const CellAddress& at, FoundCell&& f) : a(at), found(std::move(f)) {}  // one move, no assignment

  EventKind kind = EventKind::FoundCell;
  bool hidden = false;          // ColumnWidth
  CellAddress a;                // Activate: the position in a.row; ColumnWidth: the column in a.column
  std::uint32_t textStart = 0;  // a FoundCell's formula or a BeginSheet's name, in Batch::text
  std::uint32_t textSize = 0;
  std::size_t item = 0;  // Cell: index into Batch::cells; SharedStrings: into Batch::tables
  double width = 0;      // ColumnWidth
  FoundCell found;       // FoundCell, but its formula
};

// Nearly every cell of a large sheet is a number, a date, a boolean or a shared string without a
// formula: such a cell travels in a third of an Event's bytes, which is most of what the relay costs.
// Every other event is kind Full, the next one in Batch::events.
struct Step {
  enum class Kind : std::uint8_t { Full, Empty, Number, Boolean, Date, Shared };
  CellAddress a;
  std::string_view numberFormat;
  std::uint32_t style = 0;
  std::uint32_t shared = 0;   // Shared: the index; Date: the year
  std::uint64_t payload = 0;  // Number: its bits; Boolean: 0 or 1; Date: month to second, packed
  Kind kind = Kind::Full;
  bool bold = false;
  bool italic = false;
};

// A date's fields but the year, a byte each, when they fit one (a reader's dates always do).
bool PackDate(const LocalDateTime& d, std::uint64_t& packed) {
  const int fields[] = {d.month, d.day, d.hour, d.minute, d.second};
  packed = 0;
  for (const int f : fields) {
    if (f < 0 || f > 255) return false;
    packed = packed << 8 | static_cast<std::uint64_t>(f);
  }
  return true;
}

LocalDateTime UnpackDate(std::uint32_t year, std::uint64_t packed) {
  const auto field = [&](int i) { return static_cast<int>(packed >> (8 * (4 - i)) & 0xFF); };
  return LocalDateTime{static_cast<int>(year), field(0), field(1), field(2), field(3), field(4)};
}

struct Batch {
  std::vector<Step> steps;  // every event in order
  std::vector<Event> events;
  std::string text;
  std::vector<CellData> cells;
  std::vector<std::shared_ptr<const SharedStringTable>> tables;
  bool last = false;         // nothing follows
  std::exception_ptr error;  // of a last batch: what the reader threw after its events

  void clear() {
    steps.clear();
    events.clear();
    text.clear();
    cells.clear();
    tables.clear();
    last = false;
    error = nullptr;
  }
};

// Thrown on the reading thread when the calling thread has given up; never leaves this file.
struct Stopped {};

class Relay {
 public:
  Relay() {
    for (std::size_t i = 0; i + 1 < kBatches; ++i) spare_.push_back(std::make_unique<Batch>());
    filling_ = std::make_unique<Batch>();
    filling_->steps.reserve(kBatchEvents);
    full_.reserve(kBatches);  // so shipping a batch allocates nothing and cannot fail
  }

  // The reading side.
  template <typename... Args>
  Event& add(Args&&... args) {
    addStep();  // first, as it may ship the batch: the event goes with its step
    return filling_->events.emplace_back(std::forward<Args>(args)...);
  }
  Step& addStep() {
    if (filling_->steps.size() == kBatchEvents) ship(false, nullptr);
    return filling_->steps.emplace_back();
  }
  void addText(Event& e, std::string_view text) {
    e.textStart = static_cast<std::uint32_t>(filling_->text.size());
    e.textSize = static_cast<std::uint32_t>(text.size());
    filling_->text.append(text);
  }
  Batch& filling() { return *filling_; }
  void finish(std::exception_ptr error) { ship(true, std::move(error)); }

  // The calling side.
  void deliver(WorkbookSink& target) {
    for (;;) {
      std::unique_ptr<Batch> batch;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !full_.empty(); });
        batch = std::move(full_.front());
        full_.erase(full_.begin());
      }
      apply(*batch, target);
      if (batch->last) {
        if (batch->error) std::rethrow_exception(batch->error);
        return;
      }
      batch->clear();
      {
        std::lock_guard lock(mutex_);
        spare_.push_back(std::move(batch));
      }
      changed_.notify_all();
    }
  }
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
  }

 private:
  void ship(bool last, std::exception_ptr error) {
    filling_->last = last;
    filling_->error = std::move(error);
    std::unique_lock lock(mutex_);
    if (stopping_) throw Stopped{};
    full_.push_back(std::move(filling_));
    changed_.notify_all();
    if (last) return;
    changed_.wait(lock, [&] { return stopping_ || !spare_.empty(); });
    if (stopping_) throw Stopped{};
    filling_ = std::move(spare_.back());
    spare_.pop_back();
    filling_->steps.reserve(kBatchEvents);
  }

  static void apply(Batch& batch, WorkbookSink& target) {
    const std::string_view text = batch.text;
    std::size_t next = 0;  // in batch.events
    for (const Step& step : batch.steps) {
      if (step.kind != Step::Kind::Full) {
        FoundCell found;
        switch (step.kind) {
          case Step::Kind::Number:
            found.value = CellValue::Number(std::bit_cast<double>(step.payload));
            break;
          case Step::Kind::Boolean:
            found.value = CellValue::Boolean(step.payload != 0);
            break;
          case Step::Kind::Date:
            found.value = CellValue::Date(UnpackDate(step.shared, step.payload));
            break;
          case Step::Kind::Shared:
            found.sharedString = step.shared;
            break;
          default:
            break;
        }
        found.look = CellLook{step.style, step.numberFormat, step.bold, step.italic};
        target.foundCell(step.a, std::move(found));
        continue;
      }
      Event& e = batch.events[next++];
      switch (e.kind) {
        case EventKind::FoundCell:
          e.found.formula = text.substr(e.textStart, e.textSize);
          target.foundCell(e.a, std::move(e.found));
          break;
        case EventKind::Cell:
          target.cell(e.a, std::move(batch.cells[e.item]));
          break;
        case EventKind::BeginSheet:
          target.beginSheet(text.substr(e.textStart, e.textSize));
          break;
        case EventKind::SharedStrings:
          target.sharedStrings(std::move(batch.tables[e.item]));
          break;
        case EventKind::Activate:
          target.activateSheet(e.a.row);
          break;
        case EventKind::Hide:
          target.hideSheet();
          break;
        case EventKind::ColumnWidth:
          target.columnWidth(e.a.column, e.width, e.hidden);
          break;
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Batch>> full_;  // in order; at most kBatches
  std::vector<std::unique_ptr<Batch>> spare_;
  std::unique_ptr<Batch> filling_;  // the reading thread's
  bool stopping_ = false;
};

// The sink the reader is given: it queues every event for the calling thread.
class RelayingSink : public WorkbookSink {
 public:
  explicit RelayingSink(Relay& relay) : relay_(relay) {}
  void beginSheet(std::string_view name) override {
    Event& e = relay_.add(EventKind::BeginSheet, CellAddress{});
    relay_.addText(e, name);
  }
  void cell(const CellAddress& a, CellData&& data) override {
    Event& e = relay_.add(EventKind::Cell, a);
    e.item = relay_.filling().cells.size();
    relay_.filling().cells.push_back(std::move(data));
  }
  void foundCell(const CellAddress& a, FoundCell&& found) override {
    if (found.formula.empty() && (found.sharedString || found.value.kind() != CellValue::Kind::Text)) {
      Step step;
      step.a = a;
      step.numberFormat = found.look.numberFormat;
      step.style = found.look.style;
      step.bold = found.look.bold;
      step.italic = found.look.italic;
      if (found.sharedString) {
        step.kind = Step::Kind::Shared;
        step.shared = *found.sharedString;
      } else {
        switch (found.value.kind()) {
          case CellValue::Kind::Empty:
            step.kind = Step::Kind::Empty;
            break;
          case CellValue::Kind::Number:
            step.kind = Step::Kind::Number;
            step.payload = std::bit_cast<std::uint64_t>(found.value.number());
            break;
          case CellValue::Kind::Boolean:
            step.kind = Step::Kind::Boolean;
            step.payload = found.value.boolean() ? 1 : 0;
            break;
          case CellValue::Kind::DateTime:
            if (found.value.date().year >= 0 && PackDate(found.value.date(), step.payload)) {
              step.kind = Step::Kind::Date;
              step.shared = static_cast<std::uint32_t>(found.value.date().year);
            }
            break;
          default:
            break;
        }
      }
      if (step.kind != Step::Kind::Full) {
        relay_.addStep() = step;
        return;
      }
    }
    const std::string_view formula = found.formula;
    Event& e = relay_.add(a, std::move(found));
    if (!formula.empty()) relay_.addText(e, formula);
  }
  void sharedStrings(std::shared_ptr<const SharedStringTable> table) override {
    Event& e = relay_.add(EventKind::SharedStrings, CellAddress{});
    e.item = relay_.filling().tables.size();
    relay_.filling().tables.push_back(std::move(table));
  }
  void activateSheet(int position) override { relay_.add(EventKind::Activate, CellAddress{position, 1}); }
  void hideSheet() override { relay_.add(EventKind::Hide, CellAddress{}); }
  void columnWidth(int column, double width, bool hidden) override {
    Event& e = relay_.add(EventKind::ColumnWidth, CellAddress{1, column});
    e.width = width;
    e.hidden = hidden;
  }

 private:
  Relay& relay_;
};

}  // namespace

void RelaySinkEvents(WorkbookSink& target, const std::function<void(WorkbookSink&)>& read) {
  Relay relay;
  std::thread reader([&] {
    RelayingSink sink(relay);
    try {
      try {
        read(sink);
      } catch (const Stopped&) {
        return;
      } catch (...) {
        relay.finish(std::current_exception());
        return;
      }
      relay.finish(nullptr);
    } catch (const Stopped&) {
    }
  });
  // However delivery ends, the reader is told to stop and waited for before this call is left.
  struct Join {
    Relay& relay;
    std::thread& reader;
    ~Join() {
      relay.stop();
      reader.join();
    }
  } join{relay, reader};
  relay.deliver(target);
}

}  // namespace vlrs
