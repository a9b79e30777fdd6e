/*
 * Drives a walker's rigidbody one physics step at a time. FixedUpdate lets the navigation advance,
 * brings its target into the walker's frame, and has Decide turn that into steering, brake and
 * throttle. A closed crossing, or a rigidbody other than a walker seen by LookAhead, makes it
 * hold, which takes the pace down to zero. The controls are reported through onUpdate, then
 * smoothed into pace_ and written to the body as rotation and velocity. Without a navigation or a
 * rigidbody, looked up in Awake, the step does nothing.
 */
#include "engine/kits/traffic/pedestrian_ai.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/pedestrian_navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace ronda {

void PedestrianAI::Awake() {
  navigation_ = GetComponent<PedestrianNavigation>();
  body_ = GetComponent<Rigidbody>();
}

void PedestrianAI::OnEnable() {
  pace_ = 0;
  blocked_ = false;
  // Spread the looks of a crowd over the interval.
  lookTimer_ = lookInterval * float(InstanceId() % 7) / 7.0f;
}

bool PedestrianAI::LookAhead(const Vector3& toward) const {
  Vector3 dir = Vec3::Normalized(Vector3(toward.x, 0, toward.z));
  if (Vec3::Magnitude(dir) < 0.5f) return false;
  // From just outside the walker's own collider, at hip height.
  Vector3 from = transform().position() + Vector3(0, 0.8f, 0) + dir * 0.35f;
  float left = lookAhead;
  // Only bodies that move block: walls and posts are off the walking line,
  // and walkers pass each other (the look goes on past them).
  for (int tries = 0; tries < 3 && left > 0.05f; ++tries) {
    RaycastHit hit;
    if (!Physics::Raycast(from, dir, hit, left, Physics::DefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore))
      return false;
    Rigidbody* other = hit.rigidbody;
    if (!other) return false;
    if (other != body_ && !other->GetComponent<PedestrianAI>()) return true;
    // Go on behind a walker: a hit at 0.5 m moves the start 1.1 m on and leaves 0.9 of the default
    // 2 m.
    from = hit.point + dir * 0.6f;
    left -= hit.distance + 0.6f;
  }
  return false;
}

PedestrianAI::Controls PedestrianAI::Decide(const Vector3& local, float forwardSpeed,
                                            bool hold) const {
  Controls c{0, 0, 0};
  float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  float dist = std::sqrt(local.x * local.x + local.z * local.z);
  if (dist < 1e-3f) angle = 0;
  c.steer = Mathf::Clamp(angle / fullSteerAngle, -1.0f, 1.0f);
  // Slow down for sharp turns so the walker does not circle its point.
  float wanted = hold ? 0.0f : maxSpeed * (std::fabs(angle) > 75.0f ? 0.25f : 1.0f);
  // At 90 degrees off, wanted is 0.375 of 1.5 m/s: throttle is 0.25, and a walker still doing 1.5
  // brakes at 0.75.
  c.throttle = maxSpeed > 0 ? Mathf::Clamp01(wanted / maxSpeed) : 0.0f;
  if (forwardSpeed > wanted + 0.05f && maxSpeed > 0)
    c.brake = Mathf::Clamp01((forwardSpeed - wanted) / maxSpeed);
  return c;
}

void PedestrianAI::FixedUpdate() {
  if (!navigation_ || !body_) return;
  navigation_->Advance();
  Transform& t = transform();
  Vector3 local = t.InverseTransformDirection(navigation_->Target() - t.position());
  local.y = 0;
  Vector3 v = velocityQuery ? velocityQuery() : t.InverseTransformDirection(body_->velocity());
  lookTimer_ -= Time::fixedDeltaTime();
  // blocked_ keeps its answer between looks, so no ray is cast in those steps.
  if (lookTimer_ <= 0) {
    lookTimer_ = lookInterval;
    blocked_ = LookAhead(navigation_->Target() - t.position());
  }
  Controls c = Decide(local, v.z, navigation_->MustWait() || blocked_);
  steer_ = c.steer;
  brake_ = c.brake;
  throttle_ = c.throttle;
  bool upsideDown = t.up().y < 0;
  if (onUpdate) onUpdate(steer_, brake_, throttle_, upsideDown);

  const float dt = Time::fixedDeltaTime();
  pace_ =
      Mathf::MoveTowards(pace_, Mathf::Clamp01(throttle_ - brake_) * maxSpeed, acceleration * dt);
  // Never turn past the point in one step.
  float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  // By default, 45 degrees off turns 4.5 in a 0.02 s step; the clamp takes effect when turnRate *
  // dt exceeds fullSteerAngle.
  float turn = Mathf::Clamp(steer_ * turnRate * dt, -std::fabs(angle), std::fabs(angle));
  Vector3 flat(t.forward().x, 0, t.forward().z);
  if (Vec3::Magnitude(flat) < 1e-4f) flat = Vec3::forward;
  // Built from the flattened forward, so any pitch or roll the body picked up is dropped.
  Quaternion heading = Quat::AngleAxis(turn, Vec3::up) * Quat::LookRotation(Vec3::Normalized(flat));
  body_->SetRotation(heading);
  Vector3 fwd = heading * Vec3::forward;
  // Closes a quarter of the height gap per step: 0.2 m at 0.02 s gives 2.5 m/s, which is 0.05 m in
  // that step.
  float climb = (navigation_->SurfaceHeight() - t.position().y) / std::max(dt * 4.0f, 1e-3f);
  body_->SetVelocity(fwd * pace_ + Vec3::up * climb);
}

}  // namespace ronda
