/*
 * Launches a rigid body with one push and hands its contacts to ApplyShotHit. OnEnable clears
 * leftover motion so a reused projectile does not add old velocity to the new push, which is why
 * ForceMove has to come after enabling.
 */
#include "game/player/bullets.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/player/shot_hit.h"

namespace ronda {

void Bullets::Awake() { rb = GetComponent<Rigidbody>(); }

void Bullets::OnEnable() {
  if (!rb) return;
  rb->SetVelocity(Vec3::zero);
  rb->SetAngularVelocity(Vec3::zero);
}

void Bullets::ForceMove(Transform* direction, const std::string& impact) {
  impactObject = impact;
  if (rb && direction) rb->AddForce(direction->forward() * speed);
}

void Bullets::OnCollisionEnter(Collision& collision) {
  for (const ContactPoint& contact : collision.contacts) {
    // Falls back to the collision's own collider when the contact names none.
    Collider* other = contact.otherCollider ? contact.otherCollider : collision.collider;
    if (!other) continue;
    bool tagged =
        other->gameObject().CompareTag("TrafficCar") || other->gameObject().CompareTag("Enemy");
    // Only tagged targets are handled without an impact template.
    if (!tagged && impactObject.empty()) return;
    ApplyShotHit(*other, contact.point, contact.normal, impactObject);
  }
}

}  // namespace ronda
