#pragma once
#include <stdexcept>

namespace vlrs {

// A file whose bytes break the rules of its format. what() is the reason in words a user can read
// ("a chain of its sectors runs in a loop"); the reader that knows the file's name wraps it into
// the file's read error.
class FileStructureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vlrs
