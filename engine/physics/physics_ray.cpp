// Ray casts with exact tests for boxes, spheres and capsules. Bullet's own ray
// test against convex shapes is iterative and loses millimetres to centimetres
// on large boxes (a city's ground slab), which makes wheels and feet jitter.
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace ronda::physics_detail {
namespace {

// The ray is o + t d for t in [0, 1], in the shape's own frame. A ray that
// starts inside a shape does not hit it.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& t, btVector3& n) {
  // Slab test: each axis narrows the interval of t in which the ray lies between that axis's two
  // faces, and the box is hit where the intervals overlap. With o.x = -5, d.x = 10 and h.x = 1, x
  // gives 0.4 to 0.6. `t` and `n` are written only on a hit.
  btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces would divide by almost zero. It either misses outright
    // or leaves the interval as it was.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    btScalar inv = 1.0f / d[i];
    btScalar t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
    // Travelling towards positive enters through the face at -h, whose outward normal is negative;
    // the swap below marks the opposite case.
    btScalar s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    if (t2 < tmax) tmax = t2;
    if (tmin > tmax) return false;
  }
  // A negative entry means that the ray starts inside the box or that the box lies behind it.
  // `axis` stays -1 when the ray has practically no length on any axis.
  if (axis < 0 || tmin < 0 || tmin > 1) return false;
  t = tmin;
  n.setValue(0, 0, 0);
  n[axis] = sign;
  return true;
}

// Solves |o + t d|² = r² and takes the smaller root, the entry point. With o = (0, 0, -5), d = (0,
// 0, 10) and r = 1: a = 100, b = -100, c = 24, the discriminant is 400 and the hit is (100 - 20) /
// 200 = 0.4. A negative c means the origin is inside.
bool RaySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t, btVector3& n) {
  btScalar a = d.dot(d), b = 2 * o.dot(d), c = o.dot(o) - r * r;
  if (c < 0 || a < 1e-20f) return false;
  btScalar disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  btScalar hit = (-b - std::sqrt(disc)) / (2 * a);
  if (hit < 0 || hit > 1) return false;
  t = hit;
  n = (o + d * hit).normalized();
  return true;
}

// Treats the capsule as a cylinder side of half length `hh` along `axis` plus a sphere at each
// end, and keeps the earliest entry. `best` starts at 2, past the valid range, to mean no hit yet.
bool RayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar r, btScalar hh,
                btScalar& t, btVector3& n) {
  btScalar along = btClamped(o[axis], -hh, hh);
  btVector3 nearest(0, 0, 0);
  nearest[axis] = along;
  if ((o - nearest).length2() < r * r) return false;  // starts inside
  btScalar best = 2;
  btVector3 o2 = o, d2 = d;
  o2[axis] = 0;
  d2[axis] = 0;
  btScalar a = d2.dot(d2);
  // With the axis component removed this is a circle test. A ray parallel to the axis has nothing
  // left in `d2` and can only hit the end spheres.
  if (a > 1e-20f) {
    btScalar b = 2 * o2.dot(d2), c = o2.dot(o2) - r * r;
    btScalar disc = b * b - 4 * a * c;
    if (disc >= 0) {
      btScalar hit = (-b - std::sqrt(disc)) / (2 * a);
      btScalar y = o[axis] + d[axis] * hit;
      if (hit >= 0 && hit <= 1 && y >= -hh && y <= hh) {
        best = hit;
        n = (o2 + d2 * hit).normalized();
      }
    }
  }
  // Whole spheres are enough: their inner halves lie within the cylinder, so a ray from outside
  // crosses the side or a cap before it reaches them.
  for (btScalar s : {-1.0f, 1.0f}) {
    btVector3 c(0, 0, 0);
    c[axis] = s * hh;
    btScalar hit;
    btVector3 cn;
    if (RaySphere(o - c, d, r, hit, cn) && hit < best) {
      best = hit;
      n = cn;
    }
  }
  if (best > 1) return false;
  t = best;
  return true;
}

/// Passes Bullet's own results on with the compound child they came from.
struct ChildTagger : btCollisionWorld::RayResultCallback {
  btCollisionWorld::RayResultCallback* inner = nullptr;
  int child = -1;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // The child index travels in the triangle index slot, with a shape part of -1. Info that
    // Bullet has already filled in, as for a mesh triangle, is kept. `info` lives on the stack, so
    // the inner callback must read it during the call.
    btCollisionWorld::LocalShapeInfo info{-1, child};
    if (!r.m_localShapeInfo && child >= 0) r.m_localShapeInfo = &info;
    btScalar result = inner->addSingleResult(r, normalInWorldSpace);
    // Bullet prunes against the tagger's own fraction, so it has to follow whatever the inner
    // callback decided.
    m_closestHitFraction = inner->m_closestHitFraction;
    return result;
  }
};

// Recurses through compounds down to single shapes. `child` is the index within the innermost
// compound, or -1 for a shape that is not in one.
void TestShape(btCollisionObject* object, const btCollisionShape* shape, const btTransform& world,
               int child, const btVector3& from, const btVector3& to,
               btCollisionWorld::RayResultCallback& cb) {
  int type = shape->getShapeType();
  if (type == COMPOUND_SHAPE_PROXYTYPE) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      TestShape(object, compound->getChildShape(i), world * compound->getChildTransform(i), i, from,
                to, cb);
    return;
  }
  btTransform inv = world.inverse();
  btVector3 o = inv * from;
  // Left unnormalised, so `t` remains the fraction of the world-space ray and compares directly
  // with the callback's closest fraction.
  btVector3 d = inv.getBasis() * (to - from);
  btScalar t = 0;
  btVector3 n;
  bool hit = false;
  switch (type) {
    case BOX_SHAPE_PROXYTYPE:
      hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      hit = RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      hit = RayCapsule(o, d, cap->getUpAxis(), cap->getRadius(), cap->getHalfHeight(), t, n);
      break;
    }
    case EMPTY_SHAPE_PROXYTYPE:
      return;
    default: {
      ChildTagger tagger;
      tagger.inner = &cb;
      tagger.child = child;
      tagger.m_closestHitFraction = cb.m_closestHitFraction;
      tagger.m_flags = cb.m_flags;
      btTransform a, b;
      a.setIdentity();
      b.setIdentity();
      a.setOrigin(from);
      b.setOrigin(to);
      btCollisionWorld::rayTestSingle(a, b, object, shape, world, tagger);
      return;
    }
  }
  if (!hit || t > cb.m_closestHitFraction) return;
  btCollisionWorld::LocalShapeInfo info{-1, child};
  btCollisionWorld::LocalRayResult r(object, child >= 0 ? &info : nullptr, world.getBasis() * n, t);
  cb.addSingleResult(r, true);
}

// Takes candidates from the broadphase and applies the caller's filter once per object, which is
// why the taggers accept everything. CastRay must fill in the endpoints, the callback and the base
// class's ray fields before the query.
struct BroadphaseRay : btBroadphaseRayCallback {
  btVector3 from, to;
  btCollisionWorld::RayResultCallback* cb = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at the very start of the ray.
    if (cb->m_closestHitFraction <= 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb->needsCollision(object->getBroadphaseHandle())) return true;
    TestShape(object, object->getCollisionShape(), object->getWorldTransform(), -1, from, to, *cb);
    return true;
  }
};

/// Passes Bullet's sweep results on with the compound child they came from.
struct ConvexTagger : btCollisionWorld::ConvexResultCallback {
  btCollisionWorld::ConvexResultCallback* inner = nullptr;
  int child = -1;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info{-1, child};
    if (!r.m_localShapeInfo && child >= 0) r.m_localShapeInfo = &info;
    btScalar result = inner->addSingleResult(r, normalInWorldSpace);
    m_closestHitFraction = inner->m_closestHitFraction;
    return result;
  }
};

// Holds pointers to the caller's shape and callback, so it must not outlive the CastShape call.
struct SweepContext {
  const btConvexShape* cast;
  btTransform from, to;
  btVector3 regionMin, regionMax;  // everything the sweep can touch, world space
  btScalar allowedPenetration;
  btCollisionWorld::ConvexResultCallback* cb;
};

void SweepShape(const SweepContext& s, btCollisionObject* object, const btCollisionShape* shape,
                const btTransform& world, int child) {
  int type = shape->getShapeType();
  if (type == COMPOUND_SHAPE_PROXYTYPE) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      btTransform t = world * compound->getChildTransform(i);
      btVector3 mn, mx;
      compound->getChildShape(i)->getAabb(t, mn, mx);
      // The broadphase only checked the bounds of the whole compound, so children far from the
      // sweep are dropped here.
      if (!TestAabbAgainstAabb2(mn, mx, s.regionMin, s.regionMax)) continue;
      SweepShape(s, object, compound->getChildShape(i), t, i);
    }
    return;
  }
  if (type == EMPTY_SHAPE_PROXYTYPE) return;
  ConvexTagger tagger;
  tagger.inner = s.cb;
  tagger.child = child;
  tagger.m_closestHitFraction = s.cb->m_closestHitFraction;
  if (type == BOX_SHAPE_PROXYTYPE) {
    // Sweeps against a big box lose precision with its size: cut the box down
    // to the part the sweep can reach. Its surface there stays the same.
    btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    btTransform inv = world.inverse();
    // Finds the sweep region's bounds in the box's own frame from its eight corners. Bits 0, 1 and
    // 2 of `c` pick the max of x, y and z, so 5 is max x, min y, max z.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int c = 0; c < 8; ++c) {
      btVector3 corner(c & 1 ? s.regionMax.x() : s.regionMin.x(),
                       c & 2 ? s.regionMax.y() : s.regionMin.y(),
                       c & 4 ? s.regionMax.z() : s.regionMin.z());
      btVector3 local = inv * corner;
      lo.setMin(local);
      hi.setMax(local);
    }
    // For an unrotated slab with h = (500, 1, 500) at the origin and a region from (-1, 0, -1) to
    // (1, 3, 1), the piece spans (-1, 0, -1) to (1, 1, 1): half extents (1, 0.5, 1), centre (0,
    // 0.5, 0).
    btVector3 cmin = lo, cmax = hi;
    cmin.setMax(-h);
    cmax.setMin(h);
    // A rotated box can overlap the region by its world bounds and still have no part inside it.
    if (cmin.x() > cmax.x() || cmin.y() > cmax.y() || cmin.z() > cmax.z()) return;
    btBoxShape piece((cmax - cmin) * 0.5f);
    btTransform at = world * btTransform(btQuaternion::getIdentity(), (cmin + cmax) * 0.5f);
    btCollisionWorld::objectQuerySingle(s.cast, s.from, s.to, object, &piece, at, tagger,
                                        s.allowedPenetration);
    return;
  }
  btCollisionWorld::objectQuerySingle(s.cast, s.from, s.to, object, shape, world, tagger,
                                      s.allowedPenetration);
}

struct BroadphaseBox : btBroadphaseAabbCallback {
  const SweepContext* sweep = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!sweep->cb->needsCollision(object->getBroadphaseHandle())) return true;
    SweepShape(*sweep, object, object->getCollisionShape(), object->getWorldTransform(), -1);
    return true;
  }
};

}  // namespace

void CastShape(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
               const btTransform& to, btCollisionWorld::ConvexResultCallback& cb) {
  SweepContext s{&shape, from, to, {}, {}, 0.0f, &cb};
  btVector3 mn1, mx1, mn2, mx2;
  shape.getAabb(from, mn1, mx1);
  shape.getAabb(to, mn2, mx2);
  mn1.setMin(mn2);
  mx1.setMax(mx2);
  // The padding also keeps the faces made by cutting a box clear of the swept bounds, so the sweep
  // meets only original surfaces.
  btVector3 pad(0.1f, 0.1f, 0.1f);
  s.regionMin = mn1 - pad;
  s.regionMax = mx1 + pad;
  BroadphaseBox box;
  box.sweep = &s;
  world.getBroadphase()->aabbTest(s.regionMin, s.regionMax, box);
}

void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
  BroadphaseRay ray;
  ray.from = from;
  ray.to = to;
  ray.cb = &cb;
  btVector3 dir = to - from;
  btScalar len = dir.length();
  // A ray of zero length reports nothing, and returning here avoids dividing by zero.
  if (len <= 0) return;
  dir /= len;
  for (int i = 0; i < 3; ++i) {
    // The broadphase wants a unit direction and a length, unlike the exact tests. For a ray of (0,
    // 0, -20) the inverse is (large, large, -1), the signs are (0, 0, 1) and `m_lambda_max` is 20.
    ray.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
    ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0;
  }
  ray.m_lambda_max = len;
  world.getBroadphase()->rayTest(from, to, ray);
}

}  // namespace ronda::physics_detail
