#pragma once
#include <filesystem>

namespace vlrs {

// A file written beside its target under a temporary name and moved over the target only once it is
// complete, so a failed save never leaves a broken or half-written file where the old one was.
class AtomicFileReplacement {
 public:
  explicit AtomicFileReplacement(std::filesystem::path target);
  ~AtomicFileReplacement();
  AtomicFileReplacement(const AtomicFileReplacement&) = delete;
  AtomicFileReplacement& operator=(const AtomicFileReplacement&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // Where to write; in the target's folder, so the final rename stays on one file system.
  const std::filesystem::path& temporaryPath() const { return temporary_; }
  // Moves the written file over the target (keeping the permissions of a file it replaces). Throws
  // a RuntimeError naming the target when that fails; the temporary file is removed either way.
  void commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool done_ = false;
};

}  // namespace vlrs
