#pragma once
// A soft dark patch on the ground under a vehicle or a person: a flat quad
// with a radial fade, drawn blended just above the ground. It stands in for
// real shadows where those are off (a software renderer's first run), and
// costs a few pixels instead of a shadow map. The patch stays flat: each frame
// it sits `lift` above its parent's origin (the feet, or the ground between a
// car's axles) and turns only with the parent's heading.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class GameObject;
class Material;
class Mesh;

class BlobShadow : public Component {
 public:
  float lift = 0.03f;  // metres above the parent's origin
  /// Adds a patch of `size` (x across, y along) under `parent`, darkest at `strength`.
  static BlobShadow* Add(GameObject* parent, Vector2 size, float strength = 0.55f);
  /// The shared material of patches of one strength.
  static std::shared_ptr<Material> SharedMaterial(float strength);

 protected:
  void LateUpdate() override;
};

}  // namespace ronda
