#pragma once
// The light bar's animation: eight patterns over a strip of 16 frames, each a
// run of cells shown at its own frame rate, and which of the bar's left and
// right flares burn in each cell.
#include "engine/core/math.h"

namespace ronda {

struct LightBarPattern {
  int startColumn;
  int cells;
  float framesPerSecond;
  int flarePattern;
};

namespace LightBar {

inline constexpr int kColumns = 16;
inline constexpr int kRows = 1;
inline constexpr float kPatternSeconds = 4.0f;
inline constexpr int kCarPatterns = 8;
inline constexpr int kBikePatterns = 2;

/// Pattern `index` (0..7); out-of-range indices wrap.
const LightBarPattern& Pattern(int index);
/// The cell shown at `time` seconds of game time.
int Cell(const LightBarPattern& p, float time);
/// "_MainTex" offset of a cell of the strip.
Vector2 Offset(const LightBarPattern& p, int cell);
/// Whether left (or right) flare `k` burns in `cell` under flare pattern `flarePattern`.
bool FlareOn(int flarePattern, int cell, int k, bool left);

}  // namespace LightBar
}  // namespace ronda
