/*
 * Turns the exception being handled into a number and a description by throwing it again and
 * sorting it by type.
 */
#include "account/handler_error.h"

#include <exception>
#include <new>

#include "base/runtime_error.h"

namespace vlrs {

namespace {

constexpr int kErrOutOfMemory = 7;

}  // namespace

HandlerError CurrentHandlerError() {
  try {
    // Without an exception in flight this ends the program through std::terminate.
    throw;
  } catch (const RuntimeError& e) {
    return {e.number(), e.description()};
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so its handler has to come before the general
    // one.
    return {kErrOutOfMemory, "Out of memory"};
  } catch (const std::exception& e) {
    return {kErrApplication, e.what()};
  } catch (...) {
    return {kErrApplication, "Application-defined or object-defined error"};
  }
}

}  // namespace vlrs
