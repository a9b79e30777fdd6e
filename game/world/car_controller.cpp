/*
 * Turns a follower's steering value into wheel steering, motor torque and a capped body velocity.
 * Each Move runs in a fixed order: wheel meshes, steering, steering helper, drive, speed cap,
 * brake torque, downforce, then wheel spin effects. The distance is read once from CarAIControl
 * and shared by the drive and the cap, while the target's speed comes from the controllers cached
 * there.
 */
#include "game/world/car_controller.h"

#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "game/vehicles/bike_control.h"
#include "game/world/car_ai_control.h"

namespace ronda {

void CarController::Awake() {
  m_rigidbody = GetComponent<Rigidbody>();
  m_carAIControl = GetComponent<CarAIControl>();
}

void CarController::Start() {
  if (m_rigidbody) m_rigidbody->SetCenterOfMass(m_centreOfMassOffset);
  m_handbrakeTorque = std::numeric_limits<float>::max();
}

float CarController::CurrentSpeed() const {
  const CarAIControl* ai = m_carAIControl;
  if (!ai) return 0;
  if (ai->m_vehicleController) return std::abs(ai->m_vehicleController->speed()) * 3.6f;
  if (ai->m_bikeController) return std::abs(ai->m_bikeController->speed) * 3.6f;
  return 0;
}

float CarController::VelocitySpeed() const {
  if (!m_rigidbody) return 0;
  return glm::dot(m_rigidbody->velocity(), transform().forward());
}

void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
  for (int i = 0; i < 4; ++i)
    if (m_wheelColliders[size_t(i)] && m_wheelMeshes[size_t(i)]) {
      Vector3 p;
      Quaternion q;
      m_wheelColliders[size_t(i)]->GetWorldPose(p, q);
      m_wheelMeshes[size_t(i)]->SetPositionAndRotation(p, q);
    }
  steering = Mathf::Clamp(steering, -1.0f, 1.0f);
  accelInput_ = Mathf::Clamp(accel, 0.0f, 1.0f);
  // Footbrake arrives as -1 to 0 and is kept as 0 to 1: -0.4 becomes 0.4, a positive value 0. The
  // motor torque depends neither on this nor on accelInput_.
  brakeInput_ = std::abs(Mathf::Clamp(footbrake, -1.0f, 0.0f));
  handbrake = Mathf::Clamp(handbrake, 0.0f, 1.0f);

  m_steerAngle = steering * m_maxSteerAngle;
  for (int i = 0; i < 2; ++i)
    if (m_wheelColliders[size_t(i)]) m_wheelColliders[size_t(i)]->SetSteerAngle(m_steerAngle);
  SteerHelper();

  float d = m_carAIControl ? m_carAIControl->CurrDistance() : 0.0f;
  ApplyDrive(d);
  CapSpeed(d);

  for (auto* w : m_wheelColliders)
    if (w) {
      // A multiplier of the largest float locks the wheels; keep it finite.
      double torque =
          handbrake > 0 ? double(m_brakeTorque) * handbrake * double(m_handbrakeTorque) : 0.0;
      // Worked out in double because the product passes the float range: 20000 times the largest
      // float, about 3.4e38, is near 6.8e42.
      w->SetBrakeTorque(float(std::min(torque, double(std::numeric_limits<float>::max()))));
    }

  if (m_rigidbody) {
    float speed = Vec3::Magnitude(m_rigidbody->velocity());
    m_rigidbody->AddForce(-transform().up() * (m_downforceTorque * speed));
  }
  if (m_skidding) CheckForWheelSpin();
}

void CarController::SteerHelper() {
  for (auto* w : m_wheelColliders) {
    WheelHit hit;
    if (!w || !w->GetGroundHit(hit)) return;  // a wheel off the ground: no help
  }
  float yaw = transform().eulerAngles().y;
  // DeltaAngle takes the short way round, so 359 to 1 degree counts as 2, and m_steerHelper at 0.7
  // turns the velocity by 1.4 of them. Changes of 10 degrees or more leave the velocity alone.
  float change = Mathf::DeltaAngle(m_oldRotation, yaw);
  if (std::abs(change) < 10.0f && m_rigidbody)
    m_rigidbody->SetVelocity(Quat::AngleAxis(change * m_steerHelper, Vec3::up) *
                             m_rigidbody->velocity());
  m_oldRotation = yaw;
}

void CarController::ApplyDrive(float d) {
  m_thrustTorque = 7000.0f;
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = m_wheelColliders[size_t(i)];
    if (!w) continue;
    bool driven =
        m_carDriveType == 2 || (m_carDriveType == 0 && i < 2) || (m_carDriveType == 1 && i >= 2);
    // The torque stays full at speed; CapSpeed, run after this, trims the velocity.
    if (driven) w->SetMotorTorque(m_thrustTorque);
  }
  // The target almost stands and we are close: coast.
  if (CurrentSpeed() <= 15.0f && d <= (m_carAIControl ? m_carAIControl->m_minDistance : 0.0f))
    for (auto* w : m_wheelColliders)
      if (w) w->SetMotorTorque(0);
}

void CarController::CapSpeed(float d) {
  if (!m_rigidbody) return;
  const CarAIControl* ai = m_carAIControl;
  float maxD = ai ? ai->m_maxDistance : 30.0f;
  float minD = ai ? ai->m_minDistance : 0.0f;
  float c = CurrentSpeed();
  float toUnit = m_speedType == 1 ? 3.6f : 2.2369363f;
  Vector3 vel = m_rigidbody->velocity();
  m_spd = Vec3::Magnitude(vel) * toUnit;
  // Example with top speed 200, a band of 0 to 30 and the player at 60 km/h: at 20 m the cap is
  // 260 * 20 / 30 = 173, at 10 m it is 230 * 10 / 30 = 77. Near 7.8 m it equals the player's 60,
  // and there the gap holds steady.
  bool followsAI = ai && ai->m_isFollowAI;
  if (followsAI)
    m_tpd = d > minD ? (m_topspeed + c) * d / maxD : c * d / maxD;
  else if (d > maxD / 2)
    m_tpd = (m_topspeed + c) * d / maxD;
  else if (d > minD)
    m_tpd = (m_topspeed + c / 2) * d / maxD;
  else
    m_tpd = c * d / maxD;
  // The cap shortens the velocity and keeps its direction; a car below the cap is not sped up
  // here.
  if (m_spd > m_tpd) m_rigidbody->SetVelocity(Vec3::Normalized(vel) * (m_tpd / toUnit));
}

void CarController::CheckForWheelSpin() {
  for (size_t i = 0; i < 4; ++i) {
    WheelCollider* w = m_wheelColliders[i];
    WheelEffects& fx = m_wheelEffects[i];
    WheelHit hit;
    if (!w || !w->GetGroundHit(hit)) continue;
    if (std::abs(hit.forwardSlip) >= m_slipLimit || std::abs(hit.sidewaysSlip) >= m_slipLimit) {
      if (fx.smoke) fx.smoke->Emit(1);
      fx.smokeEmitted += 1;
      bool anyPlaying = false;
      // One skid sound per car at a time: a second spinning wheel emits smoke but starts no sound.
      for (auto& o : m_wheelEffects) anyPlaying = anyPlaying || o.skidding;
      if (!anyPlaying) {
        if (fx.skid) fx.skid->Play();
        fx.skidding = true;
      }
    } else if (fx.skidding) {
      if (fx.skid) fx.skid->Stop();
      fx.skidding = false;
    }
  }
}

}  // namespace ronda
