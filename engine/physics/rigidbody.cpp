/*
 * Keeps a component's settings in its own fields and forwards them to a Bullet body held in
 * state_, which OnEnable and OnDisable request and give up through the world's registry. Methods
 * that need the simulated body go through Live(), which first brings a stale or unbuilt one up to
 * date. Changes to mass, centre of mass or kinematic mode mark the state dirty for a later
 * rebuild, while gravity, constraints and velocities are changed in place. Getters fall back to
 * stored fields or the Transform when no body is live.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace ronda {

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::~Rigidbody() {
  if (state_)
    if (auto* w = physics_detail::FindImplOf(*this)) w->Unregister(this);
}

void Rigidbody::OnEnable() { physics_detail::ImplOf(*this).Register(this); }

void Rigidbody::OnDisable() {
  if (auto* w = physics_detail::FindImplOf(*this)) w->Unregister(this);
}

// Even const getters can trigger a structural sync through here, when the state is dirty or has no
// body yet. state_ is read again afterwards because the sync may have changed it, so don't keep an
// earlier copy across this call.
physics_detail::BodyState* Rigidbody::Live() const {
  if (!state_) return nullptr;
  auto* w = physics_detail::FindImplOf(*this);
  if (w && (state_->dirty || !state_->body)) w->SyncStructure();
  return state_ && state_->body ? state_ : nullptr;
}

void Rigidbody::SetMass(float mass) {
  // Clamped before the comparison, so repeating SetMass(0) finds 1e-7 already stored and causes no
  // second rebuild.
  mass = mass < 1e-7f ? 1e-7f : mass;
  if (mass == mass_) return;
  mass_ = mass;
  if (state_) physics_detail::ImplOf(*this).MarkDirty(state_);
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (!state_ || !state_->body) return;
  btRigidBody* body = state_->body.get();
  auto& w = physics_detail::ImplOf(*this);
  if (use) {
    // Bullet's world-wide setGravity overwrites the gravity of bodies without this flag, so the
    // flag and the body's own vector have to change together.
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(ToBt(w.gravity));
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  body->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  // Live() runs before the flag flips, so a rebuild that is already pending still happens in the
  // old mode.
  if (auto* b = Live(); b && !isKinematic_) {
    velocity_ = FromBt(b->body->getLinearVelocity());
    angularVelocity_ = FromBt(b->body->getAngularVelocity());
  }
  isKinematic_ = kinematic;
  // Becoming kinematic discards the motion. Becoming dynamic starts from velocity_, which
  // SetVelocity stores even on a kinematic body: (5,0,0) set beforehand is written to the body
  // below.
  if (kinematic) velocity_ = angularVelocity_ = Vector3(0);
  if (state_) {
    if (state_->body) {
      // The body is rebuilt; keep velocities as they are now.
      state_->body->setLinearVelocity(ToBt(velocity_));
      state_->body->setAngularVelocity(ToBt(angularVelocity_));
    }
    physics_detail::ImplOf(*this).MarkDirty(state_);
  }
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  if (c == constraints_) return;
  constraints_ = c;
  if (auto* b = Live()) b->ApplyConstraints();
}

Vector3 Rigidbody::centerOfMass() const {
  if (centerOfMassSet_) return centerOfMass_;
  if (auto* b = Live()) return b->autoCom;
  return Vector3(0);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  // The flag is tested too, so explicitly setting (0,0,0) on a fresh component still replaces the
  // automatic centre.
  if (centerOfMassSet_ && local == centerOfMass_) return;
  centerOfMass_ = local;
  centerOfMassSet_ = true;
  if (state_) physics_detail::ImplOf(*this).MarkDirty(state_);
}

void Rigidbody::ResetCenterOfMass() {
  if (!centerOfMassSet_) return;
  centerOfMassSet_ = false;
  if (state_) physics_detail::ImplOf(*this).MarkDirty(state_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (auto* b = Live()) return FromBt(b->body->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::velocity() const {
  if (auto* b = Live()) return FromBt(b->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  // Stored first, so the value survives when there is no live body or the body is kinematic and
  // the write below is skipped.
  velocity_ = v;
  if (auto* b = Live(); b && !isKinematic_) {
    b->body->setLinearVelocity(ToBt(v));
    b->ProjectFrozen();
    b->body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (auto* b = Live()) return FromBt(b->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (auto* b = Live(); b && !isKinematic_) {
    b->body->setAngularVelocity(ToBt(w));
    b->ProjectFrozen();
    b->body->activate(true);
  }
}

// Bullet wants the offset from the centre of mass in world axes and returns v + ω × r. With v = 0,
// ω = (0,2,0) and r = (1,0,0) the result is (0,0,-2).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (auto* b = Live())
    return FromBt(
        b->body->getVelocityInLocalPoint(ToBt(worldPoint) - b->body->getCenterOfMassPosition()));
  return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

Vector3 Rigidbody::position() const {
  if (auto* b = Live()) {
    const btTransform& f = b->body->getWorldTransform();
    Quaternion q = FromBt(f.getRotation());
    // Bullet's body origin is the centre of mass, so the rotated offset is taken off to get the
    // object's origin. Unrotated, an origin at y = 2 with an offset of 0.5 up gives y = 1.5.
    return FromBt(f.getOrigin()) - q * b->comOffset;
  }
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  if (auto* b = Live()) return FromBt(b->body->getWorldTransform().getRotation());
  return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
  transform().SetPosition(p);
  if (auto* b = Live()) {
    // Drops a pending MovePosition, which would otherwise move the body away from here in the next
    // step. A pending MoveRotation stays.
    b->hasMovePos = false;
    physics_detail::ImplOf(*this).SyncPoses(true);
  }
}

void Rigidbody::SetRotation(const Quaternion& q) {
  transform().SetRotation(q);
  if (auto* b = Live()) {
    b->hasMoveRot = false;
    physics_detail::ImplOf(*this).SyncPoses(true);
  }
}

void Rigidbody::MovePosition(const Vector3& p) {
  if (auto* b = Live()) {
    // Just records the target; a second call before the step replaces the first.
    b->hasMovePos = true;
    b->movePos = p;
  } else {
    transform().SetPosition(p);
  }
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (auto* b = Live()) {
    b->hasMoveRot = true;
    b->moveRot = q;
  } else {
    transform().SetRotation(q);
  }
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  auto* b = Live();
  if (!b || isKinematic_) return;
  btRigidBody* body = b->body.get();
  // For mass 2, f = 10 and a 0.02 s step, the speed gained along a free axis before drag is 0.1
  // for Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange. Multiplying by mass_
  // cancels Bullet's division by it.
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      body->applyCentralForce(ToBt(f * mass_));
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(ToBt(f));
      break;
    case ForceMode::VelocityChange:
      body->applyCentralImpulse(ToBt(f * mass_));
      break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
  AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  auto* b = Live();
  if (!b || isKinematic_) return;
  btRigidBody* body = b->body.get();
  switch (mode) {
    case ForceMode::Force:
      body->applyTorque(ToBt(t));
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(ToBt(t));
      break;
    case ForceMode::Acceleration:
      // Angular response depends on the inertia tensor, not on one mass factor, so the
      // acceleration is accumulated in the state instead of being turned into a torque here.
      b->pendingAngularAccel += t;
      break;
    case ForceMode::VelocityChange:
      body->setAngularVelocity(body->getAngularVelocity() + ToBt(t));
      b->ProjectFrozen();
      break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
  AddTorque(rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPosition, ForceMode mode) {
  auto* b = Live();
  if (!b || isKinematic_) return;
  btRigidBody* body = b->body.get();
  // The lever arm from the centre of mass; it adds the torque rel × f to the push. The mass
  // scaling below makes the linear part independent of mass, but the spin still depends on
  // inertia.
  btVector3 rel = ToBt(worldPosition) - body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body->applyForce(ToBt(f), rel);
      break;
    case ForceMode::Acceleration:
      body->applyForce(ToBt(f * mass_), rel);
      break;
    case ForceMode::Impulse:
      body->applyImpulse(ToBt(f), rel);
      break;
    case ForceMode::VelocityChange:
      body->applyImpulse(ToBt(f * mass_), rel);
      break;
  }
  body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  auto* b = Live();
  if (!b || isKinematic_) return;
  btRigidBody* body = b->body.get();
  btVector3 mn, mx;
  body->getAabb(mn, mx);
  // A blast inside the bounds clamps to itself, giving distance 0 and full force.
  Vector3 closest = glm::clamp(position, FromBt(mn), FromBt(mx));
  float distance = Vec3::Distance(closest, position);
  if (radius > 0 && distance > radius) return;
  Vector3 com = FromBt(body->getCenterOfMassPosition());
  // Shifts the direction alone, not the distance used for fading. With a modifier of 2 and the
  // body's centre 2 to the side at equal height, the push points 45 degrees upwards.
  Vector3 source = position - Vec3::up * upwardsModifier;
  Vector3 dir = Vec3::Normalized(com - source);
  // A centre of mass exactly at the source has no direction, so the push goes straight up.
  if (dir == Vector3(0)) dir = Vec3::up;
  // Linear fade: force 100, radius 10 and distance 4 give 60.
  float scale = radius > 0 ? 1.0f - distance / radius : 1.0f;
  AddForce(dir * (force * scale), mode);
}

void Rigidbody::Sleep() {
  if (auto* b = Live(); b && !isKinematic_) {
    // Velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (auto* b = Live()) b->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A kinematic body is reported as awake whatever Bullet's activation state says.
  if (auto* b = Live()) return !isKinematic_ && !b->body->isActive();
  return false;
}

}  // namespace ronda
