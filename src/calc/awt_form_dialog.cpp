/*
 * Shows a ui::Form as a LibreOffice dialog and keeps the two in step. Building makes one toolkit
 * control per form control; from then on, observers on the form carry its changes to the toolkit
 * through push and pushForm, while toolkit events are posted to the main thread's queue and reach
 * the form through userAction. takingInput_ stops a typed value from being written back into the
 * control it came from. The form decides when the dialog ends: once it is hidden or unloaded,
 * pushForm calls finish. After construction, the caller starts the dialog with either execute
 * (modal) or show.
 */
#include "calc/awt_form_dialog.h"

#include <com/sun/star/awt/AsyncCallback.hpp>
#include <com/sun/star/awt/FontDescriptor.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/PosSize.hpp>
#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XActionListener.hpp>
#include <com/sun/star/awt/XButton.hpp>
#include <com/sun/star/awt/XCallback.hpp>
#include <com/sun/star/awt/XCheckBox.hpp>
#include <com/sun/star/awt/XComboBox.hpp>
#include <com/sun/star/awt/XDevice.hpp>
#include <com/sun/star/awt/XItemListener.hpp>
#include <com/sun/star/awt/XListBox.hpp>
#include <com/sun/star/awt/XRadioButton.hpp>
#include <com/sun/star/awt/XTextComponent.hpp>
#include <com/sun/star/awt/XTextListener.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XTopWindowListener.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <cppuhelper/implbase5.hxx>
#include <rtl/ref.hxx>

#include "calc/awt_text_fit.h"
#include "calc/png_file.h"
#include "calc/uno_text.h"
#include "ui/controls.h"

namespace vlrs::calc {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// A twip is 1/1440 inch, so 15 of them to a pixel means 96 pixels per inch.
constexpr int kTwipsPerPixel = 15;
// A form's size counts its borders and title bar; the controls live in what is inside.
constexpr int kBorderWidthTwips = 120;
constexpr int kBorderHeightTwips = 450;

// Travels as a number inside the posted callback. Only an editable combo box looks at it in
// userAction; the other kinds read their model whatever the event was.
enum Action { kAction = 0, kText = 1, kItem = 2 };

// Rounds toward zero, so 100 twips give 6 pixels. Sums are made in twips and converted last, to
// lose a fraction only once.
int Px(int twips) {
  return twips / kTwipsPerPixel;
}

// The control model each kind is drawn with.
const char* ModelService(const ui::Control& c) {
  using K = ui::ControlKind;
  switch (c.kind()) {
    case K::TextBox:
      return "com.sun.star.awt.UnoControlEditModel";
    case K::Label:
      return "com.sun.star.awt.UnoControlFixedTextModel";
    case K::Button:
      return "com.sun.star.awt.UnoControlButtonModel";
    case K::CheckBox:
      return "com.sun.star.awt.UnoControlCheckBoxModel";
    case K::OptionButton:
      return "com.sun.star.awt.UnoControlRadioButtonModel";
    case K::ComboBox:
      // A fixed list holds its choice in SelectedItems, an editable one in Text. push and
      // userAction branch on the same style, and the three must agree, or they would use a
      // property the model does not have.
      return static_cast<const ui::ComboBox&>(c).style() == ui::ComboBox::Style::DropDownList
                 ? "com.sun.star.awt.UnoControlListBoxModel"
                 : "com.sun.star.awt.UnoControlComboBoxModel";
    case K::ListBox:
      return "com.sun.star.awt.UnoControlListBoxModel";
    case K::Frame:
      return "com.sun.star.awt.UnoControlGroupBoxModel";
    case K::TabStrip:
      return "com.sun.star.awt.UnoControlListBoxModel";  // the tabs as a drop-down choice
    case K::ListView:
      return "com.sun.star.awt.UnoControlListBoxModel";  // one line per row
    case K::WebBrowser:
      return "com.sun.star.awt.UnoControlFixedTextModel";  // the address it shows
    case K::Picture:
      return "com.sun.star.awt.UnoControlImageControlModel";
  }
  return "com.sun.star.awt.UnoControlFixedTextModel";
}

// A caption's access key: "&Ok" underlines the O; the toolkit marks it with "~", and "&&" is a plain "&".
rtl::OUString Caption(const std::string& caption) {
  // "Save && &Exit" becomes "Save & ~Exit". A "~" of the caption itself is doubled, or the toolkit
  // would take it for the access key mark.
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '~') {
      out += "~~";
    } else if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    } else {
      out += caption[i] == '&' ? '~' : caption[i];
    }
  }
  return Uno(out);
}

Sequence<rtl::OUString> Strings(const std::vector<std::string>& items) {
  Sequence<rtl::OUString> out(static_cast<sal_Int32>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) out.getArray()[i] = Uno(items[i]);
  return out;
}

// Cells are joined by four spaces. An empty row still gives a line, so that the line number stays
// the row number and a selected index can be used for both.
std::vector<std::string> RowLines(const ui::ListView& v) {
  std::vector<std::string> lines;
  lines.reserve(v.rows().size());
  for (const auto& row : v.rows()) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "    " : "") + row[i];
    lines.push_back(std::move(line));
  }
  return lines;
}

// An address breaks after its separators when it wraps: a zero-width space follows each.
std::string Breakable(const std::string& address) {
  std::string out;
  out.reserve(address.size() * 2);
  for (char ch : address) {
    out += ch;
    if (ch == '/' || ch == '?' || ch == '&' || ch == '=') out += "\u200b";
  }
  return out;
}

// A negative index stands for no choice and gives an empty sequence, which clears the selection.
Sequence<sal_Int16> Selection(int index) {
  if (index < 0) return {};
  Sequence<sal_Int16> s(1);
  s.getArray()[0] = static_cast<sal_Int16>(index);
  return s;
}

// The reverse of Selection: the first selected position, or -1 when nothing is selected.
int SelectedIndex(const Reference<css::beans::XPropertySet>& m) {
  const auto s = m->getPropertyValue("SelectedItems").get<Sequence<sal_Int16>>();
  return s.getLength() > 0 ? s[0] : -1;
}

bool Has(const Reference<css::beans::XPropertySet>& m, const char* name) {
  return m->getPropertySetInfo()->hasPropertyByName(rtl::OUString::createFromAscii(name));
}

// Sets a property only when it differs, so the control keeps caret and scrolling. Kinds without it
// (a picture has no font) are left alone.
template <typename T>
void Set(const Reference<css::beans::XPropertySet>& m, const char* name, const T& value) {
  if (!Has(m, name)) return;
  const Any now = m->getPropertyValue(rtl::OUString::createFromAscii(name));
  // The Any takes its UNO type from T, which is why callers cast to sal_Int16 for properties such
  // as State and EchoChar.
  const Any next(value);
  if (now != next) m->setPropertyValue(rtl::OUString::createFromAscii(name), next);
}

Reference<css::graphic::XGraphic> Graphic(const Reference<css::uno::XComponentContext>& ctx,
                                          const ui::Image& image) {
  // An image without area gives an empty reference; push assigns that as well, which takes an
  // earlier picture off the control.
  if (image.width <= 0 || image.height <= 0) return {};
  const std::string png = PngBytes(image);
  Sequence<sal_Int8> bytes(reinterpret_cast<const sal_Int8*>(png.data()), static_cast<sal_Int32>(png.size()));
  // The provider reads the PNG from a stream in memory, so no temporary file is needed.
  Sequence<css::beans::PropertyValue> args(1);
  args.getArray()[0].Name = "InputStream";
  args.getArray()[0].Value <<= css::io::SequenceInputStream::createStreamFromSequence(ctx, bytes);
  return css::graphic::GraphicProvider::create(ctx)->queryGraphic(args);
}

}  // namespace

// Hands every event of one control to its dialog, posted to the main thread's queue: the form's
// handler then runs after the toolkit's own handler has returned, so it may change this control (its
// items, its text) or open a modal form without re-entering the toolkit.
class ControlListener
    : public cppu::WeakImplHelper5<awt::XActionListener, awt::XTextListener, awt::XItemListener,
                                   awt::XTopWindowListener, awt::XCallback> {
 public:
  // Both pointers are borrowed. The listener is reference counted and can outlive the dialog, so
  // dialog_ is checked before each use.
  ControlListener(const Reference<css::uno::XComponentContext>& ctx, FormDialog* dialog, ui::Control* control)
      : ctx_(ctx), dialog_(dialog), control_(control) {}
  // Called before the dialog goes. A callback still in the queue holds a reference to this
  // listener and will run later; it then finds no dialog and does nothing.
  void detach() { dialog_ = nullptr; }

  void SAL_CALL notify(const Any& what) override {
    if (dialog_ != nullptr && control_ != nullptr) dialog_->userAction(*control_, what.get<sal_Int32>());
  }

  void SAL_CALL actionPerformed(const awt::ActionEvent&) override { forward(kAction); }
  void SAL_CALL textChanged(const awt::TextEvent&) override { forward(kText); }
  void SAL_CALL itemStateChanged(const awt::ItemEvent&) override { forward(kItem); }
  // Goes to the dialog directly, without the queue, and does not use control_: the close box
  // belongs to the whole window.
  void SAL_CALL windowClosing(const css::lang::EventObject&) override {
    if (dialog_ != nullptr) dialog_->closeBox();
  }
  void SAL_CALL windowOpened(const css::lang::EventObject&) override {}
  void SAL_CALL windowClosed(const css::lang::EventObject&) override {}
  void SAL_CALL windowMinimized(const css::lang::EventObject&) override {}
  void SAL_CALL windowNormalized(const css::lang::EventObject&) override {}
  void SAL_CALL windowActivated(const css::lang::EventObject&) override {}
  void SAL_CALL windowDeactivated(const css::lang::EventObject&) override {}
  void SAL_CALL disposing(const css::lang::EventObject&) override {}

 private:
  // Only the kind of event is posted, not the value. userAction reads the model when the callback
  // runs, so after two quick key strokes both callbacks see the latest text.
  void forward(int what) {
    if (dialog_ == nullptr) return;
    css::awt::AsyncCallback::create(ctx_)->addCallback(Reference<awt::XCallback>(this),
                                                       Any(static_cast<sal_Int32>(what)));
  }
  Reference<css::uno::XComponentContext> ctx_;
  FormDialog* dialog_;
  ui::Control* control_;
};

// Ties one form control to its toolkit model, window and listener. Each is held by pointer in
// bound_, since the control's observer keeps the address of its Bound, which must not move when
// the vector grows.
struct FormDialog::Bound {
  ui::Control* control = nullptr;
  Reference<css::beans::XPropertySet> model;
  Reference<awt::XWindow> window;
  rtl::Reference<ControlListener> listener;
  // 0 means not registered; release relies on this when build stopped halfway.
  int observer = 0;
  std::string fittedFor;  // the text, size and weight the font was last fitted to
};

FormDialog::FormDialog(const Reference<css::uno::XComponentContext>& ctx, ui::Form& form,
                       const Reference<awt::XWindowPeer>& parent)
    : ctx_(ctx), form_(form), parent_(parent) {
  // Loading comes first because build reads the form's controls and caption, and because the
  // pushForm at its end takes an unloaded form as finished.
  if (!form_.isLoaded()) form_.load();
  try {
    build(parent);
  } catch (...) {
    release();  // no destructor runs for a dialog that was never made
    throw;
  }
  // Registered only once build has succeeded, so the failure path above has no form observer to
  // remove.
  formObserver_ = form_.observe([this](ui::Form&) { pushForm(); });
}

FormDialog::~FormDialog() {
  // The form is let go first, so that no change of it reaches a dialog that is being taken down.
  form_.unobserve(formObserver_);
  release();
}

// Cuts both directions before disposing of the dialog, so that events raised on the way out find
// no receiver. It also works on a half-built dialog, where some entries have no observer or
// listener yet, and a second call finds nothing left to do.
void FormDialog::release() {
  for (auto& b : bound_) {
    if (b->observer != 0) b->control->unobserve(b->observer);
    b->observer = 0;
    if (b->listener.is()) b->listener->detach();
  }
  Reference<css::lang::XComponent> component(dialog_, UNO_QUERY);
  // This runs from the destructor, and an exception leaving that would end the process.
  try {
    if (component.is()) component->dispose();
  } catch (const css::uno::Exception&) {
  }
  dialog_.clear();
}

Reference<awt::XWindowPeer> FormDialog::peer() const {
  return dialog_.is() ? dialog_->getPeer() : nullptr;
}

namespace {

// A disposed window of the toolkit answers every call as a hidden one.
bool Standing(const Reference<awt::XWindowPeer>& peer) {
  try {
    Reference<awt::XWindow2> window(peer, UNO_QUERY);
    return window.is() && window->isVisible();
  } catch (const css::uno::Exception&) {
    return false;
  }
}

}  // namespace

// A dialog with a parent also counts as gone when the parent's window is hidden or disposed;
// without a parent only its own peer matters.
bool FormDialog::alive() const {
  return dialog_.is() && peer().is() && (!parent_.is() || Standing(parent_));
}

// Drops the dialog without a word to the form. finished_ is set first, so that later calls of
// finish, closeBox and userAction return at once.
void FormDialog::abandon() {
  finished_ = true;
  try {
    Reference<awt::XWindow> window(dialog_, UNO_QUERY);
    if (window.is()) window->setVisible(false);
  } catch (const css::uno::Exception&) {
  }
}

// Works in two passes: first the models of all controls, then the dialog with its windows, to
// which listeners and observers are attached. An exception leaves a partial state that the
// constructor hands to release.
void FormDialog::build(const Reference<awt::XWindowPeer>& parent) {
  auto smgr = ctx_->getServiceManager();
  // The dialog model is also the factory for its children's models and the container that holds
  // them, hence the two interfaces on one object.
  Reference<css::lang::XMultiServiceFactory> model(
      smgr->createInstanceWithContext("com.sun.star.awt.UnoControlDialogModel", ctx_), UNO_QUERY_THROW);
  Reference<css::container::XNameContainer> children(model, UNO_QUERY_THROW);
  Reference<css::beans::XPropertySet>(model, UNO_QUERY_THROW)
      ->setPropertyValue("Title", Any(Uno(form_.caption())));

  for (ui::Control* c : form_.controls()) {
    auto b = std::make_unique<Bound>();
    b->control = c;
    b->model.set(model->createInstance(rtl::OUString::createFromAscii(ModelService(*c))), UNO_QUERY_THROW);
    b->model->setPropertyValue("Name", Any(Uno(c->name())));
    if (c->kind() == ui::ControlKind::Label || c->kind() == ui::ControlKind::WebBrowser) {
      b->model->setPropertyValue("MultiLine", Any(true));
    }
    // A change of these makes the toolkit build the control anew: they are set once, before it exists.
    if (c->kind() == ui::ControlKind::TextBox && static_cast<ui::TextBox*>(c)->multiLine()) {
      b->model->setPropertyValue("MultiLine", Any(true));
      b->model->setPropertyValue("VScroll", Any(true));
    }
    if (c->kind() == ui::ControlKind::ComboBox || c->kind() == ui::ControlKind::TabStrip) {
      b->model->setPropertyValue("Dropdown", Any(true));
    }
    // Option buttons with the same group name exclude each other, so several groups can stand on
    // one form without disturbing one another.
    if (c->kind() == ui::ControlKind::OptionButton) {
      b->model->setPropertyValue("GroupName", Any(Uno(static_cast<ui::OptionButton*>(c)->group())));
    }
    // The picture is drawn at its own size instead of being stretched to the control.
    if (c->kind() == ui::ControlKind::Picture) b->model->setPropertyValue("ScaleImage", Any(false));
    // The name is the key under which the second pass finds the control again. It must be unique
    // within the form: a second control of the same name makes insertByName throw.
    children->insertByName(Uno(c->name()), Any(b->model));
    bound_.push_back(std::move(b));
  }

  // The order matters: the model is complete before it is set, and set before createPeer, which
  // makes the windows of the dialog and its children from it. Without the peer there would be no
  // window to size or show.
  dialog_.set(smgr->createInstanceWithContext("com.sun.star.awt.UnoControlDialog", ctx_), UNO_QUERY_THROW);
  dialog_->setModel(Reference<awt::XControlModel>(model, UNO_QUERY_THROW));
  dialog_->createPeer(Reference<awt::XToolkit>(awt::Toolkit::create(ctx_), UNO_QUERY_THROW), parent);
  Reference<awt::XControlContainer> container(dialog_, UNO_QUERY_THROW);
  for (auto& b : bound_) {
    Reference<awt::XControl> control = container->getControl(Uno(b->control->name()));
    b->window.set(control, UNO_QUERY_THROW);
    b->listener = new ControlListener(ctx_, this, b->control);
    // The kind is not asked here: each query gives an empty reference when the control lacks the
    // interface. An editable combo box answers both the text and the combo query and so reports
    // both kinds of event.
    Reference<awt::XButton> button(control, UNO_QUERY);
    if (button.is()) button->addActionListener(Reference<awt::XActionListener>(b->listener.get()));
    Reference<awt::XTextComponent> text(control, UNO_QUERY);
    if (text.is()) text->addTextListener(Reference<awt::XTextListener>(b->listener.get()));
    Reference<awt::XCheckBox> check(control, UNO_QUERY);
    if (check.is()) check->addItemListener(Reference<awt::XItemListener>(b->listener.get()));
    Reference<awt::XRadioButton> radio(control, UNO_QUERY);
    if (radio.is()) radio->addItemListener(Reference<awt::XItemListener>(b->listener.get()));
    Reference<awt::XListBox> list(control, UNO_QUERY);
    if (list.is()) list->addItemListener(Reference<awt::XItemListener>(b->listener.get()));
    Reference<awt::XComboBox> combo(control, UNO_QUERY);
    if (combo.is()) combo->addItemListener(Reference<awt::XItemListener>(b->listener.get()));
    // The plain pointer stays valid because the Bound lives on the heap; moving `b` into or within
    // the vector does not move it.
    Bound* raw = b.get();
    b->observer = b->control->observe([this, raw](ui::Control&) { push(*raw); });
    push(*b);
  }
  Reference<awt::XTopWindow> top(peer(), UNO_QUERY);
  // windowClosing makes no use of its control, so one listener is enough and the first is taken;
  // front() may not be called on an empty list.
  if (top.is() && !bound_.empty())
    top->addTopWindowListener(Reference<awt::XTopWindowListener>(bound_.front()->listener.get()));
  pushForm();
}

// Writes the whole state of one form control to the toolkit, whichever part of it changed. That is
// cheap to repeat, since Set skips equal values.
void FormDialog::push(Bound& b) {
  ui::Control& c = *b.control;
  if (&c == takingInput_) return;  // the control already shows what the user typed
  const auto& m = b.model;
  using K = ui::ControlKind;
  Set(m, "Enabled", c.enabled());
  if (!c.toolTip().empty()) Set(m, "HelpText", Uno(c.toolTip()));
  switch (c.kind()) {
    case K::TextBox: {
      auto& t = static_cast<ui::TextBox&>(c);
      Set(m, "Text", Uno(t.text()));
      // Passing through unsigned char keeps a character above 0x7F from turning negative. 0 means
      // no masking.
      Set(m, "EchoChar", static_cast<sal_Int16>(static_cast<unsigned char>(t.passwordChar())));
      Set(m, "ReadOnly", t.locked());
      break;
    }
    case K::Label:
    case K::Button:
    case K::Frame:
      // Buttons and frames have their "&" turned into an access key; a label's caption goes out as
      // it stands.
      Set(m, "Label", c.kind() == K::Label ? Uno(c.caption()) : Caption(c.caption()));
      if (c.kind() == K::Button) Set(m, "DefaultButton", static_cast<ui::Button&>(c).isDefault());
      break;
    case K::CheckBox:
      Set(m, "Label", Caption(c.caption()));
      // The form's value and the toolkit's State use the same numbers, and userAction copies them
      // back unchanged.
      Set(m, "State", static_cast<sal_Int16>(static_cast<ui::CheckBox&>(c).value()));
      break;
    case K::OptionButton:
      Set(m, "Label", Caption(c.caption()));
      Set(m, "State", static_cast<sal_Int16>(static_cast<ui::OptionButton&>(c).value() ? 1 : 0));
      break;
    case K::ComboBox: {
      auto& cb = static_cast<ui::ComboBox&>(c);
      // Items go before the selection, because SelectedItems holds positions in the list: set the
      // other way round, index 5 could point past the end of an old list of three. The other list
      // kinds below keep this order too.
      Set(m, "StringItemList", Strings(cb.items()));
      if (cb.style() == ui::ComboBox::Style::DropDownList) {
        Set(m, "SelectedItems", Selection(cb.listIndex()));
      } else {
        Set(m, "Text", Uno(cb.text()));
      }
      break;
    }
    case K::ListBox: {
      auto& lb = static_cast<ui::ListBox&>(c);
      Set(m, "StringItemList", Strings(lb.items()));
      Set(m, "SelectedItems", Selection(lb.listIndex()));
      break;
    }
    case K::TabStrip: {
      auto& ts = static_cast<ui::TabStrip&>(c);
      Set(m, "StringItemList", Strings(ts.tabs()));
      Set(m, "SelectedItems", Selection(ts.selectedIndex()));
      break;
    }
    case K::ListView: {
      auto& lv = static_cast<ui::ListView&>(c);
      Set(m, "StringItemList", Strings(RowLines(lv)));
      Set(m, "SelectedItems", Selection(lv.selectedIndex()));
      break;
    }
    case K::WebBrowser:
      Set(m, "Label", Uno(Breakable(static_cast<ui::WebBrowser&>(c).address())));
      break;
    case K::Picture:
      // Set is bypassed: Graphic makes a new object on each call, so a comparison would not
      // recognise an unchanged picture.
      m->setPropertyValue("Graphic", Any(Graphic(ctx_, static_cast<ui::Picture&>(c).image())));
      break;
  }
  if (Has(m, "FontDescriptor")) {
    // The toolkit's face, smaller where the text would not fit the control: its default size is
    // larger than the forms were laid out for.
    css::awt::FontDescriptor font;
    font.Weight = c.font().bold ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL;
    const auto& g = c.geometry();
    // Converts to a false value when there is no text to fit; FitFont is then given an empty text
    // and default room.
    const auto shown = TextToFit(c, Px(g.width), Px(g.height));
    // A push for another reason (enabled, visible, position) leaves the fitted font alone.
    std::string key = shown ? shown->text : std::string();
    // "Login" in bold at 1200 by 300 twips gives "Login", a NUL and "1200x300b". The NUL keeps
    // digits at the end of the text apart from the width, and as each key holds one, the first
    // push never equals the empty fittedFor and always fits the font.
    key += '\0' + std::to_string(g.width) + 'x' + std::to_string(g.height) + (c.font().bold ? "b" : "");
    if (key != b.fittedFor) {
      b.fittedFor = std::move(key);
      Reference<awt::XControl> control(b.window, UNO_QUERY);
      FitFont(control.is() ? Reference<awt::XDevice>(control->getPeer(), UNO_QUERY) : nullptr, font,
              shown ? shown->text : std::string(), shown ? shown->room : TextRoom{},
              [&m](const css::awt::FontDescriptor& f) { Set(m, "FontDescriptor", f); });
    }
  }
  if (b.window.is()) {
    int left = 0, top = 0;
    // Positions on the form are relative to the container, but in the toolkit all controls are
    // direct children of the dialog, so the offsets of the containers are added up. A button at
    // left 150 in a frame at left 300 lands at 450 twips, or 30 pixels.
    for (const ui::Control* p = &c; p != nullptr; p = p->container()) {
      left += p->geometry().left;
      top += p->geometry().top;
    }
    const auto& g = c.geometry();
    b.window->setPosSize(Px(left), Px(top), Px(g.width), Px(g.height), awt::PosSize::POSSIZE);
    // For the same reason a hidden frame does not hide its contents in the toolkit; each control
    // has to be told whether its containers are visible as well.
    b.window->setVisible(c.effectivelyVisible());
  }
}

// Carries title and size to the dialog and notices the end of the form. It is called at the end of
// build and on each change of the form.
void FormDialog::pushForm() {
  if (!dialog_.is()) return;
  Reference<css::beans::XPropertySet> model(dialog_->getModel(), UNO_QUERY);
  if (model.is()) Set(model, "Title", Uno(form_.caption()));
  Reference<awt::XWindow> window(dialog_, UNO_QUERY);
  if (window.is()) {
    // A form of 4920 by 3450 twips leaves 4800 by 3000 inside, or 320 by 200 pixels. With the SIZE
    // flag the two zeros are ignored and the window stays where it is.
    window->setPosSize(0, 0, Px(form_.width() - kBorderWidthTwips), Px(form_.height() - kBorderHeightTwips),
                       awt::PosSize::SIZE);
  }
  // Being hidden counts as the end only after execute or show has set running_; during build the
  // form need not be shown yet. Being unloaded always counts.
  if (!form_.isLoaded() || (running_ && !form_.isShown())) finish();
}

// Takes effect once, however often the form reports its end. A modal dialog is released from its
// loop, so that execute can return; a modeless one is only hidden, and its disposal is left to
// release.
void FormDialog::finish() {
  if (finished_) return;
  finished_ = true;
  if (modal_) {
    Reference<awt::XDialog> dialog(dialog_, UNO_QUERY);
    if (dialog.is()) dialog->endExecute();
  } else {
    Reference<awt::XWindow> window(dialog_, UNO_QUERY);
    if (window.is()) window->setVisible(false);
  }
}

void FormDialog::execute() {
  // Both flags are set before the form is shown, because its own code may hide or unload it right
  // then, and pushForm and finish need them to react properly.
  modal_ = true;
  running_ = true;
  form_.setShown(true, true);
  // If the form has already ended while being shown, the modal loop is not entered, as nothing
  // would be left to end it.
  if (!finished_) {
    Reference<awt::XDialog>(dialog_, UNO_QUERY_THROW)->execute();
  }
  running_ = false;
  // Ended by the close box or Escape without the form's own say: that unloads it.
  if (!finished_ && form_.isLoaded()) form_.close();
  // Also set when the toolkit ended the loop, so that events still in the queue are dropped by
  // userAction.
  finished_ = true;
}

// Returns at once and leaves modal_ false, so finish will hide the window instead of ending a
// loop.
void FormDialog::show() {
  running_ = true;
  form_.setShown(true, false);
  // A form that ended itself while being shown keeps its window hidden.
  Reference<awt::XWindow>(dialog_, UNO_QUERY_THROW)->setVisible(!finished_);
}

// Only asks the form to close. The dialog goes when the unloaded form notifies pushForm; as long
// as the form stays loaded, the window stays too.
void FormDialog::closeBox() {
  if (!finished_ && form_.isLoaded()) form_.close();
}

// Carries a user's input from the toolkit model into the form control. It runs from the queue, so
// the model may have changed again since the event.
void FormDialog::userAction(ui::Control& c, int what) {
  Bound* b = nullptr;
  for (auto& candidate : bound_) {
    if (candidate->control == &c) b = candidate.get();
  }
  // Events posted before the dialog ended arrive here afterwards and are dropped.
  if (b == nullptr || finished_) return;
  using K = ui::ControlKind;
  const auto& m = b->model;
  // Clears takingInput_ on each way out, also when a handler of the form throws. Left set, it
  // would make push skip that control from then on.
  struct Reset {
    ui::Control*& taking;
    ~Reset() { taking = nullptr; }
  } reset{takingInput_};
  switch (c.kind()) {
    case K::Button:
      c.click();
      break;
    case K::TextBox: {
      auto& t = static_cast<ui::TextBox&>(c);
      const std::string now = Utf8(m->getPropertyValue("Text").get<rtl::OUString>());
      takingInput_ = &c;
      // push also writes Text and so can cause a text event; the comparison ends that circle, as
      // the form already holds the same text.
      if (now != t.text()) t.setText(now);
      break;
    }
    case K::CheckBox:
      takingInput_ = &c;
      static_cast<ui::CheckBox&>(c).setValue(m->getPropertyValue("State").get<sal_Int16>());
      break;
    case K::OptionButton:
      // Only the button switched on is reported. One that goes off because another was chosen
      // sends nothing to the form.
      if (m->getPropertyValue("State").get<sal_Int16>() == 1) {
        static_cast<ui::OptionButton&>(c).setValue(true);
      }
      break;
    case K::ComboBox: {
      auto& cb = static_cast<ui::ComboBox&>(c);
      if (cb.style() == ui::ComboBox::Style::DropDownList) {
        const int i = SelectedIndex(m);
        // A choice of the current entry is not passed on, so it does not set the index again. -1,
        // nothing selected, is ignored and the form keeps its index.
        if (i >= 0 && i != cb.listIndex()) cb.setListIndex(i);
      } else if (what == kText) {
        const std::string now = Utf8(m->getPropertyValue("Text").get<rtl::OUString>());
        takingInput_ = &c;
        if (now != cb.text()) cb.setText(now);
      }
      break;
    }
    case K::ListBox: {
      auto& lb = static_cast<ui::ListBox&>(c);
      const int i = SelectedIndex(m);
      if (i >= 0 && i != lb.listIndex()) lb.setListIndex(i);
      break;
    }
    case K::TabStrip:
      // Unlike the list box above, choosing the current entry again is passed on; only an empty
      // selection is held back. The list view does the same.
      if (SelectedIndex(m) >= 0) static_cast<ui::TabStrip&>(c).select(SelectedIndex(m));
      break;
    case K::ListView:
      if (SelectedIndex(m) >= 0) static_cast<ui::ListView&>(c).select(SelectedIndex(m));
      break;
    // Labels, frames, browsers and pictures have no input to take over.
    default:
      break;
  }
}

}  // namespace vlrs::calc
