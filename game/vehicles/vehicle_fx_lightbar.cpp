#include "game/vehicles/vehicle_fx_lightbar.h"

#include <cmath>

namespace ronda {
namespace LightBar {

namespace {
constexpr LightBarPattern kPatterns[kCarPatterns] = {
    {0, 2, 10, 0}, {2, 2, 3, 1},  {4, 4, 6, 2}, {12, 2, 4, 3},
    {0, 2, 10, 4}, {14, 2, 4, 5}, {8, 4, 6, 6}, {4, 8, 14, 7},
};
}  // namespace

const LightBarPattern& Pattern(int index) {
  int i = index % kCarPatterns;
  if (i < 0) i += kCarPatterns;
  return kPatterns[i];
}

int Cell(const LightBarPattern& p, float time) {
  if (p.cells <= 0) return 0;
  // Truncated like a cast; game time is never negative.
  int frame = int(time * p.framesPerSecond);
  int cell = frame % p.cells;
  return cell < 0 ? cell + p.cells : cell;
}

Vector2 Offset(const LightBarPattern& p, int cell) {
  const int row = 0;
  float x = float(cell % kColumns + p.startColumn) / float(kColumns);
  float y = 1.0f - 1.0f / float(kRows) - float(cell / kColumns + row) / float(kRows);
  return {x, y};
}

bool FlareOn(int flarePattern, int cell, int k, bool left) {
  switch (flarePattern) {
    case 1:
      return left ? cell == 1 : cell == 0;
    case 2:
      return cell == k;
    case 3:
      // Odd and even flares burn in opposite cells, mirrored left to right.
      if (k % 2 != 0) return left ? cell == 1 : cell == 0;
      return left ? cell == 0 : cell == 1;
    case 5:
      return k >= 2 && cell == 0;
    case 6:
      return cell + k == 3;
    case 7: {
      // A light running out along the bar and back.
      int m = cell < 4 ? cell : 7 - cell;
      return m == k;
    }
    default:
      return cell == 1;
  }
}

}  // namespace LightBar
}  // namespace ronda
