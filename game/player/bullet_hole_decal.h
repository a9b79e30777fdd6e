#pragma once
// The bullet hole inside the pooled impact effect: a quad showing one random
// frame of a texture atlas (`frames` columns × rows), optionally spun about
// its normal, that lives `lifetime` seconds and fades out linearly over the
// last `fadeoutpercent` percent of it. Each reuse by the pool starts it anew.
#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ronda {

class Material;
class Mesh;
class MeshRenderer;

class BulletHoleDecal : public Component {
 public:
  std::array<Vector2, 4> quadUVs{Vector2(0, 0), Vector2(0, 1), Vector2(1, 0), Vector2(1, 1)};
  float lifetime = 10;
  float fadeoutpercent = 80;
  Vector2 frames{1, 1};  // atlas columns (x) and rows (y)
  bool randomRotation = false;
  float life = 0, fadeout = 0;
  Color color{1, 1, 1, 1};
  float orgAlpha = 1;
  std::shared_ptr<Material> material;

  /// The atlas frame picked at the last enable.
  int frame() const { return frame_; }
  /// Frame n's texture coordinates for corner i (columns × rows atlas).
  static Vector2 FrameUV(Vector2 corner, int n, Vector2 frames);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Routine Fade();
  std::shared_ptr<Mesh> mesh_;
  MeshRenderer* renderer_ = nullptr;
  RoutineHandle fadeRoutine_{};
  int frame_ = 0;
};

}  // namespace ronda
