#pragma once
#include <chrono>
#include <filesystem>
#include <string>

namespace vlrs {

// A file written beside its target under a temporary name (".NAME.XXXXXXXX.tmp") and moved over the
// target only once it is complete and on the disk, so a failed or killed save never leaves a broken or
// half-written file where the old one was. Temporary files of that pattern a killed save left behind
// are removed at the next save into the same folder once they are older than a day (a younger one may
// belong to a save still running).
class AtomicFileReplacement {
 public:
  explicit AtomicFileReplacement(std::filesystem::path target);
  ~AtomicFileReplacement();
  AtomicFileReplacement(const AtomicFileReplacement&) = delete;
  AtomicFileReplacement& operator=(const AtomicFileReplacement&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // Where to write; in the target's folder, so the final rename stays on one file system.
  const std::filesystem::path& temporaryPath() const { return temporary_; }
  // Flushes the written file to the disk, moves it over the target (keeping the permissions of a file
  // it replaces) and flushes the folder, so the new name survives a power cut. Throws a RuntimeError
  // naming the target when that fails; the temporary file is removed either way.
  void commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool done_ = false;
};

// How old a left temporary file must be before a save removes it.
inline constexpr std::chrono::hours kStaleTemporaryAge{24};

// True for a name AtomicFileReplacement gives its temporary files.
bool IsTemporarySaveName(const std::string& fileName);

// Removes the temporary save files in `folder` last written before `now - kStaleTemporaryAge`.
// Best effort: what cannot be read or removed stays.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::filesystem::file_time_type now);

}  // namespace vlrs
