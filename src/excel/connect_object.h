#pragma once
#include <atomic>
#include <memory>

#include "excel/extensibility.h"

namespace vlrs {
class Addin;
}

namespace vlrs::excel {

class ExcelCommandBars;

// The add-in object Excel creates: on connection it builds the add-in from the Windows adapters and
// Excel's objects (through the composition root) and puts up the menu and the toolbar; on
// disconnection it takes them down and lets every Office object go.
class ConnectObject final : public IDTExtensibility2 {
 public:
  ConnectObject();
  ~ConnectObject();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override;

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application, int connectMode, IDispatch* addInInst,
                                         SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnDisconnection(int removeMode, SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override;

 private:
  void disconnect();

  std::atomic<ULONG> refs_{1};
  // The host's command bars outlive the add-in built on them.
  std::unique_ptr<ExcelCommandBars> bars_;
  std::unique_ptr<Addin> addin_;
};

}  // namespace vlrs::excel
