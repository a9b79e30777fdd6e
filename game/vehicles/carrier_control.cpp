/*
 * Keeps the first live instance as the current one; a later one destroys its own game object.
 */
#include "game/vehicles/carrier_control.h"

#include "engine/core/world.h"

namespace ronda {

void CarrierControl::Awake() {
  if (current && current != this) {
    Destroy(&gameObject());
    return;
  }
  current = this;
}

void CarrierControl::OnDestroy() {
  // A rejected duplicate is destroyed too, so the pointer is cleared only by its holder.
  if (current == this) current = nullptr;
}

}  // namespace ronda
