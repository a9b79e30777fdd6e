/*
 * Re-poses the listed objects, then activates them, on each enable. The pose comes first, so an
 * inactive object never appears at its old place.
 */
#include "game/world/enable_object.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace ronda {

void EnableObject::OnEnable() {
  const size_t n = std::min({reactiveObjects.size(), positions.size(), rotations.size()});
  for (size_t i = 0; i < n; ++i) {
    GameObject* go = reactiveObjects[i].get();
    if (!go) continue;
    go->transform().SetLocalPosition(positions[i]);
    go->transform().SetLocalRotation(rotations[i]);
    go->SetActive(true);
  }
}

}  // namespace ronda
