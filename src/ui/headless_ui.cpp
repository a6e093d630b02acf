/*
 * Plays the part of the screen without showing anything: calls are recorded, and replies come from
 * queues, handlers and defaults set beforehand. Showing a form modally runs its whole visit, from
 * load to close, within the one call.
 */
#include "ui/headless_ui.h"

#include <utility>

namespace vlrs::ui {

namespace {

template <class T>
std::optional<T> takeFront(std::deque<std::optional<T>>& queue) {
  // An exhausted queue and a queued nullopt give the caller the same result, a cancelled dialog,
  // but the latter uses up its place.
  if (queue.empty()) return std::nullopt;
  auto value = std::move(queue.front());
  queue.pop_front();
  return value;
}

}  // namespace

Answer HeadlessUi::messageBox(std::string_view text, Buttons buttons, Icon icon, std::string_view title) {
  Box box;
  box.text = std::string{text};
  box.buttons = buttons;
  box.icon = icon;
  box.title = title.empty() ? std::string{kApplicationTitle} : std::string{title};

  // A plain OK box takes nothing from the queue, so scripts list answers for questions only.
  if (buttons == Buttons::OK) {
    box.answer = Answer::OK;
  } else if (!answers_.empty()) {
    box.answer = answers_.front();
    answers_.pop_front();
  } else if (auto handled = boxHandler_ ? boxHandler_(box) : std::nullopt) {
    box.answer = *handled;
  } else if (defaultAnswer_) {
    box.answer = *defaultAnswer_;
  } else {
    box.answer = buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }
  // Recorded once answered, so a box raised from within the handler comes first in the list.
  boxes_.push_back(box);
  return box.answer;
}

std::optional<std::string> HeadlessUi::inputBox(std::string_view prompt, std::string_view /*title*/,
                                                std::string_view /*defaultText*/) {
  inputPrompts_.emplace_back(prompt);
  return takeFront(inputs_);
}

std::optional<std::string> HeadlessUi::openFileDialog(std::string_view title, std::string_view /*filter*/) {
  fileDialogTitles_.emplace_back(title);
  return takeFront(files_);
}

void HeadlessUi::setPointer(Pointer p) {
  pointer_ = p;
  pointerHistory_.push_back(p);
}

void HeadlessUi::pumpEvents() {
  // Counted before the hook, which therefore reads 1 from pumpCount() on the first pump.
  ++pumps_;
  if (pumpHook_) pumpHook_();
}

bool HeadlessUi::shellOpen(std::string_view address) {
  opened_.emplace_back(address);
  return true;
}

void HeadlessUi::showModal(Form& form) {
  if (!form.isLoaded()) form.load();
  if (!form.isLoaded()) return;  // its load handler closed it again
  form.setShown(true, true);
  modalShown_.push_back(form.name());
  const auto it = modalActions_.find(form.name());
  if (it != modalActions_.end() && it->second) {
    // A copy: the action may replace the scripted actions while it runs.
    const FormAction action = it->second;
    action(form);
  }
  // The action may have unloaded the form already, or hidden it; a hidden form stays loaded, so
  // its values can still be read.
  if (form.isLoaded() && form.isShown()) form.close();
}

void HeadlessUi::showModeless(Form& form) {
  if (!form.isLoaded()) form.load();
  // A load handler may have unloaded the form, which is then not shown.
  if (form.isLoaded()) form.setShown(true, false);
}

}  // namespace vlrs::ui
