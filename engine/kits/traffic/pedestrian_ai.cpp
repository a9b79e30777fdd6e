#include "engine/kits/traffic/pedestrian_ai.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/pedestrian_navigation.h"
#include "engine/physics/rigidbody.h"

namespace ronda {

void PedestrianAI::Awake() {
  navigation_ = GetComponent<PedestrianNavigation>();
  body_ = GetComponent<Rigidbody>();
}

void PedestrianAI::OnEnable() { pace_ = 0; }

PedestrianAI::Controls PedestrianAI::Decide(const Vector3& local, float forwardSpeed, bool hold) const {
  Controls c{0, 0, 0};
  float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  float dist = std::sqrt(local.x * local.x + local.z * local.z);
  if (dist < 1e-3f) angle = 0;
  c.steer = Mathf::Clamp(angle / fullSteerAngle, -1.0f, 1.0f);
  // Slow down for sharp turns so the walker does not circle its point.
  float wanted = hold ? 0.0f : maxSpeed * (std::fabs(angle) > 75.0f ? 0.25f : 1.0f);
  c.throttle = maxSpeed > 0 ? Mathf::Clamp01(wanted / maxSpeed) : 0.0f;
  if (forwardSpeed > wanted + 0.05f && maxSpeed > 0) c.brake = Mathf::Clamp01((forwardSpeed - wanted) / maxSpeed);
  return c;
}

void PedestrianAI::FixedUpdate() {
  if (!navigation_ || !body_) return;
  navigation_->Advance();
  Transform& t = transform();
  Vector3 local = t.InverseTransformDirection(navigation_->Target() - t.position());
  local.y = 0;
  Vector3 v = velocityQuery ? velocityQuery() : t.InverseTransformDirection(body_->velocity());
  Controls c = Decide(local, v.z, navigation_->MustWait());
  steer_ = c.steer;
  brake_ = c.brake;
  throttle_ = c.throttle;
  bool upsideDown = t.up().y < 0;
  if (onUpdate) onUpdate(steer_, brake_, throttle_, upsideDown);

  const float dt = Time::fixedDeltaTime();
  pace_ = Mathf::MoveTowards(pace_, Mathf::Clamp01(throttle_ - brake_) * maxSpeed, acceleration * dt);
  // Never turn past the point in one step.
  float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  float turn = Mathf::Clamp(steer_ * turnRate * dt, -std::fabs(angle), std::fabs(angle));
  Vector3 flat(t.forward().x, 0, t.forward().z);
  if (Vec3::Magnitude(flat) < 1e-4f) flat = Vec3::forward;
  Quaternion heading = Quat::AngleAxis(turn, Vec3::up) * Quat::LookRotation(Vec3::Normalized(flat));
  body_->SetRotation(heading);
  Vector3 fwd = heading * Vec3::forward;
  float climb = (navigation_->SurfaceHeight() - t.position().y) / std::max(dt * 4.0f, 1e-3f);
  body_->SetVelocity(fwd * pace_ + Vec3::up * climb);
}

}  // namespace ronda
