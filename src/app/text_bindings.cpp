#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "app/binding_factory.h"
#include "app/form_view.h"
#include "app/qt_text.h"
#include "base/text.h"
#include "ui/controls.h"

namespace vlrs::qt {

namespace {

// Qt's limit for a line edit without a limit of its own.
constexpr int kNoMaxLength = 32767;

// A one-line box: text, caret and selection in characters, password echo, MaxLength, Locked.
class LineEditBinding : public ControlBinding {
 public:
  LineEditBinding(ui::TextBox& box, FormView& view)
      : ControlBinding(box, new QLineEdit(&view), view), box_(box), edit_(static_cast<QLineEdit*>(widget())) {
    edit_->setFrame(true);
    forwardMouseClicks();
    QObject::connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
      fromWidget([this, text] {
        box_.setText(ToStd(text));
        pushSelection();
      });
    });
    QObject::connect(edit_, &QLineEdit::cursorPositionChanged, this,
                     [this] { fromWidget([this] { pushSelection(); }); });
    QObject::connect(edit_, &QLineEdit::selectionChanged, this,
                     [this] { fromWidget([this] { pushSelection(); }); });
  }

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Base; }
  bool fillsBackground() const override { return false; }

  void syncKind() override {
    const QString text = ToQString(box_.text());
    if (edit_->text() != text) edit_->setText(text);
    const bool password = box_.passwordChar() != 0;
    if ((edit_->echoMode() == QLineEdit::Password) != password) {
      edit_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
      if (password) {
        // The character the model asks for, not the style's bullet.
        edit_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                 .arg(static_cast<int>(static_cast<unsigned char>(box_.passwordChar()))));
      } else {
        edit_->setStyleSheet(QString());
      }
    }
    const int maxLength = box_.maxLength() > 0 ? box_.maxLength() : kNoMaxLength;
    if (edit_->maxLength() != maxLength) edit_->setMaxLength(maxLength);
    if (edit_->isReadOnly() != box_.locked()) edit_->setReadOnly(box_.locked());
    // The user's own caret stays where it is while the user's change runs.
    if (!pushing()) {
      const int start = Utf16FromCharIndex(text, box_.selStart());
      const int end = Utf16FromCharIndex(text, box_.selStart() + box_.selLength());
      if (shownSelection() != std::pair{start, end}) {
        if (end > start) {
          edit_->setSelection(start, end - start);
        } else {
          edit_->setCursorPosition(start);
        }
      }
    }
  }

 private:
  std::pair<int, int> shownSelection() const {
    if (edit_->hasSelectedText()) {
      const int start = edit_->selectionStart();
      return {start, start + static_cast<int>(edit_->selectedText().size())};
    }
    return {edit_->cursorPosition(), edit_->cursorPosition()};
  }

  void pushAll() {
    // Only a user's edit changes the text here; a caret moved by code has the model's text already.
    if (!edit_->isReadOnly() && ToStd(edit_->text()) != box_.text()) box_.setText(ToStd(edit_->text()));
    pushSelection();
  }

  void pushSelection() {
    const QString text = edit_->text();
    const auto [start, end] = shownSelection();
    const int s = CharIndexFromUtf16(text, start);
    const int e = CharIndexFromUtf16(text, end);
    if (box_.selStart() != s || box_.selLength() != e - s) {
      box_.setSelStart(s);
      box_.setSelLength(e - s);
    }
  }

  ui::TextBox& box_;
  QLineEdit* edit_;
};

// A multi-line box; line breaks are "\r\n" in the model.
class PlainTextBinding : public ControlBinding {
 public:
  PlainTextBinding(ui::TextBox& box, FormView& view)
      : ControlBinding(box, new QPlainTextEdit(&view), view),
        box_(box),
        edit_(static_cast<QPlainTextEdit*>(widget())) {
    edit_->setTabChangesFocus(true);
    forwardMouseClicks();
    // The caret may move before the text is reported: every signal pushes both, text first.
    for (auto signal : {&QPlainTextEdit::textChanged, &QPlainTextEdit::cursorPositionChanged,
                        &QPlainTextEdit::selectionChanged}) {
      QObject::connect(edit_, signal, this, [this] { fromWidget([this] { pushAll(); }); });
    }
  }

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Base; }
  bool fillsBackground() const override { return false; }

  void syncKind() override {
    const QString text = ShownText(box_.text());
    if (edit_->toPlainText() != text) edit_->setPlainText(text);
    if (edit_->isReadOnly() != box_.locked()) edit_->setReadOnly(box_.locked());
    if (!pushing()) {
      const int start = ShownPosition(box_.text(), box_.selStart());
      const int end = ShownPosition(box_.text(), box_.selStart() + box_.selLength());
      const QTextCursor current = edit_->textCursor();
      if (current.selectionStart() != start || current.selectionEnd() != end) {
        QTextCursor c(edit_->document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        edit_->setTextCursor(c);
      }
    }
  }

 private:
  void pushAll() {
    const std::string text = ModelTextFromShown(edit_->toPlainText());
    if (text != box_.text()) {
      // Over the limit: the model keeps its text and the box is set back.
      if (box_.maxLength() > 0 && CharCount(text) > static_cast<std::size_t>(box_.maxLength())) return;
      box_.setText(text);
    }
    pushSelection();
  }

  void pushSelection() {
    const QString shown = edit_->toPlainText();
    const QTextCursor c = edit_->textCursor();
    const int s = ModelPosition(shown, c.selectionStart());
    const int e = ModelPosition(shown, c.selectionEnd());
    if (box_.selStart() != s || box_.selLength() != e - s) {
      box_.setSelStart(s);
      box_.setSelLength(e - s);
    }
  }

  ui::TextBox& box_;
  QPlainTextEdit* edit_;
};

// A label: its caption wrapped inside its width, access-key marks not shown.
class LabelBinding : public ControlBinding {
 public:
  LabelBinding(ui::Label& label, FormView& view)
      : ControlBinding(label, new QLabel(&view), view), label_(static_cast<QLabel*>(widget())) {
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    forwardMouseClicks();
  }

 protected:
  void syncKind() override {
    const QString text = WithoutAccessKeys(ShownText(control().caption()));
    if (label_->text() != text) label_->setText(text);
    // A label that the user can click looks like a link (the help link).
    const bool clickable = static_cast<bool>(control().onClick);
    label_->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

 private:
  QLabel* label_;
};

}  // namespace

std::unique_ptr<ControlBinding> BindTextBox(ui::TextBox& c, FormView& view) {
  if (c.multiLine()) return std::make_unique<PlainTextBinding>(c, view);
  return std::make_unique<LineEditBinding>(c, view);
}

std::unique_ptr<ControlBinding> BindLabel(ui::Label& c, FormView& view) {
  return std::make_unique<LabelBinding>(c, view);
}

}  // namespace vlrs::qt
