#pragma once
// Merges the static scenery under its object into a few large meshes when it
// is created: every active descendant mesh renderer with one material is
// folded into a combined mesh per material, shadow setting and 50 m cell (so
// the camera still culls by area), and its own renderer is switched off.
// Colliders and everything else stay. Put it on a parent of things that never
// move; build the children first, then add this component.
#include "engine/core/component.h"

namespace ronda {

class ManualBatch : public Component {
 public:
  /// Renderers folded into batches, and batches made (for tests and the dump).
  int merged = 0;
  int batches = 0;
  static constexpr float kCell = 50.0f;

  void Combine();

 protected:
  void Awake() override { Combine(); }
};

}  // namespace ronda
