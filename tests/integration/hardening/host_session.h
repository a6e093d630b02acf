#pragma once
// One run of the product as the tests drive it: a Context with the real transport, the headless Ui,
// the send engines and an in-memory host application, talking to a gateway address of the test's
// choosing. Settings live in memory, or in a real settings folder with the real secret protector;
// workbooks can be read and written through the real workbook files adapter.
#include <filesystem>
#include <string>
#include <string_view>

#include "host/memory_host.h"
#include "shell/context.h"
#include "ui/headless_ui.h"

namespace vlrs {
class frmSendSMS;
}

namespace vlrs::testing {

struct HostOptions {
  std::string gatewayUrl;
  std::filesystem::path configDir;  // empty: settings in memory, no secret protector
  bool diskFiles = false;           // the host opens and saves files through DiskWorkbookFiles
};

class HostSession {
 public:
  explicit HostSession(const HostOptions& options);

  // Points the transport at another address ("http://127.0.0.1:PORT").
  void pointAt(const std::string& url);
  void logIn(std::string_view user, std::string_view password);
  // The send form, loaded (which fetches templates and sender IDs), shown, numbers in column A.
  frmSendSMS& openSendForm();
  std::string lastBox() const { return ui->boxes().empty() ? std::string() : ui->lastBox().text; }

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  MemoryApplication* app = nullptr;
};

}  // namespace vlrs::testing
