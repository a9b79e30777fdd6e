// Mesh painting on a plain quad: the screen point finds the texel under it,
// the sphere brush stays inside its radius, a decal lands where it is
// stamped, and mirror strokes land on the other side.
#include "engine/kits/paint/paint_surface.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/kits/paint/color_picker.h"
#include "engine/kits/paint/painters.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// A 2 x 2 quad in x-y at z = 0, facing -z, uv 0..1 across; 64 x 64 texels.
std::shared_ptr<Mesh> Quad() {
  auto m = std::make_shared<Mesh>();
  // Each vertex is position, normal, uv. The quad is 2 units wide for a uv range of 1, so u = (x +
  // 1) / 2 and v = (y + 1) / 2: x = 0.5 gives u = 0.75.
  m->vertices = {{{-1, -1, 0}, {0, 0, -1}, {0, 0}},
                 {{1, -1, 0}, {0, 0, -1}, {1, 0}},
                 {{1, 1, 0}, {0, 0, -1}, {1, 1}},
                 {{-1, 1, 0}, {0, 0, -1}, {0, 1}}};
  // Two triangles share the diagonal from corner 0 to corner 2. Both are wound so that the cross
  // product of their edges points to -z, like the vertex normals.
  m->indices = {0, 2, 1, 0, 3, 2};
  m->MarkChanged();
  return m;
}

class Paint : public ::testing::Test {
 protected:
  Paint() {
    GameObject* go = tw.world.CreateGameObject("Body");
    go->AddComponent<MeshRenderer>(Quad(), Material::Create());
    surface = go->AddComponent<PaintSurface>();
    surface->SetSource(Texture::Create(64, 64, Color::White()));
    surface->paintingActive = true;
  }
  // Truncates to a texel: 0.75 * 64 is column 48. A value of 1 would give 64, one past the last
  // column, so callers stay below 1.
  Color At(float u, float v) { return surface->texture()->GetPixel(int(u * 64), int(v * 64)); }
  // Paint that lowers a single channel is enough to fail this, so pure red shows up through green
  // and blue.
  bool White(const Color& c) { return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f; }
  TestWorld tw;
  PaintSurface* surface = nullptr;
};

TEST_F(Paint, ARayFindsThePointAndTextureSpotItHits) {
  PaintHit hit;
  // The ray runs along z, so it meets the quad at (0.5, -0.5, 0), which is uv (0.75, 0.25), 5
  // units from its origin.
  ASSERT_TRUE(surface->Raycast({{0.5f, -0.5f, -5}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.uv.x, 0.75f, 1e-4);
  EXPECT_NEAR(hit.uv.y, 0.25f, 1e-4);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4);
  EXPECT_FALSE(surface->Raycast({{3, 0, -5}, {0, 0, 1}}, hit)) << "beside the quad";
  EXPECT_FALSE(surface->Raycast({{0, 0, -5}, {0, 0, -1}}, hit)) << "looking away";
}

TEST_F(Paint, TheScreenPointUnderTheCameraHitsOnlyActiveSurfaces) {
  GameObject* camGo = tw.world.CreateGameObject("Camera");
  camGo->transform().SetPosition({0, 0, -5});
  auto* cam = camGo->AddComponent<Camera>();
  PaintHit hit;
  // The middle of the view lies on the camera's axis, which passes through the quad's centre, so
  // uv 0.5 is expected. The tolerance of 0.02 is a little over one texel (1 / 64 = 0.0156).
  Vector2 centre(cam->pixelRect().width / 2, cam->pixelRect().height / 2);
  ASSERT_TRUE(PaintSurface::HitScreen(*cam, centre, hit));
  EXPECT_EQ(hit.surface, surface);
  EXPECT_NEAR(hit.uv.x, 0.5f, 0.02f);
  // Nothing but the flag changes between the two calls, so the miss must come from it.
  surface->paintingActive = false;
  EXPECT_FALSE(PaintSurface::HitScreen(*cam, centre, hit));
}

TEST_F(Paint, TheSphereBrushPaintsInsideItsRadiusOnly) {
  // The radius is in world units: 0.5 on a quad 2 wide reaches 0.25 in uv, and the spot checked at
  // 0.3 lies outside.
  int painted = surface->BrushSphere({0, 0, 0}, 0.5f, Color(1, 0, 0, 1));
  EXPECT_GT(painted, 0);
  Color centre = At(0.5f, 0.5f);
  EXPECT_GT(centre.r, 0.99f);
  EXPECT_LT(centre.g, 0.05f) << "full colour in the middle";
  EXPECT_TRUE(White(At(0.5f + 0.3f, 0.5f))) << "0.6 units out: untouched";
  EXPECT_TRUE(White(At(0.05f, 0.05f)));
  EXPECT_EQ(surface->BrushSphere({0, 0, -3}, 0.5f, Color(1, 0, 0, 1)), 0)
      << "a sphere off the surface paints nothing";
}

TEST_F(Paint, ADecalLandsWhereItIsStampedInItsOwnColours) {
  auto decal = Texture::Create(8, 8, Color(0, 0, 1, 1));
  PaintHit hit;
  // (-0.5, 0.5) is uv (0.25, 0.75). The untouched spot checked below is about 1.4 units away, well
  // beyond a decal of size 0.4.
  ASSERT_TRUE(surface->Raycast({{-0.5f, 0.5f, -5}, {0, 0, 1}}, hit));
  EXPECT_GT(surface->StampDecal(hit, *decal, Color::White(), 0.4f), 0);
  Color inside = At(0.25f, 0.75f);
  EXPECT_LT(inside.r, 0.05f);
  EXPECT_GT(inside.b, 0.95f);
  EXPECT_TRUE(White(At(0.75f, 0.25f))) << "the other corner";
  // A see-through decal leaves the paint under it.
  auto clear = Texture::Create(8, 8, Color(1, 0, 0, 0));
  // Aims at the corner that is still white, so any red from the clear decal would show.
  ASSERT_TRUE(surface->Raycast({{0.5f, -0.5f, -5}, {0, 0, 1}}, hit));
  surface->StampDecal(hit, *clear, Color::White(), 0.4f);
  EXPECT_TRUE(White(At(0.75f, 0.25f)));
}

TEST_F(Paint, MirrorStrokesLandOnTheOtherSide) {
  GameObject* camGo = tw.world.CreateGameObject("Camera");
  camGo->transform().SetPosition({0, 0, -5});
  auto* cam = camGo->AddComponent<Camera>();
  GameObject* root = tw.world.CreateGameObject("Root");
  auto* painter = root->AddComponent<ScreenHitPainter>();
  auto* brush = root->AddComponent<SpherePainter>();
  brush->radius = 0.2f;
  brush->color = Color(0, 1, 0, 1);
  painter->camera = cam;
  // The root stays at the origin, so its local x = 0 plane is also the world's, and x = 0.5
  // mirrors to x = -0.5.
  painter->mirrorRoot = &root->transform();
  // Touches and the camera count the same pixels here.
  tw.world.Get<InputManager>().SetScreenSize({cam->pixelRect().width, cam->pixelRect().height});
  // Projecting a known world point keeps the test free of any fixed resolution. The stroke lands
  // at uv (0.75, 0.5), and its radius of 0.2 covers only 0.1 in uv, far short of the mirrored spot
  // at u = 0.25.
  Vector3 p = cam->WorldToScreenPoint({0.5f, 0, 0});
  Vector2 screen(p.x, p.y);
  // The stroke without the mirror comes first and leaves u = 0.25 white, so paint found there
  // after the second stroke can only be the mirrored one.
  painter->useMirror = false;
  painter->PaintAt(screen, nullptr, brush);
  EXPECT_FALSE(White(At(0.75f, 0.5f)));
  EXPECT_TRUE(White(At(0.25f, 0.5f)));
  painter->useMirror = true;
  painter->PaintAt(screen, nullptr, brush);
  EXPECT_FALSE(White(At(0.25f, 0.5f))) << "mirrored through x = 0";
  EXPECT_FALSE(surface->EncodeToPNG().empty());
}

TEST(ColorPicker, HueSaturationAndBrightnessGiveTheirColour) {
  // Without saturation the hue has no effect, and each channel equals the brightness.
  Color grey = ColorPicker::FromHsv(0.7f, 0, 0.5f);
  EXPECT_NEAR(grey.r, 0.5f, 1e-5);
  EXPECT_NEAR(grey.b, 0.5f, 1e-5);
  // Hue runs from 0 to 1 round the colour circle, so a third of the way (120 degrees) is green.
  Color red = ColorPicker::FromHsv(0, 1, 1), green = ColorPicker::FromHsv(1.0f / 3, 1, 1);
  EXPECT_NEAR(red.r, 1, 1e-5);
  EXPECT_NEAR(red.g, 0, 1e-5);
  EXPECT_NEAR(green.g, 1, 1e-5);
  EXPECT_NEAR(green.r, 0, 1e-5);
}

}  // namespace
}  // namespace ronda
