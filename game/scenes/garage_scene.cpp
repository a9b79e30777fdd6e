// The garage menu, reduced to what the career needs: the selected vehicle on
// the garage floor and one button per career mode.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/core.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/data_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scenes_manager.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/vehicle_templates.h"
#include "game/scenes/world_kit.h"
#include "game/ui/ads_manager.h"
#include "game/ui/helper.h"
#include "game/core/setting_keys.h"

namespace ronda {

namespace {

// Circles the shown vehicle slowly, keeping it right of the menu.
class GarageOrbit : public Component {
 public:
  Vector3 target{0, 0.8f, 0};
  float radius = 9.5f, height = 2.8f, speed = 7.0f, angle = 210.0f, sideShift = 2.4f;

 protected:
  void LateUpdate() override {
    float a = (angle + Time::time() * speed) * Mathf::Deg2Rad;
    Vector3 eye = target + Vector3(std::sin(a) * radius, height, std::cos(a) * radius);
    Vector3 forward = glm::normalize(target - eye);
    Vector3 right = glm::normalize(glm::cross(Vec3::up, forward));
    transform().SetPosition(eye - right * sideShift);
    transform().LookAt(target - right * sideShift);
  }
};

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

  k.Put("Floor", Mesh::Plane(40, 40, 1), k.Textured("garage_floor", {8, 8}, 0.45f), {0, 0, 0}, Vec3::one)
      ->SetShadowCastingMode(ShadowCasting::Off);
  GameObject* ground = k.Object("FloorCollider");
  ground->AddComponent<MeshCollider>()->SetMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}},
                                               {0, 2, 1, 0, 3, 2});
  // A turntable disc with a hazard ring.
  k.Put("Turntable", k.cylinder, WorldKit::Lit(Color(0.22f, 0.23f, 0.26f), 0.6f, 0.4f), {0, 0.01f, 0},
        {7.4f, 0.02f, 7.4f})->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("TurntableRing", k.cylinder, k.Textured("hazard_stripes", {12, 1}), {0, 0.005f, 0}, {8.0f, 0.01f, 8.0f})
      ->SetShadowCastingMode(ShadowCasting::Off);
  auto brick = k.Textured("brick", {6, 2}, 0.05f);
  auto concrete = k.Textured("concrete", {6, 2}, 0.05f);
  k.Put("BackWall", k.box, brick, {0, 4, 14}, {40, 8, 0.4f})->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("LeftWall", k.box, concrete, {-14, 4, 0}, {0.4f, 8, 40})->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("RightWall", k.box, concrete, {14, 4, 0}, {0.4f, 8, 40})->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("FrontWall", k.box, concrete, {0, 4, -14}, {40, 8, 0.4f})->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("Ceiling", k.box, WorldKit::Lit(Color(0.16f, 0.17f, 0.19f)), {0, 8, 0}, {40, 0.2f, 40})
      ->SetShadowCastingMode(ShadowCasting::Off);
  // Striped wall base and strip lamps along the ceiling.
  auto stripes = k.Textured("hazard_stripes", {20, 1});
  k.Put("BackStripe", k.box, stripes, {0, 0.4f, 13.7f}, {28, 0.8f, 0.2f})->SetShadowCastingMode(ShadowCasting::Off);
  auto strip = WorldKit::Lamp(Color(0.95f, 0.97f, 1.0f), Color(0.9f, 0.95f, 1.0f), 3.0f);
  for (int i = -1; i <= 1; ++i)
    k.Put("CeilingLamp", k.box, strip, {i * 4.5f, 7.85f, 0}, {0.5f, 0.1f, 10})->SetShadowCastingMode(ShadowCasting::Off);
  for (int i = -1; i <= 1; i += 2) {
    GameObject* l = k.Object("Fill", nullptr, {i * 5.0f, 6.5f, -3.0f});
    auto* light = l->AddComponent<Light>(LightType::Point);
    light->SetColor(i < 0 ? Color(0.7f, 0.85f, 1.0f) : Color(1.0f, 0.9f, 0.75f));
    light->SetIntensity(2.2f);
    light->SetRange(16);
  }
  // Shelves and a tyre stack for a lived-in garage.
  auto shelf = WorldKit::Lit(Color(0.2f, 0.32f, 0.55f), 0.3f, 0.3f);
  for (int i = 0; i < 3; ++i) k.Put("Shelf", k.box, shelf, {-9.0f + i * 3.2f, 1.6f, 13.2f}, {3.0f, 3.2f, 0.9f});
  auto tyre = WorldKit::Lit(Color(0.06f, 0.06f, 0.065f), 0.15f);
  for (int i = 0; i < 4; ++i) k.Put("Tyre", k.cylinder, tyre, {9.5f, 0.15f + i * 0.3f, 11.5f}, {1.3f, 0.28f, 1.3f});
}

}  // namespace

void BuildGarageScene(World& world) {
  World::BuildScope scope(world);
  BuildSceneCore(world);
  GameObject* data = world.CreateGameObject("Data");
  data->AddComponent<DataManager>();
  data->AddComponent<SaveManager>();

  WorldKit k(world);
  BuildGarageRoom(k);
  Camera* cam = k.MainCamera();
  cam->SetFieldOfView(50);
  cam->gameObject().AddComponent<GarageOrbit>();
  int selected = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  if (!VehicleTemplate(selected)) selected = 0;
  BuildVehicle(world, selected, {0, 0.05f, 0}, Quat::Euler(0, 30, 0));

  RectTransform* canvas = UIKit::Canvas(world, "MenuCanvas", 0);
  RectTransform* menu = UIKit::Panel(canvas, "CareerPanel", {-560, -20}, {720, 960});
  RectTransform* header = UIKit::Rect(menu, "Header", {0, 420}, {700, 100});
  UIKit::Picture(header, "Textures/UI/panel_header", Color::White(), true);
  Text* title = UIKit::Localize(UIKit::Label(header, "Title", {0, 0}, {660, 100}, "", 56), "MENU_GARAGE");
  title->SetFontStyle(Text::FontStyle::Bold);
  const char* icons[5] = {"traffic", "raid", "escort", "chase", "hostage"};
  for (int mode = 0; mode < 5; ++mode) {
    // "TITLE<br>description": the description in smaller type under the title.
    std::string text = Helper::GetLocalizeString("MISSION_MODE_" + std::to_string(mode + 1));
    size_t br = text.find("<br>");
    if (br != std::string::npos) text = "<b>" + text.substr(0, br) + "</b><br><size=70%>" + text.substr(br + 4) + "</size>";
    Button* b = UIKit::MakeButton(menu, "CareerMode" + std::to_string(mode), {0, 260.0f - 160.0f * mode}, {660, 140},
                                  "", [mode] {
                                    Settings::SetInt(SettingKeys::Multiplayer, 0);
                                    if (AdsManager::Instance) AdsManager::Instance->ShowOnlyInterstitial();
                                    ScenesManager::SetGameMode(mode);
                                    if (ScenesManager::Instance) ScenesManager::Instance->LoadScene(SceneNames::City);
                                  });
    RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
    RectTransform* ic = UIKit::Rect(rt, "Icon", {-265, 0}, {90, 90});
    UIKit::Picture(ic, std::string("Textures/UI/icon_") + icons[mode], UIKit::ButtonTextColor())->SetRaycastTarget(false);
    Text* t = UIKit::Label(rt, "Text", {55, 0}, {520, 130}, text, 30);
    t->SetColor(UIKit::ButtonTextColor());
    t->SetAlignment(TextAnchor::MiddleLeft);
  }

  // The vehicle on show.
  if (const VehicleTemplateSpec* spec = VehicleTemplate(selected)) {
    RectTransform* tag = UIKit::Panel(canvas, "VehicleTag", {560, -430}, {640, 110});
    UIKit::Picture(UIKit::Rect(tag, "Icon", {-255, 0}, {70, 70}), "Textures/UI/icon_car")->SetRaycastTarget(false);
    Text* name = UIKit::Label(tag, "VehicleName", {40, 0}, {520, 100}, spec->name, 40);
    name->SetFontStyle(Text::FontStyle::Bold);
    name->SetAlignment(TextAnchor::MiddleLeft);
  }
}

}  // namespace ronda
