/*
 * Implements the state changes behind the form controls, from text boxes to pictures. A typical
 * setter returns early when the value is already there; otherwise it stores the new state, reports
 * it through changed() or one of the caption setters, and last fires the event handler. Because of
 * that order a handler that reads the control back sees the new state. Selected indexes are kept
 * in step with the lists they point into, with -1 for no selection in the combo box, list box and
 * list view. Out-of-range indexes throw a RuntimeError before anything is modified.
 */
#include "ui/controls.h"

#include <algorithm>
#include <utility>

#include "base/runtime_error.h"
#include "base/text.h"
#include "ui/form.h"

namespace vlrs::ui {

namespace {

constexpr int kErrInvalidCall = 5;
constexpr int kErrInvalidProperty = 380;
constexpr int kErrIndexOutOfBounds = 35600;

// The throwing helpers are noreturn, so a caller can use one as a guard: code after the check runs
// only with a valid index.
[[noreturn]] void invalidPropertyValue() {
  throw RuntimeError{kErrInvalidProperty, "Invalid property value"};
}
[[noreturn]] void invalidCall() {
  throw RuntimeError{kErrInvalidCall, "Invalid procedure call or argument"};
}
[[noreturn]] void indexOutOfBounds() {
  throw RuntimeError{kErrIndexOutOfBounds, "Index out of bounds"};
}

// Counts as int, because the selection fields are int and std::min and std::clamp need both sides
// to have one type.
int charCount(std::string_view s) {
  return static_cast<int>(CharCount(s));
}

}  // namespace

// ---- TextBox

void TextBox::setText(std::string t) {
  if (t == text()) return;
  const int length = charCount(t);
  // The start is limited first, since the room left for the selection depends on it. With start 4
  // and length 3, a new text of 5 characters gives start 4 and length 1.
  selStart_ = std::min(selStart_, length);
  selLength_ = std::min(selLength_, length - selStart_);
  setCaption(std::move(t));
  fire(onChange);
}

void TextBox::typeText(std::string_view t) {
  if (locked_ || !enabled()) return;
  const std::string& current = text();
  const int length = charCount(current);
  const int start = std::clamp(selStart_, 0, length);
  const int selected = std::clamp(selLength_, 0, length - start);

  std::string inserted{t};
  if (maxLength_ > 0) {
    // The selected characters are about to be replaced, so they count as free room. With a limit
    // of 5 and 2 of 4 characters selected, room is 5 - (4 - 2) = 3. Text set by code may exceed
    // the limit and make room negative, hence the floor of 0 before the cast to size_t.
    const int room = maxLength_ - (length - selected);
    const int wanted = charCount(t);
    if (wanted > std::max(room, 0)) inserted = SubstrChars(t, 0, static_cast<std::size_t>(std::max(room, 0)));
  }
  // A key that does not fit changes nothing (the selection is not deleted either).
  if (inserted.empty() && !t.empty()) return;

  // An empty t also gets here and simply deletes the selection.
  std::string result = SubstrChars(current, 0, static_cast<std::size_t>(start));
  result += inserted;
  result += SubstrChars(current, static_cast<std::size_t>(start + selected));
  const int caret = start + charCount(inserted);
  // Must be worked out before the two fields are overwritten below.
  const bool caretMoved = caret != selStart_ || selLength_ != 0;
  selStart_ = caret;
  selLength_ = 0;
  if (result == current) {
    // The selection was typed over with itself: only the caret moved.
    if (caretMoved) changed();
    return;
  }
  setCaption(std::move(result));
  fire(onChange);
}

void TextBox::setSelStart(int s) {
  // As in the designer's text box: beyond the end means the end, and the selection collapses.
  const int start = std::clamp(s, 0, charCount(text()));
  // Setting the same start still counts as a change while something is selected, because it
  // collapses the selection.
  if (start == selStart_ && selLength_ == 0) return;
  selStart_ = start;
  selLength_ = 0;
  changed();
}

void TextBox::setSelLength(int n) {
  // Limited to the characters after the start: at start 2 in a text of 5, a request for 10 gives
  // 3. This needs selStart_ to lie within the text, or the upper bound would drop below 0.
  const int length = std::clamp(n, 0, charCount(text()) - selStart_);
  if (length == selLength_) return;
  selLength_ = length;
  changed();
}

void TextBox::selectAll() {
  const int length = charCount(text());
  if (selStart_ == 0 && selLength_ == length) return;
  selStart_ = 0;
  selLength_ = length;
  changed();
}

std::string TextBox::selText() const {
  return SubstrChars(text(), static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

// ---- CheckBox

void CheckBox::setValue(int v) {
  // Only unchecked (0) and checked (1) exist here; any other number counts as checked.
  const int value = v == 0 ? 0 : 1;
  if (value == value_) return;
  value_ = value;
  changed();
  fire(onClick);
}

// ---- OptionButton

void OptionButton::setValue(bool v) {
  if (v == value_) return;
  if (v) {
    for (Control* c : form().controls()) {
      auto* other = dynamic_cast<OptionButton*>(c);
      // Only the selected buttons of the same group need clearing. They report a change but do not
      // run their own Click.
      if (other == nullptr || other == this || other->group_ != group_ || !other->value_) continue;
      other->value_ = false;
      other->changed();
    }
  }
  // Set after the others are cleared, so observers told along the way never find two buttons of
  // the group selected by this call.
  value_ = v;
  changed();
  if (v) fire(onClick);
}

// ---- ComboBox

void ComboBox::setText(std::string t) {
  if (style_ == Style::DropDownList) {
    // A list takes no typing: a text that is an entry selects it, any other text is ignored.
    const int index = find(t);
    if (index >= 0) setListIndex(index);
    return;
  }
  if (t == text()) return;
  // The lookup has to come before t is moved away. It also lets a Change handler read the matching
  // index; Click does not run on this path.
  listIndex_ = find(t);
  setCaption(std::move(t));
  fire(onChange);
}

void ComboBox::addItem(std::string item) {
  items_.push_back(std::move(item));
  // data_ runs parallel to items_, so each insertion or removal must touch both.
  data_.push_back(0);
  changed();
}

void ComboBox::removeItem(int i) {
  if (i < 0 || i >= listCount()) invalidCall();
  items_.erase(items_.begin() + i);
  data_.erase(data_.begin() + i);
  if (i == listIndex_) {
    // Removing the selected entry drops the selection. A drop-down list loses its text as well,
    // while an editable combo keeps what it shows.
    listIndex_ = -1;
    if (style_ == Style::DropDownList) {
      setCaptionAndNotify("");
      return;
    }
  } else if (i < listIndex_) {
    // Keeps the same entry selected after the shift: with entry 3 selected, removing entry 1 makes
    // it entry 2.
    --listIndex_;
  }
  changed();
}

void ComboBox::clear() {
  // Clearing empties the edit part too.
  items_.clear();
  data_.clear();
  listIndex_ = -1;
  setCaptionAndNotify("");
}

void ComboBox::setListIndex(int i) {
  if (i < -1 || i >= listCount()) invalidPropertyValue();
  if (i == listIndex_) return;  // Click runs only when the selection changes
  listIndex_ = i;
  if (i >= 0) {
    setCaptionAndNotify(items_[static_cast<std::size_t>(i)]);
    fire(onClick);
  } else if (style_ == Style::DropDownList) {
    setCaptionAndNotify("");
  } else {
    changed();
  }
}

int ComboBox::find(std::string_view t) const {
  // Compares exactly, including case, unlike the lookup of controls by name in Form.
  const auto it = std::find(items_.begin(), items_.end(), t);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// ---- ListBox

void ListBox::addItem(std::string item) {
  items_.push_back(std::move(item));
  changed();
}

void ListBox::clear() {
  items_.clear();
  listIndex_ = -1;
  changed();
}

void ListBox::setListIndex(int i) {
  if (i < -1 || i >= listCount()) invalidPropertyValue();
  if (i == listIndex_) return;
  listIndex_ = i;
  changed();
  if (i >= 0) fire(onClick);
}

// ---- TabStrip

void TabStrip::addTab(std::string caption) {
  // selected_ starts at 0, so the first tab added is the selected one without select() being
  // called and without a Click.
  tabs_.push_back(std::move(caption));
  changed();
}

void TabStrip::select(int i) {
  if (i < 0 || i >= static_cast<int>(tabs_.size())) indexOutOfBounds();
  if (i != selected_) {
    selected_ = i;
    changed();
  }
  // Every selection runs Click, also of the tab already shown: forms lay out their panels there.
  fire(onClick);
}

// ---- ListView

void ListView::addColumn(std::string caption, int width) {
  columns_.push_back(Column{std::move(caption), width});
  changed();
}

void ListView::insertRow(std::vector<std::string> cells, int position) {
  const int count = rowCount();
  // Positions outside the list append: with 3 rows, both -1 and 7 become 3.
  const int at = (position < 0 || position > count) ? count : position;
  rows_.insert(rows_.begin() + at, std::move(cells));
  // A row inserted at or above the selected one pushes it down, so the index follows. Without a
  // selection, -1 is below any valid position and stays.
  if (selected_ >= at) ++selected_;
  changed();
}

void ListView::setCell(int row, int column, std::string text) {
  if (row < 0 || row >= rowCount() || column < 0) indexOutOfBounds();
  auto& cells = rows_[static_cast<std::size_t>(row)];
  // A short row grows to reach the column: writing column 4 of a row with 2 cells makes it 5 cells
  // long, with cells 2 and 3 empty. The column is not checked against columns_.
  if (static_cast<std::size_t>(column) >= cells.size()) cells.resize(static_cast<std::size_t>(column) + 1);
  auto& cell = cells[static_cast<std::size_t>(column)];
  if (cell == text) return;
  cell = std::move(text);
  changed();
}

void ListView::removeRow(int row) {
  if (row < 0 || row >= rowCount()) indexOutOfBounds();
  rows_.erase(rows_.begin() + row);
  if (row == selected_) {
    // The selection does not pass to the neighbouring row, and ItemClick does not run.
    selected_ = -1;
  } else if (row < selected_) {
    --selected_;
  }
  changed();
}

void ListView::clearRows() {
  rows_.clear();
  selected_ = -1;
  changed();
}

void ListView::select(int row) {
  if (row < -1 || row >= rowCount()) indexOutOfBounds();
  if (row != selected_) {
    selected_ = row;
    changed();
  }
  // A click on a row runs ItemClick, also on the row already selected.
  if (row >= 0) fire(onItemClick);
}

// ---- WebBrowser, Picture

void WebBrowser::navigate(std::string address) {
  // Navigating again reloads, so observers hear of it every time.
  address_ = std::move(address);
  changed();
}

void Picture::setImage(Image i) {
  // Compares size and pixels by value, so an equal copy of the picture causes no notification.
  if (image_ == i) return;
  image_ = std::move(i);
  changed();
}

}  // namespace vlrs::ui
