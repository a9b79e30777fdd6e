/*
 * Drives a traffic car with one of two models, chosen each frame by distance and view. Near cars
 * get steering, throttle and brake from Drive in the physics step; far ones are slid along the
 * lane by Update with body physics and wheels off. Both follow the path in nav_ and the target
 * speed in ai_, and both write the real speed back to ai_, which plans its braking from it.
 * kinSpeed_ carries the speed across a switch.
 */
#include "engine/kits/traffic/traffic_car_driver.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/traffic/traffic_navigation.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace ronda {

void TrafficCarDriver::Awake() {
  car_ = GetComponent<VehicleController>();
  body_ = GetComponent<Rigidbody>();
  nav_ = GetComponent<TrafficNavigation>();
  ai_ = GetComponent<TrafficCarAI>();
}

void TrafficCarDriver::OnEnable() { Update(); }

void TrafficCarDriver::OnDisable() {
  SetKinematic(false);
  if (car_) {
    car_->throttleInput = 0;
    car_->brakeInput = 0;
    car_->handbrakeInput = 0;
    car_->steerInput = 0;
  }
}

void TrafficCarDriver::ResetState(float speed) { kinSpeed_ = speed; }

bool TrafficCarDriver::WantsPhysics() const {
  TrafficManager* m = TrafficManager::Instance;
  if (!m) return true;
  Vector3 p = transform().position();
  // The extra margin applies just to cars already on physics, so one at the border doesn't flip
  // back and forth. With the default radii a gliding car wakes inside 50 m of the player, but goes
  // back to gliding from 60 m on, if the view test agrees.
  float extra = kinematic_ ? 0.0f : hysteresis;
  if (m->PlayerDistance(p) < m->physicsRadius + extra) return true;
  return m->InView(p, m->visiblePhysicsRadius + extra);
}

void TrafficCarDriver::SetKinematic(bool k) {
  if (k == kinematic_ || !body_) {
    kinematic_ = k && body_;
    return;
  }
  kinematic_ = k;
  if (k) {
    // Read before the body turns kinematic and the controller is disabled; a car rolling backwards
    // starts its glide at 0.
    kinSpeed_ = car_ ? std::max(0.0f, car_->speed()) : 0.0f;
    body_->SetIsKinematic(true);
    if (car_) {
      car_->SetEnabled(false);
      for (auto& w : car_->wheels)
        if (w.wheelCollider) w.wheelCollider->SetEnabled(false);
    }
  } else {
    body_->SetIsKinematic(false);
    if (car_) {
      for (auto& w : car_->wheels)
        if (w.wheelCollider) w.wheelCollider->SetEnabled(true);
      car_->SetEnabled(true);
    }
    // Done last, once the body is dynamic again, so the car keeps its glide speed instead of
    // starting from rest.
    body_->SetVelocity(transform().forward() * kinSpeed_);
  }
}

void TrafficCarDriver::Update() {
  if (!nav_ || !ai_) return;
  SetKinematic(!WantsPhysics());
  if (!kinematic_) return;
  // Far away: glide along the lane at the AI's speed.
  float dt = Time::deltaTime();
  float target = ai_->targetSpeed;
  if (kinSpeed_ < target)
    kinSpeed_ = std::min(target, kinSpeed_ + kinematicAccel * dt);
  else
    kinSpeed_ = std::max(target, kinSpeed_ - kinematicDecel * dt);
  nav_->Advance(kinSpeed_ * dt);
  Vector3 tangent;
  Vector3 p = nav_->PointAhead(0, &tangent);
  Vector3 ahead = nav_->PointAhead(2.5f);
  Vector3 dir = ahead - p;
  dir.y = 0;
  // At the end of the path both points can coincide, which leaves no heading; the lane tangent
  // stands in, and failing that the present rotation is kept.
  if (Vec3::Magnitude(dir) < 0.1f) dir = Vector3(tangent.x, 0, tangent.z);
  Quaternion rot = Vec3::Magnitude(dir) > 0.01f ? Quat::LookRotation(Vec3::Normalized(dir))
                                                : transform().rotation();
  transform().SetPositionAndRotation(p, rot);
  ai_->currentSpeed = kinSpeed_;
}

void TrafficCarDriver::FixedUpdate() {
  if (!kinematic_) Drive();
}

void TrafficCarDriver::Drive() {
  if (!car_ || !nav_ || !ai_) return;
  nav_->Track(transform().position());
  float v = car_->speed();
  ai_->currentSpeed = v;
  kinSpeed_ = std::max(0.0f, v);
  // Pure pursuit: aim at a point further ahead the faster the car goes.
  float look = std::max(4.5f, std::abs(v) * 0.9f);
  Vector3 aim = nav_->PointAhead(look);
  Vector3 local = transform().InverseTransformPoint(aim);
  // The floor on local.z keeps the angle below 90 degrees even for a point beside or behind the
  // car. A point 1 m right and 9 m ahead gives about 6.3 degrees, or 0.18 of a 35 degree lock.
  float angle = std::atan2(local.x, std::max(0.1f, local.z)) * Mathf::Rad2Deg;
  float lock = car_->maxSteerAngle > 1 ? car_->maxSteerAngle : 35.0f;
  car_->steerInput = Mathf::Clamp(angle / lock, -1.0f, 1.0f);
  float target = ai_->targetSpeed;
  float err = target - v;
  // Proportional braking fades near standstill (0.5 m/s gives about 0.18), so a stopping car gets
  // the full brake here. This also catches one rolling backwards, which would otherwise get
  // throttle.
  if (target <= 0.0f && v < 1.0f) {
    car_->throttleInput = 0;
    car_->brakeInput = 1;
  } else if (err > 0) {
    car_->throttleInput = Mathf::Clamp(err * throttleGain, 0.0f, 1.0f);
    car_->brakeInput = 0;
  } else {
    car_->throttleInput = 0;
    car_->brakeInput = Mathf::Clamp(-err * brakeGain, 0.0f, 1.0f);
  }
  car_->handbrakeInput = 0;
}

}  // namespace ronda
