#include "game/duty/girl_kids_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "game/core/game_manager.h"
#include "game/core/scenes_manager.h"
#include "game/ui/helper.h"

namespace ronda {

void GirlKidsManager::Awake() {
  if (!animator) animator = GetComponentInChildren<Animator>(true);
  startRot = transform().rotation();
}

void GirlKidsManager::OnEnable() {
  gameWin = false;
  rescued_ = false;
  if (animator) animator->SetBool("isScared", true);
  transform().SetRotation(startRot);
  if (helpText) helpText->SetText(Helper::GetLocalizeString("HELP"));
}

void GirlKidsManager::Update() {
  if (!helpTrans || !player) return;
  Vector3 p = player->position();
  Vector3 at(p.x, 1.4f, p.z);
  if (glm::distance(at, helpTrans->position()) > 1e-3f) helpTrans->LookAt(at);
}

void GirlKidsManager::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->vehicleCount != gm->vehicleMax || gameWin) return;
  gameWin = true;
  if (animator) animator->SetBool("isScared", false);
  StartRoutine(Rescue());
}

Routine GirlKidsManager::Rescue() {
  if (ScenesManager::Instance) ScenesManager::Instance->ShowFadeInScreen(true);
  co_await WaitForSeconds(2.0f);
  // A half turn about the vertical, whatever way she faced at the start
  // (adding 180 to the quaternion's y only turns her when she started near
  // the identity rotation; facing south she would not turn at all).
  transform().SetRotation(glm::normalize(Quat::AngleAxis(180.0f, Vec3::up) * startRot));
  if (helpText) helpText->SetText(Helper::GetLocalizeString("THANK_YOU"));
  co_await WaitForSeconds(1.0f);
  if (GameManager::Instance) GameManager::Instance->SetIsCriminalWin(true);
  rescued_ = true;
}

}  // namespace ronda
