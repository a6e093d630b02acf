/*
 * Builds the add-in for use inside Excel by filling a set of adapters with their Windows
 * implementations and handing them to BuildAddin. Some adapters are made at once; others are
 * functions that make or open their object when called. The running Excel supplies the application
 * adapter and the owner window for dialogs, while the factory starts a separate Excel on request.
 */
#include "excel/excel_addin_wiring.h"

#include <objbase.h>

#include "base/runtime_error.h"
#include "excel/excel_application.h"
#include "excel/excel_command_bars.h"
#include "excel/win32_ui.h"
#include "fill/application_factory.h"
#include "shell/context.h"
#include "shell/gateway_address.h"
#include "submit/do_not_send_check.h"
#include "win/dpapi_secret_protector.h"
#include "win/file_do_not_send_list.h"
#include "win/file_send_journal.h"
#include "win/registry_settings_store.h"
#include "win/system_clock.h"
#include "win/wininet_http_client.h"

namespace vlrs::excel {

namespace {

// The fill form's hidden application: a second Excel started by its class name.
class ExcelApplicationFactory : public ApplicationFactory {
 public:
  std::unique_ptr<Application> create() override {
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(L"Excel.Application", &clsid))) {
      throw RuntimeError(kErrApplication, "Excel cannot be started.");
    }
    ComPtr<IDispatch> app;
    // CLSCTX_LOCAL_SERVER runs Excel in a process of its own, apart from the one this add-in is
    // loaded in.
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(app.put())))) {
      throw RuntimeError(kErrApplication, "Excel cannot be started.");
    }
    // The only reference moves into the wrapper; the factory keeps none.
    return std::make_unique<ExcelApplication>(Late(std::move(app)));
  }
};

// Excel's main window, so that dialogs belong to it; none when the application does not say.
void* MainWindowOf(const Late& application) {
  try {
    // The handle arrives as a number and is widened through INT_PTR to the size of a pointer.
    return reinterpret_cast<void*>(static_cast<INT_PTR>(application.getValue(L"Hwnd").toInt()));
  } catch (const RuntimeError&) {
    return nullptr;
  }
}

}  // namespace

std::unique_ptr<Addin> BuildExcelAddin(const Late& application, ExcelCommandBars& bars) {
  AddinAdapters adapters;
  adapters.ui = std::make_unique<Win32Ui>(MainWindowOf(application));
  adapters.http = [](Context& ctx) { return std::make_unique<win::WinInetHttpClient>(ctx.state, ctx.ui()); };
  adapters.journal = win::OpenUserSendJournal;
  adapters.doNotSend = std::make_shared<DoNotSendSource>();
  adapters.doNotSend->open = win::OpenUserDoNotSendList;
  adapters.settings = std::make_unique<win::RegistrySettingsStore>();
  adapters.secrets = std::make_unique<win::DpapiSecretProtector>();
  adapters.clock = std::make_unique<win::SystemClock>();
  adapters.application = std::make_unique<ExcelApplication>(application);
  adapters.applicationFactory = std::make_shared<ExcelApplicationFactory>();
  // The bars are captured by reference and stay the caller's, so they must outlive the add-in;
  // ConnectObject sees to that by resetting the add-in first.
  adapters.commandBars = [&bars](Context&) -> CommandBars& { return bars; };
  adapters.gatewayOverride = GatewayOverrideFromEnvironment();
  return BuildAddin(std::move(adapters));
}

}  // namespace vlrs::excel
