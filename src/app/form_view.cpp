#include "app/form_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

#include "account/handler_error.h"
#include "app/binding_factory.h"
#include "app/control_binding.h"
#include "app/qt_look.h"
#include "app/qt_text.h"
#include "app/qt_ui.h"

namespace vlrs::qt {

namespace {

// A form's size counts its borders and title bar; the controls live in what is inside.
constexpr int kBorderWidthTwips = 120;
constexpr int kBorderHeightTwips = 450;

}  // namespace

FormView::BusyScope::BusyScope(FormView& view) : ui_(view.qtUi()) {
  ui_.enterBusy();
}

FormView::BusyScope::~BusyScope() {
  ui_.leaveBusy();
}

FormView::FormView(ui::Form& form, QtUi& ui, QWidget* parent) : QDialog(parent), form_(form), ui_(ui) {
  setObjectName(ToQString(form.name()));
  // A fixed-size dialog: title and close box, no help, minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  buildWidgets();
  observerId_ = form_.observe([this](ui::Form&) { syncForm(); });
  syncForm();
}

FormView::~FormView() {
  detach();
  bindings_.clear();
}

QSize FormView::ClientSize(int widthTwips, int heightTwips) {
  return {std::max(1, Px(widthTwips - kBorderWidthTwips)), std::max(1, Px(heightTwips - kBorderHeightTwips))};
}

void FormView::detach() {
  if (!attached_) return;
  attached_ = false;
  form_.unobserve(observerId_);
  for (auto& b : bindings_) b->detach();
}

void FormView::abandon() {
  attached_ = false;
  for (auto& b : bindings_) b->abandon();
}

void FormView::buildWidgets() {
  for (ui::Control* c : form_.controls()) {
    auto binding = CreateBinding(*c, *this);
    byControl_[c] = binding.get();
    bindings_.push_back(std::move(binding));
  }
  // In the form's order, so later controls lie on top of earlier ones, as in the designer.
  for (auto& b : bindings_) {
    QWidget* host = hostFor(b->control());
    if (b->widget()->parentWidget() != host) b->widget()->setParent(host);
  }
  for (auto& b : bindings_) b->sync();
  for (auto& b : bindings_) b->placed();
  applyTabOrder();
}

QWidget* FormView::hostFor(const ui::Control& control) {
  if (ui::Control* container = control.container()) {
    const auto it = byControl_.find(container);
    if (it != byControl_.end() && it->second->childHost() != nullptr) return it->second->childHost();
  }
  return this;
}

void FormView::applyTabOrder() {
  std::vector<ControlBinding*> order;
  for (auto& b : bindings_) {
    if (b->widget()->focusPolicy() != Qt::NoFocus) order.push_back(b.get());
  }
  std::stable_sort(order.begin(), order.end(), [](const ControlBinding* a, const ControlBinding* b) {
    return a->control().tabIndex() < b->control().tabIndex();
  });
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

QWidget* FormView::widgetFor(std::string_view controlName) const {
  if (!attached_) return nullptr;
  const ui::Control* c = form_.find(controlName);
  return c == nullptr ? nullptr : widgetFor(*c);
}

QWidget* FormView::widgetFor(const ui::Control& control) const {
  const auto it = byControl_.find(&control);
  return it == byControl_.end() ? nullptr : it->second->widget();
}

void FormView::syncForm() {
  if (!attached_) return;
  if (!form_.isLoaded()) {
    endSession();
    return;
  }
  // Blanks after a caption only padded the designer's title bar; here they would push it out of view.
  QString title = ToQString(form_.caption());
  while (title.endsWith(QLatin1Char(' '))) title.chop(1);
  if (windowTitle() != title) setWindowTitle(title);
  const QSize size = ClientSize(form_.width(), form_.height());
  if (this->size() != size || minimumSize() != size) setFixedSize(size);
  if (!form_.isShown()) {
    if (modalRunning_) {
      closingFromCode_ = true;
      done(QDialog::Rejected);
      closingFromCode_ = false;
    } else if (isVisible()) {
      hide();
    }
  } else if (!form_.isModal() && !modalRunning_ && isHidden() && ui_.isShowing(*this)) {
    // Code hid the window and the Ui shows it again.
    show();
  }
  syncFocus();
}

void FormView::syncFocus() {
  const ui::Control* focused = form_.focused();
  if (focused == appliedFocus_) return;
  appliedFocus_ = focused;
  if (focused == nullptr) return;
  if (QWidget* w = widgetFor(*focused); w != nullptr && w->focusPolicy() != Qt::NoFocus) {
    w->setFocus(Qt::OtherFocusReason);
  }
}

void FormView::endSession() {
  detach();
  closingFromCode_ = true;
  if (modalRunning_) {
    done(QDialog::Rejected);
  } else {
    hide();
  }
  closingFromCode_ = false;
  ui_.retire(*this);
}

void FormView::runModal() {
  modalRunning_ = true;
  // exec() also returns when something outside the model ends it; the model decides.
  while (attached_ && form_.isLoaded() && form_.isShown()) exec();
  modalRunning_ = false;
}

void FormView::showModeless() {
  show();
  raise();
  activateWindow();
}

void FormView::focusFromWidget(ui::Control& control) {
  if (!attached_ || form_.focused() == &control) return;
  appliedFocus_ = &control;
  BusyScope busy(*this);
  try {
    form_.setFocused(&control);
  } catch (...) {
    reportHandlerError();
  }
}

void FormView::reportHandlerError() {
  ui_.critical(CurrentHandlerError().description);
}

void FormView::pressKey(int keyAscii) {
  if (!attached_) return;
  BusyScope busy(*this);
  try {
    form_.pressKey(keyAscii);
  } catch (...) {
    reportHandlerError();
  }
}

void FormView::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && event->key() == Qt::Key_Escape) {
    event->accept();
    pressKey(ui::kKeyEscape);
    return;
  }
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    event->accept();
    // Enter on a button presses that button; elsewhere the form's default button.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      button->click();
    } else {
      pressKey(ui::kKeyEnter);
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

void FormView::closeEvent(QCloseEvent* event) {
  if (closingFromCode_ || !attached_) {
    event->accept();
    return;
  }
  // The close box: the model decides; an unloaded form ends the view through its observer.
  event->ignore();
  BusyScope busy(*this);
  try {
    form_.close();
  } catch (...) {
    reportHandlerError();
  }
}

void FormView::reject() {
  // Esc arrives through keyPressEvent and the close box through closeEvent; nothing else closes it.
}

}  // namespace vlrs::qt
