#pragma once
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/control.h"

namespace vlrs::qt {

class FormView;

// One control of a form model shown by one widget. The model is the truth: its observer brings the
// widget up to date; the widget's signals call the model's setters (which run the form's handlers)
// and afterwards the widget is brought up to date again. While the widget is being updated its own
// signals do not reach the model, so nothing echoes back.
class ControlBinding : public QObject {
 public:
  ControlBinding(ui::Control& control, QWidget* widget, FormView& view);
  ~ControlBinding() override;
  ControlBinding(const ControlBinding&) = delete;
  ControlBinding& operator=(const ControlBinding&) = delete;

  ui::Control& control() const { return control_; }
  QWidget* widget() const { return widget_; }
  // The widget that holds the controls placed inside this one.
  virtual QWidget* childHost() const { return widget_; }
  // Stops observing the model and ignores the widget from now on (the model is going away).
  void detach();
  // As detach(), for a model that is already gone.
  void abandon() { attached_ = false; }
  bool attached() const { return attached_; }
  // Model -> widget, everything the control carries.
  void sync();
  // Called once every widget has its parent: what needs the final place in the widget tree.
  virtual void placed() {}

 protected:
  // The part of sync() that belongs to the kind.
  virtual void syncKind() = 0;
  // The palette role that the control's back colour paints.
  virtual QPalette::ColorRole backRole() const { return QPalette::Window; }
  // Whether a back colour fills the widget's own background (labels, frames) or only its role.
  virtual bool fillsBackground() const { return true; }
  // A change that comes from the user: guarded, errors reported, the widget updated afterwards.
  void fromWidget(const std::function<void()>& change);
  // True while the widget is updated from the model (its signals are then ignored).
  bool updating() const { return updating_ > 0; }
  // True while a change from the widget runs (the model then must not move the caret under it).
  bool pushing() const { return pushing_ > 0; }
  FormView& view() const { return view_; }
  // Mouse clicks on the widget run the control's Click and DblClick (labels, pictures, text boxes).
  void forwardMouseClicks() { forwardClicks_ = true; }
  // Watches a widget made later (a combo's line edit) like the control's own.
  void watch(QWidget* w);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void syncLook();

  ui::Control& control_;
  QPointer<QWidget> widget_;
  FormView& view_;
  int observerId_ = 0;
  bool attached_ = true;
  bool forwardClicks_ = false;
  int updating_ = 0;
  int pushing_ = 0;
  std::optional<ui::Font> appliedFont_;
  std::optional<std::pair<ui::Color, ui::Color>> appliedColors_;
};

}  // namespace vlrs::qt
