#pragma once
// Plain data the physics module hands to game code: hits, contacts, modes and
// the layer mask helpers. No physics library types appear here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Degrees of freedom a rigid body keeps still. Position freezes are along the
/// world axes; rotation freezes are about the body's own axes (so a bike that
/// freezes its roll keeps doing so after turning).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) & int(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (int(set) & int(flag)) != 0;
}

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

/// Whether a query reports trigger volumes. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// What a CharacterController touched during its last Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(int(a) | int(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(int(a) & int(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (int(set) & int(flag)) != 0;
}

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + Vec3::Normalized(direction) * distance; }
};

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  Transform* transform = nullptr;  // the body's transform, else the collider's
  int triangleIndex = -1;          // mesh colliders only
};

struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // from the other collider towards this one
  float separation = 0;     // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter/Stay/Exit receive: the other side of the contact, seen
/// from the object being told.
class Collision {
 public:
  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // its body, if any
  GameObject* gameObject = nullptr;    // the other collider's object
  Transform* transform = nullptr;      // the other body's transform, else its collider's
  std::vector<ContactPoint> contacts;  // empty on exit
  Vector3 relativeVelocity{0, 0, 0};   // other's velocity minus this one's, before the step
  Vector3 impulse{0, 0, 0};            // total impulse the step applied to this side
  int contactCount() const { return int(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(size_t(i)); }
};

/// Surface response of a collider. Friction and bounciness of two touching
/// colliders are averaged.
struct PhysicMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
};

/// A friction curve of slip: rising from zero to the extremum, falling to the
/// asymptote and flat beyond it. The force is value × stiffness × wheel load.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  /// The curve's value at a slip (sign ignored), without stiffness.
  float Evaluate(float slip) const;
};

struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;  // 0 fully extended, 1 fully compressed
};

struct WheelHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  Vector3 forwardDir{0, 0, 0};
  Vector3 sidewaysDir{0, 0, 0};
  float force = 0;         // suspension force
  float forwardSlip = 0;   // negative while the wheel spins faster than the ground (driving)
  float sidewaysSlip = 0;  // positive when the contact slides to the wheel's right
  Collider* collider = nullptr;
};

/// Layer masks and the name table of the 32 layers.
struct LayerMask {
  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  /// Bits of the named layers; unknown names are skipped.
  static int GetMask(const std::vector<std::string>& layerNames);
  /// The layer with this name, or -1.
  static int NameToLayer(const std::string& name);
  /// The name of a layer, empty when it has none.
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, const std::string& name);
};

}  // namespace ronda
