// The light bar's strip cells and flare patterns, worked by hand.
#include "game/vehicles/vehicle_fx_lightbar.h"

#include <gtest/gtest.h>

#include <string>

namespace ronda {
namespace {

TEST(LightBarStrip, CellAndOffsetAtAGivenTime) {
  struct Case {
    int pattern;
    float time;
    int cell;
    float offsetX;
  };
  const Case cases[] = {
      {0, 0.05f, 0, 0 / 16.0f},   // 10 fps: frame 0
      {0, 0.15f, 1, 1 / 16.0f},   // frame 1
      {0, 0.25f, 0, 0 / 16.0f},   // frame 2 wraps to cell 0
      {1, 0.40f, 1, 3 / 16.0f},   // 3 fps: frame 1, columns from 2
      {2, 0.55f, 3, 7 / 16.0f},   // 6 fps: frame 3 of 4, columns from 4
      {2, 0.70f, 0, 4 / 16.0f},   // frame 4 wraps
      {3, 0.30f, 1, 13 / 16.0f},  // 4 fps, columns from 12
      {5, 0.10f, 0, 14 / 16.0f},  // 4 fps, columns from 14
      {6, 0.34f, 2, 10 / 16.0f},  // 6 fps: frame 2, columns from 8
      {7, 0.50f, 7, 11 / 16.0f},  // 14 fps: frame 7 of 8, columns from 4
      {7, 0.58f, 0, 4 / 16.0f},   // frame 8 wraps
      {7, 100.0f, 0, 4 / 16.0f},  // 1400 frames: 1400 mod 8 = 0
  };
  for (const Case& c : cases) {
    const LightBarPattern& p = LightBar::Pattern(c.pattern);
    int cell = LightBar::Cell(p, c.time);
    EXPECT_EQ(cell, c.cell) << "pattern " << c.pattern << " at " << c.time;
    Vector2 o = LightBar::Offset(p, cell);
    EXPECT_FLOAT_EQ(o.x, c.offsetX) << "pattern " << c.pattern << " at " << c.time;
    EXPECT_FLOAT_EQ(o.y, 0.0f);
  }
}

TEST(LightBarStrip, PatternFourRepeatsPatternZeroOnTheStrip) {
  const LightBarPattern& a = LightBar::Pattern(0);
  const LightBarPattern& b = LightBar::Pattern(4);
  EXPECT_EQ(a.startColumn, b.startColumn);
  EXPECT_EQ(a.cells, b.cells);
  EXPECT_EQ(a.framesPerSecond, b.framesPerSecond);
  EXPECT_NE(a.flarePattern, b.flarePattern);
  // No pattern reads past the strip.
  for (int i = 0; i < LightBar::kCarPatterns; ++i) {
    const LightBarPattern& p = LightBar::Pattern(i);
    EXPECT_LE(p.startColumn + p.cells, LightBar::kColumns) << i;
  }
}

// Each row: flare pattern, cell, then the four left and four right flares
// (k = 0..3) as "1" lit and "." dark.
TEST(LightBarFlares, WhichFlaresBurnInEachCell) {
  struct Case {
    int flarePattern, cell;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {0, 0, "....", "...."}, {0, 1, "1111", "1111"}, {4, 1, "1111", "1111"},
      {9, 1, "1111", "1111"},  // unknown: as pattern 0
      {1, 0, "....", "1111"}, {1, 1, "1111", "...."}, {2, 0, "1...", "1..."},
      {2, 3, "...1", "...1"}, {3, 0, "1.1.", ".1.1"}, {3, 1, ".1.1", "1.1."},
      {5, 0, "..11", "..11"}, {5, 1, "....", "...."}, {6, 0, "...1", "...1"},
      {6, 3, "1...", "1..."}, {6, 1, "..1.", "..1."}, {7, 0, "1...", "1..."},
      {7, 3, "...1", "...1"}, {7, 4, "...1", "...1"}, {7, 7, "1...", "1..."},
      {7, 5, "..1.", "..1."},
  };
  for (const Case& c : cases) {
    std::string left, right;
    for (int k = 0; k < 4; ++k) {
      left += LightBar::FlareOn(c.flarePattern, c.cell, k, true) ? '1' : '.';
      right += LightBar::FlareOn(c.flarePattern, c.cell, k, false) ? '1' : '.';
    }
    EXPECT_EQ(left, c.left) << "flare pattern " << c.flarePattern << " cell " << c.cell;
    EXPECT_EQ(right, c.right) << "flare pattern " << c.flarePattern << " cell " << c.cell;
  }
}

}  // namespace
}  // namespace ronda
