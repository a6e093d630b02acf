/*
 * Shows message boxes, the input box, the file picker and forms through the LibreOffice toolkit. A
 * modal dialog lives only as long as the call that shows it, and modal_ stacks these dialogs so
 * that the newest is the parent of whatever opens next. Modeless dialogs are owned by modeless_
 * and stay there once finished, until collectFinished drops them. The input box is itself a form
 * that goes through the modal path.
 */
#include "calc/awt_ui.h"

#include <com/sun/star/awt/MessageBoxButtons.hpp>
#include <com/sun/star/awt/MessageBoxResults.hpp>
#include <com/sun/star/awt/MessageBoxType.hpp>
#include <com/sun/star/awt/SystemPointer.hpp>
#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XMessageBox.hpp>
#include <com/sun/star/awt/XMessageBoxFactory.hpp>
#include <com/sun/star/awt/XPointer.hpp>
#include <com/sun/star/awt/XReschedule.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/system/SystemShellExecute.hpp>
#include <com/sun/star/system/SystemShellExecuteFlags.hpp>
#include <com/sun/star/ui/dialogs/ExecutableDialogResults.hpp>
#include <com/sun/star/ui/dialogs/FilePicker.hpp>
#include <com/sun/star/ui/dialogs/TemplateDescription.hpp>
#include <com/sun/star/ui/dialogs/XFilterManager.hpp>
#include <osl/file.hxx>

#include <algorithm>

#include "base/runtime_error.h"
#include "base/text.h"
#include "calc/awt_form_dialog.h"
#include "calc/uno_text.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs::calc {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

// The input box as a small form of its own, drawn like every other.
class InputForm : public ui::Form {
 public:
  // Sizes are in twips, 1440 to the inch, so the box is 3.75 inches wide. An empty title falls
  // back to the application's.
  InputForm(std::string_view prompt, std::string_view title, std::string_view defaultText)
      : ui::Form("InputBox"),
        lblPrompt(*this, "lblPrompt"),
        txtValue(*this, "txtValue"),
        cmdOK(*this, "cmdOK"),
        cmdCancel(*this, "cmdCancel") {
    setCaption(std::string(title.empty() ? ui::kApplicationTitle : title));
    setWidth(5400);
    setHeight(2400);
    ui::Place(lblPrompt, nullptr, 120, 120, 3900, 1000);
    lblPrompt.setCaption(std::string(prompt));
    ui::Place(cmdOK, nullptr, 4140, 120, 1080, 360);
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    ui::Place(cmdCancel, nullptr, 4140, 560, 1080, 360);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setCancel(true);
    ui::Place(txtValue, nullptr, 120, 1440, 5100, 300);
    txtValue.setText(std::string(defaultText));
    // The text is copied before unload(), since unloading ends the modal run that inputBox is
    // waiting on.
    cmdOK.onClick = [this] {
      answer = txtValue.text();
      unload();
    };
    cmdCancel.onClick = [this] { unload(); };
  }
  ui::Label lblPrompt;
  ui::TextBox txtValue;
  ui::Button cmdOK;
  ui::Button cmdCancel;
  // Set by OK alone. Cancel and the close box leave it without a value, so an empty text confirmed
  // with OK can be told from a cancelled box.
  std::optional<std::string> answer;
};

// A failure of the toolkit reaches the handlers as the add-in's own error, with the toolkit's words.
template <typename F>
auto Guarded(F&& f) -> decltype(f()) {
  // Only UNO exceptions are translated. A RuntimeError raised while the dialog runs passes through
  // unchanged, with its own number and text.
  try {
    return f();
  } catch (const css::uno::Exception& e) {
    throw RuntimeError(kErrApplication, "The window could not be shown: " + Utf8(e.Message));
  }
}

}  // namespace

AwtUi::AwtUi(Reference<uno::XComponentContext> ctx) : ctx_(std::move(ctx)) {}

// Defined here because the header only declares FormDialog, and destroying the unique_ptrs in
// modeless_ needs the complete type.
AwtUi::~AwtUi() = default;

Reference<awt::XWindowPeer> AwtUi::parent() const {
  // A box opened from a modal form must stand over that form and not over the document beneath it.
  if (!modal_.empty()) return modal_.back()->peer();
  // The active document's window; a frame that is closing, gone or hidden is no parent: the dialog
  // then stands on its own.
  try {
    auto desktop = css::frame::Desktop::create(ctx_);
    Reference<css::frame::XModel> model(desktop->getCurrentComponent(), UNO_QUERY);
    Reference<css::frame::XFrame> frame;
    // A current component that is no document, or has no controller yet, leaves the frame empty,
    // and the desktop's current frame is tried instead.
    if (model.is() && model->getCurrentController().is()) frame = model->getCurrentController()->getFrame();
    if (!frame.is()) frame = desktop->getCurrentFrame();
    if (!frame.is()) return {};
    // A disposed window answers as a hidden one; a dialog over a hidden window would not show either.
    Reference<awt::XWindow2> window(frame->getContainerWindow(), UNO_QUERY);
    if (!window.is() || !window->isVisible()) return {};
    return Reference<awt::XWindowPeer>(window, UNO_QUERY);
  } catch (const css::uno::Exception&) {
    return {};
  }
}

ui::Answer AwtUi::messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                             std::string_view title) {
  using css::awt::MessageBoxType;
  namespace MB = css::awt::MessageBoxButtons;
  namespace MR = css::awt::MessageBoxResults;
  sal_Int32 flags = MB::BUTTONS_OK;
  if (buttons == ui::Buttons::OKCancel) flags = MB::BUTTONS_OK_CANCEL;
  if (buttons == ui::Buttons::YesNo) flags = MB::BUTTONS_YES_NO;
  MessageBoxType type = MessageBoxType::MessageBoxType_MESSAGEBOX;
  if (icon == ui::Icon::Critical) type = MessageBoxType::MessageBoxType_ERRORBOX;
  if (icon == ui::Icon::Information) type = MessageBoxType::MessageBoxType_INFOBOX;
  // The question box is used only when no icon was asked for: YesNo with Critical stays an error
  // box.
  if (icon == ui::Icon::None && buttons == ui::Buttons::YesNo) type = MessageBoxType::MessageBoxType_QUERYBOX;
  // An information box shows OK only; another choice needs the plain box.
  if (type == MessageBoxType::MessageBoxType_INFOBOX && buttons != ui::Buttons::OK) {
    type = MessageBoxType::MessageBoxType_MESSAGEBOX;
  }
  Reference<awt::XMessageBoxFactory> factory(awt::Toolkit::create(ctx_), UNO_QUERY);
  auto box = factory->createMessageBox(parent(), type, flags,
                                       Uno(title.empty() ? ui::kApplicationTitle : title), Uno(text));
  const sal_Int16 result = box->execute();
  Reference<css::lang::XComponent> component(box, UNO_QUERY);
  // The box is a toolkit component with a window of its own, so it is disposed at once and not
  // left to its last reference.
  if (component.is()) component->dispose();
  switch (buttons) {
    case ui::Buttons::OK:
      return ui::Answer::OK;
    case ui::Buttons::OKCancel:
      // Whatever is not the confirming button counts as the refusal, so closing the box gives
      // Cancel here and No below.
      return result == MR::OK ? ui::Answer::OK : ui::Answer::Cancel;
    case ui::Buttons::YesNo:
      return result == MR::YES ? ui::Answer::Yes : ui::Answer::No;
  }
  return ui::Answer::OK;
}

std::optional<std::string> AwtUi::inputBox(std::string_view prompt, std::string_view title,
                                           std::string_view defaultText) {
  // The form outlives its dialog: showModal returns after the dialog has ended, and the answer is
  // then read from a form that still exists.
  InputForm form(prompt, title, defaultText);
  showModal(form);
  return form.answer;
}

std::optional<std::string> AwtUi::openFileDialog(std::string_view title, std::string_view filter) {
  namespace TD = css::ui::dialogs::TemplateDescription;
  auto picker = css::ui::dialogs::FilePicker::createWithMode(ctx_, TD::FILEOPEN_SIMPLE);
  picker->setTitle(Uno(title));
  Reference<css::ui::dialogs::XFilterManager> filters(picker, UNO_QUERY);
  // "Name|pattern|Name|pattern": the pattern uses ';' as the picker does.
  const std::vector<std::string> parts = Split(filter, "|");
  // Parts are taken in pairs, and a name left without a pattern is dropped: "Text|*.txt|All" adds
  // one filter. A picker without a filter manager skips the loop.
  for (std::size_t i = 0; filters.is() && i + 1 < parts.size(); i += 2) {
    filters->appendFilter(Uno(parts[i]), Uno(parts[i + 1]));
  }
  if (picker->execute() != css::ui::dialogs::ExecutableDialogResults::OK) return std::nullopt;
  const auto files = picker->getSelectedFiles();
  if (files.getLength() == 0) return std::nullopt;
  rtl::OUString path;
  // The picker answers with file URLs while callers get a system path. A choice that has no such
  // path is treated like a cancelled dialog.
  if (osl::FileBase::getSystemPathFromFileURL(files[0], path) != osl::FileBase::E_None) return std::nullopt;
  return Utf8(path);
}

void AwtUi::setPointer(ui::Pointer p) {
  // Stored before the toolkit is asked, so pointer() reports the requested pointer even when no
  // pointer object can be created.
  pointer_ = p;
  Reference<awt::XPointer> pointer(
      ctx_->getServiceManager()->createInstanceWithContext("com.sun.star.awt.Pointer", ctx_), UNO_QUERY);
  if (!pointer.is()) return;
  pointer->setType(p == ui::Pointer::Hourglass ? css::awt::SystemPointer::WAIT
                                               : css::awt::SystemPointer::ARROW);
  // The pointer belongs to each window separately, so it is set on the document window and on
  // every dialog held now. Failing to reach the desktop leaves the dialogs still served.
  std::vector<Reference<awt::XWindowPeer>> windows;
  try {
    auto frame = css::frame::Desktop::create(ctx_)->getCurrentFrame();
    if (frame.is()) windows.emplace_back(frame->getContainerWindow(), UNO_QUERY);
  } catch (const css::uno::Exception&) {
  }
  for (FormDialog* d : modal_) windows.push_back(d->peer());
  for (auto& d : modeless_) windows.push_back(d->peer());
  for (auto& w : windows) {
    // A dialog may have no peer, and the query for the frame's window may come back empty.
    if (w.is()) w->setPointer(pointer);
  }
}

// One round of the office's events: processEventsToIdle would also run every idle task and can wait on
// them, so the older call that handles what is there stays the right one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void AwtUi::pumpEvents() {
  // Handlers of forms and of the office can run inside this call, so a caller must expect forms to
  // have been closed or changed when it returns.
  Reference<awt::XReschedule> reschedule(awt::Toolkit::create(ctx_), UNO_QUERY);
  if (reschedule.is()) reschedule->reschedule();
}
#pragma GCC diagnostic pop

bool AwtUi::shellOpen(std::string_view address) {
  try {
    auto shell = css::system::SystemShellExecute::create(ctx_);
    // URIS_ONLY makes the office refuse anything but an absolute URI, so a plain command or file
    // path ends in false. True means that the request was accepted, not that a page was loaded.
    shell->execute(Uno(address), rtl::OUString(), css::system::SystemShellExecuteFlags::URIS_ONLY);
    return true;
  } catch (const css::uno::Exception&) {
    return false;
  }
}

void AwtUi::showModal(ui::Form& form) {
  Guarded([&] { showModalDialog(form); });
}

void AwtUi::showModalDialog(ui::Form& form) {
  // parent() is asked before the dialog goes on the stack; otherwise the dialog would be found as
  // its own parent.
  FormDialog dialog(ctx_, form, parent());
  modal_.push_back(&dialog);
  // Takes the dialog off the stack even when execute() throws. Being declared after the dialog, it
  // is destroyed first, so modal_ never keeps a pointer to a destroyed dialog.
  struct Pop {
    std::vector<FormDialog*>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{modal_};
  dialog.execute();
}

void AwtUi::showModeless(ui::Form& form) {
  Guarded([&] { showModelessDialog(form); });
}

void AwtUi::showModelessDialog(ui::Form& form) {
  // A form that already has a standing dialog is shown again in that one, not drawn a second time.
  // If the window under the dialog is gone, the dialog gives up the form and a new one is built
  // below over the present parent.
  for (auto& d : modeless_) {
    if (&d->form() == &form && !d->finished()) {
      if (d->alive()) {
        d->show();
        return;
      }
      d->abandon();
    }
  }
  // The dialog is in the list before it is shown, so event code that runs during show() already
  // finds it there.
  modeless_.push_back(std::make_unique<FormDialog>(ctx_, form, parent()));
  modeless_.back()->show();
}

void AwtUi::collectFinished() {
  // Erasing destroys the dialog object, which must not happen while one of its own methods is
  // still on the call stack.
  std::erase_if(modeless_, [](const std::unique_ptr<FormDialog>& d) { return d->finished(); });
}

void AwtUi::closeAll() {
  // No entry is removed here: modeless dialogs go with the next collectFinished, and each modal
  // one leaves the stack when its own showModalDialog call returns.
  for (auto& d : modeless_) d->closeBox();
  for (FormDialog* d : modal_) d->closeBox();
}

}  // namespace vlrs::calc
