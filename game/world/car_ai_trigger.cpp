/*
 * Runs a small state machine that moves a traffic car aside for the siren. OnTriggerStay sees a
 * lane marker and calls StartPullOver, which disables the kit's components and starts the first
 * turn; Update then drives the car forward, and after destTime sets m_isCooldown and turns it
 * back. m_isMoving stays set through the cooldown, so a new pull-over has to wait for Reset, which
 * runs when the siren stops or the component is enabled.
 */
#include "game/world/car_ai_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_car_driver.h"
#include "engine/kits/traffic/traffic_navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"

namespace ronda {

void CarAITrigger::Awake() {
  m_scripts.clear();
  if (auto* c = GetComponent<TrafficNavigation>()) m_scripts.push_back(c);
  if (auto* c = GetComponent<TrafficCarAI>()) m_scripts.push_back(c);
  if (auto* c = GetComponent<TrafficCarDriver>()) m_scripts.push_back(c);
  m_body = GetComponent<Rigidbody>();
}

void CarAITrigger::SetScripts(bool enabled) {
  // Skips null entries and components already in the wanted state, so Reset may be called
  // repeatedly.
  for (auto& s : m_scripts)
    if (s && s->enabled() != enabled) s->SetEnabled(enabled);
}

void CarAITrigger::Reset() {
  SetScripts(true);
  m_isMoving = m_isCooldown = false;
  m_isMoveLeft = m_isMoveMiddle = m_isMoveRight = false;
  timeSinceStarted = 0;
}

void CarAITrigger::OnEnable() { Reset(); }

void CarAITrigger::OnTriggerStay(Collider& other) {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->isSirineOn || m_isMoving || m_isCooldown) return;
  GameObject* player = gm->PlayerVehicle();
  if (!player || Vec3::Distance(player->transform().position(), transform().position()) > maxDist)
    return;
  if (other.CompareTag("RoadLeft")) {
    if (!m_isMoveLeft) m_isMoveLeft = true;
    StartPullOver(-1);
  } else if (other.CompareTag("RoadMiddle")) {
    if (!m_isMoveMiddle) m_isMoveMiddle = true;
    StartPullOver(0);
  } else if (other.CompareTag("RoadRight")) {
    if (!m_isMoveRight) m_isMoveRight = true;
    StartPullOver(1);
  }
}

void CarAITrigger::StartPullOver(float side) {
  if (m_isMoving) return;
  Transform& t = transform();
  // The former heading is saved before the turn starts; Update turns back to it at the end.
  m_targetRot = t.rotation();
  // The point only gives a direction and is not a place to arrive at: with 4 m ahead and 2 m to
  // the right the car turns about 27 degrees.
  m_targetPos = t.position() + t.forward() * fwdDistance + t.right() * (turnDistance * side);
  SetScripts(false);
  Vector3 aim = m_targetPos;
  // Brought to the car's own height, so the new heading has no pitch.
  aim.y = t.position().y;
  Vector3 dir = aim - t.position();
  if (turn_) StopRoutine(turn_);
  turn_ = StartRoutine(Turn(Quat::LookRotation(Vec3::Normalized(dir)), turnTime));
  m_isMoving = true;
}

Routine CarAITrigger::Turn(Quaternion goal, float duration) {
  Quaternion start = transform().rotation();
  float t = 0;
  while (t < duration) {
    co_await NextFrame();
    t += Time::deltaTime();
    transform().SetRotation(Quat::Slerp(start, goal, duration > 0 ? t / duration : 1.0f));
  }
}

void CarAITrigger::Update() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->isSirineOn) {
    // The siren is off: back to traffic at once, also halfway through the move.
    // Only a car this component took over is handed back: others (a chase's
    // fleeing car) may drive the kit's components their own way.
    if (m_isMoving || m_isCooldown || timeSinceStarted > 0) Reset();
    return;
  }
  if (!m_isMoving || m_isCooldown) return;
  float dt = Time::deltaTime();
  if (timeSinceStarted < destTime) {
    timeSinceStarted += dt;
    // The speed is destTime times 10, so 2 seconds run at 20 m/s for about 40 m; doubling destTime
    // covers four times the distance.
    transform().SetPosition(transform().position() +
                            transform().forward() * (dt * destTime * 10.0f));
    return;
  }
  m_isCooldown = true;
  if (m_body) {
    m_body->SetVelocity(Vec3::zero);
    m_body->SetAngularVelocity(Vec3::zero);
  }
  if (turn_) StopRoutine(turn_);
  turn_ = StartRoutine(Turn(m_targetRot, turnTime));
}

}  // namespace ronda
