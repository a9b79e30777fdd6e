#pragma once
// Sunlight baked into the ground. Where static scenery (buildings, trees,
// lamp posts) stands between the sun and the ground, a top-down shade map
// holds less sun; receivers (roads, pavements: materials with the keyword
// "BAKED_SHADOWS") take it as the sun's visibility when no shadow map is
// drawn. It costs one texture read per ground pixel and no extra geometry,
// which is what a software renderer can afford.
//
// The bake follows the sun: once the scene's sun has turned by more than
// `retuneDegrees`, the map is baked again a band of rows per frame and sent
// when complete. Casters are fixed boxes taken when collected, so what moves
// later (traffic, people) casts nothing; it has blob shadows of its own.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace ronda {

class Texture;
class World;

class StaticShadows : public Component {
 public:
  struct Caster {
    Bounds box;          // world space
    bool round = false;  // the ellipsoid inside the box (a tree's crown)
  };
  float retuneDegrees = 2.0f;
  int resolution = 512;    // texels along each side of the map
  int rowsPerFrame = 64;   // of a bake under way
  float groundHeight = 0;  // where the shade is worked out (metres)
  float maxArea = 260;     // metres: the widest side the map covers

  /// Casters: active mesh renderers that cast shadows and stand over 1.5 m
  /// (named "Crown": round). Receivers: active opaque ones that cast none and
  /// are flat (under 0.3 m high); their materials get the keyword.
  void Collect(World& world);
  void AddCaster(const Caster& c) { casters_.push_back(c); }

  /// Bakes the whole map for the direction towards the sun (unit length) and
  /// hands it to the scene's lighting.
  void BakeAll(const Vector3& toSun);
  /// 1 in sun, 0 in shade, at a point on the ground.
  bool Shaded(const Vector3& p, const Vector3& toSun) const;
  size_t casterCount() const { return casters_.size(); }
  const std::shared_ptr<Texture>& map() const { return map_; }
  /// World x, z to map coordinates: uv = xz * st.xy + st.zw.
  Vector4 mapTransform() const { return st_; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Begin(const Vector3& toSun);  // area and caster lists for a new bake
  void BakeRows(int from, int to);
  void Publish();

  std::vector<Caster> casters_;
  std::shared_ptr<Texture> map_;
  std::vector<uint8_t> rows_;  // the bake under way, one byte per texel
  Vector4 st_{0, 0, 0, 0}, baking_st_{0, 0, 0, 0};
  Vector3 bakedFor_{0, 0, 0};  // the sun of the map in use
  Vector3 baking_{0, 0, 0};    // the sun of the bake under way
  int nextRow_ = -1;           // -1: no bake under way
  // Per cell of a coarse grid over the map: the casters whose shade reaches it.
  int cells_ = 16;
  std::vector<std::vector<int>> cellCasters_;
  float x0_ = 0, z0_ = 0, size_ = 1;
};

}  // namespace ronda
