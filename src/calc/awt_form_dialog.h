#pragma once
#include <com/sun/star/awt/XControlContainer.hpp>
#include <com/sun/star/awt/XDialog.hpp>
#include <com/sun/star/awt/XWindowPeer.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <memory>
#include <vector>

#include "ui/form.h"

namespace vlrs::calc {

namespace uno = com::sun::star::uno;
namespace awt = com::sun::star::awt;

class ControlListener;

// Draws a form model as a UNO awt dialog: one control model per control kind, every position from the
// twips geometry, every change of the model pushed to its control and every user action handed to
// the model as the user's own. The dialog ends when the form hides or unloads. Main thread only.
class FormDialog {
 public:
  FormDialog(const uno::Reference<uno::XComponentContext>& ctx, ui::Form& form,
             const uno::Reference<awt::XWindowPeer>& parent);
  ~FormDialog();
  FormDialog(const FormDialog&) = delete;
  FormDialog& operator=(const FormDialog&) = delete;

  // Runs modally until the form is hidden or unloaded; the close box unloads the form.
  void execute();
  // Shows the dialog and returns.
  void show();
  // The form was hidden or unloaded: the dialog may go.
  bool finished() const { return finished_; }
  ui::Form& form() const { return form_; }
  // The dialog and the window it was opened over still stand. A dialog over a document that closed
  // shows nothing any more: its form is then shown by a new dialog.
  bool alive() const;
  // Lets go of the form without a say of the form's: it stays as it is, for a new dialog to show.
  void abandon();
  uno::Reference<awt::XWindowPeer> peer() const;

  // Called by the listeners.
  void userAction(ui::Control& control, int what);
  void closeBox();

 private:
  struct Bound;
  void build(const uno::Reference<awt::XWindowPeer>& parent);
  void push(Bound& b);
  void pushForm();
  void finish();
  // Lets go of the model's observers, the listeners and the toolkit's dialog.
  void release();

  uno::Reference<uno::XComponentContext> ctx_;
  ui::Form& form_;
  uno::Reference<awt::XWindowPeer> parent_;
  uno::Reference<awt::XControl> dialog_;
  std::vector<std::unique_ptr<Bound>> bound_;
  int formObserver_ = 0;
  bool modal_ = false;
  bool running_ = false;
  bool finished_ = false;
  ui::Control* takingInput_ = nullptr;  // the control whose user input the model is taking
};

}  // namespace vlrs::calc
