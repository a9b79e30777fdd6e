#pragma once
// Runs a check in a child process without the right to read or write other
// users' files (as "nobody" when the tests run as root), so permission
// failures can be tested on any machine. The child's gtest failures show on
// stderr; the call returns true when the child finished without failures.
#include <functional>

namespace ronda {

bool RunUnprivileged(const std::function<void()>& check);
/// The same in a child that keeps this process's rights (for limits such as
/// RLIMIT_FSIZE that must not stay on the test process).
bool RunInChild(const std::function<void()>& check);

}  // namespace ronda
