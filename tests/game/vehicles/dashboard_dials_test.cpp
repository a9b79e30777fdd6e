// The cockpit needles follow speed and engine speed within their dials.
#include "game/vehicles/dashboard_dials.h"

#include <gtest/gtest.h>

namespace ronda {
namespace {

TEST(DashboardDials, NeedleSweepsFromLowerLeftToLowerRightAndStopsAtTheEnds) {
  struct Case {
    float value, top, angle;
  };
  for (Case c : {Case{0, 200, 120},
                 {100, 200, 0},
                 {200, 200, -120},
                 {260, 200, -120},  // pinned at the top
                 {-30, 200, 84},    // reversing reads forwards
                 {4000, 8000, 0},
                 {50, 0, 120}}) {  // a dial without a scale rests
    EXPECT_NEAR(DashboardDials::NeedleAngle(c.value, c.top, 120, -240), c.angle, 1e-3f)
        << c.value << "/" << c.top;
  }
}

}  // namespace
}  // namespace ronda
