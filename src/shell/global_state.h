#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vlrs {

// The highest TCP port, the most a proxy port may be.
inline constexpr std::int32_t kMaxPort = 65535;

// The process-wide record every part reads and writes by field name.
struct GlobalState {
  std::string GatewayHost;
  std::int32_t GatewayPort = 0;        // 0 = the scheme's default port
  std::string GatewayScheme = "http";  // "https" when the gateway address asks for it
  std::string BaseURL;
  std::string UserName;
  std::string Password;
  bool IsLoggedIn = false;
  bool CancelRequested = false;
  std::string ResellerDomain;
  std::int16_t ProxyType = 0;  // 0 = system configuration, 1 = direct, 3 = named proxy
  std::string ProxyName;
  std::int32_t ProxyPort = 0;  // 0 to kMaxPort
  std::string ProxyUserName;
  std::string ProxyUserPWD;
  // Preview hand-over: element 0 stays empty, 1..N hold the messages and their numbers.
  std::vector<std::string> PreviewMessages;
  std::vector<std::string> PreviewNumbers;
  bool PreviewConfirmed = false;
};

}  // namespace vlrs
