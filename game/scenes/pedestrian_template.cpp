/*
 * Builds the city's walkers and the ragdolls they leave, with primitive meshes hung on a humanoid
 * rig rather than loaded models. BuildPedestrian and BuildRagdoll both pass their rig and a look
 * number to Dress, so the body left behind wears the same clothes. RegisterPedestrianTemplates
 * puts both builders under names, and a walker knows its ragdoll by name alone, so the two
 * spellings have to agree. Meshes, materials and the animator controller are made on first use and
 * then shared, so changing one of them at run time changes it for the whole crowd.
 */
#include "game/scenes/pedestrian_template.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/human_poses.h"
#include "engine/anim/humanoid.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/pedestrian_ai.h"
#include "engine/kits/traffic/pedestrian_navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/player/player_health.h"
#include "game/scenes/ragdoll_template.h"
#include "game/world/pedestrian_controller.h"

namespace ronda {

namespace {

using B = HumanBodyBones;
using PT = AnimatorControllerParameterType;

// `man` also decides the shape: hips box or skirt, covered or bare lower legs, hair height, and a
// body of 1.74 or 1.62.
struct Look {
  bool man;
  Color skin, top, bottom, hair;
};
// The row index is the look number used in template names and in the material cache, so reordering
// rows changes whom a name builds. A new row needs kPedestrianLooks raised with it.
const Look kLooks[kPedestrianLooks] = {
    {true, {0.72f, 0.55f, 0.4f}, {0.85f, 0.2f, 0.18f}, {0.2f, 0.22f, 0.3f}, {0.08f, 0.06f, 0.05f}},
    {true, {0.6f, 0.44f, 0.32f}, {0.95f, 0.95f, 0.92f}, {0.35f, 0.3f, 0.25f}, {0.1f, 0.08f, 0.06f}},
    {true, {0.8f, 0.63f, 0.48f}, {0.2f, 0.5f, 0.3f}, {0.15f, 0.15f, 0.17f}, {0.05f, 0.05f, 0.05f}},
    {false, {0.78f, 0.6f, 0.46f}, {0.9f, 0.55f, 0.15f}, {0.3f, 0.2f, 0.45f}, {0.06f, 0.04f, 0.04f}},
    {false,
     {0.66f, 0.5f, 0.37f},
     {0.25f, 0.55f, 0.85f},
     {0.9f, 0.88f, 0.82f},
     {0.12f, 0.08f, 0.05f}},
    {false,
     {0.82f, 0.66f, 0.52f},
     {0.85f, 0.35f, 0.6f},
     {0.2f, 0.2f, 0.22f},
     {0.04f, 0.03f, 0.03f}},
};

// Meshes and materials are shared by every pedestrian of a look: the crowd
// costs a few dozen small buffers, not one set per walker.
struct Parts {
  std::shared_ptr<Mesh> torso, hips, head, hair, upperArm, lowerArm, upperLeg, lowerLeg, foot,
      skirt;
};
// The lambda runs on the first call only; the static then keeps the meshes alive for the rest of
// the program. Sizes are the same for both body heights.
const Parts& SharedParts() {
  static Parts p = [] {
    Parts m;
    m.torso = Mesh::RoundedBox({0.36f, 0.46f, 0.22f}, 0.07f);
    m.hips = Mesh::RoundedBox({0.32f, 0.2f, 0.2f}, 0.05f);
    m.skirt = Mesh::Cylinder(0.2f, 0.42f, 12);
    m.head = Mesh::Sphere(0.105f, 12, 8);
    m.hair = Mesh::Sphere(0.115f, 12, 8);
    m.upperArm = Mesh::Capsule(0.05f, 0.34f, 8);
    m.lowerArm = Mesh::Capsule(0.042f, 0.32f, 8);
    m.upperLeg = Mesh::Capsule(0.07f, 0.5f, 8);
    m.lowerLeg = Mesh::Capsule(0.055f, 0.48f, 8);
    m.foot = Mesh::RoundedBox({0.1f, 0.07f, 0.24f}, 0.025f);
    return m;
  }();
  return p;
}

// The colour counts only on the first call for a look and slot; later calls get the cached
// material whatever `c` is. Both indices go straight into the array, so `look` must be 0..5 and
// `slot` 0..3.
std::shared_ptr<Material> LookMaterial(int look, int slot, const Color& c) {
  static std::shared_ptr<Material> cache[kPedestrianLooks][4];
  auto& m = cache[look][slot];
  if (!m) {
    m = Material::Create("Standard");
    m->SetColor(Material::kColor, c);
  }
  return m;
}

// Each mesh gets its own child object, so it can sit off the bone's origin and still follow the
// bone. `at` is in the bone's local space.
void Part(Transform* bone, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
          const Vector3& at) {
  GameObject* go = bone->gameObject().world().CreateGameObject("Mesh", bone);
  go->transform().SetLocalPosition(at);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(mat));
  r->SetShadowCastingMode(ShadowCasting::Off);
}

void Dress(HumanoidRig& rig, int look) {
  const Look& l = kLooks[look];
  const Parts& p = SharedParts();
  auto skin = LookMaterial(look, 0, l.skin), top = LookMaterial(look, 1, l.top),
       bottom = LookMaterial(look, 2, l.bottom), hair = LookMaterial(look, 3, l.hair);
  // The skirt replaces the hips box and is centred lower, so that it hangs over the thighs.
  Part(rig.bone(B::Hips), l.man ? p.hips : p.skirt, bottom, {0, l.man ? 0.02f : -0.12f, 0});
  Part(rig.bone(B::Spine), p.torso, top, {0, 0.2f, 0});
  Part(rig.bone(B::Head), p.head, skin, {0, 0.1f, 0.01f});
  Part(rig.bone(B::Head), p.hair, hair, {0, l.man ? 0.135f : 0.12f, -0.02f});
  for (B b : {B::LeftUpperArm, B::RightUpperArm})
    Part(rig.bone(b), p.upperArm, top, {0, -0.14f, 0});
  for (B b : {B::LeftLowerArm, B::RightLowerArm})
    Part(rig.bone(b), p.lowerArm, skin, {0, -0.13f, 0});
  for (B b : {B::LeftUpperLeg, B::RightUpperLeg})
    Part(rig.bone(b), p.upperLeg, bottom, {0, -0.2f, 0});
  // Trousers run down the whole leg, while under a skirt the lower leg shows skin.
  for (B b : {B::LeftLowerLeg, B::RightLowerLeg})
    Part(rig.bone(b), p.lowerLeg, l.man ? bottom : skin, {0, -0.2f, 0});
  // Shoes borrow the hair colour, which keeps a look to four material slots.
  for (B b : {B::LeftFoot, B::RightFoot}) Part(rig.bone(b), p.foot, hair, {0, -0.03f, 0.05f});
}

// A clip holds no keyframes: `sample` computes the pose for a given time. Every clip made here
// loops.
AnimationClipPtr Clip(std::string name, float length, std::function<HumanPose(float)> sample) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = true;
  c->sample = std::move(sample);
  return c;
}

// Layer 0 holds the five locomotion states the controller's damping reads.
AnimatorControllerPtr PedestrianAnimatorController() {
  static AnimatorControllerPtr shared = [] {
    auto ctl = std::make_shared<AnimatorController>();
    for (const char* f : {"Speed", "AngularSpeed", "Direction"}) ctl->AddParameter(f, PT::Float);
    AnimatorControllerLayer& base = ctl->AddLayer("Base Layer");
    auto idle = Motion::Clip(Clip("Idle", 3.0f, HumanPoses::Idle));
    auto walk = Motion::Clip(Clip("Walk", 1.1f, [](float t) {
      return HumanPoses::Stride(t, {0, 1}, 0.45f);
    }));
    auto turnL = Motion::Clip(Clip("TurnLeft", 0.8f, [](float t) {
      return HumanPoses::Stride(t, {-0.6f, 0.8f}, 0.3f);
    }));
    auto turnR = Motion::Clip(Clip("TurnRight", 0.8f, [](float t) {
      return HumanPoses::Stride(t, {0.6f, 0.8f}, 0.3f);
    }));
    // The same idle motion is the zero point of the walking blend below. WalkRun is entered just
    // above Speed 0.1, near idle at 0 and far from the full walk at 1.5, so the first step starts
    // almost from standing.
    base.AddState("Locomotion.Idle", idle);
    // Walking: the stride grows with "Speed" (1.5 is a full walk).
    base.AddState("Locomotion.WalkRun",
                  Motion::BlendTree2D("Direction", "Speed", {{{0, 0}, idle}, {{0, 1.5f}, walk}}));
    base.AddState("Locomotion.TurnOnSpot", turnR);
    base.AddState("Locomotion.PlantNTurnLeft", turnL);
    base.AddState("Locomotion.PlantNTurnRight", turnR);
    base.defaultState = "Locomotion.Idle";
    auto* idleS = base.FindState("Locomotion.Idle");
    // Walking starts above 0.1 but ends below 0.05. A speed hovering around 0.07 therefore keeps
    // whichever state it is in instead of flickering between the two.
    idleS->AddTransition("Locomotion.WalkRun").Greater("Speed", 0.1f).Duration(0.25f);
    // Two transitions to one state, because a turn may have either sign: 200 and -200 both leave
    // idle while Speed is under 0.1.
    idleS->AddTransition("Locomotion.TurnOnSpot").Greater("AngularSpeed", 150).Less("Speed", 0.1f);
    idleS->AddTransition("Locomotion.TurnOnSpot").Less("AngularSpeed", -150).Less("Speed", 0.1f);
    auto* walkS = base.FindState("Locomotion.WalkRun");
    walkS->AddTransition("Locomotion.Idle").Less("Speed", 0.05f).Duration(0.3f);
    // Sharp turns are planted only at low speed: Direction -60 at Speed 0.5 goes left, but at 0.8
    // or faster the walk carries on.
    walkS->AddTransition("Locomotion.PlantNTurnLeft").Less("Direction", -40).Less("Speed", 0.8f);
    walkS->AddTransition("Locomotion.PlantNTurnRight").Greater("Direction", 40).Less("Speed", 0.8f);
    // The turn states test no parameter on the way out; they leave at exit time 1.0, so a turn
    // plays through before idle or walking resumes.
    base.FindState("Locomotion.TurnOnSpot")->AddTransition("Locomotion.Idle").ExitTime(1.0f);
    base.FindState("Locomotion.PlantNTurnLeft")->AddTransition("Locomotion.WalkRun").ExitTime(1.0f);
    base.FindState("Locomotion.PlantNTurnRight")
        ->AddTransition("Locomotion.WalkRun")
        .ExitTime(1.0f);
    return AnimatorControllerPtr(ctl);
  }();
  return shared;
}

// What a killed pedestrian leaves: a jointed ragdoll in the same clothes,
// gone 2 s after the hit's push.
GameObject* BuildRagdoll(World& world, int look) {
  // The heights repeat those in BuildPedestrian and must change with them, or the body would
  // change size at death. `look` is not wrapped here, so it has to be 0..5 already.
  return BuildHumanRagdoll(
      world, "PedestrianRagdoll", [look](HumanoidRig& rig) { Dress(rig, look); },
      kLooks[look].man ? 1.74f : 1.62f);
}

}  // namespace

std::string PedestrianTemplateName(int look) { return "Pedestrian/" + std::to_string(look); }

GameObject* BuildPedestrian(World& world, int look) {
  // The remainder keeps the sign in C++, so it is taken twice: -1 gives -1, then 5, and stays 5; 7
  // gives 1.
  look = ((look % kPedestrianLooks) + kPedestrianLooks) % kPedestrianLooks;
  World::BuildScope scope(world);
  GameObject* go = world.CreateGameObject("Pedestrian");
  // The rig and its meshes hang under this child, apart from the collider, so the controller can
  // be handed the visible body alone.
  GameObject* skin = world.CreateGameObject("Skin", &go->transform());
  HumanoidRig* rig = HumanoidRig::Build(*skin, {kLooks[look].man ? 1.74f : 1.62f, 0.38f, 0.2f});
  Dress(*rig, look);

  // The hit collider two levels down, tagged like a traffic car.
  GameObject* collision = world.CreateGameObject("Collision", &go->transform());
  GameObject* hit = world.CreateGameObject("HitBox", &collision->transform());
  hit->SetTag("TrafficCar");
  auto* capsule = hit->AddComponent<CapsuleCollider>();
  // Half the height, so the capsule runs from 0 to 1.7 above the root, for men and women alike.
  capsule->SetCenter({0, 0.85f, 0});
  capsule->SetHeight(1.7f);
  capsule->SetRadius(0.28f);

  auto* body = go->AddComponent<Rigidbody>();
  body->SetMass(70);
  // Without gravity nothing pulls the walker down, and with rotation frozen a collision cannot tip
  // it over.
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  go->AddComponent<PedestrianNavigation>();
  go->AddComponent<PedestrianAI>();
  auto* animator = go->AddComponent<Animator>();
  // The rig sits on the Skin child, not beside the animator, so it is handed over explicitly.
  animator->SetAvatar(rig);
  animator->SetController(PedestrianAnimatorController());

  auto* pc = go->AddComponent<PedestrianController>();
  pc->skinRender = skin;
  pc->mainCollider = capsule;
  pc->isMan = kLooks[look].man;
  // Must match the name given in RegisterPedestrianTemplates. `look` is already wrapped, so the
  // number is one that is registered there.
  pc->ragdollTemplate = "Pedestrian/Ragdoll" + std::to_string(look);
  return go;
}

// Each lambda copies `look`, since it runs after the loop has moved on. Six looks give twelve
// templates.
void RegisterPedestrianTemplates() {
  for (int look = 0; look < kPedestrianLooks; ++look) {
    Registry::RegisterTemplate(PedestrianTemplateName(look),
                               [look](World& w) { return BuildPedestrian(w, look); });
    Registry::RegisterTemplate("Pedestrian/Ragdoll" + std::to_string(look),
                               [look](World& w) { return BuildRagdoll(w, look); });
  }
}

}  // namespace ronda
