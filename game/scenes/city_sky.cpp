#include "game/scenes/city_sky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/hash_noise.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/traffic_car_look.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/world_kit.h"
#include "game/world/day_night_manager.h"
#include "game/world/rotate_object.h"

namespace ronda {

namespace {

// Objects only drawn by day or only at night (the main camera's masks).
constexpr int kDayOnlyLayer = 13;
constexpr int kNightOnlyLayer = 12;

float Rand01(uint32_t& s) { return HashRandom01(s); }

// Water drops on glass: round beads with a bright rim and a dark core, and
// runs below the bigger ones. Transparent elsewhere.
std::shared_ptr<Texture> DropsTexture(int drops, uint32_t seed, bool runs) {
  const int n = 256;
  auto t = Texture::Create(n, n, Color(0, 0, 0, 0));
  uint32_t s = seed;
  for (int i = 0; i < drops; ++i) {
    float cx = Rand01(s) * n, cy = Rand01(s) * n, r = 2.0f + Rand01(s) * Rand01(s) * 9.0f;
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
      for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
        float d = std::hypot(float(x) - cx, float(y) - cy) / r;
        if (d > 1) continue;
        float rim = std::pow(d, 6.0f);
        float light = 0.55f + 0.45f * rim + (y > cy && x < cx ? 0.25f * (1 - d) : 0.0f);
        int px = (x % n + n) % n, py = (y % n + n) % n;
        Color old = t->GetPixel(px, py);
        float a = std::max(old.a, 0.25f + 0.55f * rim);
        t->SetPixel(px, py, Color(0.75f * light, 0.82f * light, 0.9f * light, a));
      }
    if (runs && r > 6)
      for (int y = int(cy - r); y > int(cy - r * 6); --y) {
        int py = (y % n + n) % n;
        for (int dx = -1; dx <= 1; ++dx) {
          int px = ((int(cx) + dx) % n + n) % n;
          Color old = t->GetPixel(px, py);
          t->SetPixel(px, py, Color(0.7f, 0.78f, 0.86f, std::max(old.a, 0.18f)));
        }
      }
  }
  t->SetWrapMode(TextureWrapMode::Repeat);
  t->Apply();
  return t;
}

std::shared_ptr<Material> Glassy(std::shared_ptr<Texture> tex) {
  auto m = Material::Create("Unlit/Transparent");
  m->SetMainTexture(std::move(tex));
  return m;
}

// The rain-on-glass view: shown only while it rains and the camera is the
// driver's view (the interior camera).
class RainGlassView : public Component {
 public:
  VehicleCameraController* follow = nullptr;
  GameObject* glass = nullptr;

 protected:
  void LateUpdate() override {
    DayNightManager* sky = DayNightManager::Instance;
    bool show =
        sky && sky->isRaining && follow && follow->mode() == VehicleCameraController::Mode::Attach;
    if (glass && glass->activeSelf() != show) glass->SetActive(show);
  }
};

void Lights(DayNightManager* dn, WorldKit& k, Transform* rig) {
  GameObject* rotation = k.Object("DailyRotation", rig);
  dn->dailyRotation = &rotation->transform();
  // The sun from the sky kit hangs on the rig: straight up at midnight, so the
  // turn of the rig by the time of day carries it over the sky.
  Light* sun = RenderSettings::sun();
  if (!sun) {
    sun = k.Object("Sun")->AddComponent<Light>(LightType::Directional);
    sun->SetShadows(LightShadows::Soft);
  }
  sun->transform().SetParent(&rotation->transform(), false);
  sun->transform().SetLocalPosition(Vec3::zero);
  sun->transform().SetLocalEulerAngles({-90, 0, 0});
  GameObject* moonGo = k.Object("Moon", &rotation->transform());
  moonGo->transform().SetLocalEulerAngles({90, 0, 0});
  Light* moon = moonGo->AddComponent<Light>(LightType::Directional);
  moon->SetShadows(LightShadows::Soft);
  moon->SetColor(Color(0.55f, 0.65f, 1.0f));
  moon->SetEnabled(false);
  dn->sun = sun;
  dn->moon = moon;
}

void Colours(DayNightManager* dn) {
  // Keys by the sun's height (0 at the horizon, 1 overhead). Light colours
  // above 1 brighten the light beyond its intensity, which stays at most 1.
  dn->sunColor = Gradient({{0.0f, Color(1.15f, 0.55f, 0.3f)},
                           {0.25f, Color(1.25f, 0.95f, 0.72f)},
                           {1.0f, Color(1.3f, 1.24f, 1.12f)}});
  dn->ambientColor = Gradient({{0.0f, Color(0.42f, 0.36f, 0.4f)},
                               {0.3f, Color(0.5f, 0.52f, 0.6f)},
                               {1.0f, Color(0.56f, 0.6f, 0.7f)}});
  dn->moonColor = Gradient({{0.0f, Color(0.3f, 0.34f, 0.5f)}, {1.0f, Color(0.5f, 0.58f, 0.8f)}});
  dn->ambientMoonColor =
      Gradient({{0.0f, Color(0.16f, 0.18f, 0.28f)}, {1.0f, Color(0.22f, 0.25f, 0.36f)}});
  dn->rainColor = Gradient({{0.0f, Color(0.5f, 0.52f, 0.58f)}, {1.0f, Color(0.82f, 0.85f, 0.9f)}});
  dn->rainAmbientColor =
      Gradient({{0.0f, Color(0.34f, 0.36f, 0.4f)}, {1.0f, Color(0.46f, 0.48f, 0.52f)}});
  dn->rainMoonColor =
      Gradient({{0.0f, Color(0.22f, 0.24f, 0.32f)}, {1.0f, Color(0.3f, 0.33f, 0.42f)}});
  dn->rainMoonAmbientColor =
      Gradient({{0.0f, Color(0.12f, 0.13f, 0.18f)}, {1.0f, Color(0.16f, 0.17f, 0.22f)}});
  // Nights and the small hours pass a little faster than the working day.
  dn->timeCurve = Curve({{0.0f, 1.6f}, {0.25f, 1.0f}, {0.75f, 1.0f}, {0.85f, 1.3f}, {1.0f, 1.6f}});
}

// Drops on the "lens": a few small beads in front of the camera, cheap to draw.
GameObject* ScreenDrops(WorldKit& k, Camera* cam) {
  GameObject* root = k.Object("RainRenderTexture", &cam->transform());
  auto mat = Glassy(DropsTexture(40, 7, false));
  auto quad = Mesh::Quad(1, 1);
  uint32_t s = 99;
  for (int i = 0; i < 9; ++i) {
    float x = (Rand01(s) - 0.5f) * 0.5f, y = (Rand01(s) - 0.5f) * 0.28f,
          size = 0.03f + Rand01(s) * 0.04f;
    auto* r =
        k.Put("Drop", quad, mat, {x, y, 0.3f}, {size, size, 1}, Vec3::zero, &root->transform());
    r->SetShadowCastingMode(ShadowCasting::Off);
    r->SetReceiveShadows(false);
  }
  return root;
}

void RainOnGlass(DayNightManager* dn, WorldKit& k, Camera* cam) {
  GameObject* holder = k.Object("RainGlass", &cam->transform());
  auto* view = holder->AddComponent<RainGlassView>();
  view->follow = cam->gameObject().GetComponent<VehicleCameraController>();
  // The windscreen: the upper part of the view, above the dashboard.
  GameObject* glass = k.Object("RainBack", &holder->transform(), {0, 0.05f, 0.32f});
  view->glass = glass;
  dn->rainBackFullTexture = DropsTexture(420, 3, true);
  dn->rainBackClearTexture = DropsTexture(60, 5, false);
  auto mat = Glassy(dn->rainBackFullTexture);
  mat->SetTextureScale("_MainTex", {2.2f, 0.85f});
  auto* back = k.Put("Drops", Mesh::Quad(1, 1), mat, Vec3::zero, {0.62f, 0.25f, 1}, Vec3::zero,
                     &glass->transform());
  back->SetShadowCastingMode(ShadowCasting::Off);
  dn->rainBackRenderer = back;
  // Two blades pivoting at the bottom edge, sweeping up across the glass.
  auto blade = WorldKit::Lit(Color(0.05f, 0.05f, 0.06f), 0.1f);
  for (float x : {-0.2f, 0.06f}) {
    GameObject* pivot = k.Object("Wiper", &glass->transform(), {x, -0.12f, -0.005f});
    pivot->transform().SetLocalEulerAngles({0, 0, 95});
    auto* arm = k.Put("Blade", k.box, blade, {0.11f, 0, 0}, {0.22f, 0.005f, 0.002f}, Vec3::zero,
                      &pivot->transform());
    arm->SetShadowCastingMode(ShadowCasting::Off);
    dn->rainGlassRotateWipers.push_back(pivot->AddComponent<RotateObject>());
  }
  glass->SetActive(false);
}

void Clock(DayNightManager* dn, World& world) {
  GameObject* hud = world.Find("HUD", true);
  if (!hud) return;
  auto* canvas = hud->GetComponent<RectTransform>();
  if (!canvas) return;
  Text* t = UIKit::Label(canvas, "ClockText", {0, 505}, {260, 52}, "", 30);
  t->SetFontStyle(Text::FontStyle::Bold);
  t->SetRaycastTarget(false);
  dn->clockText = t;
}

// Street lamps light up at night: their glass glows (the night keyword) and a
// flare, drawn only by the night mask, hangs under each head.
void NightLamps(DayNightManager* dn, World& world) {
  std::vector<std::shared_ptr<Material>> mats;
  for (MeshRenderer* lamp : world.FindObjectsOfType<MeshRenderer>(true)) {
    GameObject* head = &lamp->gameObject();
    if (head->name() != "LampHead") continue;
    auto* r = head->GetComponent<MeshRenderer>();
    if (auto m = r->sharedMaterialPtr()) {
      m->SetColor("_NightColor", Color(1.0f, 0.82f, 0.55f));
      if (std::find(mats.begin(), mats.end(), m) == mats.end()) mats.push_back(m);
    }
    GameObject* glow = world.CreateGameObject("LampGlow", &head->transform());
    glow->transform().SetLocalPosition({0, -0.6f, 0});
    glow->SetLayer(kNightOnlyLayer);
    auto* f = glow->AddComponent<LensFlare>();
    f->SetColor(Color(1.0f, 0.8f, 0.5f));
    f->SetBrightness(0.35f);
    f->SetSize(0.05f);
  }
  // Facades with lit windows at night.
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>(true))
    for (const auto& m : r->sharedMaterials())
      if (m && m->GetTexture(Material::kEmissionMap) &&
          std::find(mats.begin(), mats.end(), m) == mats.end())
        mats.push_back(m);
  // The traffic's lamps, whichever cars are on the road.
  for (const auto& m : TrafficNightMaterials())
    if (std::find(mats.begin(), mats.end(), m) == mats.end()) mats.push_back(m);
  dn->dayNightMats = mats;
}

}  // namespace

GameObject* BuildRainVolume(WorldKit& k) {
  GameObject* go = k.Object("RainWaterEffect");
  go->transform().SetEulerAngles({90, 0, 0});
  auto* rain = go->AddComponent<ParticleSystem>();
  rain->main().startLifetime = 1.0f;
  rain->main().startSpeed = {20, 24};
  rain->main().startSize = {0.025f, 0.04f};
  rain->main().startColor = Color(0.72f, 0.8f, 0.92f, 0.5f);
  rain->main().maxParticles = 1500;
  rain->main().simulationSpace = SimulationSpace::World;
  rain->emission().rateOverTime = 1200;
  rain->shape().shape = ParticleShape::Box;
  rain->shape().boxSize = {34, 34, 0.5f};
  rain->renderer().renderMode = ParticleRenderMode::Stretch;
  rain->renderer().lengthScale = 2.0f;
  rain->renderer().velocityScale = 0.035f;
  rain->renderer().material = Material::Create("Particles/Alpha Blended");
  return go;
}

void BuildCitySky(WorldKit& k, Camera* cam) {
  World& world = k.world;
  GameObject* go = k.Object("DayNightManager");
  auto* dn = go->AddComponent<DayNightManager>();
  // The sun's path is tilted off the streets' axes, so noon is not shadowless.
  GameObject* rig = k.Object("SunRig");
  rig->transform().SetEulerAngles({-28, 35, 0});
  Lights(dn, k, &rig->transform());
  Colours(dn);
  dn->mainCamera = cam;
  dn->mainCameraDayMask = ~(1 << kNightOnlyLayer);
  dn->mainCameraNightMask = ~(1 << kDayOnlyLayer);
  dn->rainWaterEffect = BuildRainVolume(k);
  dn->rainRenderTexture = ScreenDrops(k, cam);
  RainOnGlass(dn, k, cam);
  Clock(dn, world);
  NightLamps(dn, world);
}

}  // namespace ronda
