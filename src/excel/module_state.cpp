/*
 * Keeps a process-wide count of uses, zero meaning none are left, and the module handle that
 * registration reads.
 */
#include "excel/module_state.h"

#include <atomic>

namespace vlrs::excel {

namespace {
std::atomic<long> g_uses{0};
void* g_module = nullptr;
}  // namespace

void ModuleAddRef() {
  ++g_uses;
}
void ModuleRelease() {
  --g_uses;
}
bool ModuleInUse() {
  return g_uses.load() != 0;
}
void* ModuleHandle() {
  return g_module;
}
void SetModuleHandle(void* module) {
  g_module = module;
}

}  // namespace vlrs::excel
