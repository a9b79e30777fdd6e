/*
 * Copies the shown vehicle's frustum values into one shared projector, then holds that projector 4
 * units above the vehicle every frame. UpdateShadow has to run again after another vehicle is
 * activated, because LateUpdate moves the projector but leaves its frustum alone.
 */
#include "game/ui/shadow_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/projector.h"

namespace ronda {

void ShadowManager::UpdateShadow() {
  if (!projector) return;
  size_t n = vehicles.size();
  // All five lists must cover every vehicle; if one is short, the projector keeps its previous
  // values.
  if (nearClip.size() < n || farClip.size() < n || fov.size() < n || ratio.size() < n ||
      size.size() < n)
    return;
  for (size_t i = 0; i < n; ++i) {
    if (!vehicles[i] || !vehicles[i]->activeInHierarchy()) continue;
    projector->SetNearClipPlane(nearClip[i]);
    projector->SetFarClipPlane(farClip[i]);
    projector->SetFieldOfView(fov[i]);
    projector->SetAspectRatio(ratio[i]);
    projector->SetOrthographicSize(size[i]);
  }
}

// The projector stays over the shown vehicle as it settles or is raised.
void ShadowManager::LateUpdate() {
  if (!projector) return;
  for (auto& v : vehicles)
    if (v && v->activeInHierarchy()) {
      Vector3 p = v->transform().position();
      projector->transform().SetPosition({p.x, p.y + 4.0f, p.z});
    }
}

}  // namespace ronda
