#pragma once

namespace vlrs {

class Sheet;

// What an engine asks of the front end that started the send, beyond boxes and the progress window
// (those go through the Context's UI): the sheet to read, the login and preview forms, and the send
// form's own focus and visibility. A front end without a send form answers from its options.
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
};

}  // namespace vlrs
