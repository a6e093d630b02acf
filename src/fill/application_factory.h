#pragma once
#include <functional>
#include <memory>

#include "host/host.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"

namespace vlrs {

// Starts a separate spreadsheet application that is never shown: the fill form opens its source
// workbook there, read-only, so the user's own application stays untouched. Front ends give one to
// the add-in (AddinAdapters), which makes the fill form with it (UseApplicationFactory).
class ApplicationFactory {
 public:
  virtual ~ApplicationFactory() = default;
  // A new application with no workbook open; throws RuntimeError when none can be started.
  virtual std::unique_ptr<Application> create() = 0;
};

// An in-memory application per call, each with its own workbook files adapter.
class MemoryApplicationFactory : public ApplicationFactory {
 public:
  using FilesMaker = std::function<std::unique_ptr<WorkbookFiles>()>;
  explicit MemoryApplicationFactory(FilesMaker makeFiles) : makeFiles_(std::move(makeFiles)) {}

  std::unique_ptr<Application> create() override {
    return std::make_unique<MemoryApplication>(makeFiles_ ? makeFiles_() : nullptr);
  }

 private:
  FilesMaker makeFiles_;
};

}  // namespace vlrs
