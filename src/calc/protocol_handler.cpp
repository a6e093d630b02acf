// The UNO component: a protocol handler for the add-in's command addresses. LibreOffice asks it for a
// dispatch per frame and command; a dispatch posts the command to the main thread and returns, so a
// form's modal loop never runs inside the caller's dispatch. The add-in itself lives once per process.
#include <uno/lbnames.h>
#include <com/sun/star/awt/AsyncCallback.hpp>
#include <com/sun/star/awt/XCallback.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/FeatureStateEvent.hpp>
#include <com/sun/star/frame/TerminationVetoException.hpp>
#include <com/sun/star/frame/XDispatch.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStatusListener.hpp>
#include <com/sun/star/frame/XTerminateListener.hpp>
#include <com/sun/star/lang/XInitialization.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseBroadcaster.hpp>
#include <com/sun/star/util/XCloseListener.hpp>
#include <cppuhelper/factory.hxx>
#include <cppuhelper/implbase1.hxx>
#include <cppuhelper/implbase2.hxx>
#include <cppuhelper/implbase3.hxx>
#include <cppuhelper/implementationentry.hxx>
#include <cppuhelper/supportsservice.hxx>
#include <rtl/ref.hxx>

#include <algorithm>
#include <memory>
#include <vector>

#include "calc/addon_commands.h"
#include "calc/calc_session.h"
#include "calc/uno_text.h"

namespace vlrs::calc {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;

namespace {

// component_getFactory is asked for the handler by this name, so it has to agree with the name the
// extension registers.
constexpr const char* kImplementationName = "vnd.vlrs.addin.ProtocolHandler";
constexpr const char* kServiceName = "com.sun.star.frame.ProtocolHandler";

// The add-in's process-wide part: the session, the status listeners of every frame, and the watch on
// the office's end and the documents' closing.
class AddinProcess;
// The one add-in of this office process; it goes when the office ends.
std::unique_ptr<AddinProcess> g_process;

// One object listens for both the office's end and the documents' closing. It keeps no state and
// reaches the session through g_process, so a call that comes after the add-in is gone does
// nothing.
class OfficeWatch : public cppu::WeakImplHelper2<css::frame::XTerminateListener, css::util::XCloseListener> {
 public:
  void SAL_CALL queryTermination(const css::lang::EventObject&) override;
  void SAL_CALL notifyTermination(const css::lang::EventObject&) override;
  void SAL_CALL queryClosing(const css::lang::EventObject&, sal_Bool) override;
  void SAL_CALL notifyClosing(const css::lang::EventObject&) override {}
  void SAL_CALL disposing(const css::lang::EventObject&) override {}
};

// Made by Process() when a frame first asks for a dispatch of ours or adds a status listener, and
// destroyed in notifyTermination. Frames share it, so one session and one busy state hold for the
// whole office.
class AddinProcess {
 public:
  explicit AddinProcess(const Reference<css::uno::XComponentContext>& ctx) : ctx_(ctx), session_(ctx) {
    watch_ = new OfficeWatch;
    css::frame::Desktop::create(ctx)->addTerminateListener(
        Reference<css::frame::XTerminateListener>(watch_.get()));
  }

  CalcSession& session() { return session_; }

  // Called for each dispatch query, so the same document turns up many times; the search through
  // watched_ keeps it from getting the listener twice. A frame with no controller yet, or a model
  // that can't broadcast closing, is passed over and gets another chance at the next query.
  void watchDocument(const Reference<css::frame::XFrame>& frame) {
    if (!frame.is() || !frame->getController().is()) return;
    Reference<css::util::XCloseBroadcaster> doc(frame->getController()->getModel(), UNO_QUERY);
    if (!doc.is()) return;
    for (const auto& known : watched_) {
      if (known == doc) return;
    }
    doc->addCloseListener(Reference<css::util::XCloseListener>(watch_.get()));
    watched_.push_back(doc);
  }

  void addListener(const Reference<css::frame::XStatusListener>& l, const css::util::URL& url) {
    listeners_.push_back({l, url});
    // A new listener is told the state at once; otherwise its item would show no state of ours
    // until the next command ends.
    tell(listeners_.back());
  }
  void removeListener(const Reference<css::frame::XStatusListener>& l, const css::util::URL& url) {
    // Both parts must match because one listener may be registered for several commands, and
    // removing one must leave the others.
    std::erase_if(listeners_,
                  [&](const Listener& x) { return x.listener == l && x.url.Complete == url.Complete; });
  }
  // Every menu item and button shows the enabled state of the add-in's own.
  void tellAll() {
    // Works on a copy because tell() erases a listener that throws, and a listener may add or
    // remove itself while being told; either would invalidate an iterator over listeners_.
    const auto copy = listeners_;
    for (const auto& l : copy) tell(l);
  }

  void run(const std::string& command) {
    session_.run(command);
    // Refreshes after the command because it may have changed which buttons are enabled, and
    // because a state asked for while it ran was reported as disabled.
    tellAll();
  }

 private:
  struct Listener {
    Reference<css::frame::XStatusListener> listener;
    css::util::URL url;
  };
  // Asks the session for the command's state, which connects the add-in if that hasn't happened
  // yet. A listener that throws from statusChanged is dropped, so a dead one isn't told again.
  void tell(const Listener& l) {
    css::frame::FeatureStateEvent state;
    state.FeatureURL = l.url;
    state.IsEnabled = session_.enabled(Utf8(l.url.Path));
    state.Requery = false;
    try {
      l.listener->statusChanged(state);
    } catch (const css::uno::Exception&) {
      removeListener(l.listener, l.url);
    }
  }

  Reference<css::uno::XComponentContext> ctx_;
  CalcSession session_;
  // Holds a reference of its own to the watch, which is also passed to each document that gets
  // watched.
  rtl::Reference<OfficeWatch> watch_;
  std::vector<Listener> listeners_;
  std::vector<Reference<css::util::XCloseBroadcaster>> watched_;
};

// Closing the office or a document while the add-in works would pull the sheet from under a send:
// the first attempt cancels the send and is refused; the next, once the send stopped, goes through.
void OfficeWatch::queryTermination(const css::lang::EventObject&) {
  // With nothing running the office may end at once. Otherwise shutdown() cancels the send and
  // closes the forms, so that the modal loops can unwind before the next attempt.
  if (g_process == nullptr || !g_process->session().busy()) return;
  g_process->session().shutdown();
  throw css::frame::TerminationVetoException();
}

void OfficeWatch::notifyTermination(const css::lang::EventObject&) {
  if (g_process == nullptr) return;
  // Also needed when the query found nothing running, since in that case shutdown() has not been
  // called yet.
  g_process->session().shutdown();
  // Emptying g_process before the object is destroyed means that calls arriving during its
  // destruction find null and do nothing. The object itself dies at the end of this function.
  std::unique_ptr<AddinProcess> gone = std::move(g_process);
}

void OfficeWatch::queryClosing(const css::lang::EventObject&, sal_Bool) {
  if (g_process == nullptr || !g_process->session().busy()) return;
  // Unlike the office's end, this leaves the forms open: only the running send is cancelled. The
  // test is for the whole add-in, so closing any watched document is refused while it is busy,
  // even one the send doesn't use.
  g_process->session().cancel();
  throw css::util::CloseVetoException();
}

AddinProcess* Process(const Reference<css::uno::XComponentContext>& ctx) {
  if (g_process == nullptr) g_process = std::make_unique<AddinProcess>(ctx);
  return g_process.get();
}

// Carries one command from the dispatch to the main thread. It owns a copy of the text because the
// dispatch has returned by the time notify() runs.
class Command : public cppu::WeakImplHelper1<css::awt::XCallback> {
 public:
  explicit Command(std::string command) : command_(std::move(command)) {}
  void SAL_CALL notify(const Any&) override {
    // The office may have ended between posting and delivery, so a missing add-in is accepted here
    // and not created anew.
    if (g_process != nullptr) g_process->run(command_);
  }

 private:
  std::string command_;
};

class Dispatch : public cppu::WeakImplHelper1<css::frame::XDispatch> {
 public:
  explicit Dispatch(Reference<css::uno::XComponentContext> ctx) : ctx_(std::move(ctx)) {}

  // Only queues the command: the caller gets control back before it starts and learns nothing of
  // its outcome. The arguments are ignored.
  void SAL_CALL dispatch(const css::util::URL& url, const Sequence<css::beans::PropertyValue>&) override {
    Reference<css::awt::XCallback> command(new Command(Utf8(url.Path)));
    css::awt::AsyncCallback::create(ctx_)->addCallback(command, Any());
  }
  void SAL_CALL addStatusListener(const Reference<css::frame::XStatusListener>& l,
                                  const css::util::URL& url) override {
    // Adding a listener may create the add-in, whereas removing one below doesn't: with no add-in
    // there is no listener left to remove.
    if (l.is()) Process(ctx_)->addListener(l, url);
  }
  void SAL_CALL removeStatusListener(const Reference<css::frame::XStatusListener>& l,
                                     const css::util::URL& url) override {
    if (g_process != nullptr) g_process->removeListener(l, url);
  }

 private:
  Reference<css::uno::XComponentContext> ctx_;
};

Sequence<rtl::OUString> SAL_CALL HandlerServices() {
  const rtl::OUString name = rtl::OUString::createFromAscii(kServiceName);
  return Sequence<rtl::OUString>(&name, 1);
}

// Keeps just the context and its frame; everything that must outlive a handler or be shared
// between them sits in AddinProcess.
class ProtocolHandler : public cppu::WeakImplHelper3<css::frame::XDispatchProvider,
                                                     css::lang::XInitialization, css::lang::XServiceInfo> {
 public:
  explicit ProtocolHandler(Reference<css::uno::XComponentContext> ctx) : ctx_(std::move(ctx)) {}

  void SAL_CALL initialize(const Sequence<Any>& args) override {
    // The first argument is the frame. If it is absent or of another type, frame_ stays empty and
    // watchDocument() passes over it.
    if (args.getLength() > 0) args[0] >>= frame_;
  }
  Reference<css::frame::XDispatch> SAL_CALL queryDispatch(const css::util::URL& url, const rtl::OUString&,
                                                          sal_Int32) override {
    // An empty reference tells the office that this handler doesn't serve the address. For our
    // protocol the path isn't checked: an unknown command gets a dispatch too, but the session
    // finds no button for it and reports it disabled.
    if (!url.Protocol.equalsAscii(std::string(kProtocol).c_str())) return {};
    AddinProcess* process = Process(ctx_);
    // Done at the query so that the document is already watched when a command from this frame
    // runs.
    process->watchDocument(frame_);
    return new Dispatch(ctx_);
  }
  Sequence<Reference<css::frame::XDispatch>> SAL_CALL
  queryDispatches(const Sequence<css::frame::DispatchDescriptor>& requests) override {
    // Keeps one slot per request in the same order; addresses of other protocols leave an empty
    // reference in theirs.
    Sequence<Reference<css::frame::XDispatch>> out(requests.getLength());
    for (sal_Int32 i = 0; i < requests.getLength(); ++i) {
      out.getArray()[i] =
          queryDispatch(requests[i].FeatureURL, requests[i].FrameName, requests[i].SearchFlags);
    }
    return out;
  }
  rtl::OUString SAL_CALL getImplementationName() override {
    return rtl::OUString::createFromAscii(kImplementationName);
  }
  sal_Bool SAL_CALL supportsService(const rtl::OUString& name) override {
    return cppu::supportsService(this, name);
  }
  Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override { return HandlerServices(); }

 private:
  Reference<css::uno::XComponentContext> ctx_;
  Reference<css::frame::XFrame> frame_;
};

Reference<css::uno::XInterface> SAL_CALL CreateHandler(const Reference<css::uno::XComponentContext>& ctx) {
  // The handler inherits XInterface through several interfaces, so a direct conversion would be
  // ambiguous; going through OWeakObject picks one path.
  return static_cast<cppu::OWeakObject*>(new ProtocolHandler(ctx));
}

rtl::OUString SAL_CALL HandlerName() {
  return rtl::OUString::createFromAscii(kImplementationName);
}

// The factory lookup walks this table by implementation name and stops at the row of nulls, so new
// entries go above it.
const cppu::ImplementationEntry kEntries[] = {
    {CreateHandler, HandlerName, HandlerServices, cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

}  // namespace

}  // namespace vlrs::calc

// The office's loader looks up this function and the next by their plain C names, hence extern "C"
// and the export.
extern "C" SAL_DLLPUBLIC_EXPORT void SAL_CALL component_getImplementationEnvironment(char const** envTypeName,
                                                                                     uno_Environment**) {
  *envTypeName = CPPU_CURRENT_LANGUAGE_BINDING_NAME;
}

// Yields null when the name matches no entry of the table.
extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(char const* implName,
                                                                    void* serviceManager, void* registryKey) {
  return cppu::component_getFactoryHelper(implName, serviceManager, registryKey, vlrs::calc::kEntries);
}
