// Procedural noise: in range, the same every run, and seamless at tile edges.
#include "engine/core/hash_noise.h"

#include <gtest/gtest.h>

namespace ronda {
namespace {

TEST(HashNoise, TilesSeamlesslyStaysInRangeAndRepeats) {
  for (int period : {1, 4, 16}) {
    for (float t : {0.0f, 0.13f, 0.5f, 0.91f}) {
      EXPECT_NEAR(TileFbm(0.0f, t, period, 3, 7), TileFbm(1.0f, t, period, 3, 7), 1e-5f) << period;
      EXPECT_NEAR(TileNoise(t, 0.0f, period, 7), TileNoise(t, 1.0f, period, 7), 1e-5f) << period;
      float v = TileFbm(t, 1 - t, period, 4, 99);
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
  }
  EXPECT_NE(TileNoise(0.3f, 0.3f, 8, 1), TileNoise(0.3f, 0.3f, 8, 2));  // the seed matters
  uint32_t a = 5, b = 5;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(HashRandom01(a), HashRandom01(b));
  EXPECT_EQ(a, 9u);
  EXPECT_NE(HashPoint(1, 2, 3), HashPoint(2, 1, 3));
}

}  // namespace
}  // namespace ronda
