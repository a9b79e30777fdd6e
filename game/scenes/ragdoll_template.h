#pragma once
// A humanoid ragdoll for the officer, the criminals and the pedestrians: the
// procedural rig with a rigid body on eleven bones (hips, chest, head, upper
// and lower arms and legs) held together by swing-and-twist joints, and the
// Ragdoll component on its root. Its bodies sit on the ignore-raycast layer,
// so shots pass through the fallen.
//
//   Registry::RegisterTemplate("People/PedestrianRagdoll", [](World& w) {
//     return BuildHumanRagdoll(w, "PedestrianRagdoll",
//                              [](HumanoidRig& rig) { DressPedestrian(rig); });
//   });
//   ...
//   GameObject* body = world.Instantiate("People/PedestrianRagdoll", pos, rot);
//   body->GetComponent<Ragdoll>()->AddForce(hitPoint, force);  // removes itself 2 s later
#include <functional>
#include <string>

#include "engine/anim/humanoid.h"

namespace ronda {

class GameObject;
class World;

/// Builds the ragdoll (call inside a build scope or from a template). `dress`
/// hangs the meshes on the bones before they are jointed; `height` scales the
/// skeleton (1.8 for an adult).
GameObject* BuildHumanRagdoll(World& world, const std::string& name,
                              const std::function<void(HumanoidRig&)>& dress, float height = 1.8f);

}  // namespace ronda
