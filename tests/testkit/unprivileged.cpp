/*
 * Forks, runs the check in the child and turns its gtest result into an exit code that the parent
 * reads as a bool.
 */
#include "tests/testkit/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ronda {

namespace {

bool Run(const std::function<void()>& check, bool dropRights) {
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (dropRights && ::geteuid() == 0) {
      constexpr gid_t kNobody = 65534;
      // The user id goes last, because the process may no longer change its groups once it has
      // stopped being root.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        _exit(3);
    }
    check();
    // _exit skips the exit handlers inherited from the test process.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool RunUnprivileged(const std::function<void()>& check) { return Run(check, true); }
bool RunInChild(const std::function<void()>& check) { return Run(check, false); }

}  // namespace ronda
