// The "showcase": a small parking lot with the game's police car, motorbike
// and officer, a few buildings, street lamps, smoke, a mission marker and a UI
// panel. It exists to look at what the engine draws; nothing in it is game
// logic. Everything in it comes from the game's own kits: the scenes' world
// kit, the vehicle and officer templates, the city's mission marker and the
// generated textures.
#include "app/game/showcase.h"

#include <cmath>

#include "app/game/showcase_ui.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/core/database_manager.h"
#include "game/scenes/city_sky.h"
#include "game/scenes/city_world.h"
#include "game/scenes/officer_template.h"
#include "game/scenes/vehicle_templates.h"
#include "game/scenes/world_kit.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {
namespace {

void BuildGround(WorldKit& k) {
  // Flat ground casts no shadow worth a shadow-map pass.
  k.Put("Ground", Mesh::Plane(70, 70, 1), k.Textured("asphalt", {14, 14}, 0.12f), {0, 0, 0},
        Vec3::one)
      ->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("Grass", Mesh::Plane(400, 400, 1), k.Textured("grass", {40, 40}, 0.05f), {0, -0.02f, 0},
        Vec3::one)
      ->SetShadowCastingMode(ShadowCasting::Off);
  // Pavement strips with kerbs along the front of the buildings.
  k.Put("Pavement", k.box, k.Textured("sidewalk", {20, 1}, 0.1f), {0, 0.08f, 12.5f},
        {70, 0.16f, 5});
  k.Put("Kerb", k.box, k.Textured("kerb", {70, 1}, 0.1f), {0, 0.09f, 9.9f}, {70, 0.18f, 0.25f});

  // Parking bays: white lines on the asphalt.
  auto paint = WorldKit::Lit(Color(0.92f, 0.92f, 0.88f), 0.3f);
  auto yellow = WorldKit::Lit(Color(0.95f, 0.78f, 0.1f), 0.3f);
  for (int i = -5; i <= 5; ++i)
    k.Put("BayLine", k.box, paint, {i * 2.8f, 0.006f, 5.6f}, {0.12f, 0.012f, 5.0f});
  k.Put("BayBack", k.box, paint, {0, 0.006f, 8.1f}, {28.2f, 0.012f, 0.12f});
  for (int i = -6; i <= 6; ++i)
    k.Put("LaneDash", k.box, yellow, {i * 4.0f, 0.006f, -1.5f}, {2.0f, 0.012f, 0.15f});
}

// The city's mission marker with the path guide line leading to it.
void BuildMissionMarker(WorldKit& k, Vector3 pos, const std::vector<Vector3>& guide) {
  GameObject* trigger = k.Object("MissionTrigger", nullptr, pos);
  BuildTriggerMarker(k, *trigger, nullptr, nullptr, nullptr,
                     "<color=#FFD24A>MISI</color> <color=#8FF4FF>RAZIA</color>",
                     Color(0.2f, 0.85f, 1.0f));
  GameObject* go = k.Object("PathMission");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions(guide);
  line->SetWidth(0.8f);
  line->SetTextureTileLength(1.0f);
  auto mat = Material::Create("Unlit/Transparent");
  mat->SetMainTexture(LoadTextureResource("Textures/UI/icon_arrow_right"));
  line->SetSharedMaterial(mat);
}

// Turns the camera slowly around the car.
class OrbitCamera : public Component {
 public:
  Vector3 target{0.6f, 0.9f, 0.6f};
  float radius = 10.5f, height = 2.6f, speed = 6.0f, angle = 174.0f;

 protected:
  void LateUpdate() override {
    float a = (angle + Time::time() * speed) * Mathf::Deg2Rad;
    Vector3 p = target + Vector3(std::sin(a) * radius, height, std::cos(a) * radius);
    transform().SetPosition(p);
    transform().LookAt(target + Vector3(0, 0.3f, 0));
  }
};

void BuildEnvironment(WorldKit& k) {
  k.SkyAndSun();
  Camera* cam = k.MainCamera();
  cam->SetFieldOfView(52);
  cam->SetFarClipPlane(600);
  cam->gameObject().AddComponent<OrbitCamera>();
}

// Switches a parked vehicle's headlights, light bar and left signal on once its
// components are awake (the showcase at night).
class ShowcaseLightsOn : public Component {
 protected:
  void Start() override { ShowcaseVehicleLights(gameObject()); }
};

// The game's own police car, police motorbike and the officer, parked in front.
GameObject* BuildGameVehicles(WorldKit& k) {
  GameObject* ground = k.world.CreateGameObject("GroundCollider");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  if (!DatabaseManager::Instance)
    k.world.CreateGameObject("Database")->AddComponent<DatabaseManager>();
  RegisterOfficerTemplates();
  GameObject* car =
      BuildVehicle(k.world, kStandardPoliceCar, {-1.3f, 0.05f, -2.6f}, Quat::Euler(0, 165, 0));
  GameObject* bike =
      BuildVehicle(k.world, kStandardPoliceBike, {-5.0f, 0.05f, -2.8f}, Quat::Euler(0, 150, 0));
  BuildOfficer(k.world, {1.5f, 0.0f, -5.0f}, Quat::Euler(0, 190, 0));
  if (k.night)
    for (GameObject* v : {car, bike})
      if (v) v->AddComponent<ShowcaseLightsOn>();
  return car;
}

void BuildShowcase(World& world) {
  World::BuildScope scope(world);
  WorldKit k(world);
  k.night = Graphics::StartAtNight();
  BuildEnvironment(k);
  BuildGround(k);
  k.Building("Office", {-2, 0, 21}, {18, 15, 12}, "building_office");
  k.Building("Shop", {17, 0, 19}, {12, 7.5f, 10}, "building_shop");
  k.Building("Flats", {-21, 0, 17}, {12, 11, 10}, "building_apartment");
  k.Building("Tower", {10, 0, 45}, {16, 34, 16}, "building_office");
  k.Building("Block", {-30, 0, 42}, {20, 20, 14}, "building_apartment");
  k.Tree({-9, 0, 12.5f}, 1.0f);
  k.Tree({8, 0, 12.8f}, 0.9f);
  k.Tree({-30, 0, 4}, 1.2f);
  k.Tree({28, 0, 0}, 1.1f);
  k.StreetLamp({-5, 0, 10.6f}, 180);
  k.StreetLamp({12, 0, 10.6f}, 180);
  BuildMissionMarker(
      k, {-4.6f, 0, 7.6f},
      {{-1.9f, 0.03f, 3.6f}, {-2.6f, 0.03f, 4.8f}, {-3.2f, 0.03f, 5.6f}, {-3.6f, 0.03f, 6.0f}});
  GameObject* policeCar = BuildGameVehicles(k);
  if (k.night) BuildRainVolume(k)->transform().SetPosition({0, 14, 2});  // the city's rain

  // A chimney puffing on the shop roof.
  GameObject* chimney = k.Object("ChimneySmoke");
  chimney->transform().SetPosition({20, 8.2f, 21});
  chimney->transform().SetEulerAngles({-90, 0, 0});
  auto* smoke = chimney->AddComponent<ParticleSystem>();
  smoke->main().startLifetime = {3, 4.5f};
  smoke->main().startSpeed = {1.2f, 1.8f};
  smoke->main().startSize = {0.8f, 1.3f};
  smoke->main().startRotation = {0, 360};
  smoke->main().angularVelocity = {-20, 20};
  smoke->main().startColor = Color(0.55f, 0.55f, 0.58f, 0.55f);
  smoke->main().simulationSpace = SimulationSpace::World;
  smoke->emission().rateOverTime = 6;
  smoke->shape().angle = 8;
  smoke->shape().radius = 0.3f;
  smoke->sizeOverLifetime() = {true, 0.7f, 3.5f};
  smoke->velocityOverLifetime() = {true, Vector3(1.2f, 0, 0)};
  smoke->colorOverLifetime() = {
      true, Gradient({{0, Color(1, 1, 1, 0)}, {0.1f, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}})};
  auto smokeMat = Material::Create("Particles/Alpha Blended");
  smokeMat->SetMainTexture(LoadTextureResource("Textures/Particles/smoke"));
  smoke->renderer().material = smokeMat;
  k.Put("Chimney", k.box, WorldKit::Lit(Color(0.45f, 0.3f, 0.25f), 0.1f), {20, 8.2f - 0.7f, 21},
        {0.8f, 1.4f, 0.8f});

  // The panel's button switches the police car's light bar.
  ShowcaseUi ui = BuildShowcaseUi(world);
  auto* fx = policeCar ? policeCar->GetComponentInChildren<VehicleVisualEffects>(true) : nullptr;
  if (ui.startButton && fx) {
    ui.startButton->onClick.Add(fx, [fx, ui] {
      bool on = !fx->SirineLightOn();
      fx->RPC_SirineSetup(on);
      ++*ui.presses;
      ui.status->SetText(std::string("Lampu rotator: ") +
                         (on ? "<color=#5CFF8A>NYALA</color>" : "<color=#FF6A5A>MATI</color>") +
                         "  <size=80%>(" + std::to_string(*ui.presses) + "x)</size>");
    });
  }
}

}  // namespace

void RegisterShowcaseScene() { Registry::RegisterScene("showcase", BuildShowcase); }

}  // namespace ronda
