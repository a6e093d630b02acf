#pragma once
// The Office add-in interface, declared here from its published identifier and member order (Office
// ships no header for mingw).
#include <oaidl.h>

namespace vlrs::excel {

enum ExtConnectMode {
  kExtConnectAfterStartup = 0,
  kExtConnectStartup = 1,
  kExtConnectExternal = 2,
  kExtConnectCommandLine = 3
};
enum ExtDisconnectMode { kExtDisconnectHostShutdown = 0, kExtDisconnectUserClosed = 1 };

// {B65AD801-ABAF-11D0-BB8B-00A0C90F2744}
inline constexpr GUID kIidExtensibility2 = {
    0xB65AD801, 0xABAF, 0x11D0, {0xBB, 0x8B, 0x00, 0xA0, 0xC9, 0x0F, 0x27, 0x44}};

struct IDTExtensibility2 : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application, int connectMode,
                                                 IDispatch* addInInst, SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnDisconnection(int removeMode, SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) = 0;
};

}  // namespace vlrs::excel
