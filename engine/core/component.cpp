/*
 * Forwards a component's queries and routine calls to its game object and, through it, to the
 * world, so gameObject_ must be set before such a call.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace ronda {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake or under an inactive object only the flag changes; neither hook call below is
  // made.
  if (!awoken_ || !gameObject_->activeInHierarchy()) return;
  if (enabled)
    world().CallEnable(this);
  else
    world().CallDisable(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return world().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { world().StopRoutine(handle); }
// Stops by owner, the component StartRoutine passed along, so no handles are needed.
void Component::StopAllRoutines() { world().StopRoutines(*this); }
bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return world().IsRoutineRunning(handle);
}

}  // namespace ronda
