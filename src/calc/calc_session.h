#pragma once
#include <com/sun/star/uno/XComponentContext.hpp>

#include <memory>
#include <string_view>

namespace vlrs {
class Addin;
class MemoryCommandBars;
class MemoryCommandBarButton;
}  // namespace vlrs

namespace vlrs::calc {

namespace uno = com::sun::star::uno;

class AwtUi;
class CalcApplication;
class WorkerHttpClient;

// The add-in inside one LibreOffice process: a Context with the real adapters (curl on a worker
// thread, the user's INI settings, secret key and journal), the awt Ui and Calc's documents as the
// host. The add-in connects at the first command. LibreOffice draws the menu and toolbar from the
// extension's configuration; the add-in's own buttons are kept in memory, and a command clicks the one
// with its caption. Main thread only.
class CalcSession {
 public:
  explicit CalcSession(uno::Reference<uno::XComponentContext> ctx);
  ~CalcSession();
  CalcSession(const CalcSession&) = delete;
  CalcSession& operator=(const CalcSession&) = delete;

  // Runs a command address without the protocol ("menu.Login", "bar.SendSMS"). A command that arrives
  // while another runs (from the events pumped during its exchanges) is dropped.
  void run(std::string_view command);
  // Whether the add-in's button of the command is enabled.
  bool enabled(std::string_view command);
  // A command or an exchange with the gateway is running.
  bool busy() const;
  // A document is closing under a running send: the send stops at its next step.
  void cancel();
  // The office is closing: cancels a running send and closes the forms.
  void shutdown();

 private:
  bool connect();
  MemoryCommandBarButton* button(std::string_view command);

  uno::Reference<uno::XComponentContext> uno_;
  AwtUi* ui_ = nullptr;
  WorkerHttpClient* worker_ = nullptr;
  std::unique_ptr<MemoryCommandBars> bars_;
  std::unique_ptr<Addin> addin_;
  bool connected_ = false;
  bool busy_ = false;
};

}  // namespace vlrs::calc
