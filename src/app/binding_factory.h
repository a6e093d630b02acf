#pragma once
#include <memory>

#include "app/control_binding.h"

namespace vlrs::ui {
class TextBox;
class Label;
class Button;
class CheckBox;
class OptionButton;
class ComboBox;
class ListBox;
class Frame;
class TabStrip;
class ListView;
class WebBrowser;
class Picture;
}  // namespace vlrs::ui

namespace vlrs::qt {

// The one widget kind of each control kind:
//   TextBox -> QLineEdit (QPlainTextEdit when multi-line), Label -> QLabel, Button -> QPushButton,
//   CheckBox -> QCheckBox, OptionButton -> QRadioButton, ComboBox -> QComboBox, ListBox -> QListWidget,
//   Frame -> QGroupBox, TabStrip -> QTabBar over a panel, ListView -> QTreeWidget in list form,
//   WebBrowser -> QTextBrowser, Picture -> QLabel with a pixmap.
// Widgets start as children of the view; the view moves them into their containers.
std::unique_ptr<ControlBinding> CreateBinding(ui::Control& control, FormView& view);

std::unique_ptr<ControlBinding> BindTextBox(ui::TextBox& c, FormView& view);
std::unique_ptr<ControlBinding> BindLabel(ui::Label& c, FormView& view);
std::unique_ptr<ControlBinding> BindButton(ui::Button& c, FormView& view);
std::unique_ptr<ControlBinding> BindCheckBox(ui::CheckBox& c, FormView& view);
std::unique_ptr<ControlBinding> BindOptionButton(ui::OptionButton& c, FormView& view);
std::unique_ptr<ControlBinding> BindComboBox(ui::ComboBox& c, FormView& view);
std::unique_ptr<ControlBinding> BindListBox(ui::ListBox& c, FormView& view);
std::unique_ptr<ControlBinding> BindFrame(ui::Frame& c, FormView& view);
std::unique_ptr<ControlBinding> BindTabStrip(ui::TabStrip& c, FormView& view);
std::unique_ptr<ControlBinding> BindListView(ui::ListView& c, FormView& view);
std::unique_ptr<ControlBinding> BindWebBrowser(ui::WebBrowser& c, FormView& view);
std::unique_ptr<ControlBinding> BindPicture(ui::Picture& c, FormView& view);

}  // namespace vlrs::qt
