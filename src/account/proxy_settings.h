#pragma once

namespace vlrs {

class Context;

// Loads the proxy fields of the state from the settings, in the order ProxyType, ProxyName,
// ProxyPort, ProxyUserName, ProxyUserPWD (unprotected; a value that is not a protected one is used as
// it stands). If a step fails (a number beyond 16 bits), ProxyType becomes 1 (direct), the fields
// read so far keep their new values, the rest keep theirs; nothing is shown.
void GetProxySettings(Context& ctx);

}  // namespace vlrs
