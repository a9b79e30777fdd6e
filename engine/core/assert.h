#pragma once
// RONDA_ASSERT(cond, message): an invariant of the code, not a check of outside
// input. On in debug and sanitizer builds (and whenever RONDA_ASSERTS is defined),
// compiled out in release builds: a failure logs the condition, the message and
// where it was, then aborts so the broken state is caught where it arose.
// The condition must have no side effects the program relies on.

namespace ronda::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);
}  // namespace ronda::detail

#if !defined(RONDA_ASSERTS) && !defined(NDEBUG)
#define RONDA_ASSERTS 1
#endif

#if defined(RONDA_ASSERTS) && RONDA_ASSERTS
#define RONDA_ASSERT(cond, message)                                                 \
  do {                                                                              \
    if (!(cond)) ::ronda::detail::AssertFailed(#cond, message, __FILE__, __LINE__); \
  } while (false)
#else
// Still parsed (names stay checked) but never evaluated.
#define RONDA_ASSERT(cond, message)       \
  do {                                    \
    if (false && (cond)) (void)(message); \
  } while (false)
#endif
