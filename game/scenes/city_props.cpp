/*
 * Builds small scenery from kit primitives and hands it to components that animate, restore or
 * batch it, all in one pass run by BuildCityProps. The pond stands on its own, while the other
 * steps look up objects already in the world by name: the raid trigger's Container, root objects
 * called Tree or StreetLamp, and the HUD. A missing trigger, Container or HUD skips only its own
 * step. Nothing remembers an earlier call, so a second one would add another pond and another set
 * of cones.
 */
#include "game/scenes/city_props.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/selectable.h"
#include "game/scenes/world_kit.h"
#include "game/world/enable_object.h"
#include "game/world/ignore_ui_raycast_when_inactive.h"
#include "game/world/manual_batch.h"
#include "game/world/move.h"
#include "game/world/water_movement.h"

namespace ronda {

namespace {

// Soft ripples: two crossing sine patterns, tileable.
std::shared_ptr<Texture> RippleTexture() {
  const int n = 64;
  auto t = Texture::Create(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The pattern tiles because x and y are multiplied by whole numbers of turns: at x = n each
      // sine has gone round completely and is back at its x = 0 value. A fractional multiplier
      // would leave a seam.
      float a =
          std::sin(float(x) / n * 6.2831853f * 2 + std::sin(float(y) / n * 6.2831853f) * 1.5f);
      float b =
          std::sin(float(y) / n * 6.2831853f * 3 + std::sin(float(x) / n * 6.2831853f * 2) * 1.2f);
      // a and b each stay within -1..1, so v stays within 0.25..0.75 and red, for example, within
      // 0.625..0.775.
      float v = 0.5f + 0.25f * (a + b) * 0.5f;
      t->SetPixel(x, y, Color(0.55f + 0.3f * v, 0.75f + 0.2f * v, 0.85f + 0.15f * v, 1));
    }
  t->SetWrapMode(TextureWrapMode::Repeat);
  t->Apply();
  return t;
}

void Pond(WorldKit& k, Vector3 at) {
  GameObject* root = k.Object("Pond", nullptr, at);
  auto stone = WorldKit::Lit(Color(0.55f, 0.53f, 0.5f), 0.1f);
  k.Put("Rim", k.cylinder, stone, {0, 0.15f, 0}, {6.6f, 0.3f, 6.6f}, Vec3::zero,
        &root->transform());
  auto water = Material::Create("Standard/Transparent");
  water->SetColor(Color(0.25f, 0.45f, 0.55f, 1));
  water->SetFloat("_Glossiness", 0.8f);
  water->SetMainTexture(RippleTexture());
  auto* surface = k.Put("Water", k.cylinder, water, {0, 0.31f, 0}, {6.0f, 0.02f, 6.0f}, Vec3::zero,
                        &root->transform());
  surface->SetShadowCastingMode(ShadowCasting::Off);
  surface->gameObject().AddComponent<WaterMovement>();
  // A toy boat easing round the pond.
  GameObject* boat = k.Object("Boat", nullptr, at + Vector3(1.8f, 0.36f, 0));
  auto hull = WorldKit::Lit(Color(0.8f, 0.25f, 0.15f), 0.3f);
  auto sail = WorldKit::Lit(Color(0.95f, 0.95f, 0.9f), 0.1f);
  k.Put("Hull", k.box, hull, {0, 0.06f, 0}, {0.3f, 0.12f, 0.7f}, Vec3::zero, &boat->transform());
  k.Put("Sail", k.box, sail, {0, 0.35f, 0}, {0.02f, 0.45f, 0.35f}, Vec3::zero, &boat->transform());
  auto* move = boat->AddComponent<Move>();
  // Waypoints a quarter turn apart on a 1.8 m circle, the first being the boat's own start. Each
  // has its heading at the same index: -180, -270, -360, -450. The angles run on past -360 so
  // neighbours always differ by 90.
  for (int i = 0; i < 4; ++i) {
    float a = float(i) * 1.5707963f;
    move->points.push_back(at + Vector3(std::cos(a) * 1.8f, 0.36f, std::sin(a) * 1.8f));
    move->orients.push_back({0, -float(i) * 90.0f - 180.0f, 0});
  }
  move->accuracy = 0.04f;
}

void RaidCones(WorldKit& k, GameObject* container) {
  auto* restore = container->AddComponent<EnableObject>();
  auto orange = WorldKit::Lit(Color(1.0f, 0.45f, 0.05f), 0.3f);
  auto white = WorldKit::Lit(Color(0.95f, 0.95f, 0.95f), 0.3f);
  for (int i = 0; i < 4; ++i) {
    // The cones stand at x = -1.5, -0.1, 1.3 and 2.7. The height 0.35 is half the collider's 0.7.
    Vector3 p(-1.5f + float(i) * 1.4f, 0.35f, 6.0f);
    GameObject* cone = k.Object("Cone", &container->transform(), p);
    k.Put("Body", k.cone, orange, Vec3::zero, {0.45f, 0.7f, 0.45f}, Vec3::zero, &cone->transform());
    k.Put("Band", k.cylinder, white, {0, 0.05f, 0}, {0.3f, 0.08f, 0.3f}, Vec3::zero,
          &cone->transform());
    cone->AddComponent<BoxCollider>()->SetSize({0.4f, 0.7f, 0.4f});
    cone->AddComponent<Rigidbody>()->SetMass(2);
    // The three lists are matched by index, so every cone adds one entry to each.
    restore->reactiveObjects.push_back(Ref<GameObject>(cone));
    restore->positions.push_back(p);
    restore->rotations.push_back(Quat::identity);
  }
}

// Trees and street lamps never move: fold them into a few batches.
void StaticScenery(World& world) {
  GameObject* scenery = world.CreateGameObject("StaticScenery");
  std::vector<Transform*> roots;
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    Transform* root = r->transform().root();
    // The name is tested on the root, so a tree made of several renderers is found through any of
    // them and listed once.
    const std::string& name = root->gameObject().name();
    if ((name == "Tree" || name == "StreetLamp") &&
        std::find(roots.begin(), roots.end(), root) == roots.end())
      roots.push_back(root);
  }
  for (Transform* t : roots) t->SetParent(&scenery->transform(), true);
  scenery->AddComponent<ManualBatch>();
}

}  // namespace

void BuildCityProps(WorldKit& k) {
  World& world = k.world;
  Pond(k, {25, 0, 17});
  if (GameObject* raid = world.Find("TriggerRaid", true))
    if (Transform* c = raid->transform().Find("Container")) RaidCones(k, &c->gameObject());
  StaticScenery(world);
  // Hidden HUD buttons under a shown panel take no taps.
  if (GameObject* hud = world.Find("HUD", true))
    for (Button* b : hud->GetComponentsInChildren<Button>(true))
      b->gameObject().AddComponent<IgnoreUiRaycastWhenInactive>();
}

}  // namespace ronda
