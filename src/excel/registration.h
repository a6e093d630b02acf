#pragma once
#include <windows.h>

namespace vlrs::excel {

// Per user: HKCU\Software\Classes and Excel's add-in list below HKCU. Per machine: the same below
// HKLM (what Wine's programs see, since Wine does not merge the user's classes into HKCR).
enum class RegistrationScope { CurrentUser, Machine };

// The class (its DLL, apartment threading), the programmatic identifier and the add-in entry
// (friendly name and description the same text, load behaviour 3).
HRESULT Register(RegistrationScope scope);
// Removes every key Register made; keys that are not there are no error.
HRESULT Unregister(RegistrationScope scope);

}  // namespace vlrs::excel
