// The ground's baked shade: where a tower stands between the sun and the
// ground, and how the map follows the sun.
#include "engine/render/static_shadows.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace ronda {
namespace {

struct ShadeFixture {
  World world;
  Light* sun = nullptr;
  StaticShadows* shade = nullptr;
  std::shared_ptr<Material> road = Material::Create("Standard");
  std::shared_ptr<Material> lamp = Material::Create("Standard");

  // A 10 m tower at the origin, a road plate under it and a glowing disc,
  // and a sun whose light falls towards +x (from the west, 45 degrees up).
  ShadeFixture() {
    World::BuildScope scope(world);
    GameObject* sunGo = world.CreateGameObject("Sun");
    sun = sunGo->AddComponent<Light>(LightType::Directional);
    AimSun({1, -1, 0});
    RenderSettings::SetSun(sun);
    GameObject* tower = world.CreateGameObject("Tower");
    tower->transform().SetPosition({0, 5, 0});
    tower->transform().SetLocalScale({2, 10, 2});
    tower->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create("Standard"));
    GameObject* plate = world.CreateGameObject("Road");
    plate->AddComponent<MeshRenderer>(Mesh::Plane(60, 60), road)
        ->SetShadowCastingMode(ShadowCasting::Off);
    lamp->SetColor("_EmissionColor", Color(1, 1, 0));
    lamp->SetFloat("_Emission", 1.0f);
    GameObject* disc = world.CreateGameObject("Disc");
    disc->transform().SetPosition({20, 0.02f, 20});
    disc->AddComponent<MeshRenderer>(Mesh::Plane(4, 4), lamp)
        ->SetShadowCastingMode(ShadowCasting::Off);
    shade = world.CreateGameObject("StaticShadows")->AddComponent<StaticShadows>();
    shade->resolution = 128;
    shade->Collect(world);
  }
  void AimSun(Vector3 shining) { sun->transform().SetForward(Vec3::Normalized(shining)); }
  // The map's value at a world point: 1 sun, 0 shade.
  float MapAt(float x, float z) const {
    const Texture& t = *shade->map();
    const Vector4 st = shade->mapTransform();
    return t.GetPixelBilinear(x * st.x + st.z, z * st.y + st.w).r;
  }
};

TEST(StaticShadows, TowerShadesTheGroundAwayFromTheSunAndTheMapFollowsIt) {
  ShadeFixture f;
  EXPECT_EQ(f.shade->casterCount(), 1u);  // the tower; the flat road and disc cast nothing
  EXPECT_TRUE(f.road->bakedShadows());
  EXPECT_FALSE(f.lamp->bakedShadows()) << "a glowing disc needs no shade";

  f.world.StepFrames(1, 1.0f / 30);
  ASSERT_TRUE(f.shade->map());
  EXPECT_EQ(f.world.Get<Graphics>().environment().shadeMap, f.shade->map());
  // Light falls towards +x at 45 degrees: 10 m of tower shade 10 m beyond it.
  EXPECT_LT(f.MapAt(5, 0), 0.2f);
  EXPECT_LT(f.MapAt(9, 0.5f), 0.2f);
  EXPECT_GT(f.MapAt(-5, 0), 0.8f) << "the sunny side is shaded";
  EXPECT_GT(f.MapAt(5, 6), 0.8f) << "beside the shade is shaded";
  EXPECT_GT(f.MapAt(14, 0), 0.8f) << "the shade runs on past the tower's height";
  EXPECT_TRUE(f.shade->Shaded({5, 0, 0}, Vec3::Normalized(Vector3(-1, 1, 0))));

  // The sun swings round to shine towards +z: the map is baked again over
  // the next frames, and the shade falls north of the tower instead.
  f.AimSun({0, -1, 1});
  f.world.StepFrames(1, 1.0f / 30);
  EXPECT_LT(f.MapAt(5, 0), 0.2f) << "the old map stays until the new one is complete";
  f.world.StepFrames(8, 1.0f / 30);
  EXPECT_GT(f.MapAt(5, 0), 0.8f);
  EXPECT_LT(f.MapAt(0, 5), 0.2f);

  // Below the horizon the last map is kept.
  f.AimSun({0, 1, 1});
  f.world.StepFrames(10, 1.0f / 30);
  EXPECT_LT(f.MapAt(0, 5), 0.2f);
}

}  // namespace
}  // namespace ronda
