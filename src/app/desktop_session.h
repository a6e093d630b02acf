#pragma once
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vlrs {
class Addin;
class Connect;
class Context;
class DiskWorkbookFiles;
class MemoryApplication;
}  // namespace vlrs

namespace vlrs::qt {

class HostWindow;
class QtUi;

// What the desktop host is started with.
struct DesktopOptions {
  // The gateway address that replaces the built-in one (--gateway, else VLRS_GATEWAY_URL).
  std::optional<std::string> gateway;
  // Where the settings and the key file live (--config-dir, else the user's config folder).
  std::optional<std::filesystem::path> configDir;
  // Workbooks to open at start.
  std::vector<std::string> workbooks;
};

// "vlrs-excel [--gateway URL] [--config-dir DIR] [WORKBOOK...]": the options, or the text that tells
// what is wrong with them. Qt's own options are taken out before.
struct DesktopArguments {
  DesktopOptions options;
  bool help = false;
  std::string error;  // empty when the arguments are good
  std::string helpText;
};
DesktopArguments ParseDesktopArguments(const QStringList& arguments);

// Everything the desktop host runs, wired as the spreadsheet application would have it: a Context with
// the real adapters (INI settings, libsodium secrets, curl transport, this Ui, the in-memory
// application over the workbook files on disk, the system clock and random source), the host window,
// and the add-in object whose connection entry builds its menu and toolbar.
class DesktopSession {
 public:
  explicit DesktopSession(DesktopOptions options);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Connects the add-in (menu and toolbar appear) and opens the workbooks of the options.
  void start();

  Context& context() const;
  QtUi& ui() const { return *ui_; }
  HostWindow& window() const { return *window_; }
  MemoryApplication& application() const { return *app_; }
  Connect& addin() const;

 private:
  DesktopOptions options_;
  QtUi* ui_ = nullptr;
  MemoryApplication* app_ = nullptr;
  DiskWorkbookFiles* disk_ = nullptr;
  std::unique_ptr<HostWindow> window_;
  std::unique_ptr<Addin> addin_;
};

}  // namespace vlrs::qt
