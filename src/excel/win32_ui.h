#pragma once
#include <memory>

#include "ui/ui_port.h"

namespace vlrs::excel {

class FormWindows;

// The Ui port on Win32: message boxes, the open-file dialog, the wait cursor, event pumping, the
// clipboard picture (a device-independent bitmap), opening an address, and forms as dialogs built in
// memory from their models (FormWindows). `owner` is the window dialogs belong to (Excel's), or none.
class Win32Ui : public ui::Ui {
 public:
  explicit Win32Ui(void* owner = nullptr);
  ~Win32Ui() override;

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
  bool shellOpen(std::string_view address) override;
  void showModal(ui::Form& form) override;
  void showModeless(ui::Form& form) override;
  // The form's dialog window (an HWND), none when it is not on screen.
  void* windowOf(const ui::Form& form) const;

 private:
  void* owner_;
  ui::Pointer pointer_ = ui::Pointer::Default;
  std::unique_ptr<FormWindows> forms_;
};

}  // namespace vlrs::excel
