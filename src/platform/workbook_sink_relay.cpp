#include "platform/workbook_sink_relay.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cell_number_value.h"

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

struct Event {
  Event(EventKind k, const CellAddress& at) : kind(k), a(at) {}
  Event(const CellAddress& at, FoundCell&& f) : a(at), found(std::move(f)) {}  // one move, no assignment

  EventKind kind = EventKind::FoundCell;
  bool hidden = false;          // ColumnWidth
  CellAddress a;                // Activate: the position in a.row; ColumnWidth: the column in a.column
  std::uint32_t textStart = 0;  // a FoundCell's formula or a BeginSheet's name, in Batch::text
  std::uint32_t textSize = 0;
  std::uint32_t numberSize = 0;  // a FoundCell's number text, right after its formula
  std::size_t item = 0;          // Cell: index into Batch::cells; SharedStrings: into Batch::tables
  double width = 0;              // ColumnWidth
  FoundCell found;               // FoundCell, but its formula and number text
};

struct Batch {
  std::vector<Event> events;
  std::string text;
  std::vector<CellData> cells;
  std::vector<std::shared_ptr<const SharedStringTable>> tables;
  bool last = false;         // nothing follows
  std::exception_ptr error;  // of a last batch: what the reader threw after its events

  void clear() {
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
    filling_->events.reserve(kBatchEvents);
    full_.reserve(kBatches);  // so shipping a batch allocates nothing and cannot fail
  }

  // The reading side.
  template <typename... Args>
  Event& add(Args&&... args) {
    if (filling_->events.size() == kBatchEvents) ship(false, nullptr);
    return filling_->events.emplace_back(std::forward<Args>(args)...);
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
    filling_->events.reserve(kBatchEvents);
  }

  static void apply(Batch& batch, WorkbookSink& target) {
    const std::string_view text = batch.text;
    for (Event& e : batch.events) {
      switch (e.kind) {
        case EventKind::FoundCell:
          e.found.formula = text.substr(e.textStart, e.textSize);
          if (e.numberSize != 0) {
            e.found.value = CellValueOfNumberText(text.substr(e.textStart + e.textSize, e.numberSize),
                                                  e.found.dateStyle, e.found.date1904);
          }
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
  // The numbers are read on the calling thread, which has time to spare while this one parses.
  bool readsNumberTexts() const override { return true; }
  void foundCell(const CellAddress& a, FoundCell&& found) override {
    const std::string_view formula = found.formula;
    const std::string_view number = std::exchange(found.numberText, {});
    Event& e = relay_.add(a, std::move(found));
    if (!formula.empty() || !number.empty()) {
      relay_.addText(e, formula);
      e.numberSize = static_cast<std::uint32_t>(number.size());
      relay_.filling().text.append(number);
    }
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
