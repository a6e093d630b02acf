#pragma once
#include <cstdio>
#include <cstdlib>

// Stops the run as a finding when a property of the code under test does not hold; the fuzzer keeps
// the input that broke it.
#define VLRS_FUZZ_CHECK(condition)                                                          \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
