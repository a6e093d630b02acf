#pragma once
#include <com/sun/star/awt/XWindowPeer.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "ui/ui_port.h"

namespace vlrs::calc {

namespace uno = com::sun::star::uno;
namespace awt = com::sun::star::awt;

class FormDialog;

// The Ui port on LibreOffice's awt toolkit: message boxes, forms drawn as dialogs, the file picker, the
// wait pointer and event pumping. Main thread only.
class AwtUi : public ui::Ui {
 public:
  explicit AwtUi(uno::Reference<uno::XComponentContext> ctx);
  ~AwtUi() override;

  ui::Answer messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                        std::string_view title) override;
  std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  std::optional<std::string> openFileDialog(std::string_view title, std::string_view filter) override;
  void setPointer(ui::Pointer p) override;
  ui::Pointer pointer() const override { return pointer_; }
  void pumpEvents() override;
  void setClipboardPicture(const ui::Image& picture) override { clipboard_ = picture; }
  std::optional<ui::Image> clipboardPicture() const override { return clipboard_; }
  bool shellOpen(std::string_view address) override;
  void showModal(ui::Form& form) override;
  void showModeless(ui::Form& form) override;

  // Lets go of the dialogs of modeless forms that were hidden or unloaded. Called between commands,
  // never from a dialog's own event.
  void collectFinished();
  // Hides every modeless form's dialog and ends the modal ones: the office is closing.
  void closeAll();

 private:
  uno::Reference<awt::XWindowPeer> parent() const;
  void showModalDialog(ui::Form& form);
  void showModelessDialog(ui::Form& form);

  uno::Reference<uno::XComponentContext> ctx_;
  ui::Pointer pointer_ = ui::Pointer::Default;
  std::optional<ui::Image> clipboard_;
  std::vector<FormDialog*> modal_;
  std::vector<std::unique_ptr<FormDialog>> modeless_;
};

}  // namespace vlrs::calc
