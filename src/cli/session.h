#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "account/addin_forms.h"
#include "cli/console_ui.h"
#include "cli/options.h"
#include "cli/recording_http_client.h"
#include "cli/terminal.h"
#include "host/memory_host.h"
#include "shell/context.h"

namespace vlrs {
class Addin;
class DiskWorkbookFiles;
class MemoryCommandBars;
}  // namespace vlrs

namespace vlrs::cli {

struct SessionSetup {
  std::optional<std::string> gatewayOverride;  // a valid gateway address, or the built-in gateway
  std::filesystem::path configDir;
  // The send journal's file; the user's own journal when none is given.
  std::optional<std::filesystem::path> journalFile;
  AnswerPolicy answers = AnswerPolicy::Ask;
  Terminal terminal;
};

// One run of the add-in without a screen: a Context with the real adapters (curl transport, INI
// settings and the secret key in the config folder, workbook files on disk) and the console Ui, the
// in-memory command bars, and the add-in connected to an empty host. Commands click its menu items
// and fill the forms it shows.
class Session {
 public:
  Session(const SessionSetup& setup, std::ostream& out, std::ostream& err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Context& ctx();
  ConsoleUi& ui() { return *ui_; }
  MemoryApplication& app() { return *app_; }
  RecordingHttpClient& http() { return *http_; }
  // The workbook files of app(): what a file read held that a save would not keep.
  const DiskWorkbookFiles& files() const { return *files_; }
  // False when the add-in's connection showed an error.
  bool connected() const { return connected_; }

  // How the add-in opens the forms of the layers above it.
  AddinForms& forms();
  // Clicks the add-in's menu item with that caption.
  void clickMenu(std::string_view caption);
  // Every login form shown from now on is filled with these and its Login pressed.
  void answerLogins(std::string user, std::string password);
  // Logs in through the "Login" menu item; true when someone is logged in afterwards. Says so on
  // standard error when the gateway gave no reply.
  bool login();
  // A proxy form opened from a login that got no reply is left as it is (the `proxy` command changes
  // it) and the retry question then gets No. The session starts so; a command that fills the proxy
  // form itself restores it with this.
  void leaveProxyFormUnchanged();
  // After a command that needed a login: true when logged in, else a line on standard error.
  bool reportIfNotLoggedIn();

 private:
  ConsoleUi* ui_ = nullptr;
  RecordingHttpClient* http_ = nullptr;
  MemoryApplication* app_ = nullptr;
  DiskWorkbookFiles* files_ = nullptr;
  std::unique_ptr<MemoryCommandBars> bars_;
  std::unique_ptr<Addin> addin_;
  bool connected_ = false;
};

}  // namespace vlrs::cli
