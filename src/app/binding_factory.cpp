/*
 * Chooses the widget binding for a form control by its kind and hands the control, cast to its
 * concrete class, to the matching Bind function.
 */
#include "app/binding_factory.h"

#include "base/runtime_error.h"
#include "ui/controls.h"

namespace vlrs::qt {

std::unique_ptr<ControlBinding> CreateBinding(ui::Control& control, FormView& view) {
  using K = ui::ControlKind;
  // The casts are unchecked, so kind() has to name the control's real class. Without a default
  // label, compilers can warn when a new enumerator has no case here.
  switch (control.kind()) {
    case K::TextBox:
      return BindTextBox(static_cast<ui::TextBox&>(control), view);
    case K::Label:
      return BindLabel(static_cast<ui::Label&>(control), view);
    case K::Button:
      return BindButton(static_cast<ui::Button&>(control), view);
    case K::CheckBox:
      return BindCheckBox(static_cast<ui::CheckBox&>(control), view);
    case K::OptionButton:
      return BindOptionButton(static_cast<ui::OptionButton&>(control), view);
    case K::ComboBox:
      return BindComboBox(static_cast<ui::ComboBox&>(control), view);
    case K::ListBox:
      return BindListBox(static_cast<ui::ListBox&>(control), view);
    case K::Frame:
      return BindFrame(static_cast<ui::Frame&>(control), view);
    case K::TabStrip:
      return BindTabStrip(static_cast<ui::TabStrip&>(control), view);
    case K::ListView:
      return BindListView(static_cast<ui::ListView&>(control), view);
    case K::WebBrowser:
      return BindWebBrowser(static_cast<ui::WebBrowser&>(control), view);
    case K::Picture:
      return BindPicture(static_cast<ui::Picture&>(control), view);
  }
  // Reached by a kind that has no case above. As a RuntimeError it keeps its number and text when
  // CurrentHandlerError reports it.
  throw RuntimeError{5, "This kind of control cannot be drawn."};
}

}  // namespace vlrs::qt
