#pragma once
// A line through points, drawn as a ribbon that faces the camera (guide paths).
#include <vector>

#include "engine/render/renderer.h"

namespace ronda {

class LineRenderer : public Renderer {
 public:
  LineRenderer() : Renderer(Kind::Line) {}

  int positionCount() const { return int(points_.size()); }
  void SetPositionCount(int n) { points_.resize(size_t(std::max(0, n)), Vector3(0)); }
  void SetPosition(int i, const Vector3& p) {
    if (i >= 0 && i < int(points_.size())) points_[size_t(i)] = p;
  }
  Vector3 GetPosition(int i) const {
    return i >= 0 && i < int(points_.size()) ? points_[size_t(i)] : Vector3(0);
  }
  void SetPositions(const std::vector<Vector3>& p) { points_ = p; }
  const std::vector<Vector3>& positions() const { return points_; }

  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  void SetWidth(float w) { startWidth_ = endWidth_ = w; }
  Color startColor() const { return startColor_; }
  void SetStartColor(const Color& c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void SetEndColor(const Color& c) { endColor_ = c; }
  /// Points are world positions (else relative to this object).
  bool useWorldSpace() const { return worldSpace_; }
  void SetUseWorldSpace(bool w) { worldSpace_ = w; }
  bool loop() const { return loop_; }
  void SetLoop(bool l) { loop_ = l; }
  /// Texture coordinates repeat along the line every `textureTileLength` metres (0: stretch once).
  float textureTileLength() const { return tile_; }
  void SetTextureTileLength(float t) { tile_ = t; }

  /// The points in world space.
  std::vector<Vector3> WorldPoints() const;
  Bounds bounds() const override;

 private:
  std::vector<Vector3> points_;
  float startWidth_ = 1.0f, endWidth_ = 1.0f;
  Color startColor_{1, 1, 1, 1}, endColor_{1, 1, 1, 1};
  bool worldSpace_ = true;
  bool loop_ = false;
  float tile_ = 0;
};

}  // namespace ronda
