/*
 * Builds the object trees for the shooting missions in code and registers them as named templates,
 * to be made when one is asked for. Figures share one path: HumanoidRig lays out the bones,
 * DressFigure hangs simple meshes on them, and the builder then adds the components and wires
 * their references to each other. The criminal, his ragdoll and the hostage take this path, while
 * the impact effect is made of particle systems and a textured quad. The bullet-hole atlas and the
 * hostage's animator controller are made once and shared by the copies.
 */
#include "game/scenes/combat_templates.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/human_poses.h"
#include "engine/anim/humanoid.h"
#include "engine/anim/rig.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/duty/girl_kids_manager.h"
#include "game/player/bullet_hole_decal.h"
#include "game/player/enemy_animations.h"
#include "game/player/enemy_animator.h"
#include "game/player/enemy_equipments.h"
#include "game/player/enemy_health.h"
#include "game/player/enemy_inputs.h"
#include "game/player/enemy_manager.h"
#include "game/player/enemy_shoots.h"
#include "game/player/pool_particle.h"
#include "game/player/shot_hit.h"
#include "game/scenes/officer_template.h"
#include "game/scenes/ragdoll_template.h"
#include "game/scenes/ui_kit.h"

namespace ronda {

namespace {

using B = HumanBodyBones;

// The constants below fill these by position, so the order of the fields matters. The head has its
// own colour apart from the skin: the criminal's is a dark balaclava, the girl's equals her skin.
struct Look {
  Color skin, top, sleeves, legs, shoes, head;
};

const Look kCriminal{Color(0.55f, 0.4f, 0.3f),   Color(0.12f, 0.12f, 0.14f),
                     Color(0.16f, 0.16f, 0.18f), Color(0.2f, 0.26f, 0.4f),
                     Color(0.06f, 0.06f, 0.06f), Color(0.08f, 0.08f, 0.08f)};
const Look kGirl{Color(0.8f, 0.62f, 0.48f), Color(0.95f, 0.45f, 0.6f), Color(0.8f, 0.62f, 0.48f),
                 Color(0.95f, 0.45f, 0.6f), Color(0.9f, 0.9f, 0.9f),   Color(0.8f, 0.62f, 0.48f)};

std::shared_ptr<Material> Mat(const Color& c) {
  auto m = Material::Create("Standard");
  m->SetColor(Material::kColor, c);
  return m;
}

// The position and the angles are local to the parent, and the world is taken from the parent too,
// so the new object cannot land in a different one.
GameObject* Point(Transform* parent, const std::string& name, Vector3 pos = Vec3::zero,
                  Vector3 euler = Vec3::zero) {
  GameObject* go = parent->gameObject().world().CreateGameObject(name, parent);
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalEulerAngles(euler);
  return go;
}

MeshRenderer* Part(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                   const Color& c, Vector3 pos = Vec3::zero) {
  auto* r = Point(parent, name, pos)->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(Mat(c));
  return r;
}

// Meshes on the bones, scaled to the rig; returns every renderer made.
std::vector<Renderer*> DressFigure(HumanoidRig& rig, const Look& look, bool girl) {
  std::vector<Renderer*> out;
  // Sizes below are written for a figure 1.8 tall. The girl's rig is 1.2 tall, so s is 0.667 and
  // her head's radius becomes 0.11 * 0.667 = 0.073.
  float s = rig.proportions().height / 1.8f;
  auto add = [&](MeshRenderer* r) { out.push_back(r); };
  auto limb = [&](B bone, float radius, const Color& c) {
    // The segment length comes from the rig at its real size, so only the radius is multiplied by
    // s. The mesh sits half a segment down the bone's -y axis, and the extra radius in its length
    // makes neighbouring limbs overlap at the joints instead of leaving gaps.
    float len = rig.SegmentLength(bone);
    add(Part(rig.bone(bone), "Mesh", Mesh::Capsule(radius * s, len + radius * s), c,
             {0, -len * 0.5f, 0}));
  };
  add(Part(rig.bone(B::Hips), "Mesh", Mesh::RoundedBox(Vector3(0.34f, 0.2f, 0.22f) * s, 0.06f * s),
           look.legs, Vector3(0, 0.02f, 0) * s));
  add(Part(rig.bone(B::Spine), "Mesh",
           Mesh::RoundedBox(Vector3(0.33f, 0.22f, 0.21f) * s, 0.06f * s), look.top,
           Vector3(0, 0.1f, 0) * s));
  add(Part(rig.bone(B::Chest), "Mesh", Mesh::RoundedBox(Vector3(0.4f, 0.26f, 0.24f) * s, 0.08f * s),
           look.top, Vector3(0, 0.12f, 0) * s));
  add(Part(rig.bone(B::Neck), "Mesh", Mesh::Capsule(0.05f * s, 0.14f * s), look.skin,
           Vector3(0, 0.04f, 0) * s));
  add(Part(rig.bone(B::Head), "Mesh", Mesh::Sphere(0.11f * s, 16, 12), look.head,
           Vector3(0, 0.1f, 0.01f) * s));
  if (girl) {
    // Hair: a cap and a pony tail.
    add(Part(rig.bone(B::Head), "Hair", Mesh::Sphere(0.118f * s, 16, 12),
             Color(0.12f, 0.08f, 0.05f), Vector3(0, 0.12f, -0.02f) * s));
    add(Part(rig.bone(B::Head), "Tail", Mesh::Capsule(0.04f * s, 0.18f * s),
             Color(0.12f, 0.08f, 0.05f), Vector3(0, 0.05f, -0.12f) * s));
    // A skirt over the hips.
    add(Part(rig.bone(B::Hips), "Skirt", Mesh::Cylinder(0.2f * s, 0.22f * s, 16), look.top,
             Vector3(0, -0.08f, 0) * s));
  } else {
    // Eyes in the balaclava.
    add(Part(rig.bone(B::Head), "Eyes", Mesh::Box(Vector3(0.13f, 0.035f, 0.02f) * s), look.skin,
             Vector3(0, 0.12f, 0.105f) * s));
  }
  for (B arm : {B::LeftUpperArm, B::RightUpperArm}) limb(arm, 0.055f, look.sleeves);
  for (B arm : {B::LeftLowerArm, B::RightLowerArm}) limb(arm, 0.045f, look.sleeves);
  for (B hand : {B::LeftHand, B::RightHand})
    add(Part(rig.bone(hand), "Mesh", Mesh::RoundedBox(Vector3(0.05f, 0.16f, 0.09f) * s, 0.02f * s),
             look.skin, Vector3(0, -0.07f, 0) * s));
  for (B leg : {B::LeftUpperLeg, B::RightUpperLeg}) limb(leg, 0.075f, look.legs);
  // The girl's lower legs are bare under the skirt; the criminal's trousers go down to the shoes.
  for (B leg : {B::LeftLowerLeg, B::RightLowerLeg}) limb(leg, 0.06f, girl ? look.skin : look.legs);
  for (B foot : {B::LeftFoot, B::RightFoot})
    add(Part(rig.bone(foot), "Mesh", Mesh::RoundedBox(Vector3(0.1f, 0.08f, 0.26f) * s, 0.03f * s),
             look.shoes, Vector3(0, -0.03f, 0.06f) * s));
  // The criminal hands this list to his EnemyHealth; the hostage and the ragdoll builder have no
  // use for it.
  return out;
}

// --- the impact effect --------------------------------------------------------

// Eight bullet holes of different shapes in a 4 × 2 atlas: a dark core, a
// torn rim and a few cracks, on transparent ground.
std::shared_ptr<Texture> HoleAtlas() {
  // Painted at the first call and held for the rest of the run, so later effects reuse the same
  // texture.
  static std::shared_ptr<Texture> atlas;
  if (atlas) return atlas;
  const int cell = 32;
  atlas = Texture::Create(cell * 4, cell * 2, Color(0, 0, 0, 0));
  atlas->SetName("bullet_hole_atlas");
  for (int n = 0; n < 8; ++n) {
    // Cells fill row by row: n = 5 gives column 1 and row 1, so its corner is at pixel (32, 32).
    int cx = (n % 4) * cell, cy = (n / 4) * cell;
    // The remainders vary the sizes from cell to cell: n = 5 gives a core of 3 + 2 = 5 pixels and
    // a rim at 5 + 3 + 2 = 10.
    float core = 3.0f + float(n % 3), rim = core + 3.0f + float(n % 2) * 2.0f;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        // Distances are measured from the cell's middle to the pixel's middle, so they run evenly
        // from -15.5 to 15.5 and the hole is centred.
        float dx = float(x) - cell * 0.5f + 0.5f, dy = float(y) - cell * 0.5f + 0.5f;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = std::atan2(dy, dx);
        // The absolute sine has 2 * (3 + n) peaks around the circle, six for n = 0, and the high
        // power narrows them to thin rays. Adding n turns the pattern from cell to cell.
        float crack = std::pow(std::abs(std::sin(a * float(3 + n) + float(n))), 24.0f);
        Color c(0, 0, 0, 0);
        // The tests go outward, so a pixel takes the first zone it falls in. The rim's opacity
        // drops from 1 at the core to 0.15 at its outer edge; cracks start there at about 0.33 and
        // fade to nothing at 2.2 rims.
        if (r < core)
          c = Color(0.04f, 0.035f, 0.03f, 1);
        else if (r < rim)
          c = Color(0.2f, 0.18f, 0.16f, 0.85f * (1 - (r - core) / (rim - core)) + 0.15f);
        else if (r < rim * 2.2f && crack > 0.3f)
          c = Color(0.15f, 0.14f, 0.13f, 0.6f * (1 - r / (rim * 2.2f)));
        atlas->SetPixel(cx + x, cy + y, c);
      }
  }
  atlas->Apply();
  return atlas;
}

// A quad facing +z with its corners in the decal's texture-coordinate order.
std::shared_ptr<Mesh> DecalQuad() {
  auto m = std::make_shared<Mesh>();
  m->name = "BulletHole";
  const float h = 0.5f;
  // No texture coordinates are set here, and the order is part of the contract with the decal:
  // bottom left, top left, bottom right, top right. Swapping corners would twist the picture.
  const Vector3 corners[4] = {{-h, -h, 0}, {-h, h, 0}, {h, -h, 0}, {h, h, 0}};
  for (const Vector3& p : corners) {
    MeshVertex v;
    v.position = p;
    v.normal = Vec3::forward;
    m->vertices.push_back(v);
  }
  // The two triangles share the edge between corners 1 and 2 and wind the same way, from +x toward
  // +y, so they face the same side.
  m->indices = {0, 2, 1, 2, 3, 1};
  m->MarkChanged();
  return m;
}

// Three particle systems and the decal quad hang in one tree, so placing and turning the root
// moves the whole effect. The name given to the root is also the template's name and the key under
// which the pool counts free copies.
GameObject* BuildBulletEffect(World& w) {
  GameObject* go = w.CreateGameObject(kBulletEffect);
  go->SetLayer(2);
  // Dust and chips thrown back off the surface (the effect looks along the normal).
  auto* dust = go->AddComponent<ParticleSystem>();
  auto& m = dust->main();
  m.duration = 0.3f;
  m.looping = false;
  m.startLifetime = {0.3f, 0.6f};
  m.startSpeed = {1.0f, 2.5f};
  m.startSize = {0.05f, 0.12f};
  m.startColor = Color(0.7f, 0.65f, 0.55f, 0.8f);
  m.gravityModifier = 0.6f;
  m.maxParticles = 20;
  // With no steady rate, the ten particles of the burst leave together at time zero, as an impact
  // should look.
  dust->emission().rateOverTime = 0;
  dust->emission().bursts = {{0.0f, 10}};
  dust->shape().shape = ParticleShape::Cone;
  dust->shape().angle = 30;
  dust->shape().radius = 0.02f;
  dust->colorOverLifetime().enabled = true;
  // White with falling opacity: the dust keeps its start colour and only fades out.
  dust->colorOverLifetime().color = Gradient({{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}});
  auto dustMat = Material::Create("Particles/Alpha Blended");
  dustMat->SetColor("_TintColor", Color(0.45f, 0.42f, 0.38f, 0.5f));
  dust->renderer().material = dustMat;
  // Hot sparks.
  auto* sparks = Point(&go->transform(), "Sparks")->AddComponent<ParticleSystem>();
  auto& sm = sparks->main();
  sm.duration = 0.1f;
  sm.looping = false;
  sm.startLifetime = {0.1f, 0.25f};
  sm.startSpeed = {3.0f, 6.0f};
  sm.startSize = {0.02f, 0.04f};
  sm.startColor = Color(1.0f, 0.8f, 0.3f, 1);
  sm.gravityModifier = 1.0f;
  sparks->emission().rateOverTime = 0;
  sparks->emission().bursts = {{0.0f, 6}};
  sparks->shape().angle = 40;
  // Stretching the sparks along their velocity turns small dots into streaks.
  sparks->renderer().renderMode = ParticleRenderMode::Stretch;
  sparks->renderer().velocityScale = 0.03f;
  // A thin smoke wisp that keeps the effect (and its hole) out for a while.
  auto* wisp = Point(&go->transform(), "Wisp")->AddComponent<ParticleSystem>();
  auto& wm = wisp->main();
  wm.duration = 9.6f;  // about the hole's life
  wm.looping = false;
  wm.startLifetime = {0.8f, 1.2f};
  wm.startSpeed = {0.1f, 0.3f};
  wm.startSize = {0.08f, 0.15f};
  wm.startColor = Color(0.6f, 0.6f, 0.6f, 0.15f);
  wm.maxParticles = 12;
  // Two a second, each living 1.2 s at most, keeps about two or three alive, far below the limit
  // of 12. The last can go at 9.6 + 1.2 = 10.8 s.
  wisp->emission().rateOverTime = 2;
  wisp->shape().angle = 10;
  wisp->shape().radius = 0.01f;
  wisp->renderer().material = dustMat;
  // The hole, a hair in front of the surface.
  GameObject* hole = Point(&go->transform(), "BulletHole", {0, 0, 0.01f});
  // The quad's sides are 1 long, so this scale is the hole's size: 0.16.
  hole->transform().SetLocalScale({0.16f, 0.16f, 0.16f});
  auto* r = hole->AddComponent<MeshRenderer>();
  r->SetMesh(DecalQuad());
  auto mat = Material::Create("Particles/Alpha Blended");
  mat->SetMainTexture(HoleAtlas());
  mat->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
  r->SetSharedMaterial(mat);
  r->SetShadowCastingMode(ShadowCasting::Off);
  auto* decal = hole->AddComponent<BulletHoleDecal>();
  // Must match the atlas of four columns and two rows, or a frame would show parts of several
  // holes.
  decal->frames = {4, 2};
  decal->randomRotation = true;
  auto* pool = go->AddComponent<PoolParticle>();
  pool->effect = dust;
  return go;
}

// --- the criminal -------------------------------------------------------------

GameObject* BuildCriminal(World& w) {
  // The scope lasts until the function returns, so it covers the wiring of the components as well
  // as their creation.
  World::BuildScope scope(w);
  GameObject* go = w.CreateGameObject("Criminal");
  go->SetTag("Enemy");
  go->SetLayer(kEnemyLayer);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  // Half of the 1.7 height is 0.85, so the capsule stands on the object's origin and the criminal
  // can be placed by his feet.
  capsule->SetCenter({0, 0.85f, 0});
  capsule->SetHeight(1.7f);
  capsule->SetRadius(0.3f);

  // The body turns toward the officer; the enemy itself keeps world axes.
  GameObject* body = Point(&go->transform(), "Body");
  HumanoidRig* rig = HumanoidRig::Build(*body);
  std::vector<Renderer*> skin = DressFigure(*rig, kCriminal, false);
  auto* animator = body->AddComponent<Animator>();
  animator->SetAvatar(rig);
  animator->SetController(EnemyAnimatorController());

  auto* inputs = go->AddComponent<EnemyInputs>();
  inputs->speed = 1.5f;  // side-steps behind cover, not sprints
  auto* shoots = go->AddComponent<EnemyShoots>();
  // Every layer but two: shots pass through fellow criminals, and through layer 2, which holds the
  // impact effects and the hostage's trigger sphere. Without the second bit that sphere could stop
  // a bullet well short of a wall.
  shoots->layerMask = ~((1 << kEnemyLayer) | (1 << 2));
  shoots->fireRate = 0.75f;
  auto* report = Point(&go->transform(), "ShotAudio", {0, 1.4f, 0})->AddComponent<AudioSource>();
  report->SetClip(PistolShotClip());
  // Fully positional sound, placed at 1.4 above the feet, so the player can hear where a shot came
  // from.
  report->SetSpatialBlend(1.0f);
  report->SetMinDistance(3.0f);
  report->SetMaxDistance(80.0f);
  report->SetOutputGroup("SFX");
  report->SetPlayOnAwake(false);
  shoots->shotAudio = report;
  auto* anims = go->AddComponent<EnemyAnimations>();
  // Only the body child turns, so the collider, the aim target and the health bar keep the enemy's
  // own axes.
  anims->childToRotate = &body->transform();
  anims->animator = animator;
  auto* equip = go->AddComponent<EnemyEquipments>();
  // A child of the hand bone, so whatever is put there follows the arm as it aims.
  equip->gunBase =
      &Point(rig->bone(B::RightHand), "GunBase", {0, -0.08f, 0.02f}, {11, 0, 0})->transform();

  // Arms aim at the target the animations put on the officer.
  anims->lookAtIK = &Point(&go->transform(), "LookAtIK", {0, 1.2f, 10})->transform();
  auto* rigBuilder = body->AddComponent<RigBuilder>();
  for (B bone : {B::LeftUpperArm, B::RightUpperArm}) {
    auto* c = body->AddComponent<MultiAimConstraint>();
    c->data.constrainedObject = rig->bone(bone);
    c->data.sourceObject = anims->lookAtIK;
    // The limbs run down the bones' -y axis, as DressFigure lays them, so pointing "down" at the
    // target stretches the arm toward it. Both arms share one target, and the limit of 50 degrees
    // restrains the bend.
    c->data.aimAxis = Vec3::down;
    c->data.maxAngle = 50.0f;
    c->weight = 1.0f;
    // The builder works from this list, so a constraint must be entered in it besides being added
    // to the body.
    rigBuilder->constraints.push_back(c);
  }

  auto* health = go->AddComponent<EnemyHealth>();
  health->currHealth = 10;
  // A template name, not an object: it has to be registered by the time he falls, which
  // RegisterCombatTemplates does along with his own.
  health->ragdollTemplate = kCriminalRagdollTemplate;
  health->skinRender = skin;
  health->healthBar =
      UIKit::WorldHealthBar(&go->transform(), 2.1f, {80, 10}, 4, Color(0.9f, 0.15f, 0.1f));
  // Taken from the bar's parent, so it relies on UIKit::WorldHealthBar putting the bar directly
  // under its canvas.
  health->canvasTransform = health->healthBar->transform().parent();

  go->AddComponent<EnemyManager>()->enemyCollider = capsule;
  return go;
}

// --- the hostage --------------------------------------------------------------

AnimatorControllerPtr GirlAnimatorController() {
  // The lambda runs once, at the first call; the hostages then share the controller while each has
  // her own Animator.
  static AnimatorControllerPtr shared = [] {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddParameter("isScared", AnimatorControllerParameterType::Bool);
    AnimatorControllerLayer& base = ctl->AddLayer("Base Layer");
    auto clip = [](std::string name, std::function<HumanPose(float)> f) {
      auto c = std::make_shared<AnimationClip>();
      c->name = std::move(name);
      c->length = 1.6f;
      c->loop = true;
      c->sample = std::move(f);
      return Motion::Clip(c);
    };
    // Crouched with her hands over her head, trembling.
    base.AddState(
        "Scared", clip("Scared", [](float t) {
          HumanPose p = HumanPoses::Crouch(0, {0, 0});
          // A swing of 3 degrees four times a second. The arms take opposite signs: at t = 1/16 s
          // the left is at -147 and the right at -153, which reads as trembling and not as one
          // steady movement.
          float shake = 3.0f * std::sin(t * 6.2832f * 4);
          p.Set(B::LeftUpperArm, -150 + shake, 0, -20).Set(B::RightUpperArm, -150 - shake, 0, 20);
          p.Set(B::LeftLowerArm, -70, 0, 0).Set(B::RightLowerArm, -70, 0, 0);
          p.Add(B::Head, 25, 0, 0);
          return p;
        }));
    base.AddState(
        "Idle", clip("Idle", [](float t) {
          HumanPose p = HumanPoses::Idle(t);
          p.Set(B::RightUpperArm, -100, 0, 10).Set(B::RightLowerArm, -40, 0, 0);  // a wave
          return p;
        }));
    base.defaultState = "Scared";
    // The two transitions test the same bool in opposite senses, so one of them holds at any
    // moment and the pose follows "isScared". The default state alone does not keep her crouched:
    // the flag must be true for that.
    base.AddAnyStateTransition("Scared").If("isScared").Duration(0.3f);
    base.AddAnyStateTransition("Idle").IfNot("isScared").Duration(0.4f);
    return AnimatorControllerPtr(ctl);
  }();
  return shared;
}

// Unlike the criminal she has no separate body child: rig, animator, trigger and manager sit on
// the root, so turning the root turns all of her.
GameObject* BuildGirl(World& w) {
  World::BuildScope scope(w);
  GameObject* go = w.CreateGameObject("GirlKid");
  HumanoidProportions p;
  p.height = 1.2f;
  p.shoulderWidth = 0.28f;
  p.hipWidth = 0.15f;
  HumanoidRig* rig = HumanoidRig::Build(*go, p);
  DressFigure(*rig, kGirl, true);
  auto* animator = go->AddComponent<Animator>();
  animator->SetAvatar(rig);
  animator->SetController(GirlAnimatorController());
  // The officer reaching her: a volume rays pass through.
  auto* sphere = go->AddComponent<SphereCollider>();
  sphere->SetIsTrigger(true);
  // Centred 0.8 up, a radius of 1.6 meets the ground about 1.39 away (the root of 1.6² - 0.8²), a
  // little less than its full reach.
  sphere->SetRadius(1.6f);
  sphere->SetCenter({0, 0.8f, 0});
  go->SetLayer(2);
  GameObject* label = Point(&go->transform(), "HelpLabel", {0, 1.55f, 0});
  auto* text = label->AddComponent<TextMesh>();
  // Drawn (a renderer with no material is skipped), turned to the camera (the
  // manager's turn to the officer shows its back to a camera behind him) and
  // big enough to read across the yard.
  text->SetSharedMaterial(Material::Create("Unlit/Transparent"));
  text->SetFaceCamera(true);
  text->SetCharacterSize(0.1f);
  text->SetFontSize(40);
  text->SetAnchor(TextAnchor::MiddleCenter);
  text->SetAlignment(TextAlignment::Center);
  text->SetColor(Color(1, 0.95f, 0.3f));
  auto* girl = go->AddComponent<GirlKidsManager>();
  girl->helpTrans = &label->transform();
  girl->helpText = text;
  girl->animator = animator;
  return go;
}

}  // namespace

// Nothing is built here; only the recipes are stored. The ragdoll is dressed with the same look as
// the living criminal, so the change from one to the other does not show in his clothes.
void RegisterCombatTemplates() {
  Registry::RegisterTemplate(kBulletEffect, [](World& w) { return BuildBulletEffect(w); });
  Registry::RegisterTemplate(kCriminalTemplate, [](World& w) { return BuildCriminal(w); });
  Registry::RegisterTemplate(kCriminalRagdollTemplate, [](World& w) {
    return BuildHumanRagdoll(w, "CriminalRagdoll",
                             [](HumanoidRig& rig) { DressFigure(rig, kCriminal, false); });
  });
  Registry::RegisterTemplate(kGirlKidTemplate, [](World& w) { return BuildGirl(w); });
}

}  // namespace ronda
