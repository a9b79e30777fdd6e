/*
 * Forwards static calls to the PhysicsWorld of the current world and holds no state of its own.
 * The several Raycast forms all end in one world method that takes an optional hit pointer.
 * Default arguments are chosen here, so the layers a call covers depend on which function is used.
 */
#pragma once
// Physics for game code: the components and the static Physics facade, which
// works on the current world's PhysicsWorld.
#include <limits>
#include <vector>

#include "engine/physics/body_joint.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace ronda {

struct Physics {
  // These are bit masks, not layer numbers: layer 2 is the value 4, and its complement sets every
  // bit except that one.
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = -1;
  // Casts accept this as a distance because the world caps their length before computing an end
  // point.
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The world is looked up on each call, so the same call reaches another PhysicsWorld once the
  // current world changes.
  static PhysicsWorld& world() { return World::Current().Get<PhysicsWorld>(); }

  static Vector3 gravity() { return world().gravity(); }
  static void SetGravity(const Vector3& g) { world().SetGravity(g); }
  static bool queriesHitTriggers() { return world().queriesHitTriggers(); }
  static void SetQueriesHitTriggers(bool hit) { world().SetQueriesHitTriggers(hit); }
  // Leaving out the last argument turns collisions between the two layers off; pass false to turn
  // them on again.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) {
    world().IgnoreLayerCollision(a, b, ignore);
  }
  static bool GetIgnoreLayerCollision(int a, int b) {
    return world().GetIgnoreLayerCollision(a, b);
  }
  static void SyncTransforms() { world().SyncTransforms(); }

  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    // The null hit asks for a yes or no answer only, so no hit details are filled in.
    return world().Raycast(origin, direction, nullptr, maxDistance, layerMask, t);
  }
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    return world().Raycast(origin, direction, &hit, maxDistance, layerMask, t);
  }
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    return world().Raycast(ray.origin, ray.direction, &hit, maxDistance, layerMask, t);
  }
  /// From start to end; true when something lies between.
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    // The difference serves as direction and, by its length, as distance; the world normalises the
    // direction itself. From (0,0,0) to (0,0,5) it casts 5 units along z. Equal points give a zero
    // direction, which returns false.
    Vector3 d = end - start;
    return world().Raycast(start, d, &hit, Vec3::Magnitude(d), layerMask, t);
  }
  /// Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    return world().RaycastAll(origin, direction, maxDistance, layerMask, t);
  }
  /// A sphere swept along the ray; colliders it starts inside are not reported.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance = Infinity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    return world().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, t);
  }
  // The default here is all layers, unlike the casts and CheckSphere. A collider on layer 2 is
  // therefore found by this call but missed by CheckSphere when both use their defaults.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    return world().OverlapSphere(center, radius, layerMask, t);
  }
  static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    // This gathers the full overlap list and tests whether it is empty, so it costs as much as
    // OverlapSphere.
    return !world().OverlapSphere(center, radius, layerMask, t).empty();
  }
  // Sizes are half extents: (1, 1, 1) tests a box 2 units wide on each axis.
  static std::vector<Collider*> OverlapBox(
      const Vector3& center, const Vector3& halfExtents,
      const Quaternion& orientation = Quat::identity, int layerMask = AllLayers,
      QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    return world().OverlapBox(center, halfExtents, orientation, layerMask, t);
  }
};

}  // namespace ronda
