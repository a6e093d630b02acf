#include "submit/composed_rows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vlrs {

namespace {

// Chunks composed ahead of the walk per worker: enough to keep every worker busy while the walk
// takes one, few enough that the window stays small.
constexpr std::size_t kChunksPerWorker = 4;

}  // namespace

int ComposedRows::WorkersFor(std::size_t rows, std::size_t chunkRows) {
  // Below a few chunks the threads cost more than they save.
  if (rows < 4 * chunkRows) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores < 2) return 0;
  return static_cast<int>(std::min(5u, cores - 1));
}

ComposedRows::ComposedRows(const Sheet& sheet, const RowComposer& composer, const RowSelection& rows,
                           int workers, std::size_t chunkRows)
    : sheet_(sheet),
      composer_(composer),
      rows_(rows),
      rowCount_(rows.remaining()),
      chunkRows_(std::max<std::size_t>(chunkRows, 1)),
      chunkCount_((rowCount_ + chunkRows_ - 1) / chunkRows_) {
  if (workers <= 0) return;
  slots_.resize(kChunksPerWorker * static_cast<std::size_t>(workers));
  workers_.reserve(static_cast<std::size_t>(workers));
  try {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
  } catch (...) {
    // No thread to be had: whatever started stops again, and the walk goes on without them.
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    claimable_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    stop_ = false;
  }
}

ComposedRows::~ComposedRows() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  claimable_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ComposedRows::work() {
  RowComposer::Scratch scratch;
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock lock(mutex_);
      claimable_.wait(
          lock, [&] { return stop_ || nextClaim_ >= chunkCount_ || nextClaim_ < released_ + slots_.size(); });
      if (stop_ || nextClaim_ >= chunkCount_) return;
      index = nextClaim_++;
    }
    // The slot is this worker's alone until it is marked ready: the walk released its last chunk.
    Chunk& chunk = slots_[index % slots_.size()];
    chunk.failure = nullptr;
    try {
      composeChunk(index, chunk, scratch);
    } catch (...) {
      chunk.failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      chunk.index = index;
      chunk.ready = true;
    }
    readied_.notify_all();
  }
}

void ComposedRows::composeChunk(std::size_t index, Chunk& chunk, RowComposer::Scratch& scratch) const {
  const std::size_t first = index * chunkRows_;
  const std::size_t count = std::min(chunkRows_, rowCount_ - first);
  chunk.rows.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    ComposedRow& row = chunk.rows[i];
    row.reset(rows_.ahead(first + i));
    composer_.composeKeepingFailures(sheet_, row, scratch);
  }
}

ComposedRows::Chunk& ComposedRows::awaitChunk(std::size_t index) {
  Chunk& chunk = slots_[index % slots_.size()];
  std::unique_lock lock(mutex_);
  readied_.wait(lock, [&] { return chunk.ready && chunk.index == index; });
  return chunk;
}

ComposedRow& ComposedRows::next() {
  if (workers_.empty()) {
    if (rows_.done()) throw std::logic_error("the walk asked for a row beyond its rows");
    current_.reset(rows_.current());
    rows_.advance();
    composer_.readNumber(sheet_, current_);
    return current_;
  }
  if (walkChunk_ < chunkCount_ && walkPos_ == std::min(chunkRows_, rowCount_ - walkChunk_ * chunkRows_)) {
    // The walk is past the chunk before: its slot goes back to the workers.
    Chunk& done = slots_[walkChunk_ % slots_.size()];
    {
      const std::lock_guard lock(mutex_);
      done.ready = false;
      ++released_;
    }
    claimable_.notify_all();
    ++walkChunk_;
    walkPos_ = 0;
  }
  if (walkChunk_ >= chunkCount_) throw std::logic_error("the walk asked for a row beyond its rows");
  // A chunk once ready stays so until the walk hands it back: one wait for its first row.
  Chunk& chunk = walkPos_ == 0 ? awaitChunk(walkChunk_) : slots_[walkChunk_ % slots_.size()];
  if (chunk.failure) std::rethrow_exception(chunk.failure);
  ComposedRow& row = chunk.rows[walkPos_++];
  if (row.numberFailure) std::rethrow_exception(row.numberFailure);
  return row;
}

void ComposedRows::complete(ComposedRow& row) {
  if (row.restFailure) std::rethrow_exception(row.restFailure);
  if (!row.composed) composer_.compose(sheet_, row, scratch_);
}

}  // namespace vlrs
