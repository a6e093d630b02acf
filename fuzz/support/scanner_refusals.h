#pragma once
#include <cstdio>
#include <string>

#include "support/fuzz_check.h"

namespace vlrs::fuzz {

// The content scanner and expat refuse the same parts for the same reason. Only where and how expat
// finds a part malformed may differ: that can depend on where its input was cut, and the scanner
// hands it the rest in other pieces.
inline void CheckSameRefusal(const std::string& scanned, const std::string& expat) {
  const auto malformed = [](const std::string& error) {
    return error.find("is not well-formed XML") != std::string::npos;
  };
  const bool same =
      scanned.empty() == expat.empty() && ((malformed(scanned) && malformed(expat)) || scanned == expat);
  if (!same) std::fprintf(stderr, "scanner: %s\nexpat:   %s\n", scanned.c_str(), expat.c_str());
  VLRS_FUZZ_CHECK(same);
}

}  // namespace vlrs::fuzz
