#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vlrs {

class ZipEntryStream;

// Unpacks a zip entry on a thread of its own, a few chunks ahead of its reader, so inflating a large
// part and parsing it overlap. Chunks come out in order; what the stream throws comes out of next()
// at the place it was thrown, after the chunks read before it. Only this object touches the stream
// until it is destroyed, which stops the thread and waits for it.
class InflateAhead {
 public:
  InflateAhead(ZipEntryStream& stream, std::size_t chunkBytes, std::size_t chunksAhead);
  ~InflateAhead();
  InflateAhead(const InflateAhead&) = delete;
  InflateAhead& operator=(const InflateAhead&) = delete;

  // The next chunk, empty at the end of the entry; valid until the next call.
  std::string_view next();

 private:
  void unpack();

  ZipEntryStream& stream_;
  const std::size_t chunkBytes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> ready_;
  std::vector<std::string> spare_;
  std::string current_;
  std::exception_ptr error_;
  bool holding_ = false;  // current_ is out with the reader
  bool ended_ = false;    // the empty last chunk went out
  bool stopping_ = false;
  std::thread worker_;  // last: starts once everything it uses is in place
};

}  // namespace vlrs
