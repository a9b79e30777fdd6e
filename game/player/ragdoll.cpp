/*
 * Swaps a dying character for a jointed body. SpawnRagdoll makes the copy, MatchPose moves its
 * rigid bodies to the bones of the dying skeleton, and AddForce pushes them and starts the
 * countdown to removal. The pose is copied before the push because an explosion impulse depends on
 * where each body is.
 */
#include "game/player/ragdoll.h"

#include "engine/anim/humanoid.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace ronda {

void Ragdoll::Awake() { ragdollBodies = GetComponentsInChildren<Rigidbody>(true); }

void Ragdoll::AddForce(const Vector3& hitPoint, float force) {
  for (Rigidbody* rb : ragdollBodies)
    if (rb) rb->AddExplosionForce(force, hitPoint, kPushRadius, 0.0f, ForceMode::Impulse);
  // One removal however often it is pushed.
  if (pushed_) return;
  pushed_ = true;
  StartRoutine(RemoveLater());
}

void Ragdoll::MatchPose(GameObject& dying) {
  const HumanoidRig* from = dying.GetComponentInChildren<HumanoidRig>();
  const HumanoidRig* to = GetComponent<HumanoidRig>();
  if (!from || !to) return;
  for (size_t b = 0; b < kHumanBoneCount; ++b) {
    Transform* src = from->bone(HumanBodyBones(b));
    Transform* dst = to->bone(HumanBodyBones(b));
    if (!src || !dst) continue;
    // Bones without a Rigidbody of their own are skipped and keep the template's local pose.
    if (auto* rb = dst->gameObject().GetComponent<Rigidbody>()) {
      rb->SetPosition(src->position());
      rb->SetRotation(src->rotation());
    }
  }
}

GameObject* SpawnRagdoll(GameObject& dying, const std::string& ragdollTemplate,
                         const Vector3& hitPoint, float force) {
  World& world = dying.world();
  if (ragdollTemplate.empty() || !world.HasTemplate(ragdollTemplate)) return nullptr;
  const Transform& at = dying.transform();
  GameObject* rd = world.Instantiate(ragdollTemplate, at.position(), at.rotation());
  if (!rd) return nullptr;
  // A template without a Ragdoll is still spawned and returned, but it is neither posed nor
  // pushed, and no removal is started for it here.
  if (auto* ragdoll = rd->GetComponentInChildren<Ragdoll>(true)) {
    ragdoll->MatchPose(dying);
    ragdoll->AddForce(hitPoint, force);
  }
  return rd;
}

Routine Ragdoll::RemoveLater() {
  co_await WaitForSeconds(kLifetime);
  Destroy(&gameObject());
}

}  // namespace ronda
