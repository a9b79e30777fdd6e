// Renderer components without a window: what game logic relies on headless.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/car_body.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Every primitive: closed or single-sided as built, normals unit length and
// facing away from the centre, triangles wound to agree with them (clockwise
// seen from outside), texture coordinates inside the picture, bounds tight.
TEST(MeshTest, PrimitivesHaveOutwardNormalsMatchingWindingAndSaneUvs) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 size;
    bool fromCentre;  // normals point away from the centre (solids)
  };
  // The sizes also pin down what the arguments mean. Capsule(0.5, 2) is 2 high with its round caps
  // included, and radii give twice their value in width.
  const Case cases[] = {
      {"box", Mesh::Box({2, 1, 3}), {2, 1, 3}, true},
      {"rounded box", Mesh::RoundedBox({2, 1, 3}, 0.3f, 4), {2, 1, 3}, true},
      {"cylinder", Mesh::Cylinder(0.5f, 2, 16), {1, 2, 1}, true},
      {"sphere", Mesh::Sphere(0.5f, 16, 12), {1, 1, 1}, true},
      {"capsule", Mesh::Capsule(0.5f, 2, 16), {1, 2, 1}, true},
      {"plane", Mesh::Plane(10, 6, 4), {10, 0, 6}, false},
      {"quad", Mesh::Quad(2, 1), {2, 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    // Stops the test on a bad index, since the winding loop below uses these indices to read
    // vertices without a check.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const MeshVertex& v : m.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      EXPECT_GE(v.uv.x, -1e-4f);
      EXPECT_LE(v.uv.x, 1 + 1e-4f);
      EXPECT_GE(v.uv.y, -1e-4f);
      EXPECT_LE(v.uv.y, 1 + 1e-4f);
      // A vertex at the centre has no outward direction to compare with. The plane and quad are
      // left out because their positions lie in the surface, at right angles to the normal, which
      // makes the dot product 0.
      if (c.fromCentre && glm::length(v.position) > 1e-3f) {
        EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
      }
    }
    int agree = 0, total = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const Vector3& a = m.vertices[m.indices[i]].position;
      const Vector3& b = m.vertices[m.indices[i + 1]].position;
      const Vector3& d = m.vertices[m.indices[i + 2]].position;
      Vector3 face = glm::cross(b - a, d - a);
      // A triangle without area has a cross product near zero, whose direction means nothing, so
      // it counts neither way.
      if (glm::length(face) < 1e-9f) continue;  // slivers at the poles
      ++total;
      // Only the sign matters, so a smooth normal that leans away from its flat triangle still
      // agrees. A reversed triangle gives a negative value.
      if (glm::dot(face, m.vertices[m.indices[i]].normal) > 0) ++agree;
    }
    EXPECT_EQ(agree, total);
    EXPECT_NEAR(m.bounds().size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(m.bounds().size().y, c.size.y, 1e-3f);
    EXPECT_NEAR(m.bounds().size().z, c.size.z, 1e-3f);
  }
  // Up-facing plane, camera-facing quad.
  EXPECT_EQ(Mesh::Plane()->vertices[0].normal, Vector3(0, 1, 0));
  EXPECT_EQ(Mesh::Quad()->vertices[0].normal, Vector3(0, 0, -1));
}

TEST(MeshTest, CarBodyIsClosedOutwardAndSplitIntoPaintAndGlass) {
  CarBodyShape shape;
  auto body = BuildCarBody(shape);
  // Submesh 0 is paint and 1 is glass. An assert, because the lines below read both.
  ASSERT_EQ(body->subMeshCount(), 2);
  EXPECT_GT(body->GetSubMesh(0).indexCount, 0u);
  EXPECT_GT(body->GetSubMesh(1).indexCount, 0u);
  EXPECT_NEAR(body->bounds().size().z, shape.length, 0.1f);
  EXPECT_NEAR(body->bounds().size().x, shape.width, 0.1f);
  // Normals face out of the body: away from its spine.
  const Vector3 spine(0, 0.8f, 0);
  int out = 0;
  for (const MeshVertex& v : body->vertices) {
    Vector3 d = v.position - spine;
    // Shrinks the lengthwise part so that the point acts like a long spine. A roof vertex 1.5
    // ahead of the centre counts as 0.45 ahead, and its upward offset still decides the sign.
    d.z *= 0.3f;
    if (glm::dot(v.normal, d) > 0) ++out;
  }
  // Leaves room for up to 3% of the vertices, as a single spine point is only a rough inside
  // reference for a shape with curves.
  EXPECT_GT(out, int(body->vertices.size() * 0.97));
  // Glass sits above the belt line; the nose point is on the front of the shell.
  for (uint32_t i = body->GetSubMesh(1).firstIndex; i + 2 < body->indices.size(); i += 3) {
    // Height of the triangle's centre, the mean of its corners. The loop runs to the end of the
    // index list, so it relies on the glass being the last submesh.
    float y = 0;
    for (uint32_t k = 0; k < 3; ++k) y += body->vertices[body->indices[i + k]].position.y / 3;
    EXPECT_GT(y, shape.beltline - 0.05f);  // within a grid row of it
  }
  Vector3 nose = CarBodySurfacePoint(shape, 0.5f, 0.6f, true);
  // The body is centred on z, so its front end is at half the length. The point must lie within
  // the last tenth of the length before it.
  EXPECT_GT(nose.z, shape.length * 0.4f);
  EXPECT_LT(nose.z, shape.length * 0.5f + 1e-3f);
}

TEST(MaterialTest, NamedPropertiesKeywordsAndInstances) {
  auto m = Material::Create("Standard");
  // Declared with defaults.
  EXPECT_TRUE(m->HasProperty("_Color"));
  EXPECT_TRUE(m->HasProperty("_Emission"));
  EXPECT_TRUE(m->HasProperty("_Intensity"));
  EXPECT_EQ(m->GetColor("_Color"), Color::White());
  EXPECT_FLOAT_EQ(m->GetFloat("_Intensity"), 1);
  // Belongs to the sky shader, checked further down, so properties are declared per shader and not
  // shared by all materials.
  EXPECT_FALSE(m->HasProperty("_Exposure"));

  m->SetFloat("_Intensity", 8);
  m->SetFloat("_Emission", 5);
  m->SetColor("_Color", Color(1, 0, 0));
  // Picks the fourth of 16 columns: offset 3/16 = 0.1875, scale 1/16. These fractions are exact in
  // binary, so the comparisons below can use plain equality.
  m->SetTextureOffset("_MainTex", {0.0625f * 3, 0});
  m->SetTextureScale("_MainTex", {0.0625f, 1});
  EXPECT_FLOAT_EQ(m->GetFloat("_Intensity"), 8);
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.1875f, 0));
  EXPECT_EQ(m->mainTextureScale(), Vector2(0.0625f, 1));
  Color glow;
  float strength = 0;
  // The glow takes its colour from _Color, and its strength is _Intensity times _Emission, here 8
  // * 5 = 40.
  m->Emission(glow, strength);
  EXPECT_EQ(glow, Color(1, 0, 0));
  EXPECT_FLOAT_EQ(strength, 40);

  auto tex = Texture::Create(4, 4);
  m->SetTexture("_MainTex", tex);
  EXPECT_EQ(m->mainTexture(), tex.get());
  // Null is a valid value and clears the slot.
  m->SetTexture("_MainTex", nullptr);
  EXPECT_EQ(m->mainTexture(), nullptr);

  EXPECT_FALSE(m->IsKeywordEnabled("NIGHT_ON"));
  m->EnableKeyword("NIGHT_ON");
  // Enabling twice keeps one entry, and the single disable below is enough to turn it off:
  // keywords are a set, not a counter.
  m->EnableKeyword("NIGHT_ON");
  EXPECT_TRUE(m->IsKeywordEnabled("NIGHT_ON"));
  EXPECT_EQ(m->shaderKeywords().size(), 1u);
  m->DisableKeyword("NIGHT_ON");
  EXPECT_FALSE(m->nightOn());

  // The sky and particle shaders declare their own properties.
  auto sky = Material::Create("Skybox/Procedural");
  EXPECT_TRUE(sky->HasProperty("_Tint"));
  EXPECT_TRUE(sky->HasProperty("_Exposure"));
  EXPECT_EQ(sky->renderQueue(), 1000);
  auto fx = Material::Create("Particles/Additive");
  EXPECT_TRUE(fx->HasProperty("_TintColor"));
  EXPECT_EQ(fx->blendMode(), BlendMode::Additive);
  EXPECT_GE(fx->renderQueue(), 3000);

  // A renderer's own material is a copy: changing it leaves the shared one alone.
  TestWorld tw;
  auto shared = Material::Create("Standard");
  auto* a = tw.world.CreateGameObject("a")->AddComponent<MeshRenderer>(Mesh::Box(), shared);
  auto* b = tw.world.CreateGameObject("b")->AddComponent<MeshRenderer>(Mesh::Box(), shared);
  // The first call makes the copy and later calls return the same one, so edits made through it
  // are kept.
  Material* own = a->material();
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(a->material(), own);  // made once
  own->SetColor(Color::Black());
  EXPECT_EQ(shared->color(), Color::White());
  // Asked through sharedMaterial(), because material() would hand b a copy of its own.
  EXPECT_EQ(b->sharedMaterial(), shared.get());
}

TEST(TextureTest, PixelsRowsFromTheBottomAndPngRoundTrip) {
  // Width and height differ and the marked pixels sit in opposite corners, so swapped axes or a
  // picture turned upside down by the PNG round trip would show. Channels of 0 and 1 survive 8-bit
  // storage exactly.
  auto t = Texture::Create(3, 2, Color::Black());
  t->SetPixel(0, 0, Color(1, 0, 0));  // bottom-left
  t->SetPixel(2, 1, Color(0, 0, 1));  // top-right
  EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0));
  std::vector<uint8_t> png = t->EncodeToPNG();
  auto back = Texture::Decode(png.data(), png.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0));
  EXPECT_EQ(back->GetPixel(2, 1), Color(0, 0, 1));
  // Column -5 becomes 0 and row 99 becomes 1, the nearest edge pixel.
  EXPECT_EQ(back->GetPixel(-5, 99), back->GetPixel(0, 1));  // clamped
  // Shorter than the eight-byte PNG signature, so it cannot be decoded.
  const uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_FALSE(Texture::Decode(junk, sizeof junk));
  // A failed load must leave the old picture in place, which the width check below confirms.
  EXPECT_FALSE(back->LoadImage(junk, sizeof junk));
  EXPECT_EQ(back->width(), 3);  // unchanged
}

TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
  TestWorld tw;
  Graphics& g = tw.world.Get<Graphics>();
  // There is no window to supply a size, and the aspect and all pixel positions below are derived
  // from this one.
  g.SetScreenSize(1280, 720);
  GameObject* go = tw.world.CreateGameObject("cam");
  go->transform().SetPosition({1, 2, -10});
  auto* cam = go->AddComponent<Camera>();
  cam->SetFieldOfView(60);
  EXPECT_NEAR(cam->aspect(), 1280.0f / 720.0f, 1e-5f);

  // Straight ahead lands in the middle of the screen at its distance.
  Vector3 s = cam->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(s.x, 640, 1e-2f);
  EXPECT_NEAR(s.y, 360, 1e-2f);
  // The z of a screen point is the depth in world units, from z = -10 to 0, not a value scaled to
  // 0..1.
  EXPECT_NEAR(s.z, 10, 1e-4f);
  // Right is right and up is up.
  Vector3 r = cam->WorldToScreenPoint({2, 3, 0});
  EXPECT_GT(r.x, 640);
  EXPECT_GT(r.y, 360);
  // Both points are off the centre line and at different depths, 17 and 12, so an error in scale,
  // sign or depth cannot cancel out.
  for (Vector3 p : {Vector3(-3, 5, 7), Vector3(0.5f, -1, 2)}) {
    Vector3 sp = cam->WorldToScreenPoint(p);
    // Needs the depth kept in sp.z. Without it a pixel stands for a whole ray and not one point.
    Vector3 back = cam->ScreenToWorldPoint(sp);
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f);
  }
  Ray ray = cam->ScreenPointToRay({640, 360, 0});
  EXPECT_NEAR(glm::dot(ray.direction, Vector3(0, 0, 1)), 1, 1e-5f);

  // A viewport rectangle halves the width.
  cam->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(cam->pixelWidth(), 640);
  // Screen points stay relative to the whole screen, not the rectangle: it starts at 640 and is
  // 640 wide, so its middle is 640 + 320 = 960.
  EXPECT_NEAR(cam->WorldToScreenPoint({1, 2, 0}).x, 960, 1e-2f);
}

TEST(CameraTest, VisibilityHeadlessFollowsFrustumAndCullingMask) {
  TestWorld tw;
  GameObject* camGo = tw.world.CreateGameObject("Main Camera");
  // Camera::main() finds the camera by this tag.
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  auto mat = Material::Create();
  auto make = [&](const char* name, Vector3 pos, int layer) {
    GameObject* go = tw.world.CreateGameObject(name);
    go->transform().SetPosition(pos);
    go->SetLayer(layer);
    return go->AddComponent<MeshRenderer>(Mesh::Box(), mat);
  };
  MeshRenderer* ahead = make("ahead", {0, 0, 10}, 0);
  MeshRenderer* behind = make("behind", {0, 0, -10}, 0);
  // Stands just above the visible box and inside the view, so only the culling mask can hide it.
  MeshRenderer* masked = make("masked", {0, 1, 10}, 5);
  // Clears bit 5 and leaves every other layer on.
  cam->SetCullingMask(~(1 << 5));
  // Asking once switches visibility on; it is known after the next frame.
  (void)ahead->isVisible();
  tw.Frames(1);
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(masked->isVisible());
  // -1 has all bits set, so every layer is drawn. The change shows after the next frame, not at
  // once.
  cam->SetCullingMask(-1);
  tw.Frames(1);
  EXPECT_TRUE(masked->isVisible());
  // No camera: nothing is visible.
  camGo->SetActive(false);
  tw.Frames(1);
  EXPECT_FALSE(ahead->isVisible());
  // The object still carries its tag, but an inactive camera does not count as the main one.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderQueueTest, SortsOpaqueByStateAndBatchesEqualMeshAndMaterial) {
  TestWorld tw;
  GameObject* camGo = tw.world.CreateGameObject("cam");
  // Far enough back and high enough to take in the whole grid, which runs from -30 to 27 on x and
  // z. The exact item counts below depend on nothing being culled.
  camGo->transform().SetPosition({0, 50, -120});
  camGo->transform().LookAt(Vector3(0, 0, 0));
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetFarClipPlane(1000);
  auto box = Mesh::Box(), ball = Mesh::Sphere();
  auto red = Material::Create(), blue = Material::Create();
  auto glass = Material::Create("Standard/Transparent");
  for (int i = 0; i < 400; ++i) {
    GameObject* go = tw.world.CreateGameObject("o");
    go->transform().SetPosition({float(i % 20) * 3 - 30, 0, float(i / 20) * 3 - 30});
    // The remainders by 2 and 3 give all four pairs: i = 0 is ball and blue, 1 box and red, 2 ball
    // and red, 3 box and blue.
    go->AddComponent<MeshRenderer>(i % 2 ? box : ball, i % 3 ? red : blue);
  }
  for (int i = 0; i < 10; ++i) {
    GameObject* go = tw.world.CreateGameObject("glass");
    // Created from near to far as seen from the camera, the reverse of the order expected later,
    // so the list has to be really sorted to pass.
    go->transform().SetPosition({0, 1, float(i) * 4 - 20});
    go->AddComponent<MeshRenderer>(box, glass);
  }
  RenderQueue queue;
  // Gather collects the renderers first, and BuildView then sorts them for one camera.
  queue.Gather(tw.world.Get<Graphics>());
  CameraView view;
  queue.BuildView(*cam, 1, view);
  EXPECT_EQ(view.opaque.items.size(), 400u);
  // Neighbours in creation order differ in mesh or material, so 400 objects fall into four batches
  // only if sorting brings equal ones together.
  EXPECT_EQ(view.opaque.batches.size(), 4u);  // two meshes x two materials
  EXPECT_EQ(view.transparent.items.size(), 10u);
  // Transparent things go back to front.
  for (size_t i = 1; i < view.transparent.items.size(); ++i)
    EXPECT_GE(view.transparent.items[i - 1].distance, view.transparent.items[i].distance);
}

TEST(GraphicsTest, QualityLevelsScreenAndResolutionHeadless) {
  TestWorld tw;
  struct Case {
    int level;
    int expected;
    ShadowQuality shadows;
  };
  // Levels outside the range are clamped to the nearest valid one: 7 becomes 2 and -1 becomes 0.
  for (const Case& c : {Case{0, 0, ShadowQuality::Disable}, Case{1, 1, ShadowQuality::HardOnly},
                        Case{2, 2, ShadowQuality::All}, Case{7, 2, ShadowQuality::All},
                        Case{-1, 0, ShadowQuality::Disable}}) {
    QualitySettings::SetQualityLevel(c.level);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << c.level;
    EXPECT_EQ(QualitySettings::shadows(), c.shadows) << c.level;
  }
  // The shadow switch is applied after the level and sticks.
  QualitySettings::SetQualityLevel(2);
  // Level 2 has just set All, so reading HardOnly back shows that the separate switch overrides
  // the level.
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
  EXPECT_GT(Graphics::QualityPreset(2).shadowDistance, Graphics::QualityPreset(1).shadowDistance);

  // With nobody to resize a window the requested resolution is the screen.
  Screen::SetResolution(1280, 720, true);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_TRUE(Screen::fullScreen());
  // A zero width drops the whole request, and the earlier size stays.
  Screen::SetResolution(0, 720, true);  // nonsense is ignored
  EXPECT_EQ(Screen::width(), 1280);
}

}  // namespace
}  // namespace ronda
