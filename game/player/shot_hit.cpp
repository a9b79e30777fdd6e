/*
 * Sorts a hit by the tag of the collider's object and applies one outcome: a knock-down event, a
 * loss of health or an impact effect. The tagged branches return before the effect code, so they
 * leave no impact. TaggedOther is set first and is replaced only when the pedestrian or the health
 * component is found.
 */
#include "game/player/shot_hit.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/event_system_manager.h"
#include "game/player/enemy_health.h"
#include "game/player/object_poolings.h"
#include "game/vehicles/vehicle_events.h"

namespace ronda {

ShotHitResult ApplyShotHit(Collider& hit, const Vector3& point, const Vector3& normal,
                           const std::string& impactTemplate) {
  ShotHitResult r;
  GameObject& go = hit.gameObject();
  if (go.CompareTag("TrafficCar")) {
    r.kind = ShotHitKind::TaggedOther;
    PedestrianController* ped =
        VehicleEvents::findPedestrian ? VehicleEvents::findPedestrian(go) : nullptr;
    if (ped) {
      r.kind = ShotHitKind::Pedestrian;
      if (EventSystemManager::Instance)
        EventSystemManager::Instance->OnPedestrianKilled(ped, point, kShotPedestrianForce);
    }
    return r;
  }
  if (go.CompareTag("Enemy")) {
    r.kind = ShotHitKind::TaggedOther;
    if (auto* health = go.GetComponent<EnemyHealth>()) {
      r.kind = ShotHitKind::Enemy;
      health->DecreaseHealth();
    }
    return r;
  }
  // LookRotation needs an up vector that is not parallel to the view direction, so on floors and
  // ceilings, where normal.y is near 1 or -1, forward takes the place of up.
  Quaternion look =
      Quat::LookRotation(normal, std::abs(normal.y) > 0.99f ? Vec3::forward : Vec3::up);
  if (impactTemplate.empty()) {
    if (ObjectPoolings::Instance)
      r.impact = ObjectPoolings::Instance->GetObjectFromPool(kBulletEffect, true);
    if (r.impact) r.impact->transform().SetPositionAndRotation(point, look);
  } else if (go.world().HasTemplate(impactTemplate)) {
    r.impact = go.world().Instantiate(impactTemplate, point, look);
  }
  return r;
}

}  // namespace ronda
