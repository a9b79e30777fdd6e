/*
 * Steers a follower car after its target: Start looks up the target and its components, and each
 * FixedUpdate runs Step, which works out a steering value and hands it to CarController::Move. The
 * drive reads back from here through CurrDistance, m_minDistance and m_maxDistance, so the two
 * components depend on each other. Step moves nothing until both a target and a CarController
 * exist.
 */
#include "game/world/car_ai_control.h"

#include <cmath>
#include <glm/gtc/noise.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_audio.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"
#include "game/core/game_random.h"
#include "game/vehicles/bike_control.h"
#include "game/world/car_controller.h"

namespace ronda {

void CarAIControl::Awake() {
  m_carController = GetComponent<CarController>();
  m_rigidbody = GetComponent<Rigidbody>();
  // Picks this car's own row of the noise field (a draw of 1234 gives 12.34), so cars with
  // different draws weave differently.
  m_randomPerlin = float(GameRandom::Current().Range(0, 10000)) / 100.0f;
  if (m_isBus) {
    m_maxDistance += 7.0f;
    m_minDistance += 7.0f;
  }
}

void CarAIControl::Start() { FindTarget(); }

void CarAIControl::FindTarget() {
  if (!m_isFollowAI) {
    GameManager* gm = GameManager::Instance;
    m_playerTarget = gm ? gm->PlayerVehicle() : nullptr;
  }
  GameObject* t = m_playerTarget.get();
  if (!t) return;
  m_vehicleController = t->GetComponent<VehicleController>();
  m_bikeController = t->GetComponent<BikeControl>();
  m_vehicleAudio = t->GetComponent<VehicleAudio>();
  m_carTargetController = t->GetComponent<CarController>();
  m_carAIController = t->GetComponent<CarAIControl>();
  m_isAIdriving = true;
}

float CarAIControl::CurrDistance() const {
  GameObject* t = m_playerTarget.get();
  return t ? Vec3::Distance(transform().position(), t->transform().position()) : 0.0f;
}

float CarAIControl::TargetSpeedKmh() const {
  if (m_isFollowAI)
    return m_carTargetController ? m_carTargetController->VelocitySpeed() * 3.6f : 0.0f;
  if (m_vehicleController) return std::abs(m_vehicleController->speed()) * 3.6f;
  if (m_bikeController) return std::abs(m_bikeController->speed) * 3.6f;
  return 0;
}

void CarAIControl::FixedUpdate() {
  if (m_isAIdriving) Step();
}

void CarAIControl::Step() {
  // The player may have changed vehicles since the follower started.
  if (!m_isFollowAI) {
    GameManager* gm = GameManager::Instance;
    GameObject* pv = gm ? gm->PlayerVehicle() : nullptr;
    if (pv != m_playerTarget.get()) {
      // FindTarget must follow: the cached controllers still belong to the former vehicle, and the
      // target's speed is read from them.
      m_playerTarget = pv;
      FindTarget();
    }
  }
  GameObject* target = m_playerTarget.get();
  if (!target || !m_carController) return;
  float speed = TargetSpeedKmh();
  // 1 / 0 is infinite and clamps to the top.
  m_steerSensitivity = Mathf::Clamp(speed > 0 ? 1.0f / speed : 1e9f, 0.01f, 0.04f);
  Transform& tt = target->transform();
  float noise =
      (glm::perlin(glm::vec2(Time::time() * m_lateralAvoidSpeed, m_randomPerlin)) + 1.0f) * 0.5f;
  Vector3 aim = tt.position() + tt.right() * ((2.0f * noise - 1.0f) * m_lateralAvoidDistance);
  Vector3 local = transform().InverseTransformPoint(aim);
  // Zero is straight ahead and positive is right, so 10 degrees at 0.02 gives a steer of 0.2.
  float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  float steer = Mathf::Clamp(angle * m_steerSensitivity, -1.0f, 1.0f);
  m_carController->Move(steer, 1.0f, 0.0f, 0.0f);
}

}  // namespace ronda
