/*
 * Simulates the car's drivetrain, brakes and steering on top of WheelColliders. Each physics step
 * reads the inputs, derives engine speed from the driven wheels, lets the gearbox choose a gear,
 * turns the pedal into wheel torque, and then limits brake and drive per wheel by the available
 * grip. Anti-roll, rolling resistance, downforce and drag go straight to the Rigidbody afterwards.
 * Gear, shift timer, engine speed and applied throttle carry over between steps, so the order
 * inside FixedUpdate matters. Update only moves the wheel meshes.
 */
#include "engine/kits/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace ronda {

// Finds the first point at or above rpm and interpolates from the one before it: 2750 lies halfway
// between 2000 and 3500, giving 250 + 40 * 0.5 = 270. An empty curve gives no torque, so the car
// has no drive.
float VehicleController::EngineTorque(float rpm) const {
  if (torqueCurve.empty()) return 0;
  if (rpm <= torqueCurve.front().rpm) return torqueCurve.front().torque;
  for (size_t i = 1; i < torqueCurve.size(); ++i) {
    const TorquePoint& a = torqueCurve[i - 1];
    const TorquePoint& b = torqueCurve[i];
    if (rpm <= b.rpm) {
      float t = b.rpm > a.rpm ? (rpm - a.rpm) / (b.rpm - a.rpm) : 1.0f;
      return a.torque + (b.torque - a.torque) * t;
    }
  }
  return torqueCurve.back().torque;
}

void VehicleController::Awake() {
  rb_ = GetComponent<Rigidbody>();
  if (!rb_) rb_ = GetComponentInParent<Rigidbody>(true);
  if (rb_) rb_->SetCenterOfMass(centerOfMass);
  engineRpm_ = idleRpm;
}

void VehicleController::OnEnable() {
  // Retries the lookup if Awake found no body; until one is found, FixedUpdate does nothing.
  if (!rb_) Awake();
}

float VehicleController::WheelTravel(WheelCollider& w, bool& grounded) const {
  // 1 = fully extended, 0 = fully compressed.
  WheelHit hit;
  grounded = w.isGrounded() && w.GetGroundHit(hit);
  // A wheel in the air counts as fully extended; the second test avoids dividing by a zero travel.
  if (!grounded || w.suspensionDistance() <= 0) return 1.0f;
  Transform& t = w.transform();
  Vector3 centre = t.TransformPoint(w.center());
  // Measured along the wheel's own up axis, so a tilted car reads correctly. A centre 0.44 above
  // the contact with radius 0.33 and travel 0.22 gives 0.11 / 0.22 = 0.5.
  float along = glm::dot(centre - hit.point, t.up());
  return Mathf::Clamp01((along - w.radius()) / w.suspensionDistance());
}

void VehicleController::ApplyAntiRoll() {
  if (!rb_ || antiRoll <= 0) return;
  // Axles are wheel pairs at about the same distance along the car, one on each side.
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* a = wheels[i].wheelCollider;
    if (!a || !a->isActiveAndEnabled()) continue;
    Vector3 la = transform().InverseTransformPoint(a->transform().position());
    if (la.x >= 0) continue;  // start from the left wheel of each pair
    for (size_t j = 0; j < wheels.size(); ++j) {
      WheelCollider* b = wheels[j].wheelCollider;
      if (!b || j == i || !b->isActiveAndEnabled()) continue;
      Vector3 lb = transform().InverseTransformPoint(b->transform().position());
      // Positions are in the car's space, so pairing still works when the car is rolled over. The
      // 0.3 tolerance must stay well below the distance between axles.
      if (lb.x <= 0 || std::fabs(lb.z - la.z) > 0.3f) continue;
      bool ga = false, gb = false;
      float ta = WheelTravel(*a, ga);
      float tb = WheelTravel(*b, gb);
      // Left at 0.8 and right at 0.3 give 0.5 * 9000 = 4500 N: down on the extended left side, up
      // on the compressed right, against the roll. A wheel off the ground gets no force.
      float force = (ta - tb) * antiRoll;
      Vector3 up = transform().up();
      if (ga) rb_->AddForceAtPosition(up * -force, a->transform().position());
      if (gb) rb_->AddForceAtPosition(up * force, b->transform().position());
      break;
    }
  }
}

void VehicleController::UpdateGearbox(float driveWheelRpm, float dt) {
  int forwardGears = int(gearRatios.size());
  if (forwardGears == 0) return;
  if (shiftTimer_ > 0) shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

  auto shiftTo = [&](int g) {
    if (g == gear_) return;
    gear_ = g;
    shiftTimer_ = shiftTime;
  };

  // Direction changes happen only when (nearly) stopped.
  if (throttleInput < -0.01f && gear_ >= 0 && speed_ < 0.5f)
    shiftTo(-1);
  else if (throttleInput > 0.01f && gear_ <= 0 && speed_ > -0.5f)
    shiftTo(1);
  if (gear_ == 0) gear_ = 1;
  // Reverse has a single ratio, and a running shift must finish before the next one is chosen.
  if (gear_ < 0 || shiftTimer_ > 0) return;

  float ratio = gearRatios[size_t(gear_ - 1)] * finalDriveRatio;
  float rpm = std::fabs(driveWheelRpm) * ratio;
  // appliedThrottle_ is still the previous step's value here, so a coasting car does not shift up.
  // First gear reaches 6000 at about 430 wheel rpm, where second turns at about 3700, well above
  // shiftDownRpm, so the gearbox does not hunt.
  if (rpm > shiftUpRpm && gear_ < forwardGears && appliedThrottle_ > 0.05f) {
    shiftTo(gear_ + 1);
  } else if (gear_ > 1) {
    float lower = gearRatios[size_t(gear_ - 2)] * finalDriveRatio;
    // Only go down when the lower gear would not be over the shift-up speed.
    if (rpm < shiftDownRpm && std::fabs(driveWheelRpm) * lower < shiftUpRpm * 0.92f)
      shiftTo(gear_ - 1);
  }
}

void VehicleController::FixedUpdate() {
  if (!rb_) return;
  float dt = Time::deltaTime();
  if (dt <= 0) return;
  // Sized here because wheels may be added after Awake; resizing keeps the values of existing
  // wheels.
  absScale_.resize(wheels.size(), 1.0f);
  tcsScale_.resize(wheels.size(), 1.0f);

  Vector3 velocity = rb_->velocity();
  Vector3 forward = transform().forward();
  // Only motion along the car's nose counts here, while speedAbs includes sideways sliding.
  speed_ = glm::dot(velocity, forward);
  float speedAbs = Vec3::Magnitude(velocity);

  float steer = Mathf::Clamp(steerInput, -1.0f, 1.0f);
  float throttle = Mathf::Clamp(throttleInput, -1.0f, 1.0f);
  float brake = Mathf::Clamp01(brakeInput);
  float handbrake = Mathf::Clamp01(handbrakeInput);
  if (paused_) {
    throttle = 0;
    brake = 1;
    handbrake = 1;
    steer = 0;
  }

  // Driven wheel speed and the engine it implies.
  float driveRpm = 0;
  int driven = 0;
  for (const VehicleWheel& w : wheels) {
    if (!w.drive || !w.wheelCollider) continue;
    driveRpm += w.wheelCollider->rpm();
    ++driven;
  }
  if (driven > 0) driveRpm /= float(driven);

  UpdateGearbox(driveRpm, dt);

  // The sign of the ratio carries the direction: drive below is never negative, and the negative
  // reverse ratio turns the torque round.
  float ratio = 0;
  if (gear_ > 0)
    ratio = gearRatios[size_t(gear_ - 1)] * finalDriveRatio;
  else if (gear_ < 0)
    ratio = -reverseRatio * finalDriveRatio;

  // The clutch slips at launch, so the engine never drops below idle plus what
  // the pedal asks for.
  float pedal = std::fabs(throttle);
  float wheelEngineRpm = std::fabs(driveRpm * ratio);
  float launchRpm = idleRpm + pedal * 1800.0f;
  float targetRpm =
      std::max(wheelEngineRpm, gear_ != 0 ? std::min(launchRpm, shiftUpRpm) : idleRpm);
  // The 2 % headroom lets the smoothed engine speed pass maxRpm and trip the cut-off below; a
  // clamp at maxRpm itself would only let it creep up to the limit.
  targetRpm = Mathf::Clamp(targetRpm, idleRpm, maxRpm * 1.02f);
  engineRpm_ += (targetRpm - engineRpm_) * std::min(1.0f, dt * 12.0f);

  // Speed limits soften the pedal near the limit.
  float drive = 0;
  // If the pedal opposes the gear, neither branch runs and the car coasts until UpdateGearbox
  // allows the change. At 54.25 of 55 m/s the factor is 0.75 / 1.5 = 0.5.
  if (gear_ > 0 && throttle > 0) {
    drive = throttle * Mathf::Clamp01((maxSpeedForward - speed_) / 1.5f);
  } else if (gear_ < 0 && throttle < 0) {
    drive = -throttle * Mathf::Clamp01((maxSpeedReverse + speed_) / 1.0f);
  }
  if (isShifting() || engineRpm_ >= maxRpm) drive = 0;
  appliedThrottle_ = drive;

  // Full drive in first at 3500 rpm: 290 * 3.4 * 4.1 * 0.85 is about 3436 Nm, shared equally by
  // the driven wheels.
  float wheelTorque = EngineTorque(engineRpm_) * drive * ratio * drivetrainEfficiency;
  float perWheel = driven > 0 ? wheelTorque / float(driven) : 0.0f;

  float speedFrac = Mathf::Clamp01(std::fabs(speed_) / std::max(maxSpeedForward, 1.0f));
  // At half the speed limit the factor is 0.625, so 35 degrees of lock become about 21.9.
  float lock = maxSteerAngle * Mathf::Lerp(1.0f, highSpeedSteerFactor, speedFrac);
  steerAngle_ = Mathf::MoveTowards(steerAngle_, steer * lock, steerSpeed * dt);

  for (size_t i = 0; i < wheels.size(); ++i) {
    VehicleWheel& w = wheels[i];
    WheelCollider* wc = w.wheelCollider;
    if (!wc) continue;
    WheelHit hit;
    bool grounded = wc->isGrounded() && wc->GetGroundHit(hit);

    // The grip this tyre has at its peak: more brake or drive than that only
    // makes it slide, so anti-lock and traction control hold the force just under it.
    const WheelFrictionCurve& ff = wc->forwardFriction();
    // A load of 3500 N with peak and stiffness 1 gives 3395 N. The zero for an airborne wheel is
    // never used as a cap, as both limiters require ground contact.
    float grip = grounded ? hit.force * ff.extremumValue * ff.stiffness * 0.97f : 0.0f;

    float brakeForce = brake * maxBrakeForce;
    // The scale drops by a fifth per step while the wheel slides, down to 0.3, and regains 0.1 per
    // step otherwise. Below 1 m/s the limiter is off, so the brakes can hold the car still.
    if (antiLock && brakeForce > 0 && grounded && speedAbs > 1.0f) {
      if (std::fabs(hit.forwardSlip) > ff.asymptoteSlip)
        absScale_[i] = std::max(0.3f, absScale_[i] * 0.8f);
      else
        absScale_[i] = std::min(1.0f, absScale_[i] + 0.1f);
      brakeForce = std::min(brakeForce, grip * absScale_[i]);
    } else {
      absScale_[i] = 1.0f;
    }
    // Applied after anti-lock on purpose of order: the handbrake is not limited by grip and can
    // lock its wheels. The larger force wins; they do not add up.
    if (w.handbrake) brakeForce = std::max(brakeForce, handbrake * handbrakeForce);
    wc->SetBrakeTorque(brakeForce * wc->radius());

    float torque = w.drive ? perWheel : 0.0f;
    if (tractionControl && torque != 0 && grounded) {
      if (std::fabs(hit.forwardSlip) > ff.asymptoteSlip)
        tcsScale_[i] = std::max(0.3f, tcsScale_[i] * 0.8f);
      else
        tcsScale_[i] = std::min(1.0f, tcsScale_[i] + 0.1f);
      // Grip is a force, so the radius turns it into a torque; the clamp covers both signs because
      // reverse torque is negative.
      float cap = grip * wc->radius() * tcsScale_[i];
      torque = Mathf::Clamp(torque, -cap, cap);
    }
    wc->SetMotorTorque(torque);
    wc->SetSteerAngle(w.steer ? steerAngle_ : 0.0f);
  }

  ApplyAntiRoll();
  int grounded = 0, count = 0;
  for (const VehicleWheel& w : wheels) {
    if (!w.wheelCollider || !w.wheelCollider->isActiveAndEnabled()) continue;
    ++count;
    grounded += w.wheelCollider->isGrounded() ? 1 : 0;
  }
  if (grounded > 0 && rollingResistance > 0) {
    // Full resistance once rolling, fading to nothing at rest so a
    // standing car does not jitter.
    float share = float(grounded) / float(count);
    float weight = rb_->mass() * 9.81f * rollingResistance * share;
    rb_->AddForce(forward * (-weight * Mathf::Clamp(speed_ / 0.2f, -1.0f, 1.0f)));
  }
  if (speedAbs > 0.1f) {
    // Both forces grow with the square of speed: at 30 m/s, 1080 N of downforce along the car's
    // own up axis and 378 N of drag against its motion.
    Vector3 up = transform().up();
    rb_->AddForce(up * (-downforce * speedAbs * speedAbs));
    rb_->AddForce(velocity * (-aeroDrag * speedAbs));
  }
}

void VehicleController::Update() {
  for (VehicleWheel& w : wheels) {
    if (!w.wheelCollider || !w.wheelTransform) continue;
    Vector3 p;
    Quaternion q;
    w.wheelCollider->GetWorldPose(p, q);
    w.wheelTransform->SetPositionAndRotation(p, q);
  }
}

void VehicleController::ForceStop() {
  // Lets a caller stop the car before Awake has cached the body.
  if (!rb_) rb_ = GetComponent<Rigidbody>();
  if (!rb_) return;
  rb_->SetVelocity(Vec3::zero);
  rb_->SetAngularVelocity(Vec3::zero);
}

void VehicleController::ResetVehicle() {
  if (GameObject* respawn = world().FindWithTag(respawnTag)) {
    transform().SetLocalPosition(respawn->transform().localPosition() + Vec3::up * 1.6f);
    transform().SetLocalRotation(respawn->transform().localRotation());
  }
  // Runs even without a respawn object. The inputs are left alone, so a throttle still held drives
  // the car off again.
  ForceStop();
  gear_ = 1;
  shiftTimer_ = 0;
  engineRpm_ = idleRpm;
  steerAngle_ = 0;
}

}  // namespace ronda
