#pragma once
// The three quality levels (0 low, 1 medium, 2 high) and the shadow switch.
#include <string>
#include <vector>

#include "engine/render/graphics.h"

namespace ronda {

struct QualitySettings {
  static int GetQualityLevel() { return Graphics::Current().qualityLevel(); }
  static void SetQualityLevel(int level, bool /*applyExpensiveChanges*/ = true) {
    Graphics::Current().SetQualityLevel(level);
  }
  static std::vector<std::string> names() { return {"Low", "Medium", "High"}; }
  static ShadowQuality shadows() { return Graphics::Current().shadows(); }
  static void SetShadows(ShadowQuality s) { Graphics::Current().SetShadows(s); }
  static float shadowDistance() { return Graphics::Current().quality().shadowDistance; }
  static int antiAliasing() { return Graphics::Current().quality().antiAliasing; }
  /// Samples per pixel for every level (0 switches multisampling off).
  static void SetAntiAliasing(int samples) { Graphics::Current().SetAntiAliasing(samples); }
  static int vSyncCount() { return Graphics::Current().vSyncCount(); }
  static void SetVSyncCount(int count) { Graphics::Current().SetVSyncCount(count); }
};

}  // namespace ronda
