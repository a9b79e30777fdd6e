/*
 * Assembles the on-foot officer, his body after death and his wearable items out of generated
 * meshes and components, and registers each as a named template. BuildOfficer first makes the
 * humanoid rig, since the body pieces, the gun and helmet bases, the animator and the aim
 * constraints all hang on its bones. Dress puts the same body on the living officer and on the
 * ragdoll. The health component knows the ragdoll only by its template name, so
 * RegisterOfficerTemplates has to run before that body can be made.
 */
#include "game/scenes/officer_template.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/human_poses.h"
#include "engine/anim/humanoid.h"
#include "engine/anim/rig.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/player/muzzle_effect.h"
#include "game/player/officer_animator.h"
#include "game/player/player_animations.h"
#include "game/player/player_audio.h"
#include "game/player/player_culling.h"
#include "game/player/player_equipments.h"
#include "game/player/player_events.h"
#include "game/player/player_health.h"
#include "game/player/player_inputs.h"
#include "game/player/player_manager.h"
#include "game/player/player_movements.h"
#include "game/player/player_path.h"
#include "game/player/player_ragdoll.h"
#include "game/player/player_shoots.h"
#include "game/player/player_trigger.h"
#include "game/scenes/ragdoll_template.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/ui_kit.h"

namespace ronda {

namespace {

using B = HumanBodyBones;

const Color kSkin(0.78f, 0.6f, 0.45f);
const Color kShirt(0.62f, 0.5f, 0.34f);  // the traffic police's light brown
const Color kTrousers(0.3f, 0.24f, 0.18f);
const Color kBoots(0.08f, 0.08f, 0.08f);
const Color kVest(0.75f, 0.95f, 0.1f);  // reflective yellow-green
const Color kWhite(0.95f, 0.95f, 0.95f);
const Color kDark(0.1f, 0.1f, 0.12f);

// Makes a new material on each call, so recolouring one part later leaves the others alone.
std::shared_ptr<Material> Mat(const Color& c) {
  auto m = Material::Create("Standard");
  m->SetColor(Material::kColor, c);
  return m;
}

// Adds an empty child in the parent's own world. Position and angles are local to the parent, so
// whatever is hung on a bone this way moves with that bone.
GameObject* Point(Transform* parent, const std::string& name, const Vector3& pos = Vec3::zero,
                  const Vector3& euler = Vec3::zero) {
  GameObject* go = parent->gameObject().world().CreateGameObject(name, parent);
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalEulerAngles(euler);
  return go;
}

// The mesh gets a child object of its own, which lets it be shifted and turned without disturbing
// the bone or base it hangs on.
MeshRenderer* Part(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                   const Color& c, const Vector3& pos = Vec3::zero,
                   const Vector3& euler = Vec3::zero) {
  auto* r = Point(parent, name, pos, euler)->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(Mat(c));
  return r;
}

// Hashes the sample number at 22050 per second, so the same t gives the same value and a generated
// clip comes out alike each time. The low 16 bits map 0 to 65535 onto -1 to 1; t = 0 hashes to 0
// and gives -1. t must not be negative, as the cast to unsigned would be undefined.
float Noise(float t) {
  uint32_t x = uint32_t(t * 22050.0f) * 2654435761u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return float(x & 0xffff) / 32767.5f - 1.0f;
}
float StepWave(float t) {
  return 0.6f * Noise(t) * std::exp(-t * 45) + 0.4f * std::sin(6.283f * 90 * t) * std::exp(-t * 30);
}
float JumpWave(float t) { return 0.35f * Noise(t) * std::sin(3.1416f * t / 0.25f); }
// The noise fades at rate 18 and the 70 Hz boom at rate 25, so after 0.4 s, the length
// PistolShotClip asks for, less than a thousandth is left and the clip ends without a click.
float ShotWave(float t) {
  return 0.9f * Noise(t) * std::exp(-t * 18) + 0.5f * std::sin(6.283f * 70 * t) * std::exp(-t * 25);
}

// Sets up a positioned sound that waits to be played. With play on awake left on, the step, the
// jump and the shot would sound as soon as the officer appears.
AudioSource* Source(Transform* parent, const std::string& name, AudioClipPtr clip) {
  auto* s = Point(parent, name)->AddComponent<AudioSource>();
  s->SetClip(std::move(clip));
  s->SetSpatialBlend(1.0f);
  s->SetMinDistance(2.0f);
  s->SetMaxDistance(60.0f);
  s->SetOutputGroup("SFX");
  s->SetPlayOnAwake(false);
  return s;
}

// Body pieces hung on the bones: limbs reach from their joint toward the next.
void Dress(HumanoidRig& rig) {
  // Limbs run down their bone's -Y, so the capsule is centred half a segment below the joint. The
  // extra radius in its length carries it at least half a radius past both ends, which keeps
  // elbows and knees closed when they bend.
  auto limb = [&](B bone, float radius, const Color& c) {
    Transform* t = rig.bone(bone);
    float len = rig.SegmentLength(bone);
    Part(t, "Mesh", Mesh::Capsule(radius, len + radius), c, {0, -len * 0.5f, 0});
  };
  Part(rig.bone(B::Hips), "Mesh", Mesh::RoundedBox({0.34f, 0.2f, 0.22f}, 0.06f), kTrousers,
       {0, 0.02f, 0});
  Part(rig.bone(B::Spine), "Mesh", Mesh::RoundedBox({0.33f, 0.22f, 0.21f}, 0.06f), kShirt,
       {0, 0.1f, 0});
  Part(rig.bone(B::Chest), "Mesh", Mesh::RoundedBox({0.4f, 0.26f, 0.24f}, 0.08f), kShirt,
       {0, 0.12f, 0});
  Part(rig.bone(B::Neck), "Mesh", Mesh::Capsule(0.05f, 0.14f), kSkin, {0, 0.04f, 0});
  Part(rig.bone(B::Head), "Mesh", Mesh::Sphere(0.11f, 16, 12), kSkin, {0, 0.1f, 0.01f});
  for (B arm : {B::LeftUpperArm, B::RightUpperArm}) limb(arm, 0.055f, kShirt);
  for (B arm : {B::LeftLowerArm, B::RightLowerArm}) limb(arm, 0.045f, kSkin);
  for (B hand : {B::LeftHand, B::RightHand})
    Part(rig.bone(hand), "Mesh", Mesh::RoundedBox({0.05f, 0.16f, 0.09f}, 0.02f), kSkin,
         {0, -0.07f, 0});
  for (B leg : {B::LeftUpperLeg, B::RightUpperLeg}) limb(leg, 0.075f, kTrousers);
  for (B leg : {B::LeftLowerLeg, B::RightLowerLeg}) limb(leg, 0.06f, kTrousers);
  // The box is 0.26 long and moved 0.06 forward, so the boot reaches 0.19 ahead of the ankle and
  // 0.07 behind it.
  for (B foot : {B::LeftFoot, B::RightFoot})
    Part(rig.bone(foot), "Mesh", Mesh::RoundedBox({0.1f, 0.08f, 0.26f}, 0.03f), kBoots,
         {0, -0.03f, 0.06f});
}

// The car-seat IK rig: its own steering wheel where the vehicles have theirs
// (relative to the seat point), with twelve grip points on the rim, the two
// hand targets on it, and the foot targets at the pedals.
void BuildCarIK(Transform* officer, IKCarClass& ik) {
  GameObject* root = Point(officer, "IKCar");
  GameObject* pivot = Point(&root->transform(), "IKSteeringWheelBase", {0, 0.55f, 0.55f});
  // The tilt belongs to the wheel and the place to its parent. The grips are children of the wheel
  // in its XY plane, so a spin about local z carries them along the rim.
  GameObject* wheel = Point(&pivot->transform(), "IKSteeringWheel", Vec3::zero, {-20, 0, 0});
  ik.steeringWheel = &wheel->transform();
  const float r = 0.19f;
  // Angles counter-clockwise from the right (3 o'clock) as the driver sees it.
  auto grip = [&](const char* name, float degrees) {
    // cos and sin need radians, while AngleAxis above the point is given the degrees. At 75
    // degrees the point lies at about (0.049, 0.184), just right of the top.
    float a = degrees * Mathf::Deg2Rad;
    // Fingers (the hand's -Y) reach forward through the rim, thumb along it.
    Quaternion rot = Quat::AngleAxis(degrees, Vec3::forward) * Quat::Euler(-90, 0, 0);
    GameObject* p = Point(&wheel->transform(), name, {r * std::cos(a), r * std::sin(a), 0});
    p->transform().SetLocalRotation(rot);
    return &p->transform();
  };
  ik.E1 = grip("E1", 0);
  ik.E2 = grip("E2", -15);
  ik.W1 = grip("W1", 180);
  ik.W2 = grip("W2", 195);
  // The top and bottom grips mirror each other left to right: 75 with 105 and 80 with 100, then
  // 255 with 285 and 260 with 280.
  ik.N1 = grip("N1", 75);
  ik.N2 = grip("N2", 100);
  ik.N3 = grip("N3", 105);
  ik.N4 = grip("N4", 80);
  ik.S1 = grip("S1", 255);
  ik.S2 = grip("S2", 280);
  ik.S3 = grip("S3", 285);
  ik.S4 = grip("S4", 260);
  // Copies a grip's local pose into a separate object under the wheel, so a later move of the grip
  // does not move the base with it.
  auto base = [&](const char* name, Transform* at) {
    GameObject* p = Point(&wheel->transform(), name, at->localPosition());
    p->transform().SetLocalRotation(at->localRotation());
    return &p->transform();
  };
  ik.baseRightHand = base("BaseRightHand", ik.E1);
  ik.baseLeftHand = base("BaseLeftHand", ik.W1);
  // The hand targets start as the grips themselves, not as copies. Pointing them at another grip
  // is harmless to E1 and W1, but writing a position through them moves the grip.
  ik.toRightHand = ik.E1;
  ik.toLeftHand = ik.W1;
  // The feet hang under the rig's root and not under the wheel, so steering does not drag them
  // along. Targets and bases start at the same places, 0.3 below the seat point.
  GameObject* feet = Point(&root->transform(), "IKFeet");
  ik.toLeftFoot = &Point(&feet->transform(), "ToLeftFoot", {-0.14f, -0.3f, 0.6f})->transform();
  ik.toRightFoot = &Point(&feet->transform(), "ToRightFoot", {0.14f, -0.3f, 0.62f})->transform();
  ik.baseLeftFoot = &Point(&feet->transform(), "BaseLeftFoot", {-0.14f, -0.3f, 0.6f})->transform();
  ik.baseRightFoot =
      &Point(&feet->transform(), "BaseRightFoot", {0.14f, -0.3f, 0.62f})->transform();
}

// The body left behind at death, dressed in the uniform he wore.
GameObject* BuildRagdoll(World& world) {
  // The scope lasts until the function returns, so the rig, the component and its fields are all
  // set up inside it.
  World::BuildScope scope(world);
  GameObject* go = BuildHumanRagdoll(world, "OfficerRagdoll", [](HumanoidRig& rig) { Dress(rig); });
  auto* dress = go->AddComponent<PlayerRagdoll>();
  dress->usePolantasSet = true;
  dress->equipBase = &Point(&go->transform(), "EquipBase")->transform();
  return go;
}

// The pistol's muzzle: a short flash, a puff of smoke and a spent shell
// thrown out to the right.
void MuzzleFlash(Transform* muzzle) {
  // Three one-shot systems share one pattern: no looping, no play on awake, a rate of 0 and a
  // single burst, so one play gives exactly 5 flash, 3 smoke and 1 shell particles. They simulate
  // in world space, so particles already in the air do not swing with the hand.
  auto additive = Material::Create("Particles/Additive");
  additive->SetColor("_TintColor", Color(0.5f, 0.42f, 0.25f, 0.5f));
  auto* flash = muzzle->gameObject().AddComponent<ParticleSystem>();
  auto& fm = flash->main();
  fm.duration = 0.05f;
  fm.looping = false;
  fm.playOnAwake = false;
  fm.startLifetime = {0.07f, 0.11f};  // two or three frames
  fm.startSpeed = {0.5f, 2.0f};
  fm.startSize = {0.15f, 0.3f};
  fm.startColor = Color(1.0f, 0.85f, 0.5f, 1);
  fm.simulationSpace = SimulationSpace::World;
  flash->emission().rateOverTime = 0;
  flash->emission().bursts = {{0.0f, 5}};
  flash->shape().angle = 12;
  flash->shape().radius = 0.01f;
  flash->renderer().material = additive;
  auto* smoke = Point(muzzle, "Smoke")->AddComponent<ParticleSystem>();
  auto& sm = smoke->main();
  sm.duration = 0.1f;
  sm.looping = false;
  sm.playOnAwake = false;
  sm.startLifetime = {0.3f, 0.6f};
  sm.startSpeed = {0.3f, 0.8f};
  sm.startSize = {0.05f, 0.12f};
  sm.startColor = Color(0.8f, 0.8f, 0.8f, 0.3f);
  sm.simulationSpace = SimulationSpace::World;
  smoke->emission().rateOverTime = 0;
  smoke->emission().bursts = {{0.0f, 3}};
  smoke->shape().angle = 20;
  smoke->sizeOverLifetime().enabled = true;
  smoke->sizeOverLifetime().end = 3.0f;
  // Turned 90 about y to face the muzzle's right and pitched by -30 to rise a little, after which
  // gravity pulls the shell down.
  auto* shell = Point(muzzle, "Shell", {0, 0, -0.1f}, {-30, 90, 0})->AddComponent<ParticleSystem>();
  auto& shm = shell->main();
  shm.duration = 0.05f;
  shm.looping = false;
  shm.playOnAwake = false;
  shm.startLifetime = 0.7f;
  shm.startSpeed = {1.5f, 2.2f};
  shm.startSize = 0.025f;
  shm.startColor = Color(0.85f, 0.65f, 0.2f, 1);
  shm.gravityModifier = 1.0f;
  shm.simulationSpace = SimulationSpace::World;
  shell->emission().rateOverTime = 0;
  shell->emission().bursts = {{0.0f, 1}};
  shell->shape().angle = 8;
  shell->shape().radius = 0.001f;
  // Added last, when the flash on this same object and the smoke and shell children are already in
  // place.
  muzzle->gameObject().AddComponent<MuzzleEffect>();
}

// An item: its mesh on the bone it belongs to.
GameObject* Worn(World& world, const std::string& name, B bone, const Vector3& at,
                 std::shared_ptr<Mesh> mesh, const Color& c,
                 const Vector3& meshEuler = Vec3::zero) {
  // The item is created without a parent and carries its bone and offset in a BoneAttachment, so
  // it can be built before any officer exists. The helmet and the pistol below have none, because
  // their bases already sit on a bone.
  GameObject* go = world.CreateGameObject(name);
  auto* follow = go->AddComponent<BoneAttachment>();
  follow->bone = bone;
  follow->localPosition = at;
  Part(&go->transform(), "Mesh", std::move(mesh), c, Vec3::zero, meshEuler);
  return go;
}

void RegisterItems() {
  Registry::RegisterTemplate("Items/EQ-POLANTAS-HAT", [](World& w) {
    // The head sphere tops out at 0.1 + 0.11 = 0.21 above the bone. The crown spans 0.155 to 0.225
    // and is slightly wider than the head, so no scalp shows through.
    GameObject* hat = Worn(w, "EQ-POLANTAS-HAT", B::Head, {0, 0.19f, 0.01f},
                           Mesh::Cylinder(0.12f, 0.07f, 20), kShirt);
    Part(&hat->transform(), "Brim", Mesh::Cylinder(0.13f, 0.015f, 20), kDark, {0, -0.03f, 0.05f});
    return hat;
  });
  Registry::RegisterTemplate("Items/EQ-POLANTAS-BELT", [](World& w) {
    return Worn(w, "EQ-POLANTAS-BELT", B::Hips, {0, 0.09f, 0}, Mesh::Cylinder(0.18f, 0.05f, 20),
                Color(0.95f, 0.95f, 0.9f));
  });
  Registry::RegisterTemplate("Items/EQ-POLANTAS-VEST", [](World& w) {
    // The vest is 0.03 wider and deeper than the chest box, which leaves 0.015 of cover on each
    // side. Enlarging the chest in Dress means enlarging this too.
    return Worn(w, "EQ-POLANTAS-VEST", B::Chest, {0, 0.1f, 0},
                Mesh::RoundedBox({0.43f, 0.3f, 0.27f}, 0.08f), kVest);
  });
  // The helmet base sits on the head already.
  Registry::RegisterTemplate("Items/EQ-POLANTAS-HELM", [](World& w) {
    GameObject* helm = w.CreateGameObject("EQ-POLANTAS-HELM");
    Part(&helm->transform(), "Shell", Mesh::Sphere(0.15f, 16, 12), kWhite, {0, 0.12f, 0});
    Part(&helm->transform(), "Visor", Mesh::Box({0.22f, 0.07f, 0.02f}), kDark, {0, 0.1f, 0.14f});
    return helm;
  });
  // The gun base sits in the right hand; the barrel points along the hand's fingers.
  Registry::RegisterTemplate("Items/WP-PISTOL-HS9", [](World& w) {
    GameObject* gun = w.CreateGameObject("WP-PISTOL-HS9");
    Part(&gun->transform(), "Slide", Mesh::Box({0.035f, 0.2f, 0.04f}), kDark, {0, -0.06f, 0.03f});
    Part(&gun->transform(), "Grip", Mesh::Box({0.03f, 0.04f, 0.1f}), kDark, {0, 0.02f, 0});
    // The turn of 90 about x points the muzzle's forward down the hand's -Y, along the barrel. The
    // slide ends at -0.06 - 0.1 = -0.16, so at -0.17 the flash starts just clear of the metal.
    MuzzleFlash(&Point(&gun->transform(), "Muzzle", {0, -0.17f, 0.03f}, {90, 0, 0})->transform());
    return gun;
  });
}

}  // namespace

AudioClipPtr PistolShotClip() { return PackagedClip("pistol_shot", 0.4f, ShotWave); }

GameObject* BuildOfficer(World& world, const Vector3& position, const Quaternion& rotation) {
  World::BuildScope scope(world);
  GameObject* go = world.CreateGameObject("PlayerPolice");
  go->SetTag("Player");
  go->SetLayer(kOfficerLayer);
  go->transform().SetPositionAndRotation(position, rotation);
  Transform* root = &go->transform();

  BlobShadow::Add(go, {1.1f, 1.1f}, 0.6f);
  auto* cc = go->AddComponent<CharacterController>();
  // Half the height of 1.7 is 0.85, so the capsule's bottom lies on the object's origin and the
  // officer's position is the point between his feet. Change centre and height together.
  cc->SetCenter({0, 0.85f, 0});
  cc->SetHeight(1.7f);
  cc->SetRadius(0.3f);
  cc->SetStepOffset(0.3f);

  // Has to come before the equipment, animator and aim setup below, which take their bones from
  // this rig.
  HumanoidRig* rig = HumanoidRig::Build(*go);
  Dress(*rig);

  // Input first: every other officer component reads this frame's snapshot.
  go->AddComponent<PlayerInputs>();
  go->AddComponent<PlayerManager>();
  auto* move = go->AddComponent<PlayerMovements>();
  move->moveSmoothTime = 0.1f;
  go->AddComponent<PlayerEvents>();
  go->AddComponent<PlayerTrigger>();

  auto* audio = go->AddComponent<PlayerAudio>();
  GameObject* sounds = Point(root, "Audio", {0, 0.1f, 0});
  audio->footstepAudioSource =
      Source(&sounds->transform(), "Footstep", PackagedClip("footstep_0", 0.18f, StepWave));
  audio->jumpAudioSource =
      Source(&sounds->transform(), "Jump", PackagedClip("player_jump", 0.25f, JumpWave));
  audio->shootAudioSource = Source(&sounds->transform(), "Shoot", PistolShotClip());

  go->AddComponent<PlayerCulling>();
  go->AddComponent<PlayerPath>();

  // Health bar: a small world-space canvas over the head.
  auto* health = go->AddComponent<PlayerHealth>();
  health->currHealth = 100;
  // Only the name is kept, so a wrong or unregistered one shows up when the body is needed, not
  // here.
  health->ragdollTemplate = kOfficerRagdollTemplate;
  // Small and high: over the shoulder while aiming it sits close to the camera.
  health->healthBar = UIKit::WorldHealthBar(root, 2.25f, {50, 6}, 2, Color(0.2f, 0.85f, 0.25f));
  // Takes the bar's direct parent as the canvas, so the bar must stay an immediate child of it.
  health->canvasTransform = health->healthBar->transform().parent();

  auto* equip = go->AddComponent<PlayerEquipments>();
  equip->usePolantasSet = true;
  // Worn pieces find their own bones, so this base can sit on the root. The gun and helmet bases
  // below are children of the hand and head bones, which is what makes those two items follow.
  equip->equipBase = &Point(root, "EquipBase")->transform();
  // Turned so the barrel lies level along the aim in the two-handed aim pose.
  equip->gunBase =
      &Point(rig->bone(B::RightHand), "GunBase", {0, -0.08f, 0.02f}, {11, 0, 0})->transform();
  equip->helmBase = &Point(rig->bone(B::Head), "HelmBase")->transform();

  // His own shots pass through him and through the fallen.
  go->AddComponent<PlayerShoots>()->layerMask =
      ~((1 << kOfficerLayer) | Physics::IgnoreRaycastLayer);

  auto* animator = go->AddComponent<Animator>();
  animator->SetAvatar(rig);
  animator->SetController(OfficerAnimatorController());

  // The aim rig: arms and head follow a point 25 units ahead of the camera.
  auto* anims = go->AddComponent<PlayerAnimations>();
  anims->lookAtIK = &Point(root, "LookAtIK", {0, 1.6f, 25})->transform();
  auto* rigBuilder = go->AddComponent<RigBuilder>();
  // Adds one constraint, enters it in the rig builder's list and returns it so that the animations
  // component can change its weight. The axis is the bone's own direction to aim: forward for the
  // head, down for the upper arms, whose limbs run along -Y. The head starts at full weight and
  // the arms at 0, so the arms keep their animated pose until their weight is raised.
  auto aim = [&](B bone, Vector3 axis, float weight, float maxAngle) {
    auto* c = go->AddComponent<MultiAimConstraint>();
    c->data.constrainedObject = rig->bone(bone);
    c->data.sourceObject = anims->lookAtIK;
    c->data.aimAxis = axis;
    c->data.maxAngle = maxAngle;
    c->weight = weight;
    rigBuilder->constraints.push_back(c);
    return c;
  };
  anims->headAim = aim(B::Head, Vec3::forward, 1.0f, 70.0f);
  anims->leftHandAim = aim(B::LeftUpperArm, Vec3::down, 0.0f, 60.0f);
  anims->rightHandAim = aim(B::RightUpperArm, Vec3::down, 0.0f, 60.0f);
  anims->rigBuilder = rigBuilder;
  BuildCarIK(root, anims->iKCarClass);

  auto* view = go->AddComponent<VehicleViewConfig>();
  view->isPlayerView = true;
  view->viewDistance = 4.0f;
  view->viewHeightOffset = 1.6f;
  view->viewMinHeight = -20.0f;
  view->viewMaxHeight = 60.0f;
  view->viewMinDistance = 2.5f;
  view->viewMaxDistance = 8.0f;
  view->viewDamping = 6.0f;
  return go;
}

// Both builders are wrapped in lambdas because a template function takes only the world; the
// officer is then built at the default pose, at the origin and unturned.
void RegisterOfficerTemplates() {
  Registry::RegisterTemplate(kOfficerTemplate, [](World& w) { return BuildOfficer(w); });
  Registry::RegisterTemplate(kOfficerRagdollTemplate, [](World& w) { return BuildRagdoll(w); });
  RegisterItems();
}

}  // namespace ronda
