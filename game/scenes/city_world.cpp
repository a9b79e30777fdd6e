#include "game/scenes/city_world.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "game/scenes/world_kit.h"

namespace ronda {

namespace {

constexpr float kRoadWidth = 10.0f;
constexpr float kLines[3] = {-70.0f, 0.0f, 70.0f};  // road centre lines, both axes
constexpr float kExtent = 105.0f;                    // the roads end here
constexpr float kPavementHeight = 0.15f;

// Spans between junctions along one road: [from, to] pairs.
struct Span {
  float a, b;
};
constexpr Span kSpans[4] = {{-kExtent, -75}, {-65, -5}, {5, 65}, {75, kExtent}};

void Roads(WorldKit& k) {
  const float half = kRoadWidth * 0.5f;
  for (float line : kLines)
    for (const Span& s : kSpans) {
      float len = s.b - s.a, mid = (s.a + s.b) * 0.5f;
      auto road = k.Textured("road_straight", {1, std::round(len / kRoadWidth)}, 0.12f);
      // Along z (texture lanes run along v), and the same span turned along x.
      k.Put("RoadNS", Mesh::Plane(kRoadWidth, len, 1), road, {line, 0.01f, mid}, Vec3::one)
          ->SetShadowCastingMode(ShadowCasting::Off);
      k.Put("RoadEW", Mesh::Plane(kRoadWidth, len, 1), road, {mid, 0.01f, line}, Vec3::one, {0, 90, 0})
          ->SetShadowCastingMode(ShadowCasting::Off);
    }
  auto junction = k.Textured("road_junction", {1, 1}, 0.12f);
  auto plain = k.Textured("asphalt", {2, 2}, 0.12f);
  for (float x : kLines)
    for (float z : kLines)
      k.Put("Junction", Mesh::Plane(kRoadWidth, kRoadWidth, 1), x == 0 && z == 0 ? junction : plain, {x, 0.01f, z},
            Vec3::one)
          ->SetShadowCastingMode(ShadowCasting::Off);
  (void)half;
}

// A kerbed pavement slab covering a block, with a collider so wheels climb it.
void Block(WorldKit& k, const Span& xs, const Span& zs) {
  Vector3 c((xs.a + xs.b) * 0.5f, 0, (zs.a + zs.b) * 0.5f);
  Vector3 size(xs.b - xs.a, kPavementHeight, zs.b - zs.a);
  auto kerb = k.Textured("kerb", {size.x / 2, 1}, 0.1f);
  auto walk = k.Textured("sidewalk", {size.x / 4, size.z / 4}, 0.1f);
  k.Solid("Kerb", kerb, c + Vector3(0, kPavementHeight * 0.5f, 0), size)->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("Pavement", k.box, walk, c + Vector3(0, kPavementHeight + 0.005f, 0), {size.x - 0.5f, 0.01f, size.z - 0.5f})
      ->SetShadowCastingMode(ShadowCasting::Off);
}

void Buildings(WorldKit& k) {
  const char* facades[3] = {"building_office", "building_shop", "building_apartment"};
  const float top = kPavementHeight;
  int n = 0;
  // Inner blocks (60 x 60): three buildings on the outer corners and a park.
  for (int bx = 0; bx < 2; ++bx)
    for (int bz = 0; bz < 2; ++bz) {
      float sx = bx ? 1.0f : -1.0f, sz = bz ? 1.0f : -1.0f;
      Vector3 c(sx * 35, top, sz * 35);
      float heights[3] = {14.0f + 6.0f * ((n + 1) % 3), 9.0f + 4.0f * (n % 2), 24.0f + 6.0f * (n % 3)};
      k.Building("Building" + std::to_string(n++), c + Vector3(sx * 14, 0, sz * 14), {22, heights[0], 22},
                 facades[(bx + bz) % 3]);
      k.Building("Building" + std::to_string(n++), c + Vector3(-sx * 14, 0, sz * 15), {22, heights[1], 20},
                 facades[(bx + bz + 1) % 3]);
      k.Building("Building" + std::to_string(n++), c + Vector3(sx * 15, 0, -sz * 14), {20, heights[2], 22},
                 facades[(bx + bz + 2) % 3]);
      // The corner by the crossing is a small park.
      Vector3 park = c + Vector3(-sx * 14, 0, -sz * 14);
      k.Put("Lawn", k.box, k.Textured("grass", {4, 4}, 0.05f), park + Vector3(0, 0.02f, 0), {20, 0.04f, 20})
          ->SetShadowCastingMode(ShadowCasting::Off);
      k.Tree(park + Vector3(-4, 0, -3), 1.1f);
      k.Tree(park + Vector3(5, 0, 4), 0.9f);
    }
  // Outer blocks: one building each, facing the ring road.
  for (int i = 0; i < 4; ++i) {
    float along = (i % 2 ? 35.0f : -35.0f);
    float out = (i < 2 ? 90.0f : -90.0f);
    k.Building("Building" + std::to_string(n++), {along, top, out}, {40, 10.0f + 8.0f * i, 22}, facades[i % 3]);
    k.Building("Building" + std::to_string(n++), {out, top, along}, {22, 30.0f - 6.0f * i, 40}, facades[(i + 1) % 3]);
  }
  // Tall towers on the corners of the district.
  for (int i = 0; i < 4; ++i) {
    float x = i % 2 ? 90.0f : -90.0f, z = i < 2 ? 90.0f : -90.0f;
    k.Building("Tower" + std::to_string(i), {x, top, z}, {24, 40.0f + 8.0f * i, 24}, "building_office");
  }
}

void Lamps(WorldKit& k) {
  // Along both sides of the two central roads, arms reaching over the road.
  const float edge = kRoadWidth * 0.5f + 0.8f;
  for (float t : {-55.0f, -25.0f, 25.0f, 55.0f}) {
    k.StreetLamp({edge, kPavementHeight, t}, -90);
    k.StreetLamp({-edge, kPavementHeight, t + 15}, 90);
    k.StreetLamp({t, kPavementHeight, edge}, 180);
    k.StreetLamp({t + 15, kPavementHeight, -edge}, 0);
  }
  // Trees along the pavements between the lamps.
  for (float t : {-45.0f, -15.0f, 40.0f}) {
    k.Tree({edge + 1.2f, kPavementHeight, t}, 0.8f);
    k.Tree({t, kPavementHeight, -edge - 1.2f}, 0.8f);
  }
}

std::shared_ptr<Texture> FadeTexture() {
  auto fade = Texture::Create(4, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 4; ++x) {
      float v = y / 63.0f;
      fade->SetPixel(x, y, Color(1, 1, 1, (1 - v) * (1 - v) * (v < 0.06f ? 1.0f : 0.5f)));
    }
  fade->SetWrapMode(TextureWrapMode::Clamp);
  return fade;
}

}  // namespace

void BuildCityStreets(WorldKit& k) {
  auto grass = k.Textured("grass", {50, 50}, 0.05f);
  k.Put("Grass", Mesh::Plane(500, 500, 1), grass, {0, 0, 0}, Vec3::one)->SetShadowCastingMode(ShadowCasting::Off);
  // A triangle mesh rather than a huge box: wheels ride on rays, which lose
  // precision against very large boxes.
  const float h = 250;
  k.Object("GroundCollider")->AddComponent<MeshCollider>()->SetMesh({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}},
                                                                     {0, 2, 1, 0, 3, 2});
  Roads(k);
  for (const Span& xs : kSpans)
    for (const Span& zs : kSpans) Block(k, xs, zs);
  Buildings(k);
  Lamps(k);
}

void BuildTriggerMarker(WorldKit& k, GameObject& trigger, GameObject* arrowT1, GameObject* arrowT2, GameObject* bound,
                        const std::string& label, Color tint) {
  Transform* root = &trigger.transform();
  static std::shared_ptr<Texture> fade;
  if (!fade) fade = FadeTexture();
  auto wall = Mesh::Cylinder(0.5f, 1.0f, 32);
  wall->indices.resize(32 * 6);  // the sides only: an open glowing wall
  wall->MarkChanged();
  auto glow = Material::Create("Particles/Additive");
  glow->SetColor("_TintColor", Color(tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, 0.5f));
  glow->SetMainTexture(fade);
  glow->SetFloat("_Cull", 0);
  k.Put("Ring", wall, glow, {0, 1.0f, 0}, {7.0f, 2.0f, 7.0f}, Vec3::zero, root)->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("Beam", wall, glow, {0, 12.0f, 0}, {1.2f, 24.0f, 1.2f}, Vec3::zero, root)
      ->SetShadowCastingMode(ShadowCasting::Off);
  auto disc = WorldKit::Lamp(Color(tint.r * 0.3f, tint.g * 0.3f, tint.b * 0.3f), tint, 0.8f);
  k.Put("Disc", k.cylinder, disc, {0, 0.03f, 0}, {7.0f, 0.02f, 7.0f}, Vec3::zero, root)
      ->SetShadowCastingMode(ShadowCasting::Off);
  auto arrow = WorldKit::Lamp(Color(1.0f, 0.8f, 0.15f), Color(1.0f, 0.75f, 0.1f), 1.2f);
  if (arrowT1)
    k.Put("Arrow", k.cone, arrow, {0, 0, 0}, {1.2f, 2.0f, 1.2f}, Vec3::zero, &arrowT1->transform())
        ->SetShadowCastingMode(ShadowCasting::Off);
  if (arrowT2)
    for (int i = 0; i < 4; ++i) {
      float a = i * 90.0f * Mathf::Deg2Rad;
      k.Put("Chevron", k.cone, arrow, {std::sin(a) * 2.6f, -2.2f, std::cos(a) * 2.6f}, {0.5f, 0.7f, 0.5f}, Vec3::zero,
            &arrowT2->transform())
          ->SetShadowCastingMode(ShadowCasting::Off);
    }
  if (bound)
    k.Put("Boundary", wall, glow, {0, 0.5f, 0}, {30.0f, 1.0f, 30.0f}, Vec3::zero, &bound->transform())
        ->SetShadowCastingMode(ShadowCasting::Off);
  GameObject* text = k.Object("MissionLabel", root, {0, 5.2f, 0});
  auto* tm = text->AddComponent<TextMesh>();
  tm->SetText(label);
  tm->SetFontSize(12);
  tm->SetCharacterSize(0.09f);
  tm->SetFaceCamera(true);
  tm->SetSharedMaterial(Material::Create("Unlit/Transparent"));
}

}  // namespace ronda
