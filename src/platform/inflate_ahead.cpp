/*
 * A worker thread unpacks a zip entry ahead of its reader, passing a fixed set of buffers round
 * between spare_, ready_ and current_. One mutex and one condition variable serve both directions,
 * and an empty chunk marks the end.
 */
#include "platform/inflate_ahead.h"

#include "platform/zip_archive.h"

namespace vlrs {

InflateAhead::InflateAhead(ZipEntryStream& stream, std::size_t chunkBytes, std::size_t chunksAhead)
    : stream_(stream), chunkBytes_(chunkBytes), spare_(chunksAhead), worker_([this] { unpack(); }) {}

InflateAhead::~InflateAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

// The returned view lasts until the following call, which hands its buffer back to the worker.
std::string_view InflateAhead::next() {
  std::unique_lock lock(mutex_);
  if (ended_) return {};
  if (holding_) {
    spare_.push_back(std::move(current_));
    holding_ = false;
    changed_.notify_all();
  }
  changed_.wait(lock, [&] { return !ready_.empty() || error_; });
  // Chunks finished before a failure are delivered first; the error is thrown once they run out.
  if (ready_.empty()) std::rethrow_exception(error_);
  current_ = std::move(ready_.front());
  ready_.pop_front();
  holding_ = true;
  ended_ = current_.empty();
  return current_;
}

void InflateAhead::unpack() {
  try {
    for (;;) {
      std::string chunk;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || !spare_.empty(); });
        if (stopping_) return;
        chunk = std::move(spare_.back());
        spare_.pop_back();
      }
      // Unpacking runs without the lock, so the reader can take ready chunks meanwhile.
      chunk.resize(chunkBytes_);
      chunk.resize(stream_.read(chunk.data(), chunk.size()));
      const bool end = chunk.empty();
      {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(chunk));
      }
      changed_.notify_all();
      if (end) return;
    }
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      error_ = std::current_exception();
    }
    changed_.notify_all();
  }
}

}  // namespace vlrs
