// Ray casts, sweeps, overlap tests and the character controller's movement.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace ronda {
namespace physics_detail {

// Keeps ray end points finite when the caller passes an infinite distance; infinity times a zero
// direction component would give NaN.
constexpr float kMaxRayLength = 100000.0f;

// Null when an object carries no ObjectInfo; ObjectOk turns such objects away before the callbacks
// read their info.
static const ObjectInfo* InfoOf(const btCollisionObject* o) {
  return static_cast<const ObjectInfo*>(o->getUserPointer());
}

/// Which objects and colliders a query reports.
struct QueryFilter {
  int layerMask = -1;
  bool triggers = true;
  // Zero excludes nobody; a character passes its own owner id so that it does not hit itself.
  uint64_t excludeOwner = 0;
  bool useMatrix = false;  // layer matrix of `layer` instead of a mask (movement, wheels)
  int layer = 0;
  const WorldImpl* world = nullptr;

  // In mask mode the layer's bit decides: mask 32 accepts layer 5, since 32 >> 5 is 1. Matrix mode
  // needs `world` to be set.
  bool LayerOk(int l) const {
    return useMatrix ? world->LayersCollide(layer, l) : ((layerMask >> (l & 31)) & 1) != 0;
  }
  bool ObjectOk(const btCollisionObject* o) const {
    const ObjectInfo* info = InfoOf(o);
    if (!info) return false;
    if (excludeOwner && info->owner == excludeOwner) return false;
    if (info->trigger && !triggers) return false;
    // Compound children are checked one by one.
    if (!info->body && !LayerOk(info->layer)) return false;
    // Under the matrix a compound is judged as a whole by its body's layer. Under a mask it passes
    // here, and ColliderOk then judges the child that was hit, whose layer may differ from the
    // body's.
    if (info->body && useMatrix && !LayerOk(info->layer)) return false;
    return true;
  }
  /// The collider behind a hit part, or null when it is filtered out.
  Collider* ColliderOk(const btCollisionObject* o, int part) const {
    // Expects an object that ObjectOk has already accepted, as the info pointer is used unchecked.
    const ObjectInfo* info = InfoOf(o);
    Collider* c = info->ColliderAt(part);
    if (!c) return nullptr;
    if (info->body && !useMatrix && !LayerOk(c->gameObject().layer())) return nullptr;
    return c;
  }
};

struct CharacterHit {
  bool hit = false;
  Vector3 normal{0, 1, 0};
  Vector3 point{0, 0, 0};
};

namespace {

struct RayHitRecord {
  const btCollisionObject* object = nullptr;
  Collider* collider = nullptr;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  int triangle = -1;
};

// Gathers ray hits, either the nearest one or, with `all`, each accepted one. The returned
// fraction tells Bullet how far the ray still needs testing, so returning the unchanged closest
// fraction skips a hit without shortening the ray.
struct RayCallback : btCollisionWorld::RayResultCallback {
  // The default ray test against convex shapes is only good to about a centimetre.
  RayCallback() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
  QueryFilter filter;
  bool all = false;
  btVector3 from, to;
  RayHitRecord best;
  std::vector<RayHitRecord> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectOk(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const ObjectInfo* info = InfoOf(r.m_collisionObject);
    // For a compound this index names the child shape; for a mesh it names the triangle. That is
    // why it picks the collider only when the object has a body, and is stored as a triangle only
    // when it has none.
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter.ColliderOk(r.m_collisionObject, info->body ? part : 0);
    if (!c) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A ray that starts inside a solid reports nothing for it.
    if (n.dot(to - from) > 0) return m_closestHitFraction;
    RayHitRecord h{r.m_collisionObject, c, r.m_hitFraction, n.normalized(), info->body ? -1 : part};
    // The closest fraction is left alone here, so a near hit does not cut off those behind it.
    if (all) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    // The second test admits a first hit at fraction exactly 1, which the comparison alone would
    // refuse.
    if (r.m_hitFraction < best.fraction || !best.object) {
      best = h;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return r.m_hitFraction;
  }
};

// Keeps the nearest hit of a swept shape. `direction` must be of unit length and set before the
// sweep when approachOnly is on, because the facing test compares it with the surface normal.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  btVector3 direction{0, 0, 0};
  bool approachOnly = false;  // ignore surfaces the sweep moves along or away from
  RayHitRecord best;
  btVector3 point{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectOk(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    const ObjectInfo* info = InfoOf(r.m_hitCollisionObject);
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter.ColliderOk(r.m_hitCollisionObject, info->body ? part : 0);
    if (!c) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A degenerate contact has no usable normal, and normalising it would divide by zero.
    if (n.length2() < 1e-12f) return m_closestHitFraction;
    n.normalize();
    // Moving along +x, a wall with normal (-1, 0, 0) gives -1 and counts, while a floor with
    // normal (0, 1, 0) gives 0 and is passed over. Without this, a capsule resting on the floor
    // would be stopped by it on a sideways move.
    if (approachOnly && n.dot(direction) > -1e-3f) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction || !best.object) {
      best = {r.m_hitCollisionObject, c, r.m_hitFraction, n, info->body ? -1 : part};
      point = r.m_hitPointLocal;
      m_closestHitFraction = r.m_hitFraction;
    }
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* self = nullptr;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectOk(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Positive distance means the shapes are still apart; exact touching counts as overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order, so the probe's side is worked out for each
    // contact.
    bool firstIsSelf = w0->getCollisionObject() == self;
    const btCollisionObject* other =
        firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
    int part = firstIsSelf ? index1 : index0;
    if (!InfoOf(other)) return 0;
    Collider* c = filter.ColliderOk(other, InfoOf(other)->body ? part : 0);
    // One pair can produce several contact points; the search keeps each collider in the list
    // once.
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

/// Finds the contact that most needs a character capsule pushed back to skin distance.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* self = nullptr;
  float skin = 0;
  btVector3 normal{0, 0, 0};
  float need = 0;  // distance to push along `normal`

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectOk(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* /*w1*/, int, int) override {
    // Aims for half the skin. With skin 0.08, a contact 0.02 deep wants 0.04 + 0.02 = 0.06, while
    // one 0.05 away wants -0.01 and is ignored because `need` starts at 0.
    float want = skin * 0.5f - cp.getDistance();
    if (want <= need) return 0;
    // The normal points from the second object towards the first.
    normal = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    need = want;
    return 0;
  }
};

}  // namespace

void WorldImpl::FillHit(RaycastHit& out, const ObjectInfo& info, Collider* c,
                        const btVector3& point, const btVector3& normal, float distance,
                        int triangle) const {
  out.point = FromBt(point);
  out.normal = FromBt(normal);
  out.distance = distance;
  out.collider = c;
  out.rigidbody = c ? c->attachedRigidbody() : nullptr;
  // A collider on a body reports the body's transform, not that of the child object carrying the
  // shape.
  out.transform = out.rigidbody ? &out.rigidbody->transform() : (c ? &c->transform() : nullptr);
  out.triangleIndex = triangle;
  (void)info;
}

// --- character controller -------------------------------------------------------

/// Whether the surface under a landing contact is walkable. A capsule landing
/// on a kerb's edge touches it with a slanted normal; a short ray just past the
/// edge finds the kerb's real top.
bool WorldImpl::WalkableBelow(const CharacterHit& hit, float cosLimit,
                              const QueryFilter& filter) const {
  if (hit.normal.y >= cosLimit) return true;
  Vector3 across(hit.normal.x, 0, hit.normal.z);
  float len = Vec3::Magnitude(across);
  // Without a horizontal part the normal gives no side on which to look for an edge.
  if (len < 1e-4f) return false;
  // The ray starts 0.02 inwards and 0.05 above the contact and reaches 0.05 below it. For contact
  // (0, 0.3, 0) with normal (0.8, 0.6, 0), it runs at x = -0.02 from height 0.35 down to 0.25 and
  // finds the kerb top near 0.3.
  Vector3 origin = hit.point - across / len * 0.02f + Vec3::up * 0.05f;
  RayCallback cb;
  cb.filter = filter;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin - Vec3::up * 0.1f);
  CastRay(*dyn, cb.from, cb.to, cb);
  return cb.best.object && cb.best.normal.y() >= cosLimit;
}

void WorldImpl::PlaceCharacter(ColliderState* s, const Vector3& position) {
  auto* cc = static_cast<CharacterController*>(s->collider);
  Pose p = WorldPose(cc->transform());
  p.position = position;
  // The object's rotation moves the centre offset, but the capsule itself stays upright.
  btTransform t = MakeBt(position + p.rotation * cc->center(), Quat::identity);
  s->object->setWorldTransform(t);
  s->object->setInterpolationWorldTransform(t);
  // Refreshes the broadphase box at once, so queries before the next step find the capsule in its
  // new place.
  dyn->updateSingleAabb(s->object.get());
}

// Works in stages: push the capsule out of overlaps if needed, try the move at floor level, try
// again lifted by the step offset if blocked, then write the chosen position to the Transform and
// the collision object. Both tries start from the same point and only compute positions, so the
// rejected one leaves no trace.
CollisionFlags WorldImpl::MoveCharacter(CharacterController& cc, const Vector3& delta) {
  SyncStructure();
  ColliderState* s = cc.state_;
  if (!s || !s->object) return CollisionFlags::None;
  auto* shape = static_cast<btConvexShape*>(s->shape.get());
  Transform& t = cc.transform();
  Pose pose = WorldPose(t);
  const Vector3 offset = pose.rotation * cc.center();
  const Vector3 origin = pose.position;
  // A position other than the one the last Move stored means something else moved the object,
  // perhaps into a wall.
  if (origin != cc.lastPosition_) cc.needsRecovery_ = true;
  // A tiny move keeps the previous flags, grounded state and velocity instead of clearing them.
  if (Vec3::Magnitude(delta) < cc.minMoveDistance_ && !cc.needsRecovery_) return cc.flags_;

  const float skin = cc.skinWidth_;
  // Slopes are compared by the normal's y: at 45 degrees the limit is about 0.707, and a larger y
  // means flatter ground.
  const float cosLimit = std::cos(cc.slopeLimit_ * Mathf::Deg2Rad);
  QueryFilter filter;
  filter.triggers = false;
  filter.excludeOwner = s->info.owner;
  filter.useMatrix = true;
  filter.layer = cc.gameObject().layer();
  filter.world = this;
  bool touchedStart = false;

  using Hit = CharacterHit;
  // Moves `p` along `motion`, stopping `skin` short of the first surface met.
  // With `settle`, a surface found closer than the skin lifts the capsule back to it.
  auto sweepMove = [&](Vector3& p, const Vector3& motion, Hit& hit, bool settle = false) -> float {
    float dist = Vec3::Magnitude(motion);
    hit = {};
    if (dist < 1e-6f) return 0;
    Vector3 dir = motion / dist;
    // Casting one skin further finds surfaces just past the end of the move. For a motion of 1 and
    // skin 0.08 the cast is 1.08 long; a hit at fraction 0.5 lies 0.54 away and allows 0.46 of
    // travel.
    float cast = dist + skin;
    SweepCallback cb;
    cb.filter = filter;
    cb.direction = ToBt(dir);
    cb.approachOnly = true;
    btTransform from = MakeBt(p + offset, Quat::identity);
    btTransform to = MakeBt(p + offset + dir * cast, Quat::identity);
    CastShape(*dyn, *shape, from, to, cb);
    if (!cb.best.object) {
      p += motion;
      return dist;
    }
    hit.hit = true;
    hit.normal = FromBt(cb.best.normal);
    hit.point = FromBt(cb.point);
    // With a surface 0.03 away and skin 0.08 the result is -0.05: settling backs the capsule off
    // by that much, while an ordinary sweep stays put.
    float travel = Mathf::Clamp(cb.best.fraction * cast - skin, settle ? -skin : 0.0f, dist);
    // A hit right at the start means the capsule is touching something, so the next Move is made
    // to run the recovery pass.
    if (cb.best.fraction * cast < 1e-4f) touchedStart = true;
    p += dir * travel;
    return travel;
  };

  // Push out of anything the capsule was put into.
  Vector3 pos = origin;
  if (cc.needsRecovery_) {
    cc.needsRecovery_ = false;
    // Each pass resolves the single worst contact, and that push may press the capsule into
    // another surface, hence up to four passes. The capsule is placed first because the contact
    // test reads the collision object's transform.
    for (int i = 0; i < 4; ++i) {
      PlaceCharacter(s, pos);
      PenetrationCallback pc;
      pc.filter = filter;
      pc.self = s->object.get();
      pc.skin = skin;
      pc.m_closestDistanceThreshold = skin;
      dyn->contactTest(s->object.get(), pc);
      if (pc.need <= 1e-4f) break;
      // `need` reaches half the skin and the extra half completes it: at 0.02 deep with skin 0.08,
      // the push of 0.06 + 0.04 leaves 0.08 clear.
      pos += FromBt(pc.normal) * (pc.need + skin * 0.5f);
    }
  }

  const Vector3 horizontal(delta.x, 0, delta.z);
  const float dy = delta.y;
  const bool moveSide = Vec3::Magnitude(horizontal) > 1e-6f;
  const Vector3 start = pos;

  bool blocked = false;  // the sideways move ran into something
  // Moves up, then sideways, then down. The order matters for steps: the lift must come before the
  // sideways sweep to clear the kerb, and the drop afterwards lands on it.
  auto attempt = [&](float stepUp, Vector3& out, CollisionFlags& flags, Hit& ground) {
    Vector3 p = start;
    flags = CollisionFlags::None;
    blocked = false;
    float rise = std::max(dy, 0.0f) + stepUp;
    float climbed = 0;
    if (rise > 0) {
      Hit h;
      climbed = sweepMove(p, Vec3::up * rise, h);
      // Bumping the ceiling during a step lift alone is not reported, as the caller did not ask to
      // go up.
      if (h.hit && dy > 0) flags = flags | CollisionFlags::Above;
    }
    if (moveSide) {
      Vector3 remaining = horizontal;
      // Each turn slides along one surface, so a corner needs more than one; four bounds the work.
      for (int i = 0; i < 4; ++i) {
        float dist = Vec3::Magnitude(remaining);
        if (dist < 1e-5f) break;
        Hit h;
        float moved = sweepMove(p, remaining, h);
        if (!h.hit) break;
        blocked = true;
        Vector3 n = h.normal;
        if (n.y < -0.3f)
          flags = flags | CollisionFlags::Above;
        else if (n.y >= cosLimit)
          flags = flags | CollisionFlags::Below;
        else
          flags = flags | CollisionFlags::Sides;
        // Too steep to walk up: slide as along a vertical wall.
        if (n.y < cosLimit) {
          n.y = 0;
          float l = Vec3::Magnitude(n);
          // A surface facing straight down has no sideways part left to slide along.
          if (l < 1e-4f) break;
          n /= l;
        }
        Vector3 rest = remaining * ((dist - moved) / dist);
        // Removes the part heading into the surface. With (1, 0, 1) left and normal (-1, 0, 0),
        // the dot product is -1 and (0, 0, 1) remains.
        remaining = rest - n * glm::dot(rest, n);
        // Stops once the slide no longer gains in the requested direction, which prevents bouncing
        // back and forth in a corner.
        if (glm::dot(remaining, horizontal) <= 1e-6f) break;
      }
    }
    // Only the height really gained by the step lift is undone: if a low ceiling stops a 0.3 lift
    // at 0.2, the drop is 0.2 plus any requested fall.
    float stepBack = std::max(0.0f, climbed - std::max(dy, 0.0f));
    float fall = stepBack + std::max(-dy, 0.0f);
    ground = {};
    // With no lift and no downward delta this sweep is skipped, so flat ground underneath is not
    // reported as Below. Callers need some downward motion to stay grounded.
    if (fall > 0) {
      Hit h;
      sweepMove(p, Vec3::down * fall, h, true);
      if (h.hit) {
        flags = flags | CollisionFlags::Below;
        ground = h;
      }
    }
    out = p;
  };

  Vector3 end;
  CollisionFlags flags;
  Hit ground;
  attempt(0.0f, end, flags, ground);
  // Blocked while walking on the ground: try again lifted by the step offset,
  // and keep that only if it climbed onto something walkable.
  if (moveSide && cc.grounded_ && cc.stepOffset_ > 0 && blocked) {
    Vector3 stepped;
    CollisionFlags steppedFlags;
    Hit steppedGround;
    attempt(cc.stepOffset_, stepped, steppedFlags, steppedGround);
    bool climbed = steppedGround.hit && stepped.y > end.y + 1e-3f &&
                   WalkableBelow(steppedGround, cosLimit, filter);
    float gainedBefore = Vec3::Magnitude(Vector3(end.x - start.x, 0, end.z - start.z));
    float gainedAfter = Vec3::Magnitude(Vector3(stepped.x - start.x, 0, stepped.z - start.z));
    // Height alone is not enough: the lifted try must also get further sideways, or the
    // floor-level result stands.
    if (climbed && gainedAfter > gainedBefore + 1e-4f) {
      end = stepped;
      flags = steppedFlags;
      ground = steppedGround;
    }
  }
  if (touchedStart) cc.needsRecovery_ = true;

  t.SetPosition(end);
  // The pose is read back because going through a parent may round the position, and the next Move
  // compares it exactly with lastPosition_.
  Pose after = WorldPose(t);
  PlaceCharacter(s, after.position);
  s->lastPose = after;
  cc.lastPosition_ = after.position;
  const TimeState& time = world.time();
  float dt = time.inFixedStep ? time.fixedDeltaTime * time.timeScale : time.deltaTime;
  // Measured from the position before recovery, so a push out of an overlap counts towards
  // velocity. A zero time step gives zero.
  cc.velocity_ = dt > 0 ? (after.position - origin) / dt : Vector3(0);
  cc.grounded_ = HasFlag(flags, CollisionFlags::Below);
  cc.flags_ = flags;
  return flags;
}

}  // namespace physics_detail

// --- queries ------------------------------------------------------------------------

using physics_detail::FromBt;
using physics_detail::InfoOf;
using physics_detail::ToBt;

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  auto& w = *impl_;
  w.SyncStructure();
  Vector3 d = Vec3::Normalized(direction);
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (d == Vector3(0) || !(maxDistance > 0)) return false;
  float len = std::min(maxDistance, physics_detail::kMaxRayLength);
  physics_detail::RayCallback cb;
  cb.filter = {layerMask, w.ResolveTriggers(triggers) != 0, 0, false, 0, &w};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + d * len);
  physics_detail::CastRay(*w.dyn, cb.from, cb.to, cb);
  if (!cb.best.object) return false;
  if (hit) {
    // Fractions refer to the capped length, so both the point and the distance are derived from
    // it.
    btVector3 p = cb.from.lerp(cb.to, cb.best.fraction);
    w.FillHit(*hit, *InfoOf(cb.best.object), cb.best.collider, p, cb.best.normal,
              cb.best.fraction * len, cb.best.triangle);
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  auto& w = *impl_;
  w.SyncStructure();
  Vector3 d = Vec3::Normalized(direction);
  if (d == Vector3(0) || !(maxDistance > 0)) return out;
  float len = std::min(maxDistance, physics_detail::kMaxRayLength);
  physics_detail::RayCallback cb;
  cb.filter = {layerMask, w.ResolveTriggers(triggers) != 0, 0, false, 0, &w};
  cb.all = true;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + d * len);
  physics_detail::CastRay(*w.dyn, cb.from, cb.to, cb);
  // Hits arrive in the order objects are visited, not by distance.
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) {
    RaycastHit r;
    w.FillHit(r, *InfoOf(h.object), h.collider, cb.from.lerp(cb.to, h.fraction), h.normal,
              h.fraction * len, h.triangle);
    out.push_back(r);
  }
  return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              RaycastHit* hit, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers) {
  auto& w = *impl_;
  w.SyncStructure();
  Vector3 d = Vec3::Normalized(direction);
  if (d == Vector3(0) || !(maxDistance > 0) || !(radius > 0)) return false;
  float len = std::min(maxDistance, physics_detail::kMaxRayLength);
  btSphereShape sphere(radius);
  physics_detail::SweepCallback cb;
  cb.filter = {layerMask, w.ResolveTriggers(triggers) != 0, 0, false, 0, &w};
  cb.direction = ToBt(d);
  cb.approachOnly = true;
  physics_detail::CastShape(*w.dyn, sphere, physics_detail::MakeBt(origin, Quat::identity),
                            physics_detail::MakeBt(origin + d * len, Quat::identity), cb);
  if (!cb.best.object) return false;
  // The point is where the sphere touches the surface, while the distance is how far its centre
  // travelled.
  if (hit)
    w.FillHit(*hit, *InfoOf(cb.best.object), cb.best.collider, cb.point, cb.best.normal,
              cb.best.fraction * len, cb.best.triangle);
  return true;
}

static std::vector<Collider*> OverlapWith(physics_detail::WorldImpl& w, btCollisionShape& shape,
                                          const btTransform& pose, int layerMask,
                                          QueryTriggerInteraction triggers) {
  w.SyncStructure();
  // The probe is never added to the world. It lives for this one test, and `self` lets the
  // callback tell it from the object it touches.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  physics_detail::OverlapCallback cb;
  cb.filter = {layerMask, w.ResolveTriggers(triggers) != 0, 0, false, 0, &w};
  cb.self = &probe;
  w.dyn->contactTest(&probe, cb);
  return cb.found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   int layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  return OverlapWith(*impl_, sphere, physics_detail::MakeBt(center, Quat::identity), layerMask,
                     triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
  // Negative half extents are made positive, and flat ones get a little thickness so the box still
  // has volume.
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
  return OverlapWith(*impl_, box, physics_detail::MakeBt(center, orientation), layerMask, triggers);
}

}  // namespace ronda
