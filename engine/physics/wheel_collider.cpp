#include "engine/physics/wheel_collider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/physics/physics_internal.h"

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
    return info && !info->trigger && info->owner != owner &&
           world->LayersCollide(layer, info->layer);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction >= m_closestHitFraction && object) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    object = r.m_collisionObject;
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

/// One wheel's spin and its tyre's longitudinal force over a step, solved
/// together: the tyre force is the one the friction curve gives at the slip the
/// step ends with, so neither motor nor brake torque can push the contact
/// patch past the grip within one step, however light the wheel.
struct LongitudinalSolve {
  float omega = 0, motor = 0, brake = 0, damping = 0, inertia = 1, r = 0.5f, dt = 0.02f;
  float v0 = 0;       // ground speed at the contact at the end of the step without tyre force
  float invMass = 0;  // the body's response at the contact
  float slipBase = 1;
  const WheelFrictionCurve* curve = nullptr;
  float load = 0, staticBlend = 0;
  // Set by Solve when the brake asks for more than the tyre holds.
  bool atPeak = false;
  float peakSlip = 0;

  /// Spin after the step when the tyre pushes the body with `f` (forwards
  /// positive). The brake acts like friction: it never turns the wheel backwards.
  float SpinWith(float f, float brakeTorque) const {
    float x = omega + (motor - f * r) * dt / inertia;
    float hold = brakeTorque * dt / inertia;
    if (std::fabs(x) <= hold) return 0;
    return (x - std::copysign(hold, x)) / (1.0f + damping * dt / inertia);
  }
  /// The spin the step ends with; a wheel braked beyond the grip turns at the
  /// curve's peak slip, within what the brake and the tyre can do.
  float Spin(float f) const {
    float full = SpinWith(f, brake);
    if (!atPeak) return full;
    float free = SpinWith(f, 0);
    float target = (v0 + f * dt * invMass + peakSlip) / r;
    if (target * v0 < 0) target = 0;
    return Mathf::Clamp(target, std::min(full, free), std::max(full, free));
  }
  /// Rim speed minus ground speed at the contact after the step.
  float Slip(float f) const { return Spin(f) * r - (v0 + f * dt * invMass); }
  float Grip(float slipSpeed) const {
    float v = std::max(curve->Evaluate(slipSpeed / slipBase), curve->extremumValue * staticBlend);
    return std::max(0.0f, v * curve->stiffness * load);
  }
  /// The tyre force after which the step ends with this slip under the full brake.
  float ForceAtSlip(float slip) const {
    float held = -(v0 + slip) / (dt * invMass);  // the brake holds the wheel still
    float x = omega + (motor - held * r) * dt / inertia;
    float hold = brake * dt / inertia;
    if (std::fabs(x) <= hold) return held;
    float damp = 1.0f + damping * dt / inertia;
    float spin0 = (omega + motor * dt / inertia - std::copysign(hold, x)) / damp;
    return (spin0 * r - v0 - slip) / (r * r * dt / (inertia * damp) + dt * invMass);
  }
  float Solve() {
    atPeak = false;
    float rolling = ForceAtSlip(0);
    if (rolling == 0) return 0;
    float sign = rolling > 0 ? 1.0f : -1.0f;
    // Within the static grip the tyre simply rolls.
    if (std::fabs(rolling) <= curve->extremumValue * staticBlend * curve->stiffness * load)
      return rolling;
    // Otherwise the step ends at the smallest slip where the curve gives what
    // the wheel needs, so a wheel keeps rolling whenever its torques stay
    // within the tyre's grip. Slips are tried from small to large at the
    // curve's own scale, then the crossing is refined.
    float slip0 = std::fabs(SpinWith(0, brake) * r - v0);
    auto excess = [&](float s) { return Grip(s) - std::fabs(ForceAtSlip(sign * s)); };
    float e = std::max(curve->extremumSlip, 1e-3f) * slipBase;
    float a = std::max(curve->asymptoteSlip * slipBase, e);
    const float steps[] = {e * 0.125f, e * 0.25f, e * 0.5f, e * 0.75f, e, (e + a) * 0.5f, a};
    float lo = 0, fLo = -std::fabs(rolling), hi = slip0, fHi = 0;
    bool found = false;
    for (float s : steps) {
      if (s >= slip0) break;
      float v = excess(s);
      if (v >= 0) {
        hi = s;
        fHi = v;
        found = true;
        break;
      }
      lo = s;
      fLo = v;
    }
    // A brake beyond the grip: the tyre gives its peak while the wheel still
    // turns, instead of locking within the step.
    if (brake > 0 && sign * v0 < 0 && slip0 > e && (!found || hi > e) && e < std::fabs(v0)) {
      atPeak = true;
      peakSlip = sign * e;
      return sign * Grip(e);
    }
    for (float s = a * 2; !found && s < slip0; s *= 2) {
      float v = excess(s);
      if (v >= 0) {
        hi = s;
        fHi = v;
        found = true;
        break;
      }
      lo = s;
      fLo = v;
    }
    if (!found) fHi = excess(hi);
    // Regula falsi (Illinois) within the bracket.
    int side = 0;
    for (int i = 0; i < 12 && hi - lo > 1e-4f * hi + 1e-5f; ++i) {
      float s = (lo * fHi - hi * fLo) / (fHi - fLo);
      if (!(s > lo && s < hi)) s = 0.5f * (lo + hi);
      float v = excess(s);
      if (v >= 0) {
        hi = s;
        fHi = v;
        if (side == 1) fLo *= 0.5f;
        side = 1;
      } else {
        lo = s;
        fLo = v;
        if (side == -1) fHi *= 0.5f;
        side = -1;
      }
    }
    return ForceAtSlip(sign * hi);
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

  LongitudinalSolve ls;
  ls.omega = w.omega_;
  ls.motor = w.motorTorque_;
  ls.brake = w.brakeTorque_;
  ls.damping = w.wheelDampingRate_;
  ls.inertia = inertia;
  ls.r = r;
  ls.dt = dt;
  auto spinFree = [&]() { w.omega_ = ls.SpinWith(0, ls.brake); };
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

  // Longitudinal: motor, brake, wheel spin and tyre solved together for the
  // step, with the tyre force taken at the slip the step ends with.
  ls.v0 = vLong + gLong * mg / mvLong;
  ls.invMass = 1.0f / mvLong;
  ls.slipBase = slipBase;
  const WheelFrictionCurve& ff = w.forwardFriction_;
  ls.curve = &ff;
  ls.load = load;
  ls.staticBlend = staticBlend;
  float fLong = ls.Solve();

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
    }
  }

  w.omega_ = ls.Spin(fLong);
  Vector3 appPoint = point + up * w.forceAppPointDistance_;
  Vector3 force = up * suspension + fwd * fLong + side * fLat;
  if (simulate) {
    body->applyForce(ToBt(force), ToBt(appPoint - com));
    if (groundBody) {
      groundBody->activate(true);
      groundBody->applyForce(ToBt(-force),
                             ToBt(point - FromBt(groundBody->getCenterOfMassPosition())));
    }
  }

  WheelHit& h = w.hit_;
  h.point = point;
  h.normal = n;
  h.forwardDir = fwd;
  h.sidewaysDir = side;
  h.force = suspension;
  h.forwardSlip = -ls.Slip(fLong) / slipBase;
  h.sidewaysSlip = vLat / slipBase;
  h.collider = ground ? ground->ColliderAt(ground->body ? ray.part : 0) : nullptr;
  finish();
}

}  // namespace physics_detail
}  // namespace ronda
