#pragma once
// The on-foot traffic officer as a template ("Player/Officer"): the scene
// object tagged "Player" with its character controller, procedural humanoid
// rig and animator, every officer component, the aim rig, the car-seat IK
// rig, the health bar and his view settings for the follow camera. Also the
// uniform pieces, helmet and pistol the item database names ("Items/<id>")
// and the body left behind at death ("Player/OfficerRagdoll").
//
// Seat convention with the vehicle templates: the officer's origin is put on
// the vehicle's seat point (driveCarTrans), and the seated poses hold his hips
// kSeatHipsHeight (0.1) above it, so the seat point is the top of the cushion.
// The car IK rig expects the vehicle's steering wheel 0.55 above and 0.55 ahead
// of the seat point, spinning about its local z, rim radius 0.19.
#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace ronda {

class GameObject;
class World;

inline constexpr const char* kOfficerTemplate = "Player/Officer";
inline constexpr const char* kOfficerRagdollTemplate = "Player/OfficerRagdoll";
/// The officer's layer: his own shots pass through it.
inline constexpr int kOfficerLayer = 9;

/// Builds the officer at a pose (call inside a build scope, or let
/// Instantiate do it).
GameObject* BuildOfficer(World& world, const Vector3& position = Vec3::zero,
                         const Quaternion& rotation = Quat::identity);

/// The pistol's report (the packaged sound, else a generated one); shared with
/// the criminals' pistols.
AudioClipPtr PistolShotClip();

/// Registers the officer, his ragdoll and the item templates; safe to call again.
void RegisterOfficerTemplates();

}  // namespace ronda
