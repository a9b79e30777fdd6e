/*
 * Builds the visible, solid city from a layout and, separately, the glowing markers put on trigger
 * objects. BuildCityStreets lays grass and a ground collider, then road plates, raised pavement
 * blocks, buildings with parks, and lamps with trees. The flat layers are stacked at slightly
 * different heights so that they do not flicker through each other. BuildTriggerMarker hangs its
 * pieces under the trigger and hands the glow material and arrow objects to a MarkerFade.
 */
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
#include "game/scenes/city_layout.h"
#include "game/scenes/world_kit.h"
#include "game/world/marker_fade.h"

namespace ronda {

namespace {

// Spans between junction edges along one road line: [from, to] pairs.
struct Span {
  float a, b;
};

// Lines must be ascending: -50 and 50 with halfRoad 6 and extent 100 give [-100,-56], [-44,44] and
// [56,100]. BuildCityTraffic works out its sidewalk loops by the same rule, so change both
// together or walkers leave the slabs.
std::vector<Span> BlockSpans(const std::vector<float>& lines, float halfRoad, float extent) {
  std::vector<Span> spans;
  if (lines.empty()) return spans;
  spans.push_back({-extent, lines.front() - halfRoad});
  for (size_t i = 1; i < lines.size(); ++i)
    spans.push_back({lines[i - 1] + halfRoad, lines[i] - halfRoad});
  spans.push_back({lines.back() + halfRoad, extent});
  return spans;
}

void Roads(WorldKit& k, const CityLayout& city) {
  const float w = city.roadWidth, half = w * 0.5f;
  for (const CityRoad& r : city.roads) {
    const CityNode& a = city.nodes[size_t(r.a)];
    const CityNode& b = city.nodes[size_t(r.b)];
    Vector3 d = b.position - a.position;
    float len = Vec3::Magnitude(d);
    // The plate runs between the junction plates (a road end has none).
    float from = a.end ? 0.0f : half, to = b.end ? len : len - half;
    // Besides dropping slivers, this skips roads of zero length before the division by `len`
    // below.
    if (to - from < 0.5f) continue;
    Vector3 dir = d / len;
    Vector3 mid = a.position + dir * ((from + to) * 0.5f);
    // The texture repeats about once per road width, rounded to whole tiles: an 88 long plate on a
    // 12 wide road gets 7.
    auto road = k.Textured("road_straight", {1, std::round((to - from) / w)}, 0.12f);
    bool alongX = std::abs(dir.x) > 0.5f;
    k.Put(alongX ? "RoadEW" : "RoadNS", Mesh::Plane(w, to - from, 1), road, {mid.x, 0.01f, mid.z},
          Vec3::one, {0, alongX ? 90.0f : 0.0f, 0})
        ->SetShadowCastingMode(ShadowCasting::Off);
  }
  auto junction = k.Textured("road_junction", {1, 1}, 0.12f);
  auto plain = k.Textured("asphalt", {2, 2}, 0.12f);
  for (const CityNode& n : city.nodes)
    if (!n.end)
      k.Put("Junction", Mesh::Plane(w, w, 1), n.signal ? junction : plain,
            {n.position.x, 0.01f, n.position.z}, Vec3::one)
          ->SetShadowCastingMode(ShadowCasting::Off);
  // Zebra crossings on every arm of a signalled junction.
  auto paint = WorldKit::Lit(Color(0.92f, 0.92f, 0.9f), 0.1f);
  for (const CityNode& n : city.nodes) {
    if (!n.signal) continue;
    for (int arm = 0; arm < 4; ++arm) {
      Vector3 dir = arm == 0   ? Vec3::forward
                    : arm == 1 ? Vec3::right
                    : arm == 2 ? Vec3::back
                               : Vec3::left;
      Vector3 side(dir.z, 0, -dir.x);
      Vector3 c = n.position + dir * city.crossingSetback;
      // Stripes are 0.6 wide with 0.6 gaps. With half = 6 they run from -5.4 to 5.4, ten in all;
      // the limit of 5.6 leaves slack so rounding cannot drop the last one.
      for (float t = -half + 0.6f; t < half - 0.4f; t += 1.2f) {
        Vector3 p = c + side * t;
        // Stripes are long in the arm's own direction, so the long side moves to x on east and
        // west arms.
        Vector3 scale = std::abs(dir.x) > 0.5f ? Vector3(city.crossingWidth, 0.01f, 0.6f)
                                               : Vector3(0.6f, 0.01f, city.crossingWidth);
        k.Put("Zebra", k.box, paint, {p.x, 0.02f, p.z}, scale)
            ->SetShadowCastingMode(ShadowCasting::Off);
      }
    }
  }
}

// A kerbed pavement slab covering a block, with a collider so wheels climb it.
void Block(WorldKit& k, const Span& xs, const Span& zs, float height) {
  Vector3 c((xs.a + xs.b) * 0.5f, 0, (zs.a + zs.b) * 0.5f);
  Vector3 size(xs.b - xs.a, height, zs.b - zs.a);
  auto kerb = k.Textured("kerb", {size.x / 2, 1}, 0.1f);
  auto walk = k.Textured("sidewalk", {size.x / 4, size.z / 4}, 0.1f);
  k.Solid("Kerb", kerb, c + Vector3(0, height * 0.5f, 0), size)
      ->SetShadowCastingMode(ShadowCasting::Off);
  // Lies directly on the slab and is 0.5 smaller each way, which leaves a 0.25 rim of kerb
  // showing.
  k.Put("Pavement", k.box, walk, c + Vector3(0, height + 0.005f, 0),
        {size.x - 0.5f, 0.01f, size.z - 0.5f})
      ->SetShadowCastingMode(ShadowCasting::Off);
}

void Buildings(WorldKit& k, const CityLayout& city) {
  for (const CityBuilding& b : city.buildings) k.Building(b.name, b.position, b.size, b.facade);
  for (const CityPark& p : city.parks) {
    Vector3 at(p.position.x, city.pavementHeight, p.position.z);
    k.Put("Lawn", k.box, k.Textured("grass", {4, 4}, 0.05f), at + Vector3(0, 0.02f, 0),
          {p.size.x, 0.04f, p.size.y})
        ->SetShadowCastingMode(ShadowCasting::Off);
    // A tree's y is not an elevation: it goes to Tree as the second argument, and the height comes
    // from the pavement.
    for (const Vector3& t : p.trees) k.Tree({t.x, city.pavementHeight, t.z}, t.y);
  }
}

void Lamps(WorldKit& k, const CityLayout& city) {
  for (const CityPose& l : city.streetLamps)
    k.StreetLamp({l.position.x, city.pavementHeight, l.position.z}, l.yaw);
  for (const Vector3& t : city.trees) k.Tree({t.x, city.pavementHeight, t.z}, t.y);
}

std::shared_ptr<Texture> FadeTexture() {
  auto fade = Texture::Create(4, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 4; ++x) {
      float v = y / 63.0f;
      // Alpha falls with the square of the height, from 1 at row 0 to 0 at row 63. Only rows 0 to
      // 3 keep full strength (3/63 is below 0.06); from row 4 it is halved, which leaves a bright
      // rim.
      fade->SetPixel(x, y, Color(1, 1, 1, (1 - v) * (1 - v) * (v < 0.06f ? 1.0f : 0.5f)));
    }
  // Without clamping, filtering would blend the opaque first row into the clear last one.
  fade->SetWrapMode(TextureWrapMode::Clamp);
  return fade;
}

}  // namespace

void BuildCityStreets(WorldKit& k) { BuildCityStreets(k, ShippedCityLayout()); }

void BuildCityStreets(WorldKit& k, const CityLayout& city) {
  auto grass = k.Textured("grass", {50, 50}, 0.05f);
  k.Put("Grass", Mesh::Plane(city.ground, city.ground, 1), grass, {0, 0, 0}, Vec3::one)
      ->SetShadowCastingMode(ShadowCasting::Off);
  // A triangle mesh rather than a huge box: wheels ride on rays, which lose
  // precision against very large boxes.
  const float h = city.ground * 0.5f;
  // Two triangles form one square centred on the origin, both wound clockwise seen from above;
  // keep that order if the corners change.
  k.Object("GroundCollider")
      ->AddComponent<MeshCollider>()
      ->SetMesh({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2});
  Roads(k, city);
  const float half = city.roadWidth * 0.5f;
  // Each x span meets each z span, so 2 and 3 road lines give 3 * 4 = 12 blocks.
  for (const Span& xs : BlockSpans(city.LinesX(), half, city.extent))
    for (const Span& zs : BlockSpans(city.LinesZ(), half, city.extent))
      Block(k, xs, zs, city.pavementHeight);
  Buildings(k, city);
  Lamps(k, city);
}

void BuildTriggerMarker(WorldKit& k, GameObject& trigger, GameObject* arrowT1, GameObject* arrowT2,
                        GameObject* bound, const std::string& label, Color tint) {
  Transform* root = &trigger.transform();
  static std::shared_ptr<Texture> fade;
  // Made on the first call and shared by all markers; the tint lives in the glow material, which
  // is new for each marker.
  if (!fade) fade = FadeTexture();
  auto wall = Mesh::Cylinder(0.5f, 1.0f, 32);
  // 32 segments of two triangles take 192 indices. This relies on Cylinder listing its side
  // triangles before the caps.
  wall->indices.resize(32 * 6);  // the sides only: an open glowing wall
  wall->MarkChanged();
  auto glow = Material::Create("Particles/Additive");
  glow->SetColor("_TintColor", Color(tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, 0.5f));
  glow->SetMainTexture(fade);
  glow->SetFloat("_Cull", 0);
  auto* fader = trigger.AddComponent<MarkerFade>();
  fader->glows = {glow};  // no screen of colour from inside the column
  // The wall mesh is 1 across and 1 high, so scale gives the size directly and y is half the
  // height: 7 wide from 0 to 2 here, 24 high for the beam. Ring, beam and boundary share `glow`,
  // so a change to that material shows on all three.
  k.Put("Ring", wall, glow, {0, 1.0f, 0}, {7.0f, 2.0f, 7.0f}, Vec3::zero, root)
      ->SetShadowCastingMode(ShadowCasting::Off);
  k.Put("Beam", wall, glow, {0, 12.0f, 0}, {1.2f, 24.0f, 1.2f}, Vec3::zero, root)
      ->SetShadowCastingMode(ShadowCasting::Off);
  auto disc = WorldKit::Lamp(Color(tint.r * 0.3f, tint.g * 0.3f, tint.b * 0.3f), tint, 0.8f);
  k.Put("Disc", k.cylinder, disc, {0, 0.03f, 0}, {7.0f, 0.02f, 7.0f}, Vec3::zero, root)
      ->SetShadowCastingMode(ShadowCasting::Off);
  auto arrow = WorldKit::Lamp(Color(1.0f, 0.8f, 0.15f), Color(1.0f, 0.75f, 0.1f), 1.2f);
  // Arrows have their own opaque material, so the fader gets their objects instead of a material.
  auto solid = [&](MeshRenderer* r) {
    r->SetShadowCastingMode(ShadowCasting::Off);
    fader->solids.push_back(&r->gameObject());
  };
  if (arrowT1)
    solid(k.Put("Arrow", k.cone, arrow, {0, 0, 0}, {1.2f, 2.0f, 1.2f}, Vec3::zero,
                &arrowT1->transform()));
  if (arrowT2)
    for (int i = 0; i < 4; ++i) {
      // Quarter turns place the cones at (0, 2.6), (2.6, 0), (0, -2.6) and (-2.6, 0) in x and z
      // around arrowT2.
      float a = i * 90.0f * Mathf::Deg2Rad;
      solid(k.Put("Chevron", k.cone, arrow, {std::sin(a) * 2.6f, -2.2f, std::cos(a) * 2.6f},
                  {0.5f, 0.7f, 0.5f}, Vec3::zero, &arrowT2->transform()));
    }
  if (bound)
    k.Put("Boundary", wall, glow, {0, 0.5f, 0}, {30.0f, 1.0f, 30.0f}, Vec3::zero,
          &bound->transform())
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
