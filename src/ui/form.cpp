/*
 * Keeps the state of a form and tells its observers when that state changes. Controls are held as
 * raw pointers in the order they were registered, and the form does not delete them; searches by
 * name and for a key's button follow that order. A form goes from load() through setShown() to
 * unload(), and the virtual Form_ handlers run inside these steps and inside pressKey().
 */
#include "ui/form.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "ui/controls.h"

namespace vlrs::ui {

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() = default;

void Form::setCaption(std::string c) {
  if (caption_ == c) return;
  caption_ = std::move(c);
  changed();
}

void Form::setWidth(int twips) {
  if (width_ == twips) return;
  width_ = twips;
  changed();
}

void Form::setHeight(int twips) {
  if (height_ == twips) return;
  height_ = twips;
  changed();
}

Control* Form::find(std::string_view controlName) const {
  // Control names are not case-sensitive, as in the form designer.
  for (Control* c : controls_) {
    if (EqualsIgnoreCaseAscii(c->name(), controlName)) return c;
  }
  return nullptr;
}

void Form::setFocused(Control* c) {
  if (focused_ == c) return;
  focused_ = c;
  changed();
  // Runs after focused_ is stored and observers are told, so the handler may move the focus on.
  if (c != nullptr && c->onGotFocus) c->onGotFocus();
}

void Form::load() {
  if (loaded_) return;
  // Set before the handler runs: a nested load() then returns at once, and Form_Load can call
  // unload() to close the form again.
  loaded_ = true;
  Form_Load();
  changed();
}

void Form::unload() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  try {
    Form_Unload();
  } catch (...) {
    // A handler that throws leaves the form loaded and shown; resetting the flag lets a later
    // unload() try again.
    unloading_ = false;
    throw;
  }
  unloading_ = false;
  loaded_ = false;
  shown_ = false;
  modal_ = false;
  focused_ = nullptr;
  changed();
}

void Form::setShown(bool shown, bool modal) {
  // Modal counts only while shown, so hiding always stores false.
  const bool newModal = shown && modal;
  if (shown_ == shown && modal_ == newModal) return;
  shown_ = shown;
  modal_ = newModal;
  changed();
}

namespace {

// The first visible, enabled button that answers the key (default for Enter, cancel for Esc).
Button* buttonFor(const std::vector<Control*>& controls, bool wantDefault) {
  for (Control* c : controls) {
    auto* b = dynamic_cast<Button*>(c);
    if (b == nullptr || !b->effectivelyVisible() || !b->enabled()) continue;
    if (wantDefault ? b->isDefault() : b->isCancel()) return b;
  }
  return nullptr;
}

}  // namespace

void Form::pressKey(int keyAscii) {
  // The handler takes the key by reference. If it sets 13 to 0, the test below fails and the
  // default button is not pressed.
  if (keyPreview_) Form_KeyPress(keyAscii);
  if (keyAscii == kKeyEnter || keyAscii == kKeyEscape) {
    if (Button* b = buttonFor(controls_, keyAscii == kKeyEnter)) b->click();
  }
}

int Form::observe(Observer o) {
  // Ids are not reused, so an old id cannot remove a newer observer.
  const int id = nextObserver_++;
  observers_.emplace_back(id, std::move(o));
  return id;
}

void Form::unobserve(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void Form::changed() {
  // Iterates over a copy, because an observer may call observe() or unobserve() while it runs. One
  // removed during the round is still called in it; one added waits for the next change.
  const auto observers = observers_;
  for (const auto& [id, observer] : observers) {
    if (observer) observer(*this);
  }
}

void Form::registerControl(Control* c) {
  if (c != nullptr && std::find(controls_.begin(), controls_.end(), c) == controls_.end()) {
    controls_.push_back(c);
  }
}

void Form::unregisterControl(Control* c) {
  std::erase(controls_, c);
  // Clears the remaining pointers to c, which is only compared here and never dereferenced. No
  // observer is told.
  if (focused_ == c) focused_ = nullptr;
  for (Control* other : controls_) {
    if (other->container_ == c) other->container_ = nullptr;
  }
}

}  // namespace vlrs::ui
