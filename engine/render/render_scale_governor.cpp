#include "engine/render/render_scale_governor.h"

#include <algorithm>
#include <cmath>

namespace ronda {

namespace {
constexpr float kStep = 0.05f;
constexpr float kHigh = 0.85f;  // of the budget: start lowering here, before the target is missed
constexpr float kLow = 0.65f;   // of the budget: room to raise
constexpr float kHitch = 0.1f;  // seconds: a loading hitch, not the scene's cost
constexpr int kSettleFrames = 6;
constexpr int kCalmFrames = 90;  // about 1.5 s of quick frames before raising
}  // namespace

void RenderScaleGovernor::Reset(float start) {
  scale_ = std::clamp(start, minScale, maxScale);
  fresh_ = true;
  settle_ = 0;
  calm_ = 0;
}

void RenderScaleGovernor::Report(float frameSeconds) {
  if (!(frameSeconds > 0) || frameSeconds > kHitch || targetFps <= 0) return;
  average_ = fresh_ ? frameSeconds : average_ * 0.75f + frameSeconds * 0.25f;
  fresh_ = false;
  if (settle_ > 0) {
    --settle_;
    return;
  }
  const float budget = 1.0f / targetFps;
  if (average_ > budget * kHigh && scale_ > minScale) {
    // Pixel work goes with the square of the scale: jump most of the way at once.
    float wanted = scale_ * std::sqrt(budget * 0.75f / average_);
    float next = std::clamp(wanted, scale_ - 0.25f, scale_ - kStep);
    scale_ = std::max(minScale, std::floor(next / kStep + 1e-3f) * kStep);
    settle_ = kSettleFrames;
    calm_ = 0;
    fresh_ = true;
  } else if (average_ < budget * kLow && scale_ < maxScale) {
    if (++calm_ >= kCalmFrames) {
      scale_ = std::min(maxScale, scale_ + kStep);
      settle_ = kSettleFrames;
      calm_ = 0;
      fresh_ = true;
    }
  } else {
    calm_ = 0;
  }
}

}  // namespace ronda
