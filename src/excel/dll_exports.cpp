// The in-process server's entry points: the class object, unloading, and self-registration.
#include <windows.h>

#include <string>

#include "excel/addin_identity.h"
#include "excel/connect_object.h"
#include "excel/module_state.h"
#include "excel/registration.h"

using namespace vlrs::excel;

namespace {

class ClassFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // One factory for the life of the DLL: it counts as a lock only through LockServer.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) ConnectObject();
    if (!object) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    lock ? ModuleAddRef() : ModuleRelease();
    return S_OK;
  }
};

ClassFactory& Factory() {
  static ClassFactory factory;
  return factory;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetModuleHandle(module);
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, kClsidConnect)) return CLASS_E_CLASSNOTAVAILABLE;
  return Factory().QueryInterface(iid, out);
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return ModuleInUse() ? S_FALSE : S_OK;
}

// For the current user, as a user installs it.
__declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
  return Register(RegistrationScope::CurrentUser);
}
__declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return Unregister(RegistrationScope::CurrentUser);
}

// regsvr32 /n /i:machine registers for the whole machine (and /u /n /i:machine removes that).
__declspec(dllexport) HRESULT STDAPICALLTYPE DllInstall(BOOL install, LPCWSTR command) {
  const RegistrationScope scope = command && lstrcmpiW(command, L"machine") == 0
                                      ? RegistrationScope::Machine
                                      : RegistrationScope::CurrentUser;
  return install ? Register(scope) : Unregister(scope);
}

}  // extern "C"
