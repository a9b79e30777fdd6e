/*
 * Turns a failed assertion into one log line, then ends the process.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace ronda::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  std::string text = std::string("assertion failed: ") + condition + " (" +
                     (message ? message : "") + ") at " + file + ":" + std::to_string(line);
  Log::Error(text);
  // abort() need not flush open streams, so buffered text could be lost.
  std::fflush(stderr);
  std::abort();
}

}  // namespace ronda::detail
