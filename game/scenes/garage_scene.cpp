// The garage: the game's menu over a showroom of every vehicle, which the
// orbit camera circles and the blob shadow follows.
#include <cmath>

#include "engine/core/core.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/paint/painters.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/projector.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/data_manager.h"
#include "game/core/save_manager.h"
#include "game/player/camera_zoom_orbit.h"
#include "game/scenes/garage_menu.h"
#include "game/scenes/multiplayer_panels.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/vehicle_templates.h"
#include "game/scenes/world_kit.h"
#include "game/ui/helper.h"
#include "game/ui/menu_navigator.h"
#include "game/ui/paintable_livery.h"
#include "game/ui/setting_control.h"
#include "game/ui/shadow_manager.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {

void BuildGarageRoom(WorldKit& k) {
  RenderSettings::SetAmbientLight(Color(0.42f, 0.45f, 0.52f));
  RenderSettings::SetFog(false);
  RenderSettings::SetSkybox(nullptr);
  GameObject* keyGo = k.Object("KeyLight");
  keyGo->transform().SetEulerAngles({55, 30, 0});
  auto* key = keyGo->AddComponent<Light>(LightType::Directional);
  key->SetColor(Color(1.0f, 0.96f, 0.9f));
  key->SetIntensity(1.1f);
  key->SetShadows(LightShadows::Soft);
  key->SetShadowStrength(0.7f);
  RenderSettings::SetSun(key);

  // The room's big matt surfaces are tessellated so that a software renderer
  // can light them per vertex (keyword VERTEX_LIGHTS) instead of per pixel.
  auto floor = k.Textured("garage_floor", {8, 8}, 0.45f);
  floor->EnableKeyword("VERTEX_LIGHTS");
  k.Put("Floor", Mesh::Plane(40, 40, 20), floor, {0, 0, 0}, Vec3::one)
      ->SetShadowCastingMode(ShadowCasting::Off);
  GameObject* ground = k.Object("FloorCollider");
  ground->AddComponent<MeshCollider>()->SetMesh(
      {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2});
  // A turntable disc with a hazard ring.
  auto disc = WorldKit::Lit(Color(0.22f, 0.23f, 0.26f), 0.6f, 0.4f);
  disc->EnableKeyword("VERTEX_LIGHTS");
  k.Put("Turntable", k.cylinder, disc, {0, 0.01f, 0}, {7.4f, 0.02f, 7.4f})
      ->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("TurntableRing", k.cylinder, k.Textured("hazard_stripes", {12, 1}), {0, 0.005f, 0},
        {8.0f, 0.01f, 8.0f})
      ->SetShadowCastingMode(ShadowCasting::Off);
  auto brick = k.Textured("brick", {6, 2}, 0.05f);
  auto concrete = k.Textured("concrete", {6, 2}, 0.05f);
  auto ceiling = WorldKit::Lit(Color(0.16f, 0.17f, 0.19f));
  for (auto& m : {brick, concrete, ceiling}) m->EnableKeyword("VERTEX_LIGHTS");
  // Inner faces only: 40 m along the wall, 8 m up, facing into the room.
  auto wall = Mesh::Plane(40, 8, 20);
  auto panel = [&](const char* name, std::shared_ptr<Material> mat, Vector3 pos, Vector3 inward) {
    MeshRenderer* r = k.Put(name, wall, std::move(mat), pos, Vec3::one);
    r->transform().SetRotation(Quat::LookRotation(Vec3::up, inward));
    r->SetShadowCastingMode(ShadowCasting::Off);
  };
  panel("BackWall", brick, {0, 4, 13.8f}, {0, 0, -1});
  panel("FrontWall", concrete, {0, 4, -13.8f}, {0, 0, 1});
  panel("LeftWall", concrete, {-13.8f, 4, 0}, {1, 0, 0});
  panel("RightWall", concrete, {13.8f, 4, 0}, {-1, 0, 0});
  k.Put("Ceiling", Mesh::Plane(40, 40, 20), ceiling, {0, 7.9f, 0}, Vec3::one, {180, 0, 0})
      ->SetShadowCastingMode(ShadowCasting::Off);
  auto stripes = k.Textured("hazard_stripes", {20, 1});
  k.Put("BackStripe", k.box, stripes, {0, 0.4f, 13.7f}, {28, 0.8f, 0.2f})
      ->SetShadowCastingMode(ShadowCasting::Off);
  auto strip = WorldKit::Lamp(Color(0.95f, 0.97f, 1.0f), Color(0.9f, 0.95f, 1.0f), 3.0f);
  for (int i = -1; i <= 1; ++i)
    k.Put("CeilingLamp", k.box, strip, {i * 4.5f, 7.85f, 0}, {0.5f, 0.1f, 10})
        ->SetShadowCastingMode(ShadowCasting::Off);
  for (int i = -1; i <= 1; i += 2) {
    GameObject* l = k.Object("Fill", nullptr, {i * 5.0f, 6.5f, -3.0f});
    auto* light = l->AddComponent<Light>(LightType::Point);
    light->SetColor(i < 0 ? Color(0.7f, 0.85f, 1.0f) : Color(1.0f, 0.9f, 0.75f));
    light->SetIntensity(2.2f);
    light->SetRange(16);
  }
  auto shelf = WorldKit::Lit(Color(0.2f, 0.32f, 0.55f), 0.3f, 0.3f);
  for (int i = 0; i < 3; ++i)
    k.Put("Shelf", k.box, shelf, {-9.0f + i * 3.2f, 1.6f, 13.2f}, {3.0f, 3.2f, 0.9f});
  auto tyre = WorldKit::Lit(Color(0.06f, 0.06f, 0.065f), 0.15f);
  for (int i = 0; i < 4; ++i)
    k.Put("Tyre", k.cylinder, tyre, {9.5f, 0.15f + i * 0.3f, 11.5f}, {1.3f, 0.28f, 1.3f});
}

// Every vehicle on the turntable, switched off; the shop shows one at a time.
// Their livery renderers can be painted.
std::vector<Ref<GameObject>> BuildShowroom(World& world) {
  std::vector<Ref<GameObject>> vehicles;
  for (int v = 0; v < kVehicleTemplateCount; ++v) {
    GameObject* go = BuildVehicle(world, v, {0, 0.05f, 0}, Quat::Euler(0, 30, 0));
    if (go) {
      if (auto* fx = go->GetComponentInChildren<VehicleVisualEffects>(true))
        for (Renderer* r : fx->liveryRenderers)
          if (r && !r->GetComponent<PaintableLivery>())
            r->gameObject().AddComponent<PaintableLivery>();
      go->SetActive(false);
    }
    vehicles.push_back(go);
  }
  return vehicles;
}

void BuildShadow(World& world, const std::vector<Ref<GameObject>>& vehicles) {
  GameObject* go = world.CreateGameObject("ShowroomShadow");
  go->transform().SetPosition({0, 4, 0});
  go->transform().SetEulerAngles({90, 0, 0});
  auto* projector = go->AddComponent<Projector>();
  auto mat = Material::Create("Projector/Multiply");
  mat->SetColor(Material::kColor, Color(0, 0, 0, 0.65f));
  projector->SetMaterial(mat);
  projector->SetOrthographic(true);
  auto* sm = go->AddComponent<ShadowManager>();
  sm->projector = projector;
  for (size_t v = 0; v < vehicles.size(); ++v) {
    const VehicleTemplateSpec* spec = VehicleTemplate(int(v));
    bool bike = spec && spec->isMotorbike();
    sm->vehicles.push_back(vehicles[v]);
    sm->nearClip.push_back(0.1f);
    sm->farClip.push_back(6.0f);
    sm->fov.push_back(30.0f);
    sm->ratio.push_back(bike ? 0.45f : 0.55f);
    sm->size.push_back(bike ? 1.3f : 2.6f);
  }
}

}  // namespace

void BuildGarageScene(World& world) {
  World::BuildScope scope(world);
  BuildSceneCore(world);
  GameObject* data = world.CreateGameObject("Data");
  data->AddComponent<DataManager>();
  data->AddComponent<SaveManager>();
  data->AddComponent<DragSensitivity>();

  WorldKit k(world);
  BuildGarageRoom(k);

  // The orbit rig carries the camera as its child (moved aside for painting).
  GameObject* rig = world.CreateGameObject("CameraRig");
  rig->transform().SetEulerAngles({15, 250, 0});  // a three-quarter view of the front
  Camera* cam = k.MainCamera();
  cam->SetFieldOfView(50);
  cam->transform().SetParent(&rig->transform(), false);
  auto* orbit = rig->AddComponent<CameraZoomOrbit>();
  orbit->maxDistance = 9.5f;
  orbit->distance = orbit->minDistance = 6.5f;
  orbit->offsetY = 0.8f;

  GarageMenu menu;
  menu.vehicles = BuildShowroom(world);
  BuildShadow(world, menu.vehicles);
  BuildGarageMenu(world, menu);
  if (GameObject* pad = Helper::FindChildByName(menu.canvas->transform(), "Touchpad"))
    orbit->touchpad = pad->GetComponent<RectTransform>();
  BuildGarageShopPanels(menu);
  BuildGarageSettingPanel(menu);
  BuildGarageSkinPanel(world, menu);
  BuildGarageWarning(menu);
  BuildMultiplayerPanels(world, menu);
  BuildGalleryPanel(world);
  world.CreateGameObject("MenuNavigator")->AddComponent<MenuNavigator>();
  if (auto* painter = world.FindObjectOfType<ScreenHitPainter>(true)) painter->camera = cam;
  RegisterGarageDumpSection();
}

}  // namespace ronda
