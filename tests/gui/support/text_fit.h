/*
 * Measures texts against the widgets that hold them and gathers each shortfall as a line of text.
 * The public checks take a window or one widget, pick a private check by its Qt class, and that
 * check compares the pixels a text needs with the pixels it has. Shortfalls pass through cut()
 * into one list that is never emptied, so a single TextFit can go over several windows before a
 * test reads cuts(). Sizes and fonts are taken as they are at the call, so a window must have its
 * final layout first.
 */
#pragma once
// Whether every text a window shows fits the widget that shows it, measured with the widget's own
// font against the room the style leaves for text. Each cut text is named with where it was seen.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTreeView>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "app/form_view.h"
#include "app/qt_text.h"

namespace vlrs::guitest {

// Room a window manager's title bar keeps for the icon and the close box.
inline constexpr int kTitleBarButtonsPx = 70;

// Button, indicator, frame and tab captions are measured through this. Labels, combos, list
// entries and column captions are measured with their text as it stands.
inline QString Plain(const QString& text) {
  return qt::WithoutAccessKeys(text);
}

class TextFit {
 public:
  // Empty as long as no check has found a shortfall; otherwise in the order the checks ran.
  const std::vector<std::string>& cuts() const { return cuts_; }

  // The title as a title bar in the application's bold font shows it.
  void checkTitle(const QWidget& window, const QString& where) {
    // The title bar belongs to the window manager and not to a Qt widget, so its font is
    // approximated here. A window 300 px wide leaves 300 - 70 = 230 px, and a title needing 231 px
    // is recorded.
    QFont f = QApplication::font();
    f.setBold(true);
    const int need = QFontMetrics(f).horizontalAdvance(window.windowTitle());
    if (need > window.width() - kTitleBarButtonsPx) {
      cut(where, "title", window.windowTitle(), need, window.width() - kTitleBarButtonsPx);
    }
  }

  // The first matching class decides and ends the call. Children of a matched widget are not
  // visited, so a group box has its caption checked but not its contents.
  void checkWidget(QWidget& w, const QString& where) {
    if (auto* label = qobject_cast<QLabel*>(&w)) return checkLabel(*label, where);
    if (auto* button = qobject_cast<QPushButton*>(&w)) return checkButton(*button, where);
    if (auto* box = qobject_cast<QCheckBox*>(&w))
      return checkIndicator(*box, QStyle::SE_CheckBoxContents, where);
    if (auto* radio = qobject_cast<QRadioButton*>(&w))
      return checkIndicator(*radio, QStyle::SE_RadioButtonContents, where);
    if (auto* combo = qobject_cast<QComboBox*>(&w)) return checkCombo(*combo, where);
    if (auto* group = qobject_cast<QGroupBox*>(&w)) return checkGroup(*group, where);
    if (auto* list = qobject_cast<QListWidget*>(&w)) return checkList(*list, where);
    if (auto* tree = qobject_cast<QTreeView*>(&w)) return checkHeader(*tree, where);
    // Any other widget is searched for tab bars at every depth. That is how a QTabWidget is
    // covered, because its bar is a child and not the widget itself.
    for (QTabBar* tabs : w.findChildren<QTabBar*>()) checkTabs(*tabs, where);
  }

  // Every control of a form on screen, and the form's title.
  void checkForm(qt::FormView& view, const QString& where) {
    checkTitle(view, where);
    for (ui::Control* c : view.form().controls()) {
      QWidget* w = view.widgetFor(*c);
      // isVisibleTo asks whether the control would show if the view did, so the view itself need
      // not be on screen. Controls on a hidden page are skipped, as are controls without a widget.
      if (w == nullptr || !w->isVisibleTo(&view)) continue;
      // With where "login" and a control named txtPort, the place reads "login.txtPort".
      checkWidget(*w, where + QLatin1Char('.') + QString::fromStdString(std::string(c->name())));
    }
  }

  void checkMessageBox(QMessageBox& box, const QString& where) {
    // Sized to its content first, because the title check below uses the box's width.
    box.adjustSize();
    checkTitle(box, where);
    for (QLabel* label : box.findChildren<QLabel*>()) {
      if (label->isVisibleTo(&box)) checkLabel(*label, where);
    }
    // buttons() hands out the abstract base class; a button that is not a QPushButton is passed
    // over.
    for (QAbstractButton* b : box.buttons()) {
      if (auto* p = qobject_cast<QPushButton*>(b)) checkButton(*p, where);
    }
  }

  // Covers the column captions of the dialog's visible trees, not its title, labels or buttons.
  void checkFileDialog(QFileDialog& dialog, const QString& where) {
    for (QTreeView* tree : dialog.findChildren<QTreeView*>()) {
      if (tree->isVisibleTo(&dialog)) checkHeader(*tree, where);
    }
  }

 private:
  // For example, where "login.cmdOk", what "button", text "Cancel", need 60 and room 50 give:
  // login.cmdOk button "Cancel" needs 60 px, has 50.
  void cut(const QString& where, const char* what, const QString& text, int need, int room) {
    cuts_.push_back(
        (where +
         QStringLiteral(" %1 \"%2\" needs %3 px, has %4").arg(QLatin1String(what), text).arg(need).arg(room))
            .toStdString());
  }

  void checkLabel(QLabel& label, const QString& where) {
    // A label that shows a picture has no text to cut.
    if (!label.pixmap().isNull() || label.text().isEmpty()) return;
    const QFontMetrics m(label.font());
    const QRect room = label.contentsRect();
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    // Laid out at the label's real width with practically endless height. Wrapped text that is too
    // long therefore shows up as height, while an unwrapped line, or a single word wider than the
    // label, shows up as width.
    const QRect need = m.boundingRect(QRect(0, 0, room.width(), 100000), flags, label.text());
    if (need.width() > room.width()) cut(where, "label width", label.text(), need.width(), room.width());
    // The designer's labels, too, let the last line's descent touch the edge by a pixel.
    if (need.height() - 1 > room.height())
      cut(where, "label height", label.text(), need.height(), room.height());
  }

  void checkButton(QPushButton& button, const QString& where) {
    const QString text = Plain(button.text());
    if (text.isEmpty()) return;
    QStyleOptionButton option;
    // The style works out the contents rectangle from the option's rect and state, which initFrom
    // copies from the button.
    option.initFrom(&button);
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics m(button.font());
    const int need = m.horizontalAdvance(text);
    if (need > room.width()) cut(where, "button", text, need, room.width());
    // Two pixels of excess height are let through: with 15 px of room a 17 px font passes and an
    // 18 px font is recorded.
    if (m.height() > room.height() + 2) cut(where, "button height", text, m.height(), room.height());
  }

  // Shared by check boxes and radio buttons; contents selects the part of the widget the style
  // leaves beside the indicator. Height is compared with the whole button instead of that part.
  void checkIndicator(QAbstractButton& button, QStyle::SubElement contents, const QString& where) {
    // Blanks at the end show nothing.
    const QString text = Plain(button.text()).trimmed();
    if (text.isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const QFontMetrics m(button.font());
    const int need = m.horizontalAdvance(text);
    if (need > room.width()) cut(where, "caption", text, need, room.width());
    if (m.height() > button.height()) cut(where, "caption height", text, m.height(), button.height());
  }

  void checkCombo(QComboBox& combo, const QString& where) {
    // Only the text now selected is measured, not the other entries of the list.
    const QString text = combo.currentText();
    if (text.isEmpty()) return;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    const QRect room =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // An editable combo's text is in its line edit, inside the line edit's own margins.
    const QFont font = combo.isEditable() ? combo.lineEdit()->font() : combo.font();
    // An editable combo asks for 4 px more, so an 80 px text needs 84 px of the edit field.
    const int need = QFontMetrics(font).horizontalAdvance(text) + (combo.isEditable() ? 4 : 0);
    if (need > room.width()) cut(where, "combo text", text, need, room.width());
  }

  void checkGroup(QGroupBox& group, const QString& where) {
    const QString text = Plain(group.title());
    if (text.isEmpty()) return;
    // The caption needs 12 px beyond its text: 100 px of text asks for a group at least 112 px
    // wide.
    const int need = QFontMetrics(group.font()).horizontalAdvance(text) + 12;
    if (need > group.width()) cut(where, "frame caption", text, need, group.width());
  }

  void checkList(QListWidget& list, const QString& where) {
    // The viewport excludes the frame and any vertical scroll bar in view, so a list long enough
    // to scroll has less room for each entry.
    const int room = list.viewport()->width() - 4;
    const QFontMetrics m(list.font());
    for (int i = 0; i < list.count(); ++i) {
      const QString text = list.item(i)->text();
      const int need = m.horizontalAdvance(text);
      if (need > room) cut(where, "list entry", text, need, room);
    }
  }

  // A column a user can see, even in part, shows its whole caption.
  void checkHeader(QTreeView& tree, const QString& where) {
    QHeaderView* header = tree.header();
    if (header == nullptr || header->isHidden()) return;
    const QFontMetrics m(header->font());
    const int visible = header->viewport()->width();
    for (int i = 0; i < header->count(); ++i) {
      if (header->isSectionHidden(i)) continue;
      const int left = header->sectionViewportPosition(i);
      const int width = header->sectionSize(i);
      // With a 200 px viewport, a column starting at 190 is still checked and one starting at 200
      // is not. The caption is held against the full section width, not against the part in view.
      if (width == 0 || left >= visible) continue;
      const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
      const int need = m.horizontalAdvance(text) + 8;
      if (need > width) cut(where, "column", text, need, width);
    }
  }

  void checkTabs(QTabBar& tabs, const QString& where) {
    const QFontMetrics m(tabs.font());
    for (int i = 0; i < tabs.count(); ++i) {
      const QString text = Plain(tabs.tabText(i));
      const int need = m.horizontalAdvance(text);
      // The tab's rectangle less 4 px is the room, so a 60 px tab takes a caption of up to 56 px.
      const int room = tabs.tabRect(i).width() - 4;
      if (need > room) cut(where, "tab", text, need, room);
    }
  }

  std::vector<std::string> cuts_;
};

}  // namespace vlrs::guitest
