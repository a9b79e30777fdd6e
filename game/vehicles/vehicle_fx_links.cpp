/*
 * Switches and dims lens flares held in three lists, skipping null entries.
 */
#include "game/vehicles/vehicle_fx_links.h"

#include "engine/render/lens_flare.h"

namespace ronda {

void VehicleFlareSet::SetFlaresOnOff(bool on) {
  for (auto* list : {&lensFlares, &leftFlares, &rightFlares})
    for (LensFlare* f : *list)
      if (f) f->SetEnabled(on);
}

void VehicleFlareSet::SetFlaresLeftRightOnOff(bool left, bool on, int index) {
  const auto& list = left ? leftFlares : rightFlares;
  // The light bar counts the left list and uses the same index on both sides, so an index past a
  // shorter right list is ignored.
  if (index < 0 || index >= int(list.size()) || !list[size_t(index)]) return;
  list[size_t(index)]->SetEnabled(on);
}

void VehicleFlareSet::SetBrightness(float brightness) {
  for (auto* list : {&lensFlares, &leftFlares, &rightFlares})
    for (LensFlare* f : *list)
      if (f) f->SetBrightness(brightness);
}

bool VehicleFlareSet::FirstFlareEnabled() const {
  // The right list is not consulted; flares there alone report false.
  if (!lensFlares.empty() && lensFlares[0]) return lensFlares[0]->enabled();
  if (!leftFlares.empty() && leftFlares[0]) return leftFlares[0]->enabled();
  return false;
}

}  // namespace ronda
