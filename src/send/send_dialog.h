#pragma once
#include <string_view>

#include "ui/ui_port.h"

namespace vlrs {

class Sheet;

// What an engine asks of the front end that started the send: its boxes and questions, the pointer
// and the progress window, the sheet to read, the login and preview forms, and the send form's own
// focus and visibility. A front end without a send form answers from its options; UiSendDialog
// (send/ui_send_dialog.h) shows the boxes and the progress on the Context's UI.
struct SendDialog {
  virtual ~SendDialog() = default;
  // The active sheet of the host's workbook; null without one.
  virtual Sheet* activeSheet() = 0;
  // Shows the login form; true when somebody is logged in afterwards.
  virtual bool logIn() = 0;
  // Shows the preview of the messages collected so far; true when the user confirmed it.
  virtual bool confirmPreview() = 0;
  // The send form goes out of the way during a row-wise walk and comes back on every way out.
  virtual void hideForm() = 0;
  virtual void showForm() = 0;
  // Where the user goes after a refused row range or mobile number column.
  virtual void focusRows() = 0;
  virtual void focusMobileColumn() = 0;

  // Every box and question of the run; the answer given.
  virtual ui::Answer messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                                std::string_view title) = 0;
  // The pointer over the host: the hourglass while the run works.
  virtual ui::Pointer pointer() = 0;
  virtual void setPointer(ui::Pointer pointer) = 0;
  // Gives the host time to draw and to take a press of the progress window's Cancel.
  virtual void pumpEvents() = 0;
  // The progress window, opened by its first text. Once it is gone (closed by its Cancel button or
  // by closeProgress) the text and button calls leave it closed.
  virtual void showProgress(std::string_view text) = 0;
  virtual void setProgressText(std::string_view text) = 0;
  virtual void setProgressCancelVisible(bool visible) = 0;
  virtual void closeProgress() = 0;
};

}  // namespace vlrs
