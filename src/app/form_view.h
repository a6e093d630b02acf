#pragma once
#include <QDialog>
#include <QSize>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/form.h"

namespace vlrs::qt {

class ControlBinding;
class QtUi;

// A form model drawn as a dialog: one widget per control, made by the binding of its kind, placed
// from the twips geometry inside its container. The form's caption, size, shown state and focus
// follow the model; Enter and Esc go to the form's key handling; the close box unloads the form.
// When the form is unloaded the view lets go of it and is thrown away by the Ui.
class FormView : public QDialog {
 public:
  // Counts a change from the screen into the models while it runs (see QtUi::idle()).
  class BusyScope {
   public:
    explicit BusyScope(FormView& view);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    QtUi& ui_;
  };

  FormView(ui::Form& form, QtUi& ui, QWidget* parent);
  ~FormView() override;

  // The size of the area inside the borders for a form whose outer size is given in twips.
  static QSize ClientSize(int widthTwips, int heightTwips);

  QtUi& qtUi() const { return ui_; }
  // The model; only while attached().
  ui::Form& form() const { return form_; }
  bool attached() const { return attached_; }
  // Lets go of the model: no observer stays, and no widget reaches it any more.
  void detach();
  // Lets go of a model that is already gone: nothing of it is touched any more.
  void abandon();

  // The widget that shows the named control, nothing when there is none.
  QWidget* widgetFor(std::string_view controlName) const;
  QWidget* widgetFor(const ui::Control& control) const;

  // Shows the dialog modally until the form is unloaded or hidden.
  void runModal();
  void showModeless();

  // From the bindings.
  // The widget a control's widget belongs in: its container's, else the dialog.
  QWidget* hostFor(const ui::Control& control);
  void focusFromWidget(ui::Control& control);
  void reportHandlerError();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void buildWidgets();
  void applyTabOrder();
  void syncForm();
  void syncFocus();
  void endSession();
  // A key that goes to the model; guarded like a change from a widget.
  void pressKey(int keyAscii);

  ui::Form& form_;
  QtUi& ui_;
  bool attached_ = true;
  int observerId_ = 0;
  bool modalRunning_ = false;
  bool closingFromCode_ = false;
  const ui::Control* appliedFocus_ = nullptr;
  std::vector<std::unique_ptr<ControlBinding>> bindings_;
  std::map<const ui::Control*, ControlBinding*> byControl_;
};

}  // namespace vlrs::qt
