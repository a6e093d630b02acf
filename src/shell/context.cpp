#include "shell/context.h"

namespace vlrs {

Context::Context(BuildConstants constants) : constants_(std::move(constants)) {}

Context::~Context() {
  // Forms first: their destructors may still reach the ports.
  forms_.clear();
  retired_.clear();
  makers_.clear();
  loginListeners_.clear();
}

void Context::collectUnloadedForms() {
  retired_.clear();
}

}  // namespace vlrs
