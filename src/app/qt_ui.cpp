/*
 * Puts the program's dialogs, wait cursor, clipboard picture and forms on screen through Qt. Work
 * that may run event handlers, such as a dialog, the event pump or a modal form, holds a
 * BusyCount, and idle() is true again once the last of them ends. views_ maps each form to a
 * guarded pointer, because a view can be deleted by its Qt parent or by a handler while the map
 * still names it. Showing a form loads it, finds or makes its view, marks the form shown and only
 * then runs the view.
 */
#include "app/qt_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <memory>
#include <vector>

#include "app/designer_style.h"
#include "app/form_view.h"
#include "app/qt_file_filter.h"
#include "app/qt_image.h"
#include "app/qt_text.h"
#include "formkit/frm_display.h"
#include "ports/http_client.h"
#include "ui/form.h"

namespace vlrs::qt {

namespace {

// Room a title bar keeps for the window's icon and its close box.
constexpr int kTitleBarButtonsPx = 80;

// Raises the count for one scope, so early returns and exceptions lower it too. Scopes nest: a
// message box inside a modal form takes the count from 1 to 2 and back to 1, and idle() stays
// false.
class BusyCount {
 public:
  explicit BusyCount(QtUi& ui) : ui_(ui) { ui_.enterBusy(); }
  ~BusyCount() { ui_.leaveBusy(); }
  // A copy would lower the count twice for one raise.
  BusyCount(const BusyCount&) = delete;
  BusyCount& operator=(const BusyCount&) = delete;

 private:
  QtUi& ui_;
};

// A box sizes itself to its text; the title bar needs room for the title beside the icon and close box.
void MakeRoomForTitle(QMessageBox& box) {
  // Measured in bold: a title 200 px wide asks for 200 + 80 = 280 px.
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  const int need = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarButtonsPx;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    // A spacer of no height in a new last row, across all columns, widens the box without moving
    // its contents. The grid takes ownership of it.
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
}

QString TitleOrDefault(std::string_view title) {
  return ToQString(title.empty() ? ui::kApplicationTitle : title);
}

// Turns the clicked button into the port's answer. When no button was clicked, the set of buttons
// decides: closing a Yes/No box means No.
ui::Answer AnswerFor(QMessageBox::StandardButton b, ui::Buttons buttons) {
  switch (b) {
    case QMessageBox::Ok:
      return ui::Answer::OK;
    case QMessageBox::Cancel:
      return ui::Answer::Cancel;
    case QMessageBox::Yes:
      return ui::Answer::Yes;
    case QMessageBox::No:
      return ui::Answer::No;
    default:
      break;
  }
  // Closed without a button: the answer that closing means.
  switch (buttons) {
    case ui::Buttons::OK:
      return ui::Answer::OK;
    case ui::Buttons::OKCancel:
      return ui::Answer::Cancel;
    case ui::Buttons::YesNo:
      return ui::Answer::No;
  }
  return ui::Answer::Cancel;
}

}  // namespace

// Defined here because the header only forward-declares QStyle, which style_ must be able to
// delete.
QtUi::QtUi() = default;

QtUi::~QtUi() {
  // The forms may be gone already: the views let go without touching them.
  for (auto& [form, view] : views_) {
    // The host window, as Qt parent, has already deleted this view.
    if (view == nullptr) continue;
    view->abandon();
    // Deletes the view at the end of this pass; abandon() has to come first, while the view still
    // exists.
    const std::unique_ptr<FormView> owned(view.data());
  }
  views_.clear();
  // Override cursors are a stack shared by the whole application, so the one pushed by setPointer
  // is popped here.
  if (overrideCursor_) QApplication::restoreOverrideCursor();
}

// The caller gets a borrowed pointer; the style stays owned by this object.
QStyle* QtUi::designerStyle() {
  if (!style_) style_ = std::make_unique<DesignerStyle>();
  return style_.get();
}

// Replaces whatever setPageFetcher stored. The client is captured as a plain pointer, so it must
// outlive its use here or be cleared by passing null.
void QtUi::setHttpClient(HttpClient* http) {
  if (http == nullptr) {
    fetcher_ = nullptr;
    return;
  }
  fetcher_ = [http](std::string_view address) { return http->HttpGet(address); };
}

// A modal window comes first, since a box parented to a window it blocks could end up behind it.
// With no window at all the dialog has no parent.
QWidget* QtUi::dialogParent() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return host_;
}

void QtUi::prepareDialog(QDialog& dialog) {
  if (dialogHook_) dialogHook_(dialog);
}

ui::Answer QtUi::messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                            std::string_view title) {
  QMessageBox box(dialogParent());
  box.setWindowTitle(TitleOrDefault(title));
  // Keeps text that looks like markup from being rendered as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(ShownText(text));
  switch (icon) {
    case ui::Icon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case ui::Icon::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
    case ui::Icon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  switch (buttons) {
    case ui::Buttons::OK:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      // The escape button is what the Escape key and the close box stand for.
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case ui::Buttons::OKCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case ui::Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::No);
      break;
  }
  // Needs the title set, and adds its row below what the grid already holds.
  MakeRoomForTitle(box);
  BusyCount busy(*this);
  prepareDialog(box);
  box.exec();
  // Without a clicked button this looks up a null button, gets NoButton and leaves the choice to
  // AnswerFor.
  return AnswerFor(box.standardButton(box.clickedButton()), buttons);
}

// Cancelling gives no value, while accepting an empty field gives an empty string; callers can
// tell the two apart.
std::optional<std::string> QtUi::inputBox(std::string_view prompt, std::string_view title,
                                          std::string_view defaultText) {
  QInputDialog dialog(dialogParent());
  dialog.setWindowTitle(TitleOrDefault(title));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setLabelText(ShownText(prompt));
  dialog.setTextValue(ToQString(defaultText));
  BusyCount busy(*this);
  prepareDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ToStd(dialog.textValue());
}

std::optional<std::string> QtUi::openFileDialog(std::string_view title, std::string_view filter) {
  QFileDialog dialog(dialogParent(), ToQString(title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QString filters = ToQtFileFilter(filter);
  // An empty filter leaves the dialog unfiltered; otherwise the ";;" list is split into one entry
  // per file type.
  if (!filters.isEmpty()) dialog.setNameFilters(WithAllWorkbooksFirst(filters.split(QStringLiteral(";;"))));
  PrepareFileDialog(dialog);
  BusyCount busy(*this);
  prepareDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return ToStd(files.front());
}

// overrideCursor_ keeps at most one cursor of ours on Qt's stack: two Hourglass calls push once,
// so a single Default brings the normal cursor back.
void QtUi::setPointer(ui::Pointer p) {
  pointer_ = p;
  if (p == ui::Pointer::Hourglass && !overrideCursor_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    overrideCursor_ = true;
  } else if (p == ui::Pointer::Default && overrideCursor_) {
    QApplication::restoreOverrideCursor();
    overrideCursor_ = false;
  }
}

void QtUi::pumpEvents() {
  // Handlers run from here can unload forms; the count tells the host not to destroy them yet.
  BusyCount busy(*this);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtUi::setClipboardPicture(const ui::Image& picture) {
  // Kept so that clipboardPicture can recognise this picture and return it without a conversion.
  clipboardImage_ = picture;
  QGuiApplication::clipboard()->setImage(ToQImage(picture));
}

// The clipboard may hand pixels back in another format, so they are brought to ARGB32 before being
// compared with the stored picture.
std::optional<ui::Image> QtUi::clipboardPicture() const {
  const QImage current = QGuiApplication::clipboard()->image();
  if (current.isNull()) return std::nullopt;
  // Our own picture comes back as it was set; another program's is converted.
  if (clipboardImage_ && ToQImage(*clipboardImage_) == current.convertToFormat(QImage::Format_ARGB32)) {
    return clipboardImage_;
  }
  return FromQImage(current);
}

// Schemes such as "file" are refused before the desktop is asked. True means the address was
// handed over, not that a page loaded.
bool QtUi::shellOpen(std::string_view address) {
  const QUrl url(ToQString(address), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
  return QDesktopServices::openUrl(url);
}

// Reuses a view only while it is attached to its form; a deleted or detached one is replaced in
// the map by a new window.
FormView& QtUi::viewFor(ui::Form& form) {
  const auto it = views_.find(&form);
  if (it != views_.end() && it->second != nullptr && it->second->attached()) return *it->second;
  // Owned by the host window (so a modeless form stays beside it); retire() or ~QtUi end it otherwise.
  auto* view = new FormView(form, *this, host_);
  views_[&form] = view;
  return *view;
}

FormView* QtUi::viewOf(const ui::Form& form) const {
  const auto it = views_.find(&form);
  if (it == views_.end() || it->second == nullptr || !it->second->attached()) return nullptr;
  return it->second.data();
}

// The map is keyed by form, so the view is searched for by address; after retire() the answer is
// false.
bool QtUi::isShowing(const FormView& view) const {
  for (const auto& [form, v] : views_) {
    if (v == &view) return true;
  }
  return false;
}

void QtUi::retire(FormView& view) {
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if (it->second == &view) {
      // Erasing invalidates the iterator, so the loop must end here.
      views_.erase(it);
      break;
    }
  }
  // Later: a handler of one of its widgets may still be running.
  view.deleteLater();
}

void QtUi::releaseForms() {
  // The map is copied and emptied first, so nothing that detaching or hiding sets off can disturb
  // the loop or find these views in it.
  std::vector<QPointer<FormView>> views;
  for (auto& [form, view] : views_) views.push_back(view);
  views_.clear();
  for (auto& view : views) {
    if (view == nullptr) continue;
    view->detach();
    view->hide();
    const std::unique_ptr<FormView> owned(view.data());
  }
}

void QtUi::closeForms() {
  // Unload handlers can retire views or show other forms, which changes views_, so the loop runs
  // over a copy. A form first shown during the loop is not closed by it.
  std::vector<QPointer<FormView>> views;
  for (auto& [form, view] : views_) views.push_back(view);
  for (auto& view : views) {
    // Checked for each view in turn, since closing an earlier form may have ended this one.
    if (view == nullptr || !view->attached()) continue;
    BusyCount busy(*this);
    try {
      view->form().close();
    } catch (...) {
      // Closing goes on; the form's own handler reports what it must.
    }
  }
}

// Gives an empty text when no fetcher is set.
std::string QtUi::fetchPage(std::string_view address) {
  if (!fetcher_) return {};
  BusyCount busy(*this);
  return fetcher_(address);
}

void QtUi::showModal(ui::Form& form) {
  if (!form.isLoaded()) form.load();
  if (!form.isLoaded()) return;  // its load handler closed it again
  FormView& view = viewFor(form);
  // Handlers and the hook may delete the view, so from here on it is reached through the guard.
  QPointer<FormView> guard(&view);
  form.setShown(true, true);
  // A progress window on screen waits out of view while the user works in the modal form (the
  // preview opens in the middle of a send); it comes back when the form closes, if it is still shown.
  std::vector<QPointer<FormView>> progress;
  for (auto& [shownForm, v] : views_) {
    if (v != nullptr && v != guard && v->isVisible() &&
        dynamic_cast<const frmDisplay*>(shownForm) != nullptr) {
      progress.emplace_back(v);
      v->hide();
    }
  }
  {
    BusyCount busy(*this);
    if (modalHook_ && guard != nullptr) modalHook_(*guard);
    if (guard != nullptr && guard->attached()) guard->runModal();
  }
  // The modal session may have unloaded a progress form or deleted its view, so each is checked
  // again before it returns.
  for (auto& v : progress) {
    if (v != nullptr && v->attached() && v->form().isLoaded() && v->form().isShown()) v->showModeless();
  }
  // A view that still holds the form ended its session without the model: the window is gone.
  if (guard != nullptr && guard->attached() && form.isLoaded() && form.isShown()) form.setShown(false);
}

// Returns while the form is still on screen and holds no busy count, so an open modeless form does
// not keep idle() false.
void QtUi::showModeless(ui::Form& form) {
  if (!form.isLoaded()) form.load();
  if (!form.isLoaded()) return;
  FormView& view = viewFor(form);
  QPointer<FormView> guard(&view);
  form.setShown(true, false);
  if (guard != nullptr && guard->attached()) guard->showModeless();
}

}  // namespace vlrs::qt
