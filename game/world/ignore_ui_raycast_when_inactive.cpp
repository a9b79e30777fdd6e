/*
 * Answers the UI's raycast filter query from the object's hierarchy state alone, ignoring the
 * point.
 */
#include "game/world/ignore_ui_raycast_when_inactive.h"

#include "engine/core/game_object.h"

namespace ronda {

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(const Vector2&) const {
  return gameObject().activeInHierarchy();
}

}  // namespace ronda
