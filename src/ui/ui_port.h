#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ui/image.h"

namespace vlrs::ui {

class Form;

inline constexpr std::string_view kApplicationTitle = "VLRS_Excel";
inline constexpr std::string_view kMessageTitle = "DOZ_Izazureduru";

enum class Buttons { OK, OKCancel, YesNo };
enum class Icon { None, Information, Critical };
enum class Answer { OK, Cancel, Yes, No };
enum class Pointer { Default, Hourglass };

// What the add-in needs of the screen: message boxes, the input box, the open-file dialog, the pointer,
// event pumping, the clipboard picture, opening an address, and showing forms.
class Ui {
 public:
  virtual ~Ui() = default;

  // A box without title shows kApplicationTitle.
  virtual Answer messageBox(std::string_view text, Buttons buttons, Icon icon, std::string_view title) = 0;
  // Nothing when cancelled.
  virtual std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                              std::string_view defaultText) = 0;
  // Filter in the VB form: "Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*". Nothing
  // when cancelled.
  virtual std::optional<std::string> openFileDialog(std::string_view title, std::string_view filter) = 0;
  virtual void setPointer(Pointer p) = 0;
  virtual Pointer pointer() const = 0;
  // Lets pending window events run (DoEvents).
  virtual void pumpEvents() = 0;
  virtual void setClipboardPicture(const Image& picture) = 0;
  virtual std::optional<Image> clipboardPicture() const = 0;
  // Opens an address in the user's default browser; false when that failed.
  virtual bool shellOpen(std::string_view address) = 0;
  // Loads the form if needed, shows it and returns when it is unloaded or hidden.
  virtual void showModal(Form& form) = 0;
  // Loads the form if needed and shows it beside the host.
  virtual void showModeless(Form& form) = 0;

  // Short forms used everywhere.
  Answer info(std::string_view text, std::string_view title = kMessageTitle) {
    return messageBox(text, Buttons::OK, Icon::Information, title);
  }
  Answer critical(std::string_view text, std::string_view title = kMessageTitle) {
    return messageBox(text, Buttons::OK, Icon::Critical, title);
  }
};

}  // namespace vlrs::ui
