#pragma once
// FUZZ_CHECK(cond): an invariant a fuzz target checks. Unlike RONDA_ASSERT it is
// on in every build, so the replay under g++ and the libFuzzer build both stop
// (abort, with the condition printed) on the input that breaks it.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                   \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)
