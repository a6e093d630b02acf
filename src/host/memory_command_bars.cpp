/*
 * Keeps menus and toolbars in memory as objects that record what was set on them and can run a
 * button's click handler. A set of bars owns its bars, and a bar or pop-up holds its controls in a
 * position-ordered list. Adding creates the control, keeps a reference to it and then hands
 * ownership to the list, which sets the control's owner. Deleting goes the other way, from the
 * control through its owner to the list, which moves the object aside instead of destroying it.
 * The menu bar is created first and must stay first, because it is later fetched as the front bar.
 */
#include "host/memory_command_bars.h"

#include <algorithm>

#include "base/runtime_error.h"
#include "base/text.h"

namespace vlrs {

namespace {

constexpr int kErrInvalidCall = 5;

// The standard menus of the worksheet menu bar, with the host's identifiers.
struct BuiltInMenu {
  const char* caption;
  int id;
};
// The order here is the order on the bar, not that of the identifiers. "&Help" is ninth, so a
// control added before position 9 lands just left of it and position 10 appends.
constexpr BuiltInMenu kBuiltInMenus[] = {
    {"&File", 30002},  {"&Edit", 30003}, {"&View", 30004},   {"&Insert", 30005}, {"F&ormat", 30006},
    {"&Tools", 30007}, {"&Data", 30011}, {"&Window", 30009}, {"&Help", 30010},
};

// With 3 controls, positions 1 to 4 pass, 4 meaning append; 0 and 5 throw.
void checkBefore(int before, int count) {
  if (before < 1 || before > count + 1) {
    throw RuntimeError{kErrInvalidCall, "Invalid procedure call or argument"};
  }
}

}  // namespace

// --- list -------------------------------------------------------------------------------------------

MemoryCommandBarControl& MemoryControlList::at(int position) const {
  if (position < 1 || position > count()) throw RuntimeError{kErrSubscript, "Subscript out of range"};
  return *controls_[static_cast<std::size_t>(position - 1)];
}

// Searches this list only, not the items inside its pop-ups. Controls added through addButton and
// addPopup share one identifier, so for them the leftmost of the type is found.
CommandBarControl* MemoryControlList::find(ControlType type, int id) const {
  for (const auto& c : controls_) {
    CommandBarControl& control = c->control();
    if (control.type() == type && control.id() == id) return &control;
  }
  return nullptr;
}

void MemoryControlList::insert(std::unique_ptr<MemoryCommandBarControl> c, int before, bool temporary) {
  // Checked before anything changes: on a throw the list is untouched and the new control is
  // destroyed with `c`.
  checkBefore(before, count());
  c->temporary_ = temporary;
  c->owner_ = this;
  controls_.insert(controls_.begin() + (before - 1), std::move(c));
}

void MemoryControlList::remove(MemoryCommandBarControl& c) {
  auto it = std::find_if(controls_.begin(), controls_.end(), [&c](const auto& p) { return p.get() == &c; });
  // A control that is not in this list is left alone.
  if (it == controls_.end()) return;
  (*it)->deleted_ = true;
  (*it)->owner_ = nullptr;
  // Keeping the object alive lets callers still read a deleted control. Its cleared owner makes a
  // second deleteControl do nothing.
  removed_.push_back(std::move(*it));
  // The move left an empty pointer in this slot; find and at would dereference it if it stayed.
  controls_.erase(it);
}

// --- button -----------------------------------------------------------------------------------------

void MemoryCommandBarButton::deleteControl() {
  if (owner_ != nullptr) owner_->remove(*this);
}

void MemoryCommandBarButton::pasteFace() {
  auto picture = ui_.clipboardPicture();
  // Thrown before the assignment, so a failed paste keeps the former face.
  if (!picture) throw RuntimeError{kErrApplication, "The clipboard holds no picture to paste as a face"};
  face_ = std::move(*picture);
}

bool MemoryCommandBarButton::click() {
  bool cancelDefault = false;
  // A copy: the handler may replace itself while it runs.
  const CommandBarClickHandler handler = onClick_;
  // The handler gets the flag by reference; without a handler the result is false.
  if (handler) handler(*this, cancelDefault);
  return cancelDefault;
}

// --- pop-up -----------------------------------------------------------------------------------------

void MemoryCommandBarPopup::deleteControl() {
  if (owner_ != nullptr) owner_->remove(*this);
}

CommandBarButton& MemoryCommandBarPopup::addButton(int before, bool temporary) {
  auto button = std::make_unique<MemoryCommandBarButton>(ui_, kCustomControlId);
  MemoryCommandBarButton& ref = *button;
  items_.insert(std::move(button), before, temporary);
  return ref;
}

MemoryCommandBarButton& MemoryCommandBarPopup::item(int position) const {
  return dynamic_cast<MemoryCommandBarButton&>(items_.at(position));
}

// Compares the caption exactly, including case and the "&" mark: "File" does not find "&File".
MemoryCommandBarButton* MemoryCommandBarPopup::itemByCaption(std::string_view caption) const {
  for (int i = 1; i <= items_.count(); ++i) {
    MemoryCommandBarButton& b = item(i);
    if (b.caption() == caption) return &b;
  }
  return nullptr;
}

// --- bar --------------------------------------------------------------------------------------------

CommandBarButton& MemoryCommandBar::addButton(int before, bool temporary) {
  auto button = std::make_unique<MemoryCommandBarButton>(ui_, kCustomControlId);
  MemoryCommandBarButton& ref = *button;
  controls_.insert(std::move(button), before, temporary);
  return ref;
}

CommandBarPopup& MemoryCommandBar::addPopup(int before, bool temporary) {
  auto popup = std::make_unique<MemoryCommandBarPopup>(ui_, kCustomControlId);
  MemoryCommandBarPopup& ref = *popup;
  controls_.insert(std::move(popup), before, temporary);
  return ref;
}

MemoryCommandBarPopup& MemoryCommandBar::addBuiltInPopup(std::string_view caption, int id) {
  auto popup = std::make_unique<MemoryCommandBarPopup>(ui_, id);
  popup->setCaption(caption);
  MemoryCommandBarPopup& ref = *popup;
  controls_.insert(std::move(popup), controls_.count() + 1, false);
  return ref;
}

// --- bars -------------------------------------------------------------------------------------------

MemoryCommandBars::MemoryCommandBars(ui::Ui& ui) : ui_(ui) {
  // A new bar starts invisible, hence the explicit setVisible below.
  auto menuBar = std::make_unique<MemoryCommandBar>(ui_, "Worksheet Menu Bar", BarPosition::Top, false);
  menuBar->setVisible(true);
  for (const BuiltInMenu& m : kBuiltInMenus) menuBar->addBuiltInPopup(m.caption, m.id);
  bars_.push_back(std::move(menuBar));
}

CommandBar& MemoryCommandBars::add(std::string_view name, BarPosition position, bool temporary) {
  // Names are compared ignoring ASCII case, so "worksheet menu bar" is refused too.
  if (bar(name) != nullptr) throw RuntimeError{kErrInvalidCall, "Invalid procedure call or argument"};
  bars_.push_back(std::make_unique<MemoryCommandBar>(ui_, std::string(name), position, temporary));
  return *bars_.back();
}

MemoryCommandBar* MemoryCommandBars::bar(std::string_view name) const {
  for (const auto& b : bars_) {
    if (EqualsIgnoreCaseAscii(b->name(), name)) return b.get();
  }
  return nullptr;
}

}  // namespace vlrs
