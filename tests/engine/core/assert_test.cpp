// Assertions are forced on here whatever the build type, to check what a
// failing one does in debug and sanitizer builds.
#define RONDA_ASSERTS 1
#include "engine/core/assert.h"

#include <gtest/gtest.h>

namespace ronda {
namespace {

int Checked(int v) {
  RONDA_ASSERT(v >= 0, "negative count");
  return v;
}

TEST(AssertTest, HoldingConditionPassesAndFailingOneAbortsWithWhereAndWhy) {
  EXPECT_EQ(Checked(3), 3);
  EXPECT_DEATH(Checked(-1), "assertion failed: v >= 0 \\(negative count\\) at .*assert_test.cpp");
}

}  // namespace
}  // namespace ronda
