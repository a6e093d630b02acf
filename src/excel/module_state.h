#pragma once

namespace vlrs::excel {

// What an in-process COM server must count for DllCanUnloadNow: its live objects and the class
// factory's locks. This is the library's only state of its own; it lives as long as the DLL.
void ModuleAddRef();
void ModuleRelease();
bool ModuleInUse();
// The DLL's own module handle (an HINSTANCE).
void* ModuleHandle();
void SetModuleHandle(void* module);

}  // namespace vlrs::excel
