// The "showcase": a small parking lot with a police car, a few buildings,
// street lamps, smoke, a mission marker with its guide line, and a UI panel.
// It exists to look at what the engine draws; nothing in it is game logic.
#include "app/game/showcase.h"

#include <cmath>

#include "app/game/showcase_ui.h"
#include "engine/physics/collider.h"
#include "game/core/database_manager.h"
#include "game/scenes/officer_template.h"
#include "game/scenes/vehicle_templates.h"
#include "game/scenes/world_kit.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/car_body.h"
#include "engine/render/graphics.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/projector.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/render/texture_resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace ronda {
namespace {

// --- procedural pictures --------------------------------------------------------

float Hash(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

float ValueNoise(float x, float y, int seed, int period) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto h = [&](int a, int b) { return Hash(((a % period) + period) % period, ((b % period) + period) % period, seed); };
  float a = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * fx;
  float b = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

// Tileable fractal noise in 0..1 over a square of `size` texels.
float Fbm(int x, int y, int size, int seed, int octaves = 4, int baseCells = 8) {
  float v = 0, amp = 0.5f, norm = 0;
  int cells = baseCells;
  for (int o = 0; o < octaves; ++o) {
    v += amp * ValueNoise(float(x) * cells / size, float(y) * cells / size, seed + o, cells);
    norm += amp;
    amp *= 0.5f;
    cells *= 2;
  }
  return v / norm;
}

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

std::shared_ptr<Texture> AsphaltTexture() {
  const int n = 256;
  auto t = Texture::Create(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float f = Fbm(x, y, n, 11, 5, 8);
      float grit = Hash(x, y, 5);
      float g = 0.26f + f * 0.12f + (grit > 0.93f ? 0.08f : 0.0f) - (grit < 0.05f ? 0.05f : 0.0f);
      float stain = Fbm(x, y, n, 77, 3, 2);
      g *= 0.85f + 0.3f * stain;
      t->SetPixel(x, y, Color(g * 0.97f, g * 0.98f, g * 1.02f, 1));
    }
  t->SetName("asphalt");
  return t;
}

std::shared_ptr<Texture> PavingTexture() {
  const int n = 128;
  auto t = Texture::Create(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool joint = (x % 32) < 2 || (y % 32) < 2;
      float f = Fbm(x, y, n, 21, 3, 4);
      float g = joint ? 0.42f : 0.64f + f * 0.12f + (Hash(x / 32, y / 32, 3) - 0.5f) * 0.06f;
      t->SetPixel(x, y, Color(g, g * 0.98f, g * 0.94f, 1));
    }
  return t;
}

std::shared_ptr<Texture> GrassTexture() {
  const int n = 128;
  auto t = Texture::Create(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float f = Fbm(x, y, n, 31, 4, 4);
      float h = Hash(x, y, 9);
      Color c = Mix(Color(0.20f, 0.36f, 0.12f), Color(0.36f, 0.52f, 0.18f), f);
      c = Mix(c, Color(0.45f, 0.55f, 0.25f), h > 0.9f ? 0.5f : 0.0f);
      t->SetPixel(x, y, c);
    }
  return t;
}

// A facade of 4 x 4 window bays: wall, frames, glass; the emission map lights
// a random set of rooms at night.
struct Facade {
  std::shared_ptr<Texture> albedo, emission;
};

Facade FacadeTexture(Color wall, Color glass, int seed, bool shopFront) {
  const int n = 256, bay = n / 4;
  Facade f{Texture::Create(n, n), Texture::Create(n, n, Color::Black())};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int bx = x / bay, by = y / bay;
      int lx = x % bay, ly = y % bay;
      float grime = Fbm(x, y, n, seed, 3, 4);
      Color c = Mix(wall, Color(wall.r * 0.7f, wall.g * 0.7f, wall.b * 0.7f), grime * 0.5f);
      // A darker band between floors.
      if (ly < 6) c = Mix(c, Color(0.3f, 0.3f, 0.3f), 0.25f);
      bool ground = shopFront && by == 0;
      int wx0 = ground ? 4 : 14, wx1 = ground ? bay - 4 : bay - 14, wy0 = ground ? 8 : 20, wy1 = ground ? bay - 10 : bay - 14;
      bool inFrame = lx >= wx0 - 3 && lx < wx1 + 3 && ly >= wy0 - 3 && ly < wy1 + 3;
      bool inGlass = lx >= wx0 && lx < wx1 && ly >= wy0 && ly < wy1;
      Color e = Color::Black();
      if (inFrame) c = Color(0.82f, 0.84f, 0.86f);
      if (inGlass) {
        float v = float(ly - wy0) / float(wy1 - wy0);
        bool mullion = !ground && std::abs(lx - (wx0 + wx1) / 2) < 2;
        c = Mix(glass, Color(0.75f, 0.85f, 0.95f), v * 0.55f + (lx + ly) % 37 * 0.004f);
        if (mullion) c = Color(0.75f, 0.77f, 0.8f);
        float lit = Hash(bx, by, seed + 7);
        if (ground || lit > 0.45f) {
          float warm = Hash(bx, by, seed + 3);
          e = Mix(Color(1.0f, 0.78f, 0.45f), Color(0.85f, 0.92f, 1.0f), warm > 0.7f ? 1.0f : 0.0f);
          float k = 0.55f + 0.45f * (1 - v);
          e = Color(e.r * k, e.g * k, e.b * k);
          if (mullion) e = Color::Black();
        }
      }
      f.albedo->SetPixel(x, y, c);
      f.emission->SetPixel(x, y, e);
    }
  f.emission->SetSRGB(true);
  return f;
}

std::shared_ptr<Texture> LiveryTexture() {
  if (auto t = LoadTextureResource("Textures/car_livery_0_0")) return t;
  // Without the generated art: white body, blue band, dark sill.
  const int n = 256;
  auto t = Texture::Create(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float row = float(n - 1 - y) * 2;  // picture row, 0..512 from the top
      Color c(0.95f, 0.96f, 0.97f);
      if (row > 120 && row < 150) c = Color(0.1f, 0.1f, 0.12f);
      if (row > 248 && row < 342) c = Color(0.12f, 0.3f, 0.75f);
      if (row > 430) c = Color(0.13f, 0.14f, 0.16f);
      t->SetPixel(x, y, c);
    }
  return t;
}

std::shared_ptr<Texture> ArrowTexture() {
  const int w = 64, h = 32;
  auto t = Texture::Create(w, h, Color::Clear());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A chevron pointing along +u.
      float fy = std::fabs((y + 0.5f) / h - 0.5f) * 2;  // 0 centre .. 1 edge
      float fx = (x + 0.5f) / w;
      float d = fx - (0.25f + 0.35f * (1 - fy));
      float a = (d > -0.22f && d < 0.0f && fy < 0.9f) ? 1.0f : 0.0f;
      t->SetPixel(x, y, Color(1, 0.85f, 0.1f, a));
    }
  t->SetWrapMode(TextureWrapMode::Repeat);
  return t;
}

std::shared_ptr<Texture> StripeTexture(Color a, Color b) {
  auto t = Texture::Create(64, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) t->SetPixel(x, y, ((x / 16) % 2) ? a : b);
  return t;
}

std::shared_ptr<Texture> SmokeTexture() {
  const int n = 64;
  auto t = Texture::Create(n, n, Color::Clear());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float puff = Fbm(x, y, n, 41, 3, 4);
      float a = Mathf::Clamp01(1 - r) * (0.5f + puff * 0.8f);
      t->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01(a * a * 1.6f)));
    }
  t->SetWrapMode(TextureWrapMode::Clamp);
  return t;
}

// --- building blocks ---------------------------------------------------------------

struct Kit {
  World& world;
  std::shared_ptr<Mesh> box = Mesh::Box();
  std::shared_ptr<Mesh> cylinder = Mesh::Cylinder(0.5f, 1.0f, 20);
  std::shared_ptr<Mesh> sphere = Mesh::Sphere(0.5f, 20, 12);
  bool night = Graphics::StartAtNight();

  GameObject* Object(const std::string& name, Transform* parent = nullptr) {
    return world.CreateGameObject(name, parent);
  }
  MeshRenderer* Put(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                    Vector3 pos, Vector3 scale, Vector3 euler = Vec3::zero, Transform* parent = nullptr) {
    GameObject* go = Object(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalEulerAngles(euler);
    go->transform().SetLocalScale(scale);
    return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  }
  static std::shared_ptr<Material> Lit(Color c, float gloss = 0.2f, float metal = 0.0f) {
    auto m = Material::Create("Standard");
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
    m->SetFloat("_Metallic", metal);
    return m;
  }
  static std::shared_ptr<Material> Lamp(Color glass, Color glow, float intensity) {
    auto m = Lit(glass, 0.8f);
    m->SetColor("_EmissionColor", glow);
    m->SetFloat("_Emission", 1);
    m->SetFloat("_Intensity", intensity);
    return m;
  }
};

void BuildGround(Kit& k) {
  auto asphalt = Kit::Lit(Color(1, 1, 1), 0.12f);
  asphalt->SetMainTexture(AsphaltTexture());
  asphalt->SetTextureScale("_MainTex", {14, 14});
  // Flat ground casts no shadow worth a shadow-map pass.
  k.Put("Ground", Mesh::Plane(70, 70, 1), asphalt, {0, 0, 0}, Vec3::one)->SetShadowCastingMode(ShadowCasting::Off);

  auto grass = Kit::Lit(Color(1, 1, 1), 0.05f);
  grass->SetMainTexture(GrassTexture());
  grass->SetTextureScale("_MainTex", {40, 40});
  k.Put("Grass", Mesh::Plane(400, 400, 1), grass, {0, -0.02f, 0}, Vec3::one)->SetShadowCastingMode(ShadowCasting::Off);

  auto paving = Kit::Lit(Color(1, 1, 1), 0.1f);
  paving->SetMainTexture(PavingTexture());
  paving->SetTextureScale("_MainTex", {20, 1});
  auto kerb = Kit::Lit(Color(0.72f, 0.72f, 0.70f), 0.1f);
  // Pavement strips with kerbs along the front of the buildings.
  k.Put("Pavement", k.box, paving, {0, 0.08f, 12.5f}, {70, 0.16f, 5});
  k.Put("Kerb", k.box, kerb, {0, 0.09f, 9.9f}, {70, 0.18f, 0.25f});

  // Parking bays: white lines on the asphalt.
  auto paint = Kit::Lit(Color(0.92f, 0.92f, 0.88f), 0.3f);
  auto yellow = Kit::Lit(Color(0.95f, 0.78f, 0.1f), 0.3f);
  for (int i = -5; i <= 5; ++i) k.Put("BayLine", k.box, paint, {i * 2.8f, 0.006f, 5.6f}, {0.12f, 0.012f, 5.0f});
  k.Put("BayBack", k.box, paint, {0, 0.006f, 8.1f}, {28.2f, 0.012f, 0.12f});
  for (int i = -6; i <= 6; ++i) k.Put("LaneDash", k.box, yellow, {i * 4.0f, 0.006f, -1.5f}, {2.0f, 0.012f, 0.15f});
}

void BuildBuilding(Kit& k, const std::string& name, Vector3 pos, Vector3 size, Color wall, int seed, bool shop) {
  Facade f = FacadeTexture(wall, Color(0.16f, 0.22f, 0.3f), seed, shop);
  auto mat = Kit::Lit(Color(1, 1, 1), 0.25f);
  mat->SetMainTexture(f.albedo);
  mat->SetTexture("_EmissionMap", f.emission);
  mat->SetColor("_NightColor", Color(1, 0.9f, 0.75f));
  mat->SetTextureScale("_MainTex", {size.x / 12.0f, size.y / 12.8f});
  if (k.night) mat->EnableKeyword("NIGHT_ON");
  k.Put(name, k.box, mat, pos + Vector3(0, size.y * 0.5f, 0), size);
  auto roof = Kit::Lit(Color(0.5f, 0.5f, 0.52f), 0.1f);
  k.Put(name + "Roof", k.box, roof, pos + Vector3(0, size.y + 0.25f, 0), {size.x + 0.4f, 0.5f, size.z + 0.4f});
  if (shop) {
    auto awning = Kit::Lit(Color(1, 1, 1), 0.2f);
    awning->SetMainTexture(StripeTexture(Color(0.85f, 0.12f, 0.1f), Color(0.95f, 0.95f, 0.9f)));
    awning->SetTextureScale("_MainTex", {size.x / 4, 1});
    k.Put(name + "Awning", k.box, awning, pos + Vector3(0, 3.4f, -size.z * 0.5f - 0.9f), {size.x * 0.9f, 0.12f, 1.8f},
          {-14, 0, 0});
  }
}

void BuildTree(Kit& k, Vector3 pos, float s) {
  auto bark = Kit::Lit(Color(0.35f, 0.25f, 0.17f), 0.05f);
  auto leaves = Kit::Lit(Color(0.22f, 0.42f, 0.16f), 0.1f);
  auto leaves2 = Kit::Lit(Color(0.28f, 0.5f, 0.2f), 0.1f);
  k.Put("Trunk", k.cylinder, bark, pos + Vector3(0, 1.3f * s, 0), {0.35f * s, 2.6f * s, 0.35f * s});
  k.Put("Canopy", k.sphere, leaves, pos + Vector3(0, 3.4f * s, 0), Vector3(3.2f, 2.8f, 3.2f) * s);
  k.Put("Canopy", k.sphere, leaves2, pos + Vector3(0.6f * s, 4.2f * s, 0.3f * s), Vector3(2.2f, 2.0f, 2.2f) * s);
}

void BuildLamp(Kit& k, Vector3 pos, float yaw) {
  auto metal = Kit::Lit(Color(0.3f, 0.32f, 0.34f), 0.5f, 0.6f);
  GameObject* root = k.Object("StreetLamp");
  root->transform().SetLocalPosition(pos);
  root->transform().SetLocalEulerAngles({0, yaw, 0});
  k.Put("Pole", k.cylinder, metal, {0, 3.2f, 0}, {0.16f, 6.4f, 0.16f}, Vec3::zero, &root->transform());
  k.Put("Arm", k.box, metal, {0, 6.3f, 0.8f}, {0.1f, 0.1f, 1.7f}, Vec3::zero, &root->transform());
  auto glass = Kit::Lamp(Color(0.9f, 0.9f, 0.85f), Color(1.0f, 0.8f, 0.5f), k.night ? 6.0f : 0.0f);
  k.Put("LampHead", k.box, metal, {0, 6.25f, 1.55f}, {0.4f, 0.14f, 0.7f}, Vec3::zero, &root->transform());
  k.Put("LampGlass", k.box, glass, {0, 6.17f, 1.55f}, {0.32f, 0.04f, 0.6f}, Vec3::zero, &root->transform());
  if (k.night) {
    GameObject* l = k.Object("LampLight", &root->transform());
    l->transform().SetLocalPosition({0, 6.0f, 1.55f});
    l->transform().SetLocalEulerAngles({90, 0, 0});
    auto* light = l->AddComponent<Light>(LightType::Spot);
    light->SetColor(Color(1.0f, 0.78f, 0.5f));
    light->SetIntensity(5.0f);
    light->SetRange(16);
    light->SetSpotAngle(110);
  }
}

// Flashes the light bar: red and blue halves alternate, with their flares.
class LightBarFlasher : public Component {
 public:
  Material* red = nullptr;
  Material* blue = nullptr;
  LensFlare* redFlare = nullptr;
  LensFlare* blueFlare = nullptr;
  bool on = true;

 protected:
  void Update() override {
    float t = Time::time();
    int phase = int(t * 6.0f) % 4;
    bool r = on && (phase == 0 || phase == 1);
    bool b = on && (phase == 2 || phase == 3);
    if (red) red->SetFloat("_Intensity", r ? 9.0f : 0.3f);
    if (blue) blue->SetFloat("_Intensity", b ? 9.0f : 0.3f);
    if (redFlare) redFlare->SetBrightness(r ? 1.2f : 0.0f);
    if (blueFlare) blueFlare->SetBrightness(b ? 1.2f : 0.0f);
  }
};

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

constexpr int kVehicleLayer = 8;

GameObject* BuildCar(Kit& k, Vector3 pos, float yaw, bool police, Color paintColor = Color(0.55f, 0.06f, 0.08f)) {
  GameObject* root = k.Object(police ? "PoliceCar" : "Car");
  root->transform().SetLocalPosition(pos);
  root->transform().SetLocalEulerAngles({0, yaw, 0});
  Transform* t = &root->transform();

  auto paint = Kit::Lit(Color(1, 1, 1), 0.82f, 0.0f);
  if (police) paint->SetMainTexture(LiveryTexture());
  else paint->SetColor(paintColor);
  auto glass = Kit::Lit(Color(0.05f, 0.07f, 0.09f), 0.95f);
  const CarBodyShape shape;
  auto* body = k.Put("body_full", BuildCarBody(shape), paint, Vec3::zero, Vec3::one, Vec3::zero, t);
  // Lamps and plates sit on the shell, a little proud of it.
  auto onNose = [&](float x, float y, float out) { return CarBodySurfacePoint(shape, x, y, true) + Vector3(0, 0, -out); };
  auto onTail = [&](float x, float y, float out) { return CarBodySurfacePoint(shape, x, y, false) + Vector3(0, 0, out); };
  body->SetSharedMaterials({paint, glass});

  auto tyre = Kit::Lit(Color(0.06f, 0.06f, 0.065f), 0.15f);
  auto rim = Kit::Lit(Color(0.75f, 0.77f, 0.8f), 0.7f, 0.9f);
  auto wheelMesh = Mesh::Cylinder(0.5f, 1.0f, 24);
  for (int i = 0; i < 4; ++i) {
    float x = (i % 2 ? 1 : -1) * 0.8f, z = (i < 2 ? 1 : -1) * 1.45f;
    k.Put("Wheel", wheelMesh, tyre, {x, 0.34f, z}, {0.68f, 0.24f, 0.68f}, {0, 0, 90}, t);
    k.Put("Rim", wheelMesh, rim, {x * 1.04f, 0.34f, z}, {0.42f, 0.2f, 0.42f}, {0, 0, 90}, t);
  }
  auto rounded = Mesh::RoundedBox({1, 1, 1}, 0.3f, 3);
  auto head = Kit::Lamp(Color(0.62f, 0.68f, 0.76f), Color(1, 0.97f, 0.9f), k.night ? 8.0f : 0.5f);
  auto tail = Kit::Lamp(Color(0.5f, 0.03f, 0.03f), Color(1, 0.05f, 0.02f), k.night ? 4.0f : 0.8f);
  for (int side = -1; side <= 1; side += 2) {
    k.Put("HeadLamp", rounded, head, onNose(side * 0.56f, 0.62f, 0.02f), {0.36f, 0.12f, 0.16f}, Vec3::zero, t);
    k.Put("TailLamp", rounded, tail, onTail(side * 0.6f, 0.8f, 0.02f), {0.36f, 0.13f, 0.14f}, Vec3::zero, t);
  }
  auto grille = Kit::Lit(Color(0.06f, 0.06f, 0.07f), 0.5f);
  k.Put("Grille", rounded, grille, onNose(0, 0.5f, 0.0f), {0.62f, 0.1f, 0.1f}, Vec3::zero, t);
  auto plate = Kit::Lit(Color(0.95f, 0.95f, 0.92f), 0.3f);
  k.Put("Plate", k.box, plate, onTail(0, 0.5f, 0.01f), {0.5f, 0.12f, 0.02f}, Vec3::zero, t);
  // A soft dark patch under the car where the sky cannot reach.
  GameObject* blob = k.Object("BlobShadow", t);
  blob->transform().SetLocalPosition({0, 2.0f, 0});
  blob->transform().SetLocalEulerAngles({90, 0, 0});
  auto* proj = blob->AddComponent<Projector>();
  proj->SetOrthographic(true);
  proj->SetOrthographicSize(2.75f);
  proj->SetAspectRatio(0.5f);
  proj->SetNearClipPlane(0.1f);
  proj->SetFarClipPlane(2.4f);
  proj->SetIgnoreLayers(1 << kVehicleLayer);
  auto blobMat = Material::Create("Projector/Multiply");
  blobMat->SetColor(Color(0, 0, 0, 0.55f));
  proj->SetMaterial(blobMat);

  if (police) {
    auto base = Kit::Lit(Color(0.1f, 0.1f, 0.12f), 0.6f);
    k.Put("LightBarBase", rounded, base, {0, 1.47f, -0.15f}, {1.2f, 0.08f, 0.28f}, Vec3::zero, t);
    auto red = Kit::Lamp(Color(0.7f, 0.05f, 0.05f), Color(1, 0.08f, 0.05f), 1.0f);
    auto blue = Kit::Lamp(Color(0.05f, 0.1f, 0.7f), Color(0.1f, 0.3f, 1.0f), 1.0f);
    k.Put("LightBarRed", rounded, red, {-0.3f, 1.55f, -0.15f}, {0.56f, 0.12f, 0.24f}, Vec3::zero, t);
    k.Put("LightBarBlue", rounded, blue, {0.3f, 1.55f, -0.15f}, {0.56f, 0.12f, 0.24f}, Vec3::zero, t);
    auto* flasher = root->AddComponent<LightBarFlasher>();
    flasher->red = red.get();
    flasher->blue = blue.get();
    for (int side = -1; side <= 1; side += 2) {
      GameObject* f = k.Object(side < 0 ? "FlareRed" : "FlareBlue", t);
      f->transform().SetLocalPosition({side * 0.3f, 1.56f, -0.15f});
      auto* flare = f->AddComponent<LensFlare>();
      flare->SetColor(side < 0 ? Color(1, 0.15f, 0.1f) : Color(0.2f, 0.4f, 1));
      flare->SetSize(0.07f);
      (side < 0 ? flasher->redFlare : flasher->blueFlare) = flare;
    }
  }
  if (k.night) {
    for (int side = -1; side <= 1; side += 2) {
      GameObject* f = k.Object("HeadFlare", t);
      f->transform().SetLocalPosition(onNose(side * 0.56f, 0.62f, 0.1f));
      auto* flare = f->AddComponent<LensFlare>();
      flare->SetColor(Color(1, 0.95f, 0.85f));
      flare->SetBrightness(0.9f);
      flare->SetSize(0.05f);
    }
    GameObject* beam = k.Object("HeadLightProjector", t);
    beam->transform().SetLocalPosition(onNose(0, 0.7f, 0.1f));
    beam->transform().SetLocalEulerAngles({12, 0, 0});
    auto* p = beam->AddComponent<Projector>();
    auto mat = Material::Create("Projector/Light");
    mat->SetColor(Color(1, 0.95f, 0.82f));
    mat->SetFloat("_Intensity", 4.0f);
    p->SetMaterial(mat);
    p->SetFieldOfView(38);
    p->SetAspectRatio(2.2f);
    p->SetFarClipPlane(22);
    p->SetIgnoreLayers(1 << kVehicleLayer);
  }
  // Exhaust.
  GameObject* ex = k.Object("Exhaust", t);
  ex->transform().SetLocalPosition({0.5f, 0.28f, -2.35f});
  ex->transform().SetLocalEulerAngles({160, 0, 0});
  auto* smoke = ex->AddComponent<ParticleSystem>();
  smoke->main().startLifetime = {1.2f, 2.0f};
  smoke->main().startSpeed = {0.6f, 1.1f};
  smoke->main().startSize = {0.25f, 0.4f};
  smoke->main().startRotation = {0, 360};
  smoke->main().angularVelocity = {-40, 40};
  smoke->main().gravityModifier = -0.03f;
  smoke->main().drag = 0.6f;
  smoke->main().startColor = Color(0.8f, 0.8f, 0.82f, 0.4f);
  smoke->main().simulationSpace = SimulationSpace::World;
  smoke->emission().rateOverTime = 14;
  smoke->shape().angle = 12;
  smoke->shape().radius = 0.04f;
  smoke->sizeOverLifetime() = {true, 0.6f, 3.2f};
  smoke->colorOverLifetime() = {true, Gradient({{0, Color(1, 1, 1, 0)}, {0.15f, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}})};
  auto smokeMat = Material::Create("Particles/Alpha Blended");
  smokeMat->SetMainTexture(SmokeTexture());
  smoke->renderer().material = smokeMat;
  root->SetLayerRecursively(kVehicleLayer);
  return root;
}

void BuildMissionMarker(Kit& k, Vector3 pos) {
  GameObject* root = k.Object("MissionTrigger");
  root->transform().SetLocalPosition(pos);
  // A glowing wall that fades upwards: the sides of a cylinder, seen from both sides.
  auto wall = Mesh::Cylinder(0.5f, 1.0f, 48);
  wall->indices.resize(48 * 6);
  wall->MarkChanged();
  auto fade = Texture::Create(4, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 4; ++x) {
      float v = y / 63.0f;
      fade->SetPixel(x, y, Color(1, 1, 1, (1 - v) * (1 - v) * (0.35f + 0.65f * (v < 0.06f ? 1.0f : 0.4f))));
    }
  fade->SetWrapMode(TextureWrapMode::Clamp);
  auto glow = Material::Create("Particles/Additive");
  glow->SetColor("_TintColor", Color(0.1f, 0.42f, 0.5f, 0.5f));
  glow->SetMainTexture(fade);
  glow->SetFloat("_Cull", 0);
  k.Put("Ring", wall, glow, {0, 0.75f, 0}, {4.0f, 1.5f, 4.0f}, Vec3::zero, &root->transform());
  auto disc = Kit::Lamp(Color(0.1f, 0.6f, 0.7f), Color(0.0f, 0.9f, 0.95f), 0.6f);
  k.Put("Disc", Mesh::Cylinder(0.5f, 1.0f, 48), disc, {0, 0.01f, 0}, {4.1f, 0.02f, 4.1f}, Vec3::zero, &root->transform());

  GameObject* sparkleGo = k.Object("Sparkles", &root->transform());
  sparkleGo->transform().SetLocalEulerAngles({-90, 0, 0});
  auto* sparkles = sparkleGo->AddComponent<ParticleSystem>();
  sparkles->main().startLifetime = {1.5f, 2.5f};
  sparkles->main().startSpeed = {0.6f, 1.4f};
  sparkles->main().startSize = {0.08f, 0.16f};
  sparkles->main().startColor = Color(0.5f, 1.0f, 1.0f, 1);
  sparkles->main().simulationSpace = SimulationSpace::World;
  sparkles->emission().rateOverTime = 30;
  sparkles->shape().shape = ParticleShape::Circle;
  sparkles->shape().radius = 1.9f;
  sparkles->colorOverLifetime() = {true, Gradient({{0, Color(1, 1, 1, 0)}, {0.2f, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}})};
  // The circle emits outwards in its plane; lift the sparkles instead.
  sparkles->velocityOverLifetime() = {true, Vector3(0, 1.2f, 0)};
  sparkles->main().startSpeed = {0.0f, 0.2f};

  GameObject* label = k.Object("MissionLabel", &root->transform());
  label->transform().SetLocalPosition({0, 3.0f, 0});
  auto* text = label->AddComponent<TextMesh>();
  text->SetText("<color=#FFD24A>MISI</color> <color=#8FF4FF>RAZIA</color>");
  text->SetFontSize(10);
  text->SetCharacterSize(0.75f);
  text->SetFaceCamera(true);
  text->SetSharedMaterial(Material::Create("Unlit/Transparent"));
}

void BuildGuideLine(Kit& k, const std::vector<Vector3>& points) {
  GameObject* go = k.Object("PathMission");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions(points);
  line->SetWidth(0.8f);
  line->SetTextureTileLength(1.0f);
  auto mat = Material::Create("Unlit/Transparent");
  mat->SetMainTexture(ArrowTexture());
  line->SetSharedMaterial(mat);
}

// Light rain over the lot: long thin streaks falling fast.
void BuildRain(Kit& k) {
  GameObject* go = k.Object("RainWaterEffect");
  go->transform().SetPosition({0, 14, 2});
  go->transform().SetEulerAngles({90, 0, 0});
  auto* rain = go->AddComponent<ParticleSystem>();
  rain->main().startLifetime = 1.1f;
  rain->main().startSpeed = {16, 20};
  rain->main().startSize = {0.02f, 0.035f};
  rain->main().startColor = Color(0.7f, 0.78f, 0.9f, 0.45f);
  rain->main().maxParticles = 3000;
  rain->main().simulationSpace = SimulationSpace::World;
  rain->emission().rateOverTime = 1800;
  rain->shape().shape = ParticleShape::Box;
  rain->shape().boxSize = {36, 30, 0.5f};
  rain->renderer().renderMode = ParticleRenderMode::Stretch;
  rain->renderer().lengthScale = 2.0f;
  rain->renderer().velocityScale = 0.035f;
  rain->renderer().material = Material::Create("Particles/Alpha Blended");
}

void BuildEnvironment(Kit& k) {
  WorldKit sky(k.world);
  sky.night = k.night;
  sky.SkyAndSun();

  GameObject* camGo = k.Object("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetFieldOfView(52);
  cam->SetFarClipPlane(600);
  camGo->AddComponent<OrbitCamera>();
}

// Switches a parked vehicle's headlights, light bar and left signal on once its
// components are awake (the showcase at night).
class ShowcaseLightsOn : public Component {
 protected:
  void Start() override { ShowcaseVehicleLights(gameObject()); }
};

// The game's own police car, police motorbike and the officer, parked in front.
void BuildGameVehicles(Kit& k) {
  GameObject* ground = k.world.CreateGameObject("GroundCollider");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  if (!DatabaseManager::Instance) k.world.CreateGameObject("Database")->AddComponent<DatabaseManager>();
  RegisterOfficerTemplates();
  GameObject* car = BuildVehicle(k.world, kStandardPoliceCar, {-1.3f, 0.05f, -2.6f}, Quat::Euler(0, 165, 0));
  GameObject* bike = BuildVehicle(k.world, kStandardPoliceBike, {-5.0f, 0.05f, -2.8f}, Quat::Euler(0, 150, 0));
  BuildOfficer(k.world, {1.5f, 0.0f, -5.0f}, Quat::Euler(0, 190, 0));
  if (!k.night) return;
  for (GameObject* v : {car, bike})
    if (v) v->AddComponent<ShowcaseLightsOn>();
}

void BuildShowcase(World& world) {
  World::BuildScope scope(world);
  Kit k{world};
  BuildEnvironment(k);
  BuildGround(k);
  BuildBuilding(k, "Office", {-2, 0, 21}, {18, 15, 12}, Color(0.72f, 0.74f, 0.78f), 3, false);
  BuildBuilding(k, "Shop", {17, 0, 19}, {12, 7.5f, 10}, Color(0.74f, 0.42f, 0.3f), 5, true);
  BuildBuilding(k, "Flats", {-21, 0, 17}, {12, 11, 10}, Color(0.86f, 0.8f, 0.64f), 8, true);
  BuildBuilding(k, "Tower", {10, 0, 45}, {16, 34, 16}, Color(0.55f, 0.6f, 0.66f), 12, false);
  BuildBuilding(k, "Block", {-30, 0, 42}, {20, 20, 14}, Color(0.8f, 0.76f, 0.7f), 14, false);
  BuildTree(k, {-9, 0, 12.5f}, 1.0f);
  BuildTree(k, {8, 0, 12.8f}, 0.9f);
  BuildTree(k, {-30, 0, 4}, 1.2f);
  BuildTree(k, {28, 0, 0}, 1.1f);
  BuildLamp(k, {-5, 0, 10.6f}, 180);
  BuildLamp(k, {12, 0, 10.6f}, 180);
  BuildCar(k, {-1.2f, 0, 1.2f}, 205, true);
  BuildCar(k, {-8.4f, 0, 5.6f}, 180, false);
  BuildCar(k, {5.6f, 0, 5.6f}, 0, false, Color(0.08f, 0.2f, 0.42f));
  BuildMissionMarker(k, {-4.6f, 0, 7.6f});
  BuildGuideLine(k, {{-1.9f, 0.03f, 3.6f}, {-2.6f, 0.03f, 4.8f}, {-3.2f, 0.03f, 5.6f}, {-3.6f, 0.03f, 6.0f}});
  BuildGameVehicles(k);
  if (k.night) BuildRain(k);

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
  smoke->colorOverLifetime() = {true, Gradient({{0, Color(1, 1, 1, 0)}, {0.1f, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}})};
  auto smokeMat = Material::Create("Particles/Alpha Blended");
  smokeMat->SetMainTexture(SmokeTexture());
  smoke->renderer().material = smokeMat;
  k.Put("Chimney", k.box, Kit::Lit(Color(0.45f, 0.3f, 0.25f), 0.1f), {20, 8.2f - 0.7f, 21}, {0.8f, 1.4f, 0.8f});

  ShowcaseUi ui = BuildShowcaseUi(world);
  auto* flasher = world.Find("PoliceCar")->GetComponent<LightBarFlasher>();
  if (ui.startButton && flasher) {
    ui.startButton->onClick.Add(flasher, [flasher, ui] {
      flasher->on = !flasher->on;
      ++*ui.presses;
      ui.status->SetText(std::string("Lampu rotator: ") + (flasher->on ? "<color=#5CFF8A>NYALA</color>" : "<color=#FF6A5A>MATI</color>") +
                         "  <size=80%>(" + std::to_string(*ui.presses) + "x)</size>");
    });
  }
}

}  // namespace

void RegisterShowcaseScene() { Registry::RegisterScene("showcase", BuildShowcase); }

}  // namespace ronda
