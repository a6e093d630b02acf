#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/form.h"
#include "ui/ui_port.h"

struct tagMSG;

namespace vlrs::excel {

class FormWindow;

// Shows form models as Win32 dialogs. Each dialog's template is built in memory from the form: one
// item per control, of the window class its kind maps to; controls are placed from their twips. The
// dialog follows the model (captions, texts, lists, visibility) and turns the user's input into the
// model's events. A form's window goes when the form is hidden or unloaded.
class FormWindows {
 public:
  FormWindows(ui::Ui& ui, void* owner);
  ~FormWindows();
  FormWindows(const FormWindows&) = delete;
  FormWindows& operator=(const FormWindows&) = delete;

  // Runs until the form is hidden or unloaded, with the owner disabled.
  void showModal(ui::Form& form);
  void showModeless(ui::Form& form);
  std::optional<std::string> inputBox(std::string_view prompt, std::string_view title, std::string_view text);
  // Gives a dialog's keyboard message to it (Tab, Enter, Esc); true when it took it.
  bool dispatchDialogMessage(tagMSG* msg);
  // The form's dialog window (an HWND), none when it is not on screen.
  void* windowOf(const ui::Form& form) const;

  // Called by a window that has gone.
  void forget(FormWindow* window);

 private:
  FormWindow& windowFor(ui::Form& form);
  ui::Ui& ui_;
  void* owner_;
  std::map<const ui::Form*, std::unique_ptr<FormWindow>> windows_;
};

}  // namespace vlrs::excel
