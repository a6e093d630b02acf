#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/ui_port.h"

class QDialog;
class QStyle;

namespace vlrs {
class HttpClient;
}

namespace vlrs::qt {

class FormView;

// The Ui port on Qt: message boxes, the input box, the open-file dialog, the wait cursor, event
// pumping, the clipboard picture, the default browser, and the forms drawn by FormView (modal ones
// run modal, modeless ones stay beside the host window).
class QtUi : public ui::Ui {
 public:
  // Runs with each message box, input box and file dialog right before it is shown, so a test can
  // look at it and answer it (for example from a zero-time timer).
  using DialogHook = std::function<void(QDialog&)>;
  // Fetches a page for the embedded browsers; nothing is shown when it gives an empty text.
  using PageFetcher = std::function<std::string(std::string_view address)>;

  QtUi();
  ~QtUi() override;
  QtUi(const QtUi&) = delete;
  QtUi& operator=(const QtUi&) = delete;

  // The window that forms and boxes belong to.
  void setHostWindow(QWidget* window) { host_ = window; }
  QWidget* hostWindow() const { return host_; }
  // The embedded browsers fetch their pages through the gateway transport.
  void setHttpClient(HttpClient* http);
  void setPageFetcher(PageFetcher fetcher) { fetcher_ = std::move(fetcher); }
  void setDialogHook(DialogHook hook) { dialogHook_ = std::move(hook); }
  // Runs with each form's window right before it is shown modally (tests act on it from a timer).
  using ModalFormHook = std::function<void(FormView&)>;
  void setModalFormHook(ModalFormHook hook) { modalHook_ = std::move(hook); }
  // Runs the hook on a dialog of the host's own before it is shown.
  void prepareDialog(QDialog& dialog);

  // ui::Ui
  ui::Answer messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                        std::string_view title) override;
  std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  std::optional<std::string> openFileDialog(std::string_view title, std::string_view filter) override;
  void setPointer(ui::Pointer p) override;
  ui::Pointer pointer() const override { return pointer_; }
  void pumpEvents() override;
  void setClipboardPicture(const ui::Image& picture) override;
  std::optional<ui::Image> clipboardPicture() const override;
  // Only web addresses (http, https) are opened.
  bool shellOpen(std::string_view address) override;
  void showModal(ui::Form& form) override;
  void showModeless(ui::Form& form) override;

  // The view of a form that is on screen or was shown and is still loaded; nothing otherwise.
  FormView* viewOf(const ui::Form& form) const;
  // Lets go of every form (call before the forms are destroyed); their windows close.
  void releaseForms();
  // Closes every form on screen as its close box would (their unload handlers run).
  void closeForms();
  // No change from the screen, modal window or event pump is running: forms that were unloaded may
  // be destroyed now.
  bool idle() const { return busy_ == 0; }

  // The style the forms' widgets are drawn in (made on first use).
  QStyle* designerStyle();

  // From the views.
  void enterBusy() { ++busy_; }
  void leaveBusy() { --busy_; }
  bool isShowing(const FormView& view) const;
  void retire(FormView& view);
  std::string fetchPage(std::string_view address);

 private:
  FormView& viewFor(ui::Form& form);
  QWidget* dialogParent() const;

  QPointer<QWidget> host_;
  PageFetcher fetcher_;
  DialogHook dialogHook_;
  ModalFormHook modalHook_;
  std::map<const ui::Form*, QPointer<FormView>> views_;
  ui::Pointer pointer_ = ui::Pointer::Default;
  bool overrideCursor_ = false;
  std::optional<ui::Image> clipboardImage_;
  int busy_ = 0;
  std::unique_ptr<QStyle> style_;
};

}  // namespace vlrs::qt
