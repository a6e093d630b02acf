#pragma once
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "submit/row_compose.h"
#include "submit/row_selection.h"

namespace vlrs {

class Sheet;

// The rows of a walk, composed in walk order. Without workers each row is read when the walk asks
// for it, exactly as a walk reading cell by cell would. With workers (for a sheet that allows reads
// from other threads while nothing writes to it) the rows are composed ahead in chunks, a bounded
// window of them at a time, and what a read threw is thrown when the walk reaches that read.
class ComposedRows {
 public:
  // `rows`: the rows still to walk, from the current one on.
  ComposedRows(const Sheet& sheet, const RowComposer& composer, const RowSelection& rows, int workers,
               std::size_t chunkRows = 1024);
  ~ComposedRows();
  ComposedRows(const ComposedRows&) = delete;
  ComposedRows& operator=(const ComposedRows&) = delete;

  // The number part of the next row; valid until the next call. Throws what reading it threw.
  ComposedRow& next();
  // The rest of that row. Throws what composing it threw.
  void complete(ComposedRow& row);

  // Workers worth starting for `rows` rows on this machine (0: compose as the walk goes).
  static int WorkersFor(std::size_t rows, std::size_t chunkRows = 1024);

 private:
  struct Chunk {
    std::vector<ComposedRow> rows;
    std::size_t index = 0;
    bool ready = false;
    std::exception_ptr failure;  // the chunk could not be composed at all (no memory)
  };
  void work();
  void composeChunk(std::size_t index, Chunk& chunk, RowComposer::Scratch& scratch) const;
  Chunk& awaitChunk(std::size_t index);

  const Sheet& sheet_;
  const RowComposer& composer_;
  RowSelection rows_;
  std::size_t rowCount_;
  std::size_t chunkRows_;
  std::size_t chunkCount_;

  // Without workers.
  ComposedRow current_;
  RowComposer::Scratch scratch_;

  // With workers: chunk i lives in slots_[i % slots_.size()] until the walk has moved past it.
  std::mutex mutex_;
  std::condition_variable claimable_;  // a chunk may be claimed, or stop
  std::condition_variable readied_;    // a chunk is ready
  std::vector<Chunk> slots_;
  std::size_t nextClaim_ = 0;
  std::size_t released_ = 0;  // chunks the walk is done with
  bool stop_ = false;
  std::size_t walkChunk_ = 0;
  std::size_t walkPos_ = 0;
  std::vector<std::thread> workers_;
};

}  // namespace vlrs
