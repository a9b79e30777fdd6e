/*
 * Builds a walled yard with cover, a small crew of armed enemies and a hostage, plus a
 * bullet-effect pool and an aiming reticle. Pool, reticle, walls and cover are made in any case;
 * the people need a mission trigger with a container and are parented under it. Each person
 * spawned is also recorded with a start position in a component on their common parent. When the
 * container is shown again that component is enabled and puts them back from the record.
 */
#include "game/scenes/city_hideout.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/duty/girl_kids_manager.h"
#include "game/duty/trigger_mission.h"
#include "game/player/crosshair.h"
#include "game/player/enemy_inputs.h"
#include "game/player/enemy_manager.h"
#include "game/player/object_poolings.h"
#include "game/player/shot_hit.h"
#include "game/scenes/combat_templates.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/world_kit.h"

namespace ronda {

namespace {

// The yard: x 58..82, z 112..132, its gate in the south wall facing the road.
const Vector3 kYard{70, 0, 122};
// kGate is half the opening: each south wall piece is 12 - 3.5 = 8.5 long, covering x 58..66.5 and
// 73.5..82, which leaves a gap 7 wide centred on x 70.
constexpr float kHalfWidth = 12, kHalfDepth = 10, kWallHeight = 3.2f, kGate = 3.5f;

// One row of the crew table. The position serves twice, for spawning and for every later reset;
// the values after it are copied unchanged to the enemy's EnemyInputs.
struct CrewPlacement {
  const char* name;
  Vector3 position;
  EnemyLogic logic;
  bool moveLeft;
  float crouchTime, shootTime, delayTime, moveTime;
};

// Two behind crates popping up, one strafing along the back, one pacing
// toward the gate and back.
const CrewPlacement kCrew[] = {
    {"Criminal1", {63, 0, 123}, EnemyLogic::LOGIC_1, false, 2.0f, 2.0f, 1.0f, 0.8f},
    {"Criminal2", {76.5f, 0, 123}, EnemyLogic::LOGIC_2, false, 2.5f, 2.0f, 1.0f, 0.0f},
    {"Criminal3", {70, 0, 126}, EnemyLogic::LOGIC_3, true, 0.0f, 1.5f, 0.5f, 1.5f},
    {"Criminal4", {73, 0, 119}, EnemyLogic::LOGIC_4, false, 0.0f, 1.5f, 0.5f, 1.0f},
};
// The shed roof and its posts are placed relative to this point, so moving the hostage moves the
// shelter too. At z 130 the roof's back edge just meets the north wall at z 132.
const Vector3 kHostage{67, 0, 130};

// Puts the crew back at their places whenever the mission shows them again:
// the dead ones went inactive, the living ones wandered.
class HideoutCrew : public Component {
 public:
  struct Member {
    Ref<GameObject> go;
    Vector3 position;
  };
  std::vector<Member> members;

 protected:
  void OnEnable() override {
    for (Member& m : members) {
      if (!m.go) continue;
      // Switching off before the move and on after it gives a member that was still active a fresh
      // activation as well, and each one comes back on already standing at its start position.
      m.go->SetActive(false);
      m.go->transform().SetPosition(m.position);
      m.go->SetActive(true);
    }
  }
};

void Walls(WorldKit& k, Transform* parent) {
  auto brick = k.Textured("brick", {6, 1}, 0.1f);
  auto concrete = k.Textured("concrete", {6, 5}, 0.1f);
  const float h = kWallHeight, t = 0.4f;
  k.Put("YardFloor", k.box, concrete, kYard + Vector3(0, 0.02f, 0),
        {kHalfWidth * 2, 0.04f, kHalfDepth * 2}, Vec3::zero, parent)
      ->SetShadowCastingMode(ShadowCasting::Off);
  k.Solid("WallNorth", brick, kYard + Vector3(0, h / 2, kHalfDepth), {kHalfWidth * 2 + t, h, t},
          parent);
  k.Solid("WallWest", brick, kYard + Vector3(-kHalfWidth, h / 2, 0), {t, h, kHalfDepth * 2},
          parent);
  k.Solid("WallEast", brick, kYard + Vector3(kHalfWidth, h / 2, 0), {t, h, kHalfDepth * 2}, parent);
  float side = kHalfWidth - kGate;
  k.Solid("WallSouthWest", brick, kYard + Vector3(-kHalfWidth + side / 2, h / 2, -kHalfDepth),
          {side, h, t}, parent);
  k.Solid("WallSouthEast", brick, kYard + Vector3(kHalfWidth - side / 2, h / 2, -kHalfDepth),
          {side, h, t}, parent);
  // A lean-to shed over the hostage's corner.
  auto roof = k.Textured("roof_tiles", {3, 2}, 0.1f);
  k.Solid("ShedRoof", roof, kHostage + Vector3(1, 2.6f, 0.2f), {7, 0.15f, 3.6f}, parent);
  for (float dx : {-2.4f, 4.4f})
    k.Solid("ShedPost", WorldKit::Lit(Color(0.35f, 0.25f, 0.15f)),
            kHostage + Vector3(dx, 1.3f, -1.5f), {0.15f, 2.6f, 0.15f}, parent);
}

void Cover(WorldKit& k, Transform* parent) {
  auto crate = WorldKit::Lit(Color(0.55f, 0.4f, 0.22f));
  auto drum = WorldKit::Lit(Color(0.15f, 0.35f, 0.6f), 0.4f, 0.3f);
  // The first two crates stand 1.4 south of Criminal1 and Criminal2 at the same x, between them
  // and the gate side. Move a crate and its row in kCrew together.
  k.Solid("Crate", crate, {63, 0.55f, 121.6f}, {2.0f, 1.1f, 1.1f}, parent);
  k.Solid("Crate", crate, {76.5f, 0.55f, 121.6f}, {2.2f, 1.1f, 1.1f}, parent);
  k.Solid("Crate", crate, {79.2f, 0.3f, 121.8f}, {1.0f, 0.6f, 0.9f}, parent);
  k.Solid("Crate", crate, {59.8f, 0.6f, 128.5f}, {1.2f, 1.2f, 1.2f}, parent);
  for (float x : {80.0f, 80.9f})
    k.Solid("Drum", drum, {x, 0.5f, 129.5f}, {0.8f, 1.0f, 0.8f}, parent);
  // A wrecked car body by the east wall.
  k.Solid("Wreck", WorldKit::Lit(Color(0.4f, 0.1f, 0.08f), 0.3f, 0.4f), {80.2f, 0.7f, 116},
          {2.0f, 1.4f, 4.2f}, parent);
}

// Four short bars and a dot at the screen centre, over the HUD.
void BuildCrosshair(World& world, GameObject* officer) {
  RectTransform* canvas = UIKit::Canvas(world, "CrosshairCanvas", 5);
  auto* crosshair = canvas->gameObject().AddComponent<Crosshair>();
  crosshair->officer = officer;
  // The camera controller must already be in the world. If none is found, the crosshair keeps a
  // null camera and the aim offset is not set.
  crosshair->followCamera = world.FindObjectOfType<VehicleCameraController>(true);
  // Aiming looks over his right shoulder, so his head does not hide the target.
  if (crosshair->followCamera) crosshair->followCamera->aimRotationOffset = {0, -18, 0};
  RectTransform* reticle = UIKit::Rect(canvas, "Crosshair", {0, 0}, {64, 64});
  auto bar = [&](const char* name, Vector2 pos, Vector2 size) {
    auto* img = UIKit::Rect(reticle, name, pos, size)->gameObject().AddComponent<Image>();
    img->SetColor(Color(1, 1, 1, 0.9f));
    img->SetRaycastTarget(false);
  };
  // Each bar is 16 long and centred 20 out, so it covers 12..28 from the centre: clear of the
  // 5-wide dot and inside the 64 square.
  bar("Dot", {0, 0}, {5, 5});
  bar("Up", {0, 20}, {4, 16});
  bar("Down", {0, -20}, {4, 16});
  bar("Left", {-20, 0}, {16, 4});
  bar("Right", {20, 0}, {16, 4});
  crosshair->reticle = &reticle->gameObject();
  reticle->gameObject().SetActive(false);
}

}  // namespace

void BuildCityHideout(WorldKit& k, TriggerMission* criminalTrigger, GameObject* officer) {
  World& world = k.world;
  World::BuildScope scope(world);
  RegisterCombatTemplates();

  // The scene's effect pool: impact effects for every shot.
  GameObject* poolObject = world.CreateGameObject("ObjectPoolings");
  auto* pool = poolObject->AddComponent<ObjectPoolings>();
  // The two lists run in parallel: the amount at an index belongs to the effect at that index.
  pool->objectLists = {kBulletEffect};
  pool->amountToBuffer = {40};

  BuildCrosshair(world, officer);

  GameObject* site = world.CreateGameObject("Hideout");
  Walls(k, &site->transform());
  Cover(k, &site->transform());
  // Without a trigger or its container there is nothing to show and hide the people with, so the
  // yard stays empty but complete.
  if (!criminalTrigger || !criminalTrigger->container) return;

  GameObject* container = criminalTrigger->container.get();
  GameObject* crewRoot = world.CreateGameObject("HideoutCrew", &container->transform());
  auto* crew = crewRoot->AddComponent<HideoutCrew>();
  for (const CrewPlacement& c : kCrew) {
    GameObject* e =
        world.Instantiate(kCriminalTemplate, c.position, Quat::identity, &crewRoot->transform());
    if (!e) continue;
    e->SetName(c.name);
    if (auto* m = e->GetComponent<EnemyManager>()) m->player = officer;
    if (auto* in = e->GetComponent<EnemyInputs>()) {
      in->enemyLogic = c.logic;
      in->moveLeft = c.moveLeft;
      in->crouchTime = c.crouchTime;
      in->shootTime = c.shootTime;
      in->delayTime = c.delayTime;
      in->moveTime = c.moveTime;
    }
    crew->members.push_back({e, c.position});
  }
  GameObject* girl =
      world.Instantiate(kGirlKidTemplate, kHostage, Quat::Euler(0, 180, 0), &crewRoot->transform());
  if (girl) {
    girl->SetName("GirlKid");
    if (auto* g = girl->GetComponent<GirlKidsManager>())
      g->player = officer ? &officer->transform() : nullptr;
    // The hostage goes into the same list as the criminals, so a restarted mission puts her back
    // too.
    crew->members.push_back({girl, kHostage});
  }
}

}  // namespace ronda
