#pragma once
// What a shot does to the collider it hits, shared by the officer's pistol
// and by projectiles: a pedestrian (tagged "TrafficCar", its controller two
// levels up) is knocked down with force 2, an enemy (tagged "Enemy") loses one
// point, and anything tagged neither gets a pooled impact effect looking
// along the hit normal.
#include <string>

#include "engine/core/math.h"

namespace ronda {

class Collider;
class GameObject;

enum class ShotHitKind { Pedestrian, Enemy, TaggedOther, Surface };

struct ShotHitResult {
  ShotHitKind kind = ShotHitKind::Surface;
  GameObject* impact = nullptr;  // the placed impact effect, or none
};

/// Force a knocked-down pedestrian gets from a pistol shot.
inline constexpr float kShotPedestrianForce = 2.0f;
/// The pooled impact effect's name.
inline constexpr const char* kBulletEffect = "bullet_effect";

/// Applies a hit. `impactTemplate` empty takes a "bullet_effect" from the
/// scene's pool (only pooled ones); otherwise a copy of that template is made.
ShotHitResult ApplyShotHit(Collider& hit, const Vector3& point, const Vector3& normal,
                           const std::string& impactTemplate = {});

}  // namespace ronda
