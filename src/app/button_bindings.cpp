/*
 * Connects buttons, check boxes, option buttons, frames and pictures of the form model to Qt
 * widgets. Each binding creates its widget and holds a reference to its model control; syncKind
 * carries the model's state to the widget and skips what already matches. Clicks on the first
 * three travel the other way, through fromWidget into the model, which remains the authority on
 * the state. FrameWidget does its own painting in place of Qt's group box.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "app/binding_factory.h"
#include "app/form_view.h"
#include "app/qt_image.h"
#include "app/qt_text.h"
#include "ui/controls.h"

namespace vlrs::qt {

namespace {

class ButtonBinding : public ControlBinding {
 public:
  // The base class receives the new widget and widget() gives it back, so the cast is right only
  // as long as it names the type created in the base initializer.
  ButtonBinding(ui::Button& button, FormView& view)
      : ControlBinding(button, new QPushButton(&view), view),
        model_(button),
        button_(static_cast<QPushButton*>(widget())) {
    // Enter goes to the form's key handling, which presses the default button of the model.
    button_->setAutoDefault(false);
    // Passing this as the context object makes Qt drop the connection when the binding is
    // destroyed, so the lambda cannot run on a dead one.
    QObject::connect(button_, &QPushButton::clicked, this,
                     [this] { fromWidget([this] { model_.click(); }); });
  }

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Button; }
  bool fillsBackground() const override { return false; }

  void syncKind() override {
    const QString text = ShownText(model_.caption());
    if (button_->text() != text) button_->setText(text);
    if (button_->isDefault() != model_.isDefault()) button_->setDefault(model_.isDefault());
  }

 private:
  ui::Button& model_;
  QPushButton* button_;
};

class CheckBoxBinding : public ControlBinding {
 public:
  CheckBoxBinding(ui::CheckBox& box, FormView& view)
      : ControlBinding(box, new QCheckBox(&view), view),
        model_(box),
        box_(static_cast<QCheckBox*>(widget())) {
    // Qt emits clicked for user clicks but not for setChecked, so syncKind does not echo the
    // model's value back into the model.
    QObject::connect(box_, &QCheckBox::clicked, this, [this](bool checked) {
      // The model holds a number rather than a bool: 1 for checked, 0 for unchecked.
      fromWidget([this, checked] { model_.setValue(checked ? 1 : 0); });
    });
  }

 protected:
  void syncKind() override {
    const QString text = ShownText(model_.caption());
    if (box_->text() != text) box_->setText(text);
    if (box_->isChecked() != model_.checked()) box_->setChecked(model_.checked());
  }

 private:
  ui::CheckBox& model_;
  QCheckBox* box_;
};

// The model clears the other buttons of its group, so Qt's own exclusivity stays off.
class OptionButtonBinding : public ControlBinding {
 public:
  OptionButtonBinding(ui::OptionButton& option, FormView& view)
      : ControlBinding(option, new QRadioButton(&view), view),
        model_(option),
        radio_(static_cast<QRadioButton*>(widget())) {
    // With exclusivity on, Qt would also refuse to uncheck the selected button through
    // setChecked(false), and syncKind relies on that call.
    radio_->setAutoExclusive(false);
    // Always sets true, whatever the widget shows: without exclusivity a second click unchecks the
    // radio button in Qt, while the option stays chosen in the model and syncKind checks it again.
    QObject::connect(radio_, &QRadioButton::clicked, this,
                     [this] { fromWidget([this] { model_.setValue(true); }); });
  }

 protected:
  void syncKind() override {
    const QString text = ShownText(model_.caption());
    if (radio_->text() != text) radio_->setText(text);
    if (radio_->isChecked() != model_.value()) radio_->setChecked(model_.value());
  }

 private:
  ui::OptionButton& model_;
  QRadioButton* radio_;
};

// A frame as the designer draws it: an etched border with the caption standing in its top line,
// so the controls keep the places they were given below the caption.
class FrameWidget : public QGroupBox {
 public:
  explicit FrameWidget(QWidget* parent) : QGroupBox(parent) {}
  void setBorder(bool border) {
    // syncKind calls this on every sync, so an unchanged border must not cause a repaint.
    if (border_ == border) return;
    border_ = border;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A frame without a border paints nothing at all, its caption included.
    if (!border_) return;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QString caption = title();
    // The border starts at half the text height, so that its top line runs through the middle of
    // the caption.
    const int top = caption.isEmpty() ? 0 : metrics.height() / 2;
    // drawRect covers one pixel more than the rectangle's size, hence the extra -1. In a 100 by 60
    // widget with a 16 high font the dark line spans x 0 to 98 and y 8 to 58, the light one x 1 to
    // 99 and y 9 to 59, just inside the widget.
    const QRect box = rect().adjusted(0, top, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(box.adjusted(1, 1, 0, 0));
    if (caption.isEmpty()) return;
    // Measured without the access key marks, which take no room when drawn; the 4 extra pixels
    // leave a small gap beside the text.
    const QRect text(6, 0, metrics.horizontalAdvance(WithoutAccessKeys(caption)) + 4, metrics.height());
    // Wipes the border behind the caption, so it has to come after both rectangles and before the
    // text.
    painter.fillRect(text, palette().color(backgroundRole()));
    style()->drawItemText(&painter, text, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          caption, QPalette::WindowText);
  }

 private:
  bool border_ = true;
};

class FrameBinding : public ControlBinding {
 public:
  FrameBinding(ui::Frame& frame, FormView& view)
      : ControlBinding(frame, new FrameWidget(&view), view),
        model_(frame),
        box_(static_cast<FrameWidget*>(widget())) {}

 protected:
  void syncKind() override {
    box_->setBorder(model_.hasBorder());
    const QString title = ShownText(control().caption());
    if (box_->title() != title) box_->setTitle(title);
  }

 private:
  ui::Frame& model_;
  FrameWidget* box_;
};

// A picture at its own size in the control's top left corner.
class PictureBinding : public ControlBinding {
 public:
  PictureBinding(ui::Picture& picture, FormView& view)
      : ControlBinding(picture, new QLabel(&view), view),
        model_(picture),
        label_(static_cast<QLabel*>(widget())) {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A QLabel has no clicked signal of its own, unlike the button widgets above.
    forwardMouseClicks();
  }

 protected:
  void syncKind() override {
    // applied_ is empty until the first sync, so that one sets the pixmap in any case; later ones
    // convert the image only when it has changed.
    if (applied_ && *applied_ == model_.image()) return;
    applied_ = model_.image();
    label_->setPixmap(ToQPixmap(model_.image()));
  }

 private:
  ui::Picture& model_;
  QLabel* label_;
  std::optional<ui::Image> applied_;
};

}  // namespace

// The caller owns the returned binding. It refers to the control without owning it, so the control
// must outlive the binding; the same holds for the functions below.
std::unique_ptr<ControlBinding> BindButton(ui::Button& c, FormView& view) {
  return std::make_unique<ButtonBinding>(c, view);
}

std::unique_ptr<ControlBinding> BindCheckBox(ui::CheckBox& c, FormView& view) {
  return std::make_unique<CheckBoxBinding>(c, view);
}

std::unique_ptr<ControlBinding> BindOptionButton(ui::OptionButton& c, FormView& view) {
  return std::make_unique<OptionButtonBinding>(c, view);
}

std::unique_ptr<ControlBinding> BindFrame(ui::Frame& c, FormView& view) {
  return std::make_unique<FrameBinding>(c, view);
}

std::unique_ptr<ControlBinding> BindPicture(ui::Picture& c, FormView& view) {
  return std::make_unique<PictureBinding>(c, view);
}

}  // namespace vlrs::qt
