// Far meshes are drawn with their cheaper stand-ins.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace ronda {
namespace {

TEST(MeshLod, RoundedPrimitivesSwapToFewerTrianglesFarAway) {
  World world;
  auto round = Mesh::RoundedBox({4, 1.4f, 2}, 0.2f);
  ASSERT_TRUE(round->lod);
  EXPECT_LT(round->lod->triangleCount() * 4, round->triangleCount());
  ASSERT_TRUE(Mesh::Sphere(0.5f, 16, 12)->lod);
  EXPECT_FALSE(Mesh::Box()->lod);  // nothing cheaper than a box
  GameObject* go = world.CreateGameObject("Car");
  go->AddComponent<MeshRenderer>(round, Material::Create("Standard"));
  RenderQueue q;
  struct Case {
    float distance;
    bool low;
  };
  // The switch is at 25 x the bounding radius (about 2.3 m here), at least 18 m.
  for (Case c : {Case{10, false}, {50, false}, {62, true}, {300, true}}) {
    q.Gather(world.Get<Graphics>());
    q.ApplyLod({0, 0, -c.distance});
    ASSERT_EQ(q.objects().size(), 1u);
    EXPECT_EQ(q.objects()[0].mesh == round->lod.get(), c.low) << c.distance;
  }
  // An edited mesh is no longer what its stand-in shows.
  round->indices.resize(round->indices.size() / 2);
  round->MarkChanged();
  EXPECT_FALSE(round->lod);
}

}  // namespace
}  // namespace ronda

namespace ronda {
namespace {

TEST(TextureMemory, GpuOnlyPicturesDropTheirPixelsAndReadsStaySafe) {
  auto keep = Texture::Create(8, 8, Color(1, 0, 0, 1));
  keep->ReleasePixels();  // not marked: kept
  EXPECT_FALSE(keep->pixelsReleased());
  EXPECT_NEAR(keep->GetPixel(1, 1).r, 1, 1e-3f);
  auto scenery = Texture::Create(8, 8, Color(0, 1, 0, 1));
  scenery->SetGpuOnly(true);
  scenery->ReleasePixels();
  EXPECT_TRUE(scenery->pixelsReleased());
  EXPECT_TRUE(scenery->pixels().empty());
  EXPECT_EQ(scenery->width(), 8);
  EXPECT_EQ(scenery->GetPixel(1, 1).a, 0);
  EXPECT_EQ(scenery->GetPixelBilinear(0.5f, 0.5f).a, 0);
  scenery->SetPixel(1, 1, Color::White());  // ignored, no crash
  EXPECT_TRUE(scenery->pixels().empty());
}

}  // namespace
}  // namespace ronda
