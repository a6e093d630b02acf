/*
 * Drives Office command bars through late-bound calls and turns button clicks into C++ handler
 * calls. ExcelCommandBars wraps each Office object in a LateBar, LateButton or LatePopup and keeps
 * the wrapper in its own lists, while the wrappers call back into it to wrap the controls they
 * create. A button connects a ClickSink to its Office object when it first gets a handler, and the
 * host then delivers clicks through the sink's Invoke. Bars the add-in creates and controls it
 * puts on the worksheet menu bar are also recorded, so that removeAdded can delete them.
 */
#include "excel/excel_command_bars.h"

#include <ocidl.h>

#include <atomic>

#include "base/runtime_error.h"
#include "excel/office_ids.h"

namespace vlrs::excel {

// The receiver of one button's Click events.
class ClickSink final : public IDispatch {
 public:
  explicit ClickSink(CommandBarButton& button) : button_(button) {}

  void setHandler(CommandBarClickHandler handler) { handler_ = std::move(handler); }
  // The host may keep its reference to the sink after the button is gone. With the handler empty,
  // Invoke returns before it touches button_.
  void forget() { handler_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // The event interface is a dispatch interface whose calls all come through Invoke, so the
    // plain IDispatch pointer answers for it too.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, kDiidCommandBarButtonEvents)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied first because refs_ no longer exists once the sink has deleted itself.
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    if (id != kDispidClick) return DISP_E_MEMBERNOTFOUND;
    if (!handler_) return S_OK;
    // Arguments arrive right to left: the cancel-default flag (by reference), then the control.
    VARIANT_BOOL* flag = nullptr;
    // The type is checked before the pointer is read. Without a by-reference Boolean in first
    // place, flag stays null, the handler starts with false and nothing is written back.
    if (params && params->cArgs >= 1 && params->rgvarg[0].vt == (VT_BOOL | VT_BYREF))
      flag = params->rgvarg[0].pboolVal;
    bool cancelDefault = flag && *flag != VARIANT_FALSE;
    // No C++ exception may cross a COM call. The handler is copied to a local because
    // deleteControl on this button leads to forget(), which would otherwise destroy the function
    // while it is running.
    try {
      // The handler may delete the button (and this sink's last outside reference) while it runs.
      CommandBarClickHandler handler = handler_;
      handler(button_, cancelDefault);
    } catch (...) {
      // A command's failure stays inside the add-in; the host sees a handled click.
    }
    // From here on only locals and the host's own memory are used, since the sink may have been
    // deleted during the handler. If the handler threw, the value it had set so far is still
    // passed on.
    if (flag) *flag = cancelDefault ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }

 private:
  CommandBarButton& button_;
  CommandBarClickHandler handler_;
  std::atomic<ULONG> refs_{1};
};

namespace {

// Positions count from 1, so Before(3) passes 3, while zero or a negative number becomes an
// omitted argument and Office puts the control at the end.
Variant Before(int before) {
  return before > 0 ? Variant::Int(before) : Variant::Missing();
}

// What buttons and pop-ups share.
template <class Base>
class LateControl : public Base {
 public:
  LateControl(ExcelCommandBars& bars, Late object) : bars_(bars), object_(std::move(object)) {}

  ControlType type() const override { return static_cast<ControlType>(object_.getValue(L"Type").toInt()); }
  int id() const override { return static_cast<int>(object_.getValue(L"Id").toInt()); }
  std::string caption() const override { return object_.getValue(L"Caption").toText(); }
  void setCaption(std::string_view caption) override { object_.put(L"Caption", Variant::Text(caption)); }
  void setVisible(bool visible) override { object_.put(L"Visible", Variant::Bool(visible)); }
  void setEnabled(bool enabled) override { object_.put(L"Enabled", Variant::Bool(enabled)); }
  void setBeginGroup(bool beginGroup) override { object_.put(L"BeginGroup", Variant::Bool(beginGroup)); }
  void deleteControl() override {
    // Disconnect while the Office object still exists; after Delete its connection point can no
    // longer be relied on. The C++ wrapper itself stays in the controls_ list of ExcelCommandBars.
    unhook();
    object_.call(L"Delete");
  }
  // Does nothing for pop-ups, which have no click sink; LateButton overrides it.
  virtual void unhook() {}

 protected:
  ExcelCommandBars& bars_;
  Late object_;
};

class LateButton : public LateControl<CommandBarButton> {
 public:
  using LateControl::LateControl;
  // Has to happen in this class: by the time the base destructor runs, the override and the sink
  // members are gone.
  ~LateButton() override { unhook(); }

  void setStyle(ButtonStyle style) override { object_.put(L"Style", Variant::Int(static_cast<long>(style))); }
  void setFaceId(int faceId) override { object_.put(L"FaceId", Variant::Int(faceId)); }
  void pasteFace() override { object_.call(L"PasteFace"); }
  void setOnClick(CommandBarClickHandler handler) override {
    // Connects once. Later calls just replace the handler in the existing sink, so a click never
    // runs two handlers through one wrapper. If hook() throws, sink_ stays null and the next call
    // tries again.
    if (!sink_) hook();
    sink_->setHandler(std::move(handler));
  }
  void unhook() override {
    if (!sink_) return;
    // The handler is emptied before disconnecting, because the host may hold the sink beyond
    // Unadvise. Our reference is dropped last. A second call finds sink_ null and returns, and
    // setOnClick can connect again afterwards.
    sink_->forget();
    if (point_) point_->Unadvise(cookie_);
    point_.reset();
    sink_->Release();
    sink_ = nullptr;
  }

 private:
  void hook() {
    ComPtr<IConnectionPointContainer> container;
    if (FAILED(object_.get()->QueryInterface(IID_IConnectionPointContainer,
                                             reinterpret_cast<void**>(container.put()))) ||
        FAILED(container->FindConnectionPoint(kDiidCommandBarButtonEvents, point_.put()))) {
      throw RuntimeError(kErrApplication, "The button offers no click events.");
    }
    // The sink starts with a count of 1, which is our reference; Advise lets the host add its own.
    sink_ = new ClickSink(*this);
    if (FAILED(point_->Advise(sink_, &cookie_))) {
      // On failure this releases the reference just made and resets the members, so unhook() has
      // nothing to undo.
      sink_->Release();
      sink_ = nullptr;
      point_.reset();
      throw RuntimeError(kErrApplication, "The button's click events cannot be received.");
    }
  }

  ClickSink* sink_ = nullptr;  // one reference of ours; the host holds its own while advised
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

class LatePopup : public LateControl<CommandBarPopup> {
 public:
  using LateControl::LateControl;
  int controlCount() const override {
    return static_cast<int>(object_.getObject(L"Controls").getValue(L"Count").toInt());
  }
  CommandBarButton& addButton(int before, bool temporary) override {
    // Goes straight to wrapButton without being recorded for removeAdded(), which deletes the
    // pop-up as a whole.
    return bars_.wrapButton(
        object_.getObject(L"Controls")
            .callObject(L"Add", {Variant::Int(static_cast<long>(ControlType::Button)), Variant::Missing(),
                                 Variant::Missing(), Before(before), Variant::Bool(temporary)}));
  }
};

class LateBar : public CommandBar {
 public:
  LateBar(ExcelCommandBars& bars, Late object, bool menuBar)
      : bars_(bars), object_(std::move(object)), menuBar_(menuBar) {}

  std::string name() const override { return object_.getValue(L"Name").toText(); }
  void setVisible(bool visible) override { object_.put(L"Visible", Variant::Bool(visible)); }
  int controlCount() const override {
    return static_cast<int>(object_.getObject(L"Controls").getValue(L"Count").toInt());
  }
  CommandBarButton& addButton(int before, bool temporary) override {
    return bars_.wrapButton(add(ControlType::Button, before, temporary));
  }
  CommandBarPopup& addPopup(int before, bool temporary) override {
    return bars_.wrapPopup(add(ControlType::Popup, before, temporary));
  }
  // Returns null when Office finds nothing. Each hit makes a new wrapper, so two searches for the
  // same control give two objects with separate click handlers, and their addresses cannot be
  // compared to tell whether the control is the same.
  CommandBarControl* findControl(ControlType type, int id) override {
    const Variant found =
        object_.call(L"FindControl", {Variant::Int(static_cast<long>(type)), Variant::Int(id)});
    IDispatch* control = found.toDispatch();
    if (!control) return nullptr;
    return &bars_.wrapControl(Late(ComPtr<IDispatch>::adopt(control)));
  }

 private:
  Late add(ControlType type, int before, bool temporary) {
    // The arguments go by position: type, id, parameter, before, temporary. The id and the
    // parameter are left out, which asks for a blank custom control.
    Late control = object_.getObject(L"Controls")
                       .callObject(L"Add", {Variant::Int(static_cast<long>(type)), Variant::Missing(),
                                            Variant::Missing(), Before(before), Variant::Bool(temporary)});
    // Recorded for the menu bar alone, because that bar outlives the add-in. Controls on a bar the
    // add-in made disappear when that bar is deleted.
    if (menuBar_) bars_.addedToMenuBar(control);
    return control;
  }

  ExcelCommandBars& bars_;
  Late object_;
  bool menuBar_;
};

}  // namespace

ExcelCommandBars::ExcelCommandBars(Late commandBars) : bars_(std::move(commandBars)) {}

// Destroying controls_ runs each button's unhook(), but nothing is deleted in Office;
// removeAdded() has to be called beforehand for that.
ExcelCommandBars::~ExcelCommandBars() = default;

CommandBar& ExcelCommandBars::add(std::string_view name, BarPosition position, bool temporary) {
  Late bar = bars_.callObject(L"Add", {Variant::Text(name), Variant::Int(static_cast<long>(position)),
                                       Variant::Missing(), Variant::Bool(temporary)});
  // A copy is recorded before the original moves into the wrapper. The false passed to LateBar
  // keeps its controls out of the menu bar list.
  addedBars_.push_back(bar);
  barObjects_.push_back(std::make_unique<LateBar>(*this, std::move(bar), false));
  return *barObjects_.back();
}

CommandBar& ExcelCommandBars::worksheetMenuBar() {
  // Fetched once and then reused. The cached pointer survives growth of barObjects_, because the
  // vector moves its unique_ptrs and not the bars they own. The bar is not put in addedBars_, so
  // removeAdded() leaves it standing.
  if (!menuBar_) {
    barObjects_.push_back(
        std::make_unique<LateBar>(*this, bars_.getObject(L"Item", {Variant::Int(1)}), true));
    menuBar_ = barObjects_.back().get();
  }
  return *menuBar_;
}

void ExcelCommandBars::removeAdded() {
  for (auto* list : {&menuBarControls_, &addedBars_}) {
    for (const Late& object : *list) {
      // Each deletion has its own try, so one object that is already gone does not keep the rest
      // from being deleted. Clearing the list makes a second call do nothing. The wrappers remain,
      // but their Office objects no longer exist.
      try {
        object.call(L"Delete");
      } catch (const RuntimeError&) {
        // Already gone (the user or the add-in deleted it).
      }
    }
    list->clear();
  }
}

CommandBarControl& ExcelCommandBars::wrapControl(Late control) {
  // The type is read before control is moved from. Whatever is not a pop-up gets the button
  // wrapper.
  const auto type = static_cast<ControlType>(control.getValue(L"Type").toInt());
  if (type == ControlType::Popup) return wrapPopup(std::move(control));
  return wrapButton(std::move(control));
}

CommandBarButton& ExcelCommandBars::wrapButton(Late button) {
  auto object = std::make_unique<LateButton>(*this, std::move(button));
  // The reference is taken before ownership moves into the list. It stays valid because moving the
  // unique_ptr does not move the button.
  CommandBarButton& ref = *object;
  controls_.push_back(std::move(object));
  return ref;
}

CommandBarPopup& ExcelCommandBars::wrapPopup(Late popup) {
  auto object = std::make_unique<LatePopup>(*this, std::move(popup));
  CommandBarPopup& ref = *object;
  controls_.push_back(std::move(object));
  return ref;
}

}  // namespace vlrs::excel
