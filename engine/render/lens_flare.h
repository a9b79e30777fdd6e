#pragma once
// A lens flare: a glow with a streak drawn over the scene at the object's
// position, scaled by `brightness`, hidden when something stands in front.
#include "engine/core/component.h"

namespace ronda {

class LensFlare : public Component {
 public:
  float brightness() const { return brightness_; }
  void SetBrightness(float b) { brightness_ = std::max(0.0f, b); }
  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  /// How fast the flare fades in and out, per second.
  float fadeSpeed() const { return fadeSpeed_; }
  void SetFadeSpeed(float s) { fadeSpeed_ = s; }
  /// Glow radius at brightness 1, as a fraction of the screen height.
  float size() const { return size_; }
  void SetSize(float s) { size_ = s; }
  /// What is drawn now: follows brightness at fadeSpeed (the backend moves it).
  float shownBrightness() const { return shown_; }
  void SetShownBrightness(float b) { shown_ = b; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float brightness_ = 1.0f;
  Color color_{1, 1, 1, 1};
  float fadeSpeed_ = 3.0f;
  float size_ = 0.08f;
  float shown_ = 0.0f;
};

}  // namespace ronda
