#pragma once
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/image.h"

namespace vlrs::ui {

// Text box: text with caret and selection counted in characters.
class TextBox : public Control {
 public:
  TextBox(Form& f, std::string name) : Control(f, ControlKind::TextBox, std::move(name)) {}
  const std::string& text() const { return caption(); }
  // Sets the text as code does (MaxLength is not applied) and fires Change when it differs.
  void setText(std::string t);
  // What a user's typing gives: replaces the selection, respects MaxLength, fires Change.
  void typeText(std::string_view t);
  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }
  void setSelStart(int s);
  void setSelLength(int n);
  void selectAll();
  std::string selText() const;
  int maxLength() const { return maxLength_; }  // 0 = no limit
  void setMaxLength(int n) { maxLength_ = n; }
  char passwordChar() const { return passwordChar_; }
  void setPasswordChar(char c) {
    if (passwordChar_ == c) return;
    passwordChar_ = c;
    changed();
  }
  bool multiLine() const { return multiLine_; }
  void setMultiLine(bool m) {
    if (multiLine_ == m) return;
    multiLine_ = m;
    changed();
  }
  bool locked() const { return locked_; }
  void setLocked(bool l) {
    if (locked_ == l) return;
    locked_ = l;
    changed();
  }

 private:
  int selStart_ = 0;
  int selLength_ = 0;
  int maxLength_ = 0;
  char passwordChar_ = 0;
  bool multiLine_ = false;
  bool locked_ = false;
};

class Label : public Control {
 public:
  Label(Form& f, std::string name) : Control(f, ControlKind::Label, std::move(name)) {}
};

class Button : public Control {
 public:
  Button(Form& f, std::string name) : Control(f, ControlKind::Button, std::move(name)) {}
  bool isDefault() const { return default_; }
  void setDefault(bool d) {
    if (default_ == d) return;
    default_ = d;
    changed();
  }
  bool isCancel() const { return cancel_; }
  void setCancel(bool c) {
    if (cancel_ == c) return;
    cancel_ = c;
    changed();
  }

 private:
  bool default_ = false;
  bool cancel_ = false;
};

// Check box: Value 0 (unchecked) or 1 (checked). Setting a different value runs Click.
class CheckBox : public Control {
 public:
  CheckBox(Form& f, std::string name) : Control(f, ControlKind::CheckBox, std::move(name)) {}
  int value() const { return value_; }
  void setValue(int v);
  bool checked() const { return value_ == 1; }
  // A user's click toggles the value (and so runs Click).
  void toggle() { setValue(value_ == 1 ? 0 : 1); }

 private:
  int value_ = 0;
};

// Option button: selecting one clears the others of the same group on the form, then runs Click.
class OptionButton : public Control {
 public:
  OptionButton(Form& f, std::string name, std::string group = "")
      : Control(f, ControlKind::OptionButton, std::move(name)), group_(std::move(group)) {}
  bool value() const { return value_; }
  void setValue(bool v);
  const std::string& group() const { return group_; }

 private:
  bool value_ = false;
  std::string group_;
};

// Combo box: a drop-down list (no typing) or an editable combo. Its text shows the design-time text
// until a first selection. Setting the list index in code runs Click, as a user's choice does.
class ComboBox : public Control {
 public:
  enum class Style { DropDownCombo, DropDownList };
  ComboBox(Form& f, std::string name, Style s = Style::DropDownCombo)
      : Control(f, ControlKind::ComboBox, std::move(name)), style_(s) {}
  Style style() const { return style_; }
  const std::string& text() const { return caption(); }
  // Typing into an editable combo (or code setting Text): fires Change; the index follows an exact match.
  // A drop-down list takes no typing: a text that is an entry selects it (as setListIndex does), any
  // other text is ignored.
  void setText(std::string t);
  const std::vector<std::string>& items() const { return items_; }
  int listCount() const { return static_cast<int>(items_.size()); }
  const std::string& item(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  long itemData(int i) const { return data_.at(static_cast<std::size_t>(i)); }
  void setItemData(int i, long d) { data_.at(static_cast<std::size_t>(i)) = d; }
  void addItem(std::string item);
  void removeItem(int i);
  void clear();
  int listIndex() const { return listIndex_; }
  // -1 clears the selection (the text stays for an editable combo, empties for a list). Runs Click
  // when an entry is selected and the index changes; an index outside the list throws error 380.
  void setListIndex(int i);
  // Index of the first entry equal to the text, or -1.
  int find(std::string_view t) const;

 private:
  Style style_;
  std::vector<std::string> items_;
  std::vector<long> data_;
  int listIndex_ = -1;
};

class ListBox : public Control {
 public:
  ListBox(Form& f, std::string name) : Control(f, ControlKind::ListBox, std::move(name)) {}
  const std::vector<std::string>& items() const { return items_; }
  int listCount() const { return static_cast<int>(items_.size()); }
  const std::string& item(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  void addItem(std::string item);
  void clear();
  int listIndex() const { return listIndex_; }
  void setListIndex(int i);  // runs Click when it changes to an entry
  std::string text() const { return listIndex_ >= 0 ? items_[static_cast<std::size_t>(listIndex_)] : ""; }

 private:
  std::vector<std::string> items_;
  int listIndex_ = -1;
};

class Frame : public Control {
 public:
  Frame(Form& f, std::string name) : Control(f, ControlKind::Frame, std::move(name)) {}
  // A frame without a border only holds controls together; nothing of it is drawn.
  bool hasBorder() const { return border_; }
  void setBorder(bool border) {
    if (border_ == border) return;
    border_ = border;
    changed();
  }

 private:
  bool border_ = true;
};

// Tab strip: tabs by caption; selecting one (in code too) runs Click, also when it is already selected.
class TabStrip : public Control {
 public:
  TabStrip(Form& f, std::string name) : Control(f, ControlKind::TabStrip, std::move(name)) {}
  const std::vector<std::string>& tabs() const { return tabs_; }
  void addTab(std::string caption);
  int selectedIndex() const { return selected_; }
  void select(int i);

 private:
  std::vector<std::string> tabs_;
  int selected_ = 0;
};

// List view in report mode: columns, rows of sub-items, one selected row. Selecting runs ItemClick.
class ListView : public Control {
 public:
  struct Column {
    std::string caption;
    int width = 0;  // twips
  };
  ListView(Form& f, std::string name) : Control(f, ControlKind::ListView, std::move(name)) {}
  const std::vector<Column>& columns() const { return columns_; }
  void addColumn(std::string caption, int width);
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Inserts at position (0 = top); -1 appends.
  void insertRow(std::vector<std::string> cells, int position = -1);
  void setCell(int row, int column, std::string text);
  void removeRow(int row);
  void clearRows();
  int selectedIndex() const { return selected_; }
  void select(int row);  // -1 clears; a row runs onItemClick
  Handler onItemClick;

 private:
  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> rows_;
  int selected_ = -1;
};

// Embedded browser: the address it was navigated to; the renderer fetches and shows the page.
class WebBrowser : public Control {
 public:
  WebBrowser(Form& f, std::string name) : Control(f, ControlKind::WebBrowser, std::move(name)) {}
  const std::string& address() const { return address_; }
  void navigate(std::string address);

 private:
  std::string address_;
};

class Picture : public Control {
 public:
  Picture(Form& f, std::string name) : Control(f, ControlKind::Picture, std::move(name)) {}
  const Image& image() const { return image_; }
  void setImage(Image i);

 private:
  Image image_;
};

}  // namespace vlrs::ui
