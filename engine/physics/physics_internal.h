#pragma once
// Private to engine/physics: the Bullet side of the components. Never include
// this from a public header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/body_joint.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace ronda::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeBt(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q), ToBt(p));
}

/// World pose of a transform, composed in one walk up the hierarchy.
struct Pose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  bool operator==(const Pose& o) const {
    return position == o.position && rotation == o.rotation && scale == o.scale;
  }
};
Pose WorldPose(const Transform& t);
/// Pose of `t` relative to its ancestor `root` (identity when they are the same).
Pose RelativePose(const Transform& t, const Transform& root);

enum class Kind : uint8_t { Static, StaticTrigger, Dynamic, Kinematic, MovingTrigger, Character };
inline bool IsStaticKind(Kind k) { return k == Kind::Static || k == Kind::StaticTrigger; }

struct ColliderState;
struct BodyState;

/// What the user pointer of every Bullet object leads to.
struct ObjectInfo {
  Kind kind = Kind::Static;
  bool trigger = false;
  uint64_t owner = 0;  // objects of one owner (a body, a controller) never meet
  int layer = 0;
  ColliderState* single = nullptr;  // the collider of a one-collider object
  BodyState* body = nullptr;        // the body of a compound
  /// The collider behind a shape part (child index of a compound).
  Collider* ColliderAt(int part) const;
};

struct ColliderState {
  Collider* collider = nullptr;
  Rigidbody* attached = nullptr;  // resolved owner body
  BodyState* body = nullptr;      // compound this solid collider is part of
  bool dirty = true;
  bool inWorld = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<float> meshVertices;  // baked with scale
  std::vector<int> meshIndices;
  std::unique_ptr<btCollisionObject> object;  // one-collider objects only
  ObjectInfo info;
  Pose lastPose;                                         // pose last pushed into the simulation
  Vector3 shapeScale{1, 1, 1};                           // scale the shape was built with
  btTransform centerLocal = btTransform::getIdentity();  // shape centre in the object's axes
  const Transform* parentSnapshot = nullptr;
  Pose childPose;  // pose relative to the body object (compound children)
};

struct BodyState {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> empty;
  std::vector<ColliderState*> children;  // compound child order
  std::vector<WheelCollider*> wheels;
  ObjectInfo info;
  bool dirty = true;
  bool inWorld = false;
  Vector3 comOffset{0, 0, 0};  // body frame origin from the object origin, object axes
  Vector3 autoCom{0, 0, 0};    // computed centre of mass (object local)
  Vector3 lastPos{0, 0, 0};    // Transform pose last read or written
  Quaternion lastRot{1, 0, 0, 0};
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos{0, 0, 0};
  Quaternion moveRot{1, 0, 0, 0};
  Vector3 pendingAngularAccel{0, 0, 0};
  Vector3 preStepVelocity{0, 0, 0};
  btVector3 inertia{1, 1, 1};

  btTransform FrameFor(const Vector3& pos, const Quaternion& rot) const {
    return MakeBt(pos + rot * comOffset, rot);
  }
  /// Applies freezes to the inverse inertia and linear factor.
  void ApplyConstraints();
  void ProjectFrozen();
};

/// A joint between two live bodies; the constraint is null until both exist.
struct JointState {
  BodyJoint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  const btRigidBody* a = nullptr;  // the bodies the constraint was made with
  const btRigidBody* b = nullptr;
};

class OverlapFilter;
struct CharacterHit;
struct QueryFilter;

struct WorldImpl {
  explicit WorldImpl(World& w);
  ~WorldImpl();

  World& world;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dyn;
  std::unique_ptr<OverlapFilter> filter;

  std::vector<ColliderState*> colliders;  // every registered collider (wheels included)
  std::vector<BodyState*> bodies;
  std::vector<WheelCollider*> wheels;
  std::vector<CharacterController*> characters;
  std::vector<JointState*> joints;
  bool structureDirty = false;
  uint32_t layerMatrix[32];
  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  int steps = 0;
  bool inStep = false;

  struct Pair {
    uint64_t a, b;  // collider ids, a < b
    Collider* ca;
    Collider* cb;
    bool trigger;
  };
  std::vector<Pair> pairs;  // pairs touching after the last step, sorted

  bool LayersCollide(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }
  bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) const;

  // Registration (components call these from OnEnable/OnDisable).
  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);
  void MarkDirty(ColliderState* s);
  void MarkDirty(BodyState* b);
  void Register(BodyJoint* j);
  void Unregister(BodyJoint* j);

  // Joints: dropped before either body leaves the simulation, made again
  // once both are back.
  void RemoveJoint(JointState* s);
  void DropJointsOf(const btRigidBody* body);
  void BuildJoints();

  // Building.
  void SyncStructure();
  void Resolve(ColliderState* s);
  void BuildStandalone(ColliderState* s);
  void RemoveStandalone(ColliderState* s);
  void RebuildBody(BodyState* b);
  void RemoveBody(BodyState* b);
  std::unique_ptr<btCollisionShape> MakeShape(ColliderState* s, const Vector3& scale,
                                              btTransform* local);
  void AddObject(btCollisionObject* o, const ObjectInfo& info);
  void RefreshProxy(btCollisionObject* o);

  // Stepping.
  void SyncPoses(bool forQuery);
  void Step(float dt);
  void RunWheels(float dt);
  void RunWheel(BodyState& b, WheelCollider& w, float dt, int groundedWheels);
  void DispatchEvents();

  // Character controllers.
  CollisionFlags MoveCharacter(CharacterController& cc, const Vector3& delta);
  void PlaceCharacter(ColliderState* s, const Vector3& position);
  bool WalkableBelow(const CharacterHit& hit, float cosLimit, const QueryFilter& filter) const;

  // Queries.
  int ResolveTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }
  void FillHit(RaycastHit& out, const ObjectInfo& info, Collider* c, const btVector3& point,
               const btVector3& normal, float distance, int triangle) const;
};

/// A ray through the world, exact for boxes, spheres and capsules.
void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb);

/// A convex shape swept through the world (large boxes cut to the swept region).
void CastShape(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
               const btTransform& to, btCollisionWorld::ConvexResultCallback& cb);

/// The world impl of a component's world, made on demand.
WorldImpl& ImplOf(const Component& c);
/// The impl if the component's world already has physics, else null.
WorldImpl* FindImplOf(const Component& c);

}  // namespace ronda::physics_detail
