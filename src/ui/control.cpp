#include "ui/control.h"

#include <utility>

#include "ui/form.h"

namespace vlrs::ui {

Control::Control(Form& owner, ControlKind kind, std::string name)
    : owner_(owner), kind_(kind), name_(std::move(name)) {
  owner_.registerControl(this);
}

Control::~Control() {
  owner_.unregisterControl(this);
}

namespace {

// Assigns and reports whether anything changed, so setters notify only on a real change.
template <class T>
bool assign(T& field, T value) {
  if (field == value) return false;
  field = std::move(value);
  return true;
}

}  // namespace

void Control::setCaption(std::string c) {
  if (assign(caption_, std::move(c))) changed();
}

void Control::setCaptionText(std::string_view c) {
  if (caption_ == c) return;
  caption_.assign(c);
  changed();
}

void Control::setCaptionAndNotify(std::string c) {
  caption_ = std::move(c);
  changed();
}

void Control::setVisible(bool v) {
  if (assign(visible_, v)) changed();
}

bool Control::effectivelyVisible() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::setEnabled(bool e) {
  if (assign(enabled_, e)) changed();
}

void Control::setToolTip(std::string t) {
  if (assign(toolTip_, std::move(t))) changed();
}

void Control::setGeometry(Geometry g) {
  if (assign(geometry_, g)) changed();
}

void Control::move(int left, int top) {
  Geometry g = geometry_;
  g.left = left;
  g.top = top;
  setGeometry(g);
}

void Control::setFont(Font f) {
  if (assign(font_, std::move(f))) changed();
}

void Control::setForeColor(Color c) {
  if (assign(foreColor_, c)) changed();
}

void Control::setBackColor(Color c) {
  if (assign(backColor_, c)) changed();
}

void Control::setFocus() {
  owner_.setFocused(this);
}

bool Control::hasFocus() const {
  return owner_.focused() == this;
}

int Control::observe(Observer o) {
  const int id = nextObserver_++;
  observers_.emplace_back(id, std::move(o));
  return id;
}

void Control::unobserve(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void Control::changed() {
  // A copy, so an observer may add or remove observers while being told. A lone observer (a
  // progress text has one, and changes every few rows) is copied alone.
  if (observers_.size() == 1) {
    const Observer observer = observers_.front().second;
    if (observer) observer(*this);
    return;
  }
  const auto observers = observers_;
  for (const auto& [id, observer] : observers) {
    if (observer) observer(*this);
  }
}

}  // namespace vlrs::ui
