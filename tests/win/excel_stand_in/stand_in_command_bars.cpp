/*
 * Puts the in-memory command bars behind late-bound COM objects, so that an add-in can add bars,
 * menus and buttons, change them and hear clicks. Bars leads to Bar, Bar to Controls, and Controls
 * to Control, with thin objects made anew on each access. What has to last longer sits in the
 * shared BarsState: the event sinks, kept by model button, and the set of deleted bars. A click in
 * the model runs the handler set in sinksOf, which invokes the Click event on the sinks advised
 * through a Control.
 */
#include "excel_stand_in/stand_in_command_bars.h"

#include <ocidl.h>
#include <olectl.h>

#include <map>
#include <vector>

#include "excel/office_ids.h"
#include "excel/variant.h"
#include "win/wide_text.h"

namespace vlrs::standin {

namespace {

using win::Narrow;

// Declared ahead because Controls makes Control objects and Control makes Controls.
Object* NewControl(std::shared_ptr<BarsState> state, MemoryCommandBarControl& control);

// The Controls collection of a bar or a pop-up.
class Controls : public Object {
 public:
  // One of bar and popup is null, and call picks the side by that. The base class reads
  // state->ledger before state is moved into the member.
  Controls(std::shared_ptr<BarsState> state, MemoryCommandBar* bar, MemoryCommandBarPopup* popup)
      : Object(state->ledger, {L"Count", L"Add", L"Item"}),
        state_(std::move(state)),
        bar_(bar),
        popup_(popup) {}

 protected:
  void call(std::size_t index, WORD, const Args& args, VARIANT* result) override {
    switch (index) {
      case 0:
        return ReturnInt(result, bar_ ? bar_->controlCount() : popup_->controlCount());
      case 1: {
        // Add(Type, Id, Parameter, Before, Temporary)
        const long type = args.given(0) ? args.integer(0) : 1;
        // Arguments left out get defaults: Before becomes 0 and Temporary false.
        const int before = args.given(3) ? static_cast<int>(args.integer(3)) : 0;
        const bool temporary = args.given(4) && args.boolean(4);
        CommandBarControl* added = nullptr;
        if (popup_) {
          // A pop-up inside a pop-up is refused here; on a bar, by contrast, types other than
          // Popup give a button.
          if (type != static_cast<long>(ControlType::Button)) throw Refusal{L"A menu holds buttons only."};
          added = &popup_->addButton(before, temporary);
        } else if (type == static_cast<long>(ControlType::Popup)) {
          added = &bar_->addPopup(before, temporary);
        } else {
          added = &bar_->addButton(before, temporary);
        }
        return ReturnObject(result, NewControl(state_, *dynamic_cast<MemoryCommandBarControl*>(added)));
      }
      case 2: {
        const int position = static_cast<int>(args.integer(0));
        MemoryCommandBarControl& c = bar_ ? bar_->controlAt(position) : popup_->item(position);
        return ReturnObject(result, NewControl(state_, c));
      }
    }
  }

 private:
  std::shared_ptr<BarsState> state_;
  MemoryCommandBar* bar_;
  MemoryCommandBarPopup* popup_;
};

// A button or a pop-up. A button is also the source of its Click events.
class Control : public Object, public IConnectionPointContainer, public IConnectionPoint {
 public:
  Control(std::shared_ptr<BarsState> state, MemoryCommandBarControl& control)
      : Object(state->ledger, {L"Type", L"Id", L"Caption", L"Visible", L"Enabled", L"BeginGroup", L"Delete",
                               L"Style", L"FaceId", L"PasteFace", L"Controls"}),
        state_(std::move(state)),
        control_(control) {}

  // Object and the two connection point interfaces each bring their own IUnknown. These overrides
  // send all of them to Object, so there is one reference count whichever pointer is used.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return Object::QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return Object::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return Object::Release(); }

  // IConnectionPointContainer
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Pop-ups have no events, and a button offers just this one event interface.
    if (!button() || !IsEqualIID(iid, excel::kDiidCommandBarButtonEvents)) return CONNECT_E_NOCONNECTION;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  // IConnectionPoint
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
    *iid = excel::kDiidCommandBarButtonEvents;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override {
    *out = this;
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    IDispatch* events = nullptr;
    // QueryInterface adds a reference, which the sink list keeps until Unadvise or the button's
    // Delete releases it.
    if (FAILED(sink->QueryInterface(excel::kDiidCommandBarButtonEvents, reinterpret_cast<void**>(&events))))
      return CONNECT_E_CANNOTCONNECT;
    // button() is not null here, because FindConnectionPoint gives this interface out for buttons
    // only.
    auto sinks = sinksOf(*button());
    *cookie = sinks->next++;
    // The counter only goes up, so a cookie ended by Unadvise is not handed out again for this
    // button.
    sinks->list.push_back({*cookie, events});
    return S_OK;
  }
  // Works from another Control object for the same button too, as the sinks belong to the model's
  // button and not to the wrapper.
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    auto sinks = sinksOf(*button());
    for (auto it = sinks->list.begin(); it != sinks->list.end(); ++it) {
      if (it->first == cookie) {
        it->second->Release();
        sinks->list.erase(it);
        return S_OK;
      }
    }
    return CONNECT_E_NOCONNECTION;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 protected:
  // A pop-up gets null, so it does not show up as a source of events.
  void* extraInterface(REFIID iid) override {
    if (IsEqualIID(iid, IID_IConnectionPointContainer) && button())
      return static_cast<IConnectionPointContainer*>(this);
    return nullptr;
  }

  void call(std::size_t index, WORD flags, const Args& args, VARIANT* result) override {
    const bool put = flags & DISPATCH_PROPERTYPUT;
    CommandBarControl& c = control_.control();
    auto putBool = [&](void (CommandBarControl::*setter)(bool)) {
      VARIANT v;
      VariantInit(&v);
      // Any type that converts is taken. VARIANT_TRUE is -1, so the result is compared with
      // VARIANT_FALSE and not with 1.
      VariantChangeType(&v, const_cast<VARIANT*>(&args.value()), 0, VT_BOOL);
      (c.*setter)(v.boolVal != VARIANT_FALSE);
    };
    switch (index) {
      case 0:
        return ReturnInt(result, static_cast<long>(c.type()));
      case 1:
        return ReturnInt(result, c.id());
      case 2:
        if (put) {
          VARIANT v;
          VariantInit(&v);
          VariantChangeType(&v, const_cast<VARIANT*>(&args.value()), 0, VT_BSTR);
          c.setCaption(Narrow(std::wstring_view(v.bstrVal, SysStringLen(v.bstrVal))));
          VariantClear(&v);
          return;
        }
        return ReturnText(result, c.caption());
      case 3:
        if (put) return putBool(&CommandBarControl::setVisible);
        return ReturnBool(result, control_.visible());
      case 4:
        if (put) return putBool(&CommandBarControl::setEnabled);
        return ReturnBool(result, control_.enabled());
      case 5:
        if (put) return putBool(&CommandBarControl::setBeginGroup);
        return ReturnBool(result, control_.beginGroup());
      case 6:
        // Released first, so that a deleted button keeps no references to the add-in's objects,
        // which could otherwise hold its DLL in memory.
        if (auto* b = button()) releaseSinks(*b);
        c.deleteControl();
        return;
      case 7:
        if (!button()) throw Refusal{L"A pop-up has no style."};
        if (put) {
          VARIANT v;
          VariantInit(&v);
          VariantChangeType(&v, const_cast<VARIANT*>(&args.value()), 0, VT_I4);
          button()->setStyle(static_cast<ButtonStyle>(v.lVal));
          return;
        }
        return ReturnInt(result, static_cast<long>(button()->style()));
      case 8:
        if (!button()) throw Refusal{L"A pop-up has no face."};
        if (put) {
          VARIANT v;
          VariantInit(&v);
          VariantChangeType(&v, const_cast<VARIANT*>(&args.value()), 0, VT_I4);
          button()->setFaceId(static_cast<int>(v.lVal));
          return;
        }
        return ReturnInt(result, button()->faceId());
      case 9:
        if (!button()) throw Refusal{L"A pop-up has no face."};
        // Whatever the model throws becomes a Refusal, the error form the other cases use.
        try {
          button()->pasteFace();
        } catch (...) {
          throw Refusal{L"The clipboard holds no picture."};
        }
        return;
      case 10: {
        auto* popup = dynamic_cast<MemoryCommandBarPopup*>(&control_);
        if (!popup) throw Refusal{L"A button has no controls."};
        return ReturnObject(result, new Controls(state_, nullptr, popup));
      }
    }
  }

 private:
  // Null for a pop-up, so callers use it as the test for a button too.
  MemoryCommandBarButton* button() const { return dynamic_cast<MemoryCommandBarButton*>(&control_); }

  // The button's sinks, made (with the model's click handler that fires them) on first use.
  std::shared_ptr<Sinks> sinksOf(MemoryCommandBarButton& b) {
    // Keyed by the address of the model's button: all Control objects for one button share one
    // Sinks, and the click handler is set once.
    auto& registry = state_->sinks;
    auto it = registry.find(&b);
    if (it != registry.end()) return it->second;
    auto sinks = std::make_shared<Sinks>();
    registry[&b] = sinks;
    // Held weakly, so the handler does not keep BarsState alive; a click after the state is gone
    // does nothing.
    std::weak_ptr<BarsState> state = state_;
    b.setOnClick([sinks, state, &b](CommandBarButton&, bool& cancelDefault) {
      auto alive = state.lock();
      if (!alive) return;
      // The event passes the clicked button as an object, so a new Control is made for it; its
      // first reference is dropped after the sinks have run.
      Control* self = new Control(alive, b);
      // DISPPARAMS holds arguments last to first: args[1] is the button, args[0] the cancel flag.
      // The flag goes by reference, so a sink can change it, and the next sink sees what the one
      // before left.
      VARIANT args[2];
      args[1].vt = VT_DISPATCH;
      args[1].pdispVal = static_cast<Object*>(self);
      VARIANT_BOOL flag = cancelDefault ? VARIANT_TRUE : VARIANT_FALSE;
      args[0].vt = VT_BOOL | VT_BYREF;
      args[0].pboolVal = &flag;
      DISPPARAMS params{args, nullptr, 2, 0};
      const auto listeners = sinks->list;  // a handler may unadvise while it runs
      for (auto& [cookie, sink] : listeners) {
        sink->Invoke(excel::kDispidClick, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
      }
      // Hands the sinks' final answer back to the model.
      cancelDefault = flag != VARIANT_FALSE;
      static_cast<Object*>(self)->Release();
    });
    return sinks;
  }
  // The emptied Sinks stays in the registry with its click handler, so a later click finds no
  // listeners and a new Advise uses the same one.
  void releaseSinks(MemoryCommandBarButton& b) {
    auto& registry = state_->sinks;
    auto it = registry.find(&b);
    if (it == registry.end()) return;
    for (auto& [cookie, sink] : it->second->list) sink->Release();
    it->second->list.clear();
  }
  std::shared_ptr<BarsState> state_;
  MemoryCommandBarControl& control_;
};

Object* NewControl(std::shared_ptr<BarsState> state, MemoryCommandBarControl& control) {
  return new Control(std::move(state), control);
}

class Bar : public Object {
 public:
  Bar(std::shared_ptr<BarsState> state, MemoryCommandBar& bar)
      : Object(state->ledger, {L"Name", L"Visible", L"Controls", L"FindControl", L"Delete"}),
        state_(std::move(state)),
        bar_(bar) {}

 protected:
  void call(std::size_t index, WORD flags, const Args& args, VARIANT* result) override {
    switch (index) {
      case 0:
        return ReturnText(result, bar_.name());
      case 1:
        if (flags & DISPATCH_PROPERTYPUT) {
          VARIANT v;
          VariantInit(&v);
          VariantChangeType(&v, const_cast<VARIANT*>(&args.value()), 0, VT_BOOL);
          bar_.setVisible(v.boolVal != VARIANT_FALSE);
          return;
        }
        return ReturnBool(result, bar_.visible());
      case 2:
        return ReturnObject(result, new Controls(state_, &bar_, nullptr));
      case 3: {
        CommandBarControl* found =
            bar_.findControl(static_cast<ControlType>(args.integer(0)), static_cast<int>(args.integer(1)));
        if (!found) return ReturnNothing(result);
        return ReturnObject(result, NewControl(state_, *dynamic_cast<MemoryCommandBarControl*>(found)));
      }
      case 4:
        // Compared by address, since the menu bar is the model's own object.
        if (&bar_ == &state_->bars.menuBar()) throw Refusal{L"The worksheet menu bar cannot be deleted."};
        // The bar stays in the model; this mark makes Add treat its name as free and Count leave
        // it out.
        state_->deletedBars.insert(&bar_);
        bar_.setVisible(false);
        return;
    }
  }

 private:
  std::shared_ptr<BarsState> state_;
  MemoryCommandBar& bar_;
};

class Bars : public Object {
 public:
  explicit Bars(std::shared_ptr<BarsState> state)
      : Object(state->ledger, {L"Add", L"Item", L"Count"}), state_(std::move(state)) {}

 protected:
  void call(std::size_t index, WORD, const Args& args, VARIANT* result) override {
    switch (index) {
      case 0: {
        // Add(Name, Position, MenuBar, Temporary)
        const std::string name = Narrow(args.text(0));
        if (MemoryCommandBar* old = state_->bars.bar(name); old && state_->deletedBars.count(old) == 0)
          throw Refusal{L"A command bar of that name exists."};
        const auto position =
            args.given(1) ? static_cast<BarPosition>(args.integer(1)) : BarPosition::Floating;
        const bool temporary = args.given(3) && args.boolean(3);
        // After "Tools" was deleted, adding "Tools" again makes a bar named "Tools (again)", and
        // that is the name the model knows it by.
        auto& bar =
            static_cast<MemoryCommandBar&>(state_->bars.add(name + SuffixFor(name), position, temporary));
        return ReturnObject(result, new Bar(state_, bar));
      }
      case 1: {
        const long position = args.integer(0);
        if (position != 1) throw Refusal{L"Only the worksheet menu bar is offered by position."};
        return ReturnObject(result, new Bar(state_, state_->bars.menuBar()));
      }
      case 2:
        // Four bars in the model with one of them deleted give 3.
        return ReturnInt(result, state_->bars.count() - static_cast<long>(state_->deletedBars.size()));
    }
  }

 private:
  // The in-memory bars keep deleted ones by name; a new bar of a deleted one's name gets a mark.
  std::string SuffixFor(const std::string& name) const {
    return state_->bars.bar(name) ? std::string(" (again)") : std::string();
  }
  std::shared_ptr<BarsState> state_;
};

}  // namespace

// Called for each read of the Application's CommandBars. The returned object holds a share of the
// state, which therefore lives as long as an object made from it does.
Object* NewCommandBars(std::shared_ptr<BarsState> state) {
  return new Bars(std::move(state));
}

}  // namespace vlrs::standin
