/*
 * Turns the two timed waits into absolute resume times on the world's clocks, and ends the process
 * when a routine throws.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace ronda {

void Routine::promise_type::unhandled_exception() {
  Log::Error("a routine threw an exception");
  std::terminate();
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::Seconds;
  // Fixed at the moment of the co_await: waiting 0.5 seconds at time 12 gives 12.5.
  until = World::Current().time().time + double(w.seconds);
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::Realtime;
  until = World::Current().time().realtimeSinceStartup + double(w.seconds);
  return {};
}

}  // namespace ronda
