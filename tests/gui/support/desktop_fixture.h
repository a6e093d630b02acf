#pragma once
// A desktop host as the program starts it (real settings in a fresh folder, the curl transport to a
// local gateway, the add-in connected), plus what the tests need to answer and inspect its boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop_session.h"
#include "app/form_view.h"
#include "app/host_window.h"
#include "app/qt_command_bars.h"
#include "app/qt_ui.h"
#include "gui/support/qt_app.h"
#include "gui/support/text_fit.h"
#include "shell/context.h"
#include "support/gateway_process.h"

namespace vlrs::guitest {

// A message box as the user saw it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Lets events run until `done` holds or the time is up; gives `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Runs the deferred deletions of closed windows.
inline void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class DesktopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The local gateway is reached directly whatever proxy the machine names.
    qputenv("no_proxy", "127.0.0.1,localhost");
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    gateway_ = std::make_unique<vlrs::testing::GatewayProcess>(
        std::vector<std::string>{"--account", "demo:secret:100"});
  }
  static void TearDownTestSuite() { gateway_.reset(); }

  void SetUp() override {
    ASSERT_FALSE(gateway_->baseUrl().empty()) << "the local gateway did not start";
    ASSERT_TRUE(configDir_.isValid());
    qt::DesktopOptions options;
    options.gateway = gateway_->baseUrl();
    options.configDir = std::filesystem::path(configDir_.path().toStdString());
    // The journal and the do-not-send list live in a state folder of the test's own, never in the
    // user's.
    savedStateHome_ = qgetenv("XDG_STATE_HOME");
    hadStateHome_ = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(tempPath("state").string()));
    session_ = std::make_unique<qt::DesktopSession>(options);
    // Every box is recorded and answered with its default button unless a test says otherwise.
    answerBoxes(QMessageBox::NoButton);
    session_->start();
  }

  void TearDown() override {
    ui().setDialogHook({});
    ui().setModalFormHook({});
    ui().closeForms();
    Settle();
    session_.reset();
    Settle();
    if (hadStateHome_) {
      qputenv("XDG_STATE_HOME", savedStateHome_);
    } else {
      qunsetenv("XDG_STATE_HOME");
    }
  }

  Context& ctx() const { return session_->context(); }
  qt::QtUi& ui() const { return session_->ui(); }
  qt::HostWindow& window() const { return session_->window(); }
  qt::QtCommandBars& bars() const { return window().commandBars(); }
  const std::string& gatewayUrl() const { return gateway_->baseUrl(); }
  std::filesystem::path tempPath(const char* name) const {
    return std::filesystem::path(configDir_.path().toStdString()) / name;
  }

  // Every message box is recorded, checked for cut texts and answered with `answer` (its default
  // button when NoButton);
  // every input box is answered with `inputs` in turn (cancelled when none is left).
  void answerBoxes(QMessageBox::StandardButton answer) {
    ui().setDialogHook([this, answer](QDialog& dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        boxes_.push_back(SeenBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        QPointer<QMessageBox> p(box);
        QTimer::singleShot(0, box, [p, answer] {
          if (p == nullptr) return;
          // Every box any test meets shows its title and text whole.
          TextFit fit;
          fit.checkMessageBox(*p, p->text());
          for (const std::string& cut : fit.cuts()) ADD_FAILURE() << "message box: " << cut;
          QAbstractButton* b = answer != QMessageBox::NoButton ? p->button(answer) : nullptr;
          if (b == nullptr) b = p->defaultButton();
          if (b == nullptr && !p->buttons().isEmpty()) b = p->buttons().front();
          if (b != nullptr) b->click();
        });
      } else if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
        inputPrompts_.push_back(input->labelText());
        std::optional<QString> text;
        if (!inputs_.empty()) {
          text = inputs_.front();
          inputs_.erase(inputs_.begin());
        }
        QPointer<QInputDialog> p(input);
        QTimer::singleShot(0, input, [p, text] {
          if (p == nullptr) return;
          if (!text) {
            p->reject();
            return;
          }
          p->setTextValue(*text);
          p->accept();
        });
      }
    });
  }

  // Runs `action` on the next form shown modally, once it is on screen.
  void onNextModalForm(std::function<void(qt::FormView&)> action) {
    ui().setModalFormHook([this, action](qt::FormView& view) {
      // Taken out before the hook goes: clearing it destroys this very lambda.
      auto once = action;
      QPointer<qt::FormView> p(&view);
      QTimer::singleShot(0, &view, [p, once] {
        if (p != nullptr) once(*p);
      });
      ui().setModalFormHook({});
    });
  }

  std::vector<SeenBox> boxes_;
  std::vector<QString> inputs_;
  std::vector<QString> inputPrompts_;

 private:
  static inline std::unique_ptr<vlrs::testing::GatewayProcess> gateway_;
  QTemporaryDir configDir_;
  QByteArray savedStateHome_;
  bool hadStateHome_ = false;
  std::unique_ptr<qt::DesktopSession> session_;
};

// The widget of a form's control, of the kind the renderer binds it to.
template <class W>
W* WidgetOf(qt::FormView& view, std::string_view control) {
  return qobject_cast<W*>(view.widgetFor(control));
}

}  // namespace vlrs::guitest
