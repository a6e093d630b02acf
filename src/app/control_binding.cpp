#include "app/control_binding.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

#include "app/form_view.h"
#include "app/qt_look.h"
#include "app/qt_ui.h"

namespace vlrs::qt {

namespace {

// The designer's grey text: dark enough to read on the window and box colours.
constexpr QRgb kDisabledText = 0xFF6D6D6D;

}  // namespace

ControlBinding::ControlBinding(ui::Control& control, QWidget* widget, FormView& view)
    : control_(control), widget_(widget), view_(view) {
  observerId_ = control_.observe([this](ui::Control&) {
    if (attached_) sync();
  });
  widget->setStyle(view.qtUi().designerStyle());
  watch(widget);
}

ControlBinding::~ControlBinding() {
  detach();
}

void ControlBinding::detach() {
  if (!attached_) return;
  attached_ = false;
  control_.unobserve(observerId_);
}

void ControlBinding::watch(QWidget* w) {
  if (w == nullptr) return;
  w->installEventFilter(this);
  for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
}

void ControlBinding::fromWidget(const std::function<void()>& change) {
  if (!attached_ || updating_ > 0) return;
  // The change may run a handler that closes the form, and with it this binding.
  QPointer<ControlBinding> self(this);
  FormView::BusyScope busy(view_);
  ++pushing_;
  try {
    change();
  } catch (...) {
    if (self) view_.reportHandlerError();
  }
  if (!self) return;
  --pushing_;
  if (attached_) sync();
}

void ControlBinding::sync() {
  if (!attached_ || widget_ == nullptr) return;
  ++updating_;
  if (QWidget* host = view_.hostFor(control_); widget_->parentWidget() != host) widget_->setParent(host);
  const ui::Geometry& g = control_.geometry();
  const QRect rect(Px(g.left), Px(g.top), Px(g.width), Px(g.height));
  if (widget_->geometry() != rect) widget_->setGeometry(rect);
  if (widget_->isEnabled() != control_.enabled()) widget_->setEnabled(control_.enabled());
  const QString tip = QString::fromStdString(control_.toolTip());
  if (widget_->toolTip() != tip) widget_->setToolTip(tip);
  syncLook();
  syncKind();
  // Hidden explicitly only: a control inside a hidden frame keeps its own flag, as in the model.
  if (widget_->isHidden() == control_.visible()) widget_->setVisible(control_.visible());
  --updating_;
}

void ControlBinding::syncLook() {
  if (!appliedFont_ || *appliedFont_ != control_.font()) {
    widget_->setFont(ToQFont(control_.font(), QApplication::font()));
    appliedFont_ = control_.font();
  }
  const std::pair<ui::Color, ui::Color> colors{control_.foreColor(), control_.backColor()};
  if (appliedColors_ && *appliedColors_ == colors) return;
  appliedColors_ = colors;
  const QPalette base = QApplication::palette();
  // A palette that sets only the roles the control's colours name; the rest stays inherited.
  QPalette p;
  if (auto fore = ToQColor(colors.first, base)) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, *fore);
  }
  // Disabled text stays readable (the values a disabled box shows are meant to be read).
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, QColor::fromRgb(kDisabledText));
  }
  const auto back = ToQColor(colors.second, base);
  if (back) p.setColor(backRole(), *back);
  widget_->setPalette(p);
  widget_->setAutoFillBackground(back.has_value() && fillsBackground());
}

bool ControlBinding::eventFilter(QObject* watched, QEvent* event) {
  if (!attached_) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      if (updating_ == 0) view_.focusFromWidget(control_);
      break;
    case QEvent::MouseButtonRelease:
      if (forwardClicks_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && w != nullptr &&
            w->rect().contains(mouse->position().toPoint())) {
          fromWidget([this] { control_.click(); });
        }
      }
      break;
    case QEvent::MouseButtonDblClick:
      if (forwardClicks_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        fromWidget([this] { control_.dblClick(); });
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace vlrs::qt
