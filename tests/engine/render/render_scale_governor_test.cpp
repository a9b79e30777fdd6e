// The 3D render-scale governor and the stored render-scale choice.
#include "engine/render/render_scale_governor.h"

#include <gtest/gtest.h>

#include "engine/render/graphics.h"

namespace ronda {
namespace {

// Frames whose cost follows the pixels drawn: `fullFrame` seconds at scale 1.
float Frames(RenderScaleGovernor& g, float fullFrame, int frames, float fixedCost = 0.002f) {
  for (int i = 0; i < frames; ++i) g.Report(fixedCost + fullFrame * g.scale() * g.scale());
  return g.scale();
}

TEST(RenderScaleGovernor, SettlesWhereFramesFitTheTarget) {
  struct Case {
    float fullFrame, lowest, highest;
  };
  // 60 fps target: 16.7 ms a frame.
  for (Case c : {Case{0.008f, 1.0f, 1.0f},     // quick enough: stays full
                 Case{0.022f, 0.6f, 0.85f},    // a bit slow: lowered, not to the floor
                 Case{0.060f, 0.5f, 0.5f}}) {  // far too slow: the floor, never below
    RenderScaleGovernor g;
    float s = Frames(g, c.fullFrame, 600);
    EXPECT_GE(s, c.lowest) << c.fullFrame;
    EXPECT_LE(s, c.highest) << c.fullFrame;
    EXPECT_LT(0.002f + c.fullFrame * s * s, 1.0f / 60 + (s <= g.minScale ? 1.0f : 0.0f))
        << c.fullFrame;
  }
}

TEST(RenderScaleGovernor, LowersBeforeTheTargetIsMissedAndRecoversWhenQuick) {
  RenderScaleGovernor g;
  // Frames at 90 % of the budget already count as too slow.
  Frames(g, 0.9f / 60 - 0.002f, 30);
  EXPECT_LT(g.scale(), 1.0f);
  // A light scene afterwards: back to full, a step at a time.
  float before = g.scale();
  Frames(g, 0.004f, 30);
  EXPECT_FLOAT_EQ(g.scale(), before);  // not at once
  Frames(g, 0.004f, 2000);
  EXPECT_FLOAT_EQ(g.scale(), 1.0f);
  // Nonsense times change nothing.
  g.Report(0);
  g.Report(-1);
  EXPECT_FLOAT_EQ(g.scale(), 1.0f);
}

TEST(RenderScaleSetting, FixedPercentOverridesTheGovernor) {
  World world;
  Graphics& gfx = world.Get<Graphics>();
  gfx.governor().Reset(0.5f);
  gfx.SetRenderScaleSetting(0);
  EXPECT_FLOAT_EQ(gfx.renderScale(), 0.5f);
  struct Case {
    int stored;
    float scale;
  };
  for (Case c : {Case{75, 0.75f}, {100, 1.0f}, {20, 0.5f}, {400, 1.0f}}) {
    gfx.SetRenderScaleSetting(c.stored);
    EXPECT_FLOAT_EQ(gfx.renderScale(), c.scale) << c.stored;
  }
  // Combined with the reduced resolution.
  gfx.SetRenderScaleSetting(50);
  gfx.SetRenderScale(0.5f);
  EXPECT_FLOAT_EQ(gfx.renderScale(), 0.25f);
}

}  // namespace
}  // namespace ronda
