#pragma once
#include <string>

namespace vlrs {

// The error a handler caught, as its message shows it.
struct HandlerError {
  int number = 0;
  std::string description;
};

// Call inside a catch block: the number and description of the error being handled (a RuntimeError's
// own; for any other exception the host's generic error).
HandlerError CurrentHandlerError();

}  // namespace vlrs
