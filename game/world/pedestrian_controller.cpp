/*
 * Links a pedestrian's AI to its animation and handles its death. The AI's callback stores speed
 * and direction, which Update hands to the locomotion helper. A kill event naming this pedestrian
 * spawns a ragdoll, charges a fine, shows the penalty panel and shuts the walker down, and a
 * routine later hides the object. The doWalking flag marks the living state and gates these steps;
 * enabling the object again revives it.
 */
#include "game/world/pedestrian_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/pedestrian_ai.h"
#include "engine/kits/traffic/pedestrian_navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/data_manager.h"
#include "game/core/event_system_manager.h"
#include "game/core/save_manager.h"
#include "game/player/player_health.h"
#include "game/player/ragdoll.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "game/world/locomotion.h"

namespace ronda {

// Defined here, where Locomotion is a complete type, as the owning pointer needs to delete it.
PedestrianController::PedestrianController() = default;
PedestrianController::~PedestrianController() = default;

void PedestrianController::Awake() {
  body_ = GetComponent<Rigidbody>();
  animator_ = GetComponent<Animator>();
  navigation_ = GetComponent<PedestrianNavigation>();
  trafficAI_ = GetComponent<PedestrianAI>();
  locomotion_ = std::make_unique<Locomotion>(animator_);
}

void PedestrianController::OnEnable() {
  if (trafficAI_) {
    // Both callbacks capture this object, so OnDisable clears them again.
    trafficAI_->onUpdate = [this](float s, float b, float t, bool u) { OnAIUpdate(s, b, t, u); };
    trafficAI_->velocityQuery = [this] { return GetLocalVelocity(); };
  }
  Reset(true);
  EventSystemManager::onPedestrianKilled.Add(this, &PedestrianController::OnPedestrianKilled);
}

void PedestrianController::OnDisable() {
  if (trafficAI_) {
    trafficAI_->onUpdate = nullptr;
    trafficAI_->velocityQuery = nullptr;
  }
  EventSystemManager::onPedestrianKilled.Remove(this, &PedestrianController::OnPedestrianKilled);
}

void PedestrianController::Reset(bool alive) {
  doWalking = alive;
  if (skinRender) skinRender->SetActive(alive);
  if (navigation_) navigation_->SetEnabled(alive);
  if (trafficAI_) trafficAI_->SetEnabled(alive);
  if (mainCollider) mainCollider->SetEnabled(alive);
  // Stops the body at death, since Update no longer drives the walker.
  if (body_ && !alive) body_->SetVelocity(Vec3::zero);
  // The body left behind is forgotten only when the pedestrian lives again, so
  // a second kill report for the same death cannot drop a second one.
  if (alive) tempRagdoll = nullptr;
  if (alive) speed = direction = 0;
}

Vector3 PedestrianController::GetLocalVelocity() const {
  if (!doWalking || !body_) return Vec3::zero;
  return transform().InverseTransformDirection(body_->velocity());
}

void PedestrianController::OnAIUpdate(float steering, float brake, float throttle, bool) {
  if (!doWalking) return;
  direction = steering;
  // Braking cancels throttle and never reverses: throttle 0.8 with brake 0.3 gives half of
  // speedMultiplier, and a brake above the throttle gives 0.
  speed = Mathf::Clamp01(throttle - brake) * speedMultiplier;
}

void PedestrianController::Update() {
  if (!doWalking) return;
  if (body_ && body_->constraints() != RigidbodyConstraints::FreezeRotation)
    body_->SetConstraints(RigidbodyConstraints::FreezeRotation);
  // Steering is scaled to the degrees the helper expects, so 1 becomes 45.
  if (locomotion_) locomotion_->Do(speed, direction * 45.0f, Time::deltaTime());
}

void PedestrianController::OnPedestrianKilled(PedestrianController* pedestrian, Vector3 hitPoint,
                                              float force) {
  if (pedestrian != this) return;
  // One death, one fine: reports that come in after it (a second bullet, the
  // car still touching) change nothing.
  if (!doWalking) return;
  Log::Info("Pedestrian killed: " + gameObject().name() + ", force " + std::to_string(int(force)));
  if (!tempRagdoll) tempRagdoll = SpawnRagdoll(gameObject(), ragdollTemplate, hitPoint, force);
  if (SoundManager::Instance)
    SoundManager::Instance->PlaySoundEffect(isMan ? EffectSounds::MAN_DIE
                                                  : EffectSounds::WOMEN_DIE);
  DataManager::AddPlayerMoney(-kFine);
  // Saving follows the deduction so that the save includes the fine.
  SaveManager::SaveBySerialization();
  if (UIManager::Instance) UIManager::Instance->ShowPenaltyPanel(&gameObject(), true);
  // Clears doWalking, which makes the check above turn away further reports.
  Reset(false);
  StartRoutine(HideAfterPenalty());
}

// The object stays active through the wait so that the routine can close the panel. Deactivation
// comes last: it runs OnDisable, which unhooks the callbacks and the kill event until the next
// enable.
Routine PedestrianController::HideAfterPenalty() {
  co_await WaitForSeconds(kPenaltySeconds);
  if (UIManager::Instance) UIManager::Instance->ShowPenaltyPanel(&gameObject(), false);
  gameObject().SetActive(false);
}

}  // namespace ronda
