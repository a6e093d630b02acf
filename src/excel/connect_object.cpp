/*
 * Implements the COM object through which Excel loads the add-in: it counts references, answers
 * for its interfaces, and builds or takes down the add-in as Excel connects and disconnects. It
 * starts with one reference, which belongs to its creator. Teardown is shared by OnDisconnection,
 * a failed connection and the destructor, so it must bear being run twice.
 */
#include "excel/connect_object.h"

#include "addin/addin.h"
#include "excel/excel_addin_wiring.h"
#include "excel/excel_command_bars.h"
#include "excel/module_state.h"

namespace vlrs::excel {

ConnectObject::ConnectObject() {
  ModuleAddRef();
}

ConnectObject::~ConnectObject() {
  disconnect();
  ModuleRelease();
}

HRESULT ConnectObject::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
      IsEqualIID(iid, kIidExtensibility2)) {
    *out = static_cast<IDTExtensibility2*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG ConnectObject::AddRef() {
  return ++refs_;
}

ULONG ConnectObject::Release() {
  // The count is kept in a local because the members are gone after the delete.
  const ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

// Excel calls the add-in through its table of methods; nothing is reached by name.
HRESULT ConnectObject::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}
HRESULT ConnectObject::GetTypeInfo(UINT, LCID, ITypeInfo**) {
  return E_NOTIMPL;
}
HRESULT ConnectObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return DISP_E_UNKNOWNNAME;
}
HRESULT ConnectObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT ConnectObject::OnConnection(IDispatch* application, int, IDispatch*, SAFEARRAY**) {
  if (!application) return E_INVALIDARG;
  // A repeated connection keeps the add-in already built.
  if (addin_) return S_OK;
  // A C++ exception must not cross the COM boundary into Excel, so it becomes a failure code.
  try {
    const Late app = Late::Of(application);
    bars_ = std::make_unique<ExcelCommandBars>(app.getObject(L"CommandBars"));
    addin_ = BuildExcelAddin(app, *bars_);
    addin_->connectToHost();
    return S_OK;
  } catch (...) {
    // The connection entry reports its own failures; what is left is let go of.
    disconnect();
    return E_FAIL;
  }
}

HRESULT ConnectObject::OnDisconnection(int, SAFEARRAY**) {
  disconnect();
  return S_OK;
}

HRESULT ConnectObject::OnAddInsUpdate(SAFEARRAY**) {
  return S_OK;
}
HRESULT ConnectObject::OnStartupComplete(SAFEARRAY**) {
  return S_OK;
}
HRESULT ConnectObject::OnBeginShutdown(SAFEARRAY**) {
  return S_OK;
}

void ConnectObject::disconnect() {
  // An exception here is dropped so that the steps below still run and the destructor does not
  // throw.
  try {
    if (addin_) addin_->disconnect();
  } catch (...) {
  }
  // The add-in goes before the bars because it holds a reference to them.
  addin_.reset();
  if (bars_) bars_->removeAdded();
  bars_.reset();
}

}  // namespace vlrs::excel
