#include "engine/physics/wheel_collider.h"

#include <cmath>

#include "engine/physics/physics_internal.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace ronda {

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::fabs(slip);
  if (extremumSlip <= 0) return s > 0 ? extremumValue : 0.0f;
  if (s <= extremumSlip) {
    float t = s / extremumSlip;
    return extremumValue * t * (2.0f - t);  // rises steeply, flat at the extremum
  }
  if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
  float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
  return extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_ || !isActiveAndEnabled()) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  physics_detail::Pose p = physics_detail::WorldPose(transform());
  Vector3 up = p.rotation * Vec3::up;
  float travel = extension_ >= 0 ? extension_ : suspensionDistance_;
  position = p.position + p.rotation * (center_ * p.scale) - up * travel;
  rotation = p.rotation * Quat::AngleAxis(steerAngle_, Vec3::up) *
             Quat::AngleAxis(spinDegrees_, Vec3::right);
}

namespace physics_detail {
namespace {

// Below this speed grip blends towards the curve's peak, like static friction.
constexpr float kStaticSpeed = 1.5f;
// Slip ratios are measured against at least this speed.
constexpr float kMinSlipSpeed = 1.0f;

struct WheelRay : btCollisionWorld::RayResultCallback {
  uint64_t owner = 0;
  int layer = 0;
  const WorldImpl* world = nullptr;
  const btCollisionObject* object = nullptr;
  int part = -1;
  btVector3 normal{0, 1, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    return info && !info->trigger && info->owner != owner && world->LayersCollide(layer, info->layer);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction >= m_closestHitFraction && object) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    object = r.m_collisionObject;
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() *
                                      r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

/// Spreads the body's mass over its wheels so that they balance about the
/// centre of mass: the least change from an even share that does.
std::vector<float> SprungMasses(BodyState& b) {
  size_t n = b.wheels.size();
  float mass = b.rb->isKinematic() ? 0.0f : b.rb->mass();
  if (n == 0) return {};
  btRigidBody* body = b.body.get();
  const btTransform& frame = body->getWorldTransform();
  Quaternion inv = glm::inverse(FromBt(frame.getRotation()));
  Vector3 com = FromBt(frame.getOrigin());
  std::vector<Vector3> local(n);
  for (size_t i = 0; i < n; ++i) {
    WheelCollider& w = *b.wheels[i];
    Pose p = WorldPose(w.transform());
    local[i] = inv * (p.position + p.rotation * w.center() - com);
  }
  float even = mass / float(n);
  // A = [1; x; z], solve (A Aᵀ + εI) λ = b - A m0, m = m0 + Aᵀ λ.
  glm::mat3 aat(0.0f);
  glm::vec3 am0(0.0f);
  for (const Vector3& p : local) {
    glm::vec3 a(1.0f, p.x, p.z);
    aat += glm::outerProduct(a, a);
    am0 += a * even;
  }
  float eps = 1e-4f * (aat[0][0] + aat[1][1] + aat[2][2]) + 1e-6f;
  for (int i = 0; i < 3; ++i) aat[i][i] += eps;
  glm::vec3 lambda = glm::inverse(aat) * (glm::vec3(mass, 0, 0) - am0);
  float total = 0;
  std::vector<float> m(n);
  for (size_t i = 0; i < n; ++i) {
    m[i] = std::max(0.0f, even + glm::dot(glm::vec3(1.0f, local[i].x, local[i].z), lambda));
    total += m[i];
  }
  for (size_t i = 0; i < n; ++i) m[i] = total > 0 ? m[i] * mass / total : even;
  return m;
}

}  // namespace

void WorldImpl::RunWheels(float dt) {
  if (wheels.empty()) return;
  for (BodyState* b : bodies) b->wheels.clear();
  for (WheelCollider* w : wheels) {
    ColliderState* s = w->state_;
    Rigidbody* rb = s ? s->attached : nullptr;
    if (!w->isActiveAndEnabled() || !rb || !rb->state_ || !rb->state_->body) {
      w->grounded_ = false;
      continue;
    }
    rb->state_->wheels.push_back(w);
  }
  for (BodyState* b : bodies) {
    if (b->wheels.empty()) continue;
    btRigidBody* body = b->body.get();
    bool changed = false;
    for (WheelCollider* w : b->wheels) {
      changed = changed || w->motorTorque_ != w->lastMotor_ || w->brakeTorque_ != w->lastBrake_ ||
                w->steerAngle_ != w->lastSteer_ || w->motorTorque_ != 0 || w->extension_ < 0;
      w->lastMotor_ = w->motorTorque_;
      w->lastBrake_ = w->brakeTorque_;
      w->lastSteer_ = w->steerAngle_;
    }
    if (!body->isActive() && !b->rb->isKinematic()) {
      if (!changed) continue;
      body->activate(true);
    }
    std::vector<float> sprung = SprungMasses(*b);
    int grounded = 0;
    for (WheelCollider* w : b->wheels) grounded += w->grounded_ ? 1 : 0;
    for (size_t i = 0; i < b->wheels.size(); ++i) {
      b->wheels[i]->sprungMass_ = sprung[i];
      RunWheel(*b, *b->wheels[i], dt, grounded);
    }
  }
}

void WorldImpl::RunWheel(BodyState& b, WheelCollider& w, float dt, int grounded) {
  btRigidBody* body = b.body.get();
  Pose wp = WorldPose(w.transform());
  const Vector3 up = wp.rotation * Vec3::up;
  const Vector3 center = wp.position + wp.rotation * (w.center_ * wp.scale);
  const float r = w.radius_;
  const float travel = w.suspensionDistance_;
  const float inertia = 0.5f * w.mass_ * r * r;
  const bool simulate = !b.rb->isKinematic();

  WheelRay ray;
  ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  ray.owner = b.info.owner;
  ray.layer = w.gameObject().layer();
  ray.world = this;
  btVector3 from = ToBt(center), to = ToBt(center - up * (travel + r));
  CastRay(*dyn, from, to, ray);

  auto spinFree = [&]() {
    float omega = w.omega_ + (w.motorTorque_ - w.wheelDampingRate_ * w.omega_) / inertia * dt;
    float brakeStep = w.brakeTorque_ / inertia * dt;
    omega = std::fabs(omega) <= brakeStep ? 0.0f : omega - Mathf::Sign(omega) * brakeStep;
    w.omega_ = omega;
  };
  auto finish = [&]() {
    w.rpm_ = w.omega_ * 60.0f / (2.0f * Mathf::PI);
    w.spinDegrees_ = Mathf::Repeat(w.spinDegrees_ + w.omega_ * dt * Mathf::Rad2Deg, 360.0f);
  };

  if (!ray.object) {
    w.grounded_ = false;
    w.extension_ = travel;
    w.hit_ = {};
    spinFree();
    finish();
    return;
  }

  const ObjectInfo* ground = static_cast<const ObjectInfo*>(ray.object->getUserPointer());
  float hitDist = ray.m_closestHitFraction * (travel + r);
  float ext = hitDist - r;
  float extClamped = Mathf::Clamp(ext, 0.0f, travel);
  float prevExt = w.extension_ < 0 ? extClamped : w.extension_;
  float extVel = (extClamped - prevExt) / dt;
  w.extension_ = extClamped;
  w.grounded_ = true;

  Vector3 n = Vec3::Normalized(FromBt(ray.normal));
  Vector3 point = FromBt(from.lerp(to, ray.m_closestHitFraction));
  const JointSpring& spring = w.suspensionSpring_;
  Vector3 g = b.rb->useGravity() ? gravity : Vector3(0);
  float support = w.sprungMass_ * std::max(0.0f, -glm::dot(g, up));
  float target = (1.0f - Mathf::Clamp01(spring.targetPosition)) * travel;
  float suspension = support + spring.spring * (target - ext) - spring.damper * extVel;
  if (suspension < 0) suspension = 0;
  float load = suspension * std::max(0.0f, glm::dot(up, n));

  // Tyre axes on the ground plane.
  Quaternion steer = wp.rotation * Quat::AngleAxis(w.steerAngle_, Vec3::up);
  Vector3 fwd = steer * Vec3::forward;
  fwd -= n * glm::dot(fwd, n);
  float fl = Vec3::Magnitude(fwd);
  if (fl < 1e-4f) {
    spinFree();
    finish();
    return;
  }
  fwd /= fl;
  Vector3 side = Vec3::Normalized(glm::cross(n, fwd));

  Vector3 com = FromBt(body->getCenterOfMassPosition());
  Vector3 vel = FromBt(body->getLinearVelocity()) +
                glm::cross(FromBt(body->getAngularVelocity()), point - com);
  btRigidBody* groundBody = nullptr;
  if (ground && ground->body && ground->kind == Kind::Dynamic) {
    groundBody = ground->body->body.get();
    Vector3 gc = FromBt(groundBody->getCenterOfMassPosition());
    vel -= FromBt(groundBody->getLinearVelocity()) +
           glm::cross(FromBt(groundBody->getAngularVelocity()), point - gc);
  }
  float vLong = glm::dot(vel, fwd);
  float vLat = glm::dot(vel, side);
  // Grip cancels what gravity adds along the ground this step with the wheel's
  // share of the weight, and the sliding already there with a cautious mass: the
  // body's inertia at this point, shared among the grounded wheels, so that
  // the wheels together never overshoot.
  float gLong = glm::dot(g, fwd) * dt, gLat = glm::dot(g, side) * dt;
  float mg = std::max(w.sprungMass_, 1e-3f);
  auto cautious = [&](const Vector3& dir) {
    float den = body->computeImpulseDenominator(ToBt(point), ToBt(dir));
    float m = den > 0 ? 1.0f / (den * float(std::max(grounded, 1))) : mg;
    return std::min(m, mg);
  };
  float mvLong = cautious(fwd), mvLat = cautious(side);
  float slipBase = std::max(std::fabs(vLong), kMinSlipSpeed);
  float staticBlend = Mathf::Clamp01(1.0f - std::sqrt(vLong * vLong + vLat * vLat) / kStaticSpeed);
  auto capacity = [&](const WheelFrictionCurve& c, float slip) {
    float v = std::max(c.Evaluate(slip), c.extremumValue * staticBlend);
    return std::max(0.0f, v * c.stiffness * load);
  };

  // Longitudinal: motor, brake and tyre solved together for this step.
  const WheelFrictionCurve& ff = w.forwardFriction_;
  float omega1 = w.omega_ + (w.motorTorque_ - w.wheelDampingRate_ * w.omega_) / inertia * dt;
  float brake = w.brakeTorque_;
  float fLong = 0, omegaNew = omega1, omegaBraked = omega1;
  bool locked = false;
  if (brake > 0) {
    float cap = capacity(ff, vLong / slipBase);
    float stop = Mathf::Clamp(-(vLong * mvLong + gLong * mg) / dt, -cap, cap);
    float needed = stop * r - omega1 * inertia / dt;  // brake torque that keeps the wheel still
    if (std::fabs(needed) <= brake) {
      locked = true;
      fLong = stop;
      omegaNew = 0;
    } else {
      omegaBraked = omega1 + Mathf::Clamp(needed, -brake, brake) / inertia * dt;
    }
  }
  const float k = dt * (r * r / inertia + 1.0f / mvLong);
  if (!locked) {
    float u = omegaBraked * r - vLong - gLong * mg / mvLong;
    float cap = capacity(ff, (omegaBraked * r - vLong) / slipBase);
    fLong = Mathf::Clamp(u / k, -cap, cap);
    omegaNew = omegaBraked - fLong * r / inertia * dt;
  }

  // Lateral: cancel sideways sliding up to the grip the slip allows.
  const WheelFrictionCurve& sf = w.sidewaysFriction_;
  float capSide = capacity(sf, vLat / slipBase);
  float fLat = Mathf::Clamp(-(vLat * mvLat + gLat * mg) / dt, -capSide, capSide);

  // Both directions share one grip budget.
  float peakLong = ff.extremumValue * ff.stiffness * load;
  float peakLat = sf.extremumValue * sf.stiffness * load;
  if (peakLong > 0 && peakLat > 0) {
    float a = fLong / peakLong, c = fLat / peakLat;
    float m2 = a * a + c * c;
    if (m2 > 1.0f) {
      float scale = 1.0f / std::sqrt(m2);
      fLong *= scale;
      fLat *= scale;
      if (!locked) omegaNew = omegaBraked - fLong * r / inertia * dt;
    }
  }

  w.omega_ = omegaNew;
  Vector3 appPoint = point + up * w.forceAppPointDistance_;
  Vector3 force = up * suspension + fwd * fLong + side * fLat;
  if (simulate) {
    body->applyForce(ToBt(force), ToBt(appPoint - com));
    if (groundBody) {
      groundBody->activate(true);
      groundBody->applyForce(ToBt(-force), ToBt(point - FromBt(groundBody->getCenterOfMassPosition())));
    }
  }

  WheelHit& h = w.hit_;
  h.point = point;
  h.normal = n;
  h.forwardDir = fwd;
  h.sidewaysDir = side;
  h.force = suspension;
  h.forwardSlip = (vLong - w.omega_ * r) / slipBase;
  h.sidewaysSlip = vLat / slipBase;
  h.collider = ground ? ground->ColliderAt(ground->body ? ray.part : 0) : nullptr;
  finish();
}

}  // namespace physics_detail
}  // namespace ronda
