#pragma once
// The physics service of a world (world.Get<PhysicsWorld>()). Each fixed step it
// syncs moved objects into the simulation, runs wheels, steps the simulation by
// the fixed step, writes dynamic bodies back to their Transforms and then calls
// OnTriggerEnter/Stay/Exit and OnCollisionEnter/Stay/Exit: exits first, then
// enters, then stays. Callbacks go to every component of both objects, and of
// each collider's body object when that is another object; disabled
// components are told too, as in common game engines.
//
// Game code normally uses the static Physics facade (physics.h).
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_types.h"

namespace ronda {

namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  /// Runs one physics step of `dt` seconds now, callbacks included.
  void Simulate(float dt);
  /// Physics steps run so far.
  int stepCount() const;

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  /// Whether queries report triggers when they do not say (true by default).
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);

  /// Layer collision matrix: ignored pairs neither touch nor trigger.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  /// Pushes every Transform into the simulation now (queries otherwise see the
  /// poses of the last step, plus anything created or changed structurally since).
  void SyncTransforms();

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
               int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                  float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& orientation, int layerMask,
                                    QueryTriggerInteraction triggers);

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace ronda
