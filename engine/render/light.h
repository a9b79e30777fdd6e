#pragma once
// Lights: one directional sun (colour, intensity, shadows and their strength)
// and a few spot and point lights (headlight beams, street lamps).
#include "engine/core/component.h"

namespace ronda {

enum class LightType { Directional, Spot, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  Light() = default;
  explicit Light(LightType type) : type_(type) {}

  LightType type() const { return type_; }
  void SetType(LightType t) { type_ = t; }
  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = std::max(0.0f, i); }
  /// Reach of spot and point lights in metres.
  float range() const { return range_; }
  void SetRange(float r) { range_ = std::max(0.0f, r); }
  /// Full cone angle of a spot light in degrees.
  float spotAngle() const { return spotAngle_; }
  void SetSpotAngle(float a) { spotAngle_ = Mathf::Clamp(a, 1.0f, 179.0f); }
  LightShadows shadows() const { return shadows_; }
  void SetShadows(LightShadows s) { shadows_ = s; }
  /// 0 no darkening in shadow, 1 full.
  float shadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float s) { shadowStrength_ = Mathf::Clamp01(s); }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int m) { cullingMask_ = m; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType type_ = LightType::Directional;
  Color color_{1.0f, 0.96f, 0.88f, 1};
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spotAngle_ = 30.0f;
  LightShadows shadows_ = LightShadows::Soft;
  float shadowStrength_ = 1.0f;
  int cullingMask_ = -1;
};

}  // namespace ronda
