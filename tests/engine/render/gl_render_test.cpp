// Draws known scenes through the OpenGL backend and checks pixels. Needs a
// display server (scripts/test runs the tests under Xvfb); without one every
// test here is reported as skipped, never as passed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/projector.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/render/texture_resources.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Renders small scenes through GlRenderer into a hidden window and compares the pixels read back.
// The fixture opens the window, initialises the renderer and hands it to the world's Graphics as
// backend. Tests then call BuildScene, change lights, materials or cameras, call Frame to step the
// world and refresh the pixel copy, and sample that copy with At or AtWorld. A change therefore
// shows up only after another Frame. The closing GLES test does without the fixture and compiles
// the shader sources on a context of its own.
constexpr int kW = 320, kH = 240;

struct Pixel {
  // Channel values from 0 to 255, so sum() runs from 0 to 765, the scale of the brightness limits
  // below.
  int r, g, b;
  int sum() const { return r + g + b; }
};

class GlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!Window::DisplayAvailable(&why))
      GTEST_SKIP() << "SKIPPED: " << why << ". The render tests need an X display; run them under "
                   << "xvfb-run (scripts/test does).";
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.resizable = false;
    if (!window.Open(o, &error)) GTEST_SKIP() << "SKIPPED: no OpenGL 3.3 window: " << error;
    // A failure, not a skip: once the 3.3 window is open, the renderer is expected to start.
    ASSERT_TRUE(renderer.Init(&error)) << error;
    // The size comes from the opened window, not from kW and kH, so renderer, Graphics and camera
    // projection agree on it.
    renderer.SetWindowSize(window.width(), window.height());
    Graphics& g = tw.world.Get<Graphics>();
    g.SetScreenSize(window.width(), window.height());
    g.SetBackend(&renderer);
  }
  // gtest runs this even after SetUp has skipped. It detaches the renderer while it still exists:
  // members are destroyed in reverse order, so renderer and window go before tw, whose Graphics
  // would otherwise be left with a dangling backend pointer.
  void TearDown() override { tw.world.Get<Graphics>().SetBackend(nullptr); }

  // A grey ground, a red box at the origin, a sun from the upper left and a camera in front.
  void BuildScene() {
    World::BuildScope scope(tw.world);
    auto sky = Material::Create("Skybox/Procedural");
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetAmbientLight(Color(0.35f, 0.38f, 0.45f));
    GameObject* sunGo = tw.world.CreateGameObject("Sun");
    // Pitch 45 and yaw 60 send the light about 0.87 towards +x and 0.5 towards +z for each unit it
    // drops. The box top at height 1 thus throws its right edge from x = 0.5 to about 1.37 on the
    // ground. The shadow checks sample inside that strip.
    sunGo->transform().SetEulerAngles({45, 60, 0});
    sun = sunGo->AddComponent<Light>(LightType::Directional);
    sun->SetIntensity(1.2f);
    sun->SetShadowStrength(1.0f);
    GameObject* ground = tw.world.CreateGameObject("Ground");
    ground->AddComponent<MeshRenderer>(Mesh::Plane(30, 30), Lit(Color(0.55f, 0.55f, 0.55f)));
    GameObject* box = tw.world.CreateGameObject("Box");
    box->transform().SetPosition({0, 0.5f, 0});
    boxRenderer = box->AddComponent<MeshRenderer>(Mesh::Box(), Lit(Color(0.85f, 0.1f, 0.08f)));
    GameObject* cam = tw.world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 2.2f, -5.5f});
    cam->transform().LookAt(Vector3(0, 0.5f, 0));
    camera = cam->AddComponent<Camera>();
    camera->SetFieldOfView(50);
  }

  // Returns a new material on each call, so a test can set a keyword on one surface without
  // changing the others.
  static std::shared_ptr<Material> Lit(Color c) {
    auto m = Material::Create("Standard");
    m->SetColor(c);
    m->SetFloat("_Glossiness", 0.1f);
    return m;
  }

  // The step draws through the backend set in SetUp; the read-back then fills pixels, w and h. A
  // failed ASSERT here returns from Frame only, so the calling test carries on with the old
  // pixels.
  void Frame() {
    tw.world.Step(1.0f / 30.0f);
    ASSERT_TRUE(window.ReadPixels(pixels, w, h));
  }
  // x from the left, y from the top.
  Pixel At(int x, int y) const {
    // Four bytes per pixel, top row first, with no bounds check: x must be below w and y below h.
    // At a width of 320, At(160, 4) starts at byte (4 * 320 + 160) * 4 = 5760.
    const uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  Pixel AtWorld(const Vector3& p) const {
    // WorldToScreenPoint counts y from the bottom and At from the top, hence the flip: screen y 0
    // becomes row 239 at a height of 240. The point must be in view, or the index leaves the
    // buffer.
    Vector3 s = camera->WorldToScreenPoint(p);
    return At(int(s.x), h - 1 - int(s.y));
  }
  // Keeps what was drawn beside the build for a look when a check fails.
  void Save(const std::string& name) const {
    auto t = Texture::FromImageRows(w, h, pixels.data());
    std::vector<uint8_t> png = t->EncodeToPNG();
    std::ofstream(std::string(RONDA_BINARY_DIR) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }

  // Declared before window and renderer so that it outlives both, and the renderer is destroyed
  // while its window still exists.
  TestWorld tw;
  Window window;
  GlRenderer renderer;
  std::string error;
  // These three pointers are null until BuildScene fills them. AtWorld goes through camera, so it
  // needs BuildScene as well as a Frame.
  Light* sun = nullptr;
  MeshRenderer* boxRenderer = nullptr;
  Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
};

TEST_F(GlRenderTest, SkyAtTheTopLitBoxInTheMiddleAndItsShadowOnTheGround) {
  BuildScene();
  Frame();
  Save("render_test_scene.png");
  // Sky: blue above everything else.
  Pixel sky = At(w / 2, 4);
  EXPECT_GT(sky.b, sky.r + 20) << "sky " << sky.r << "," << sky.g << "," << sky.b;
  EXPECT_GT(sky.b, 120);
  // The box faces the camera and the sun: clearly red and bright.
  Vector3 front = camera->WorldToScreenPoint({0, 0.5f, -0.5f});
  Pixel box = At(int(front.x), h - 1 - int(front.y));
  EXPECT_GT(box.r, 110) << "box " << box.r << "," << box.g << "," << box.b;
  EXPECT_GT(box.r, box.g * 2);
  EXPECT_TRUE(boxRenderer->isVisible());
  // The sun shines towards +x (and away from the camera): the shadow falls to
  // the right of the box, not on the mirrored spot to its left.
  Pixel shade = AtWorld({1.0f, 0, 0.2f});
  // The same ground at the same z, mirrored in x: colour and distance to the camera match, which
  // leaves the shadow as the difference.
  Pixel lit = AtWorld({-1.0f, 0, 0.2f});
  // The shadowed spot must lose more than a quarter of the brightness: with lit at 400 it has to
  // stay below 300.
  EXPECT_LT(shade.sum(), lit.sum() * 3 / 4) << "shadow " << shade.sum() << " vs lit " << lit.sum();

  // Shadows switched off: the same spot is as bright as its mirror.
  tw.world.Get<Graphics>().SetShadows(ShadowQuality::Disable);
  Frame();
  shade = AtWorld({1.0f, 0, 0.2f});
  lit = AtWorld({-1.0f, 0, 0.2f});
  EXPECT_GT(shade.sum(), lit.sum() * 9 / 10);
}

TEST_F(GlRenderTest, CullingMaskHidesLayersAndNightKeywordLightsTheEmissionMap) {
  BuildScene();
  boxRenderer->gameObject().SetLayer(9);
  // Clears bit 9 and leaves the other layers on.
  camera->SetCullingMask(~(1 << 9));
  Frame();
  Vector3 front = camera->WorldToScreenPoint({0, 0.5f, -0.5f});
  Pixel hidden = At(int(front.x), h - 1 - int(front.y));
  // With the box gone, the view ray runs on to the grey ground at about z = 1, where red and green
  // lie close together. The drawn box would put red far above green.
  EXPECT_LT(hidden.r, hidden.g + 40) << "the box on layer 9 was drawn";
  EXPECT_FALSE(boxRenderer->isVisible());

  // -1 has all bits set, so layer 9 is drawn again.
  camera->SetCullingMask(-1);
  sun->SetIntensity(0.0f);
  RenderSettings::SetAmbientLight(Color(0.02f, 0.02f, 0.02f));
  Material* m = boxRenderer->material();
  // Set before the first of the two frames, so the dark sample already includes the colour and the
  // jump in green can come from the keyword alone.
  m->SetColor("_NightColor", Color(0.1f, 0.9f, 0.1f));
  Frame();
  Pixel dark = At(int(front.x), h - 1 - int(front.y));
  m->EnableKeyword("NIGHT_ON");
  Frame();
  Pixel glowing = At(int(front.x), h - 1 - int(front.y));
  EXPECT_GT(glowing.g, dark.g + 60) << "NIGHT_ON did not light the box";
}

// A lamp left of the box and a blob-shadow projector right of it, on a
// tessellated ground, with the lamp worked out per pixel and per vertex
// (VERTEX_LIGHTS: per vertex on a software renderer).
TEST_F(GlRenderTest, LampLightsAndProjectorDarkensOnlyWhatTheyReach) {
  BuildScene();
  // With the sun off and a flat ambient light, differences on the floor come from the lamp and the
  // projector.
  sun->SetIntensity(0.0f);
  RenderSettings::SetAmbientLight(Color(0.25f, 0.25f, 0.25f));
  auto ground = Lit(Color(0.55f, 0.55f, 0.55f));
  GameObject* floor = tw.world.CreateGameObject("Floor");
  // Lifted 0.01 above the ground from BuildScene, since two planes at the same height would fight
  // over depth.
  floor->transform().SetPosition({0, 0.01f, 0});
  // A per-vertex lamp shows only where vertices lie within its range. With just the four corners
  // of a 30 by 30 plane, the lamp's range of 3 would reach none of them.
  floor->AddComponent<MeshRenderer>(Mesh::Plane(30, 30, 60), ground);
  GameObject* lamp = tw.world.CreateGameObject("Lamp");
  lamp->transform().SetPosition({-2.2f, 1.0f, 0});
  Light* l = lamp->AddComponent<Light>(LightType::Point);
  l->SetIntensity(3.0f);
  l->SetRange(3.0f);
  GameObject* blob = tw.world.CreateGameObject("Blob");
  blob->transform().SetPosition({2.2f, 3, 0});
  // Pitched by 90 degrees, the projector looks straight down from height 3; its far plane at 6
  // lies beyond the floor.
  blob->transform().SetEulerAngles({90, 0, 0});
  auto* projector = blob->AddComponent<Projector>();
  auto shade = Material::Create("Projector/Multiply");
  shade->SetColor(Material::kColor, Color(0, 0, 0, 0.8f));
  projector->SetMaterial(shade);
  projector->SetOrthographic(true);
  projector->SetOrthographicSize(1.0f);
  projector->SetFarClipPlane(6);
  for (bool perVertex : {false, true}) {
    SCOPED_TRACE(perVertex ? "lamp per vertex" : "lamp per pixel");
    // The keyword is not switched off again, so the per-pixel pass has to come first in the loop.
    if (perVertex) ground->EnableKeyword("VERTEX_LIGHTS");
    Frame();
    Save(perVertex ? "render_test_lamp_vertex.png" : "render_test_lamp_pixel.png");
    Pixel lit = AtWorld({-2.2f, 0, -0.6f});
    // Just outside the lamp's reach: 2.2 across, 1.8 forward and about 1 down make a distance of
    // 3.01 against a range of 3. The lit spot is only about 1.2 away.
    Pixel plain = AtWorld({0, 0, -1.8f});
    Pixel shaded = AtWorld({2.2f, 0, -0.2f});
    EXPECT_GT(lit.sum(), plain.sum() + 90) << "the lamp does not light the ground under it";
    EXPECT_LT(shaded.sum(), plain.sum() * 2 / 3) << "the projector does not darken its spot";
    // Darkened, not blacked out; a wholly black picture would fail here too.
    EXPECT_GT(shaded.sum(), 0);
  }
}

// A baked shade map (the west half of the ground in shade) darkens only the
// materials that take it, and only where it holds shade.
TEST_F(GlRenderTest, BakedShadeMapDarkensTheGroundWhereItHoldsShade) {
  BuildScene();
  // The box would otherwise cast its own shadow on the ground, and the map has to be the only
  // source of shade.
  sun->SetShadows(LightShadows::None);
  auto ground = Lit(Color(0.55f, 0.55f, 0.55f));
  GameObject* floor = tw.world.CreateGameObject("Floor");
  floor->transform().SetPosition({0, 0.01f, 0});
  floor->AddComponent<MeshRenderer>(Mesh::Plane(30, 30), ground);
  auto map = Texture::Create(8, 8);
  // Only columns 0 to 3 are written. The east half keeps the colour Texture::Create gave it, which
  // the checks below count as lit.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) map->SetPixel(x, y, Color(0, 0, 0));
  // Point filtering keeps columns 3 and 4 from blending, which would soften the edge between shade
  // and light near the sampled spots.
  map->SetFilterMode(FilterMode::Point);
  map->SetSRGB(false);
  {
    World::BuildScope scope(tw.world);
    // Scale first, then offset: x = -1.5 gives u = -1.5 / 20 + 0.5 = 0.425, which is column 3 of 8
    // and black. x = 1.5 gives 0.575, column 4, in the lit half.
    RenderSettings::SetShadeMap(map, {1.0f / 20, 1.0f / 20, 0.5f, 0.5f});  // 20 m round the origin
  }
  const Vector3 west(-1.5f, 0, -1.0f), east(1.5f, 0, -1.0f);
  Frame();
  // Taken before the keyword is on, as the baseline for both halves.
  const Pixel w0 = AtWorld(west), e0 = AtWorld(east);
  EXPECT_NEAR(w0.sum(), e0.sum(), 40) << "a material without the keyword took the shade";
  ground->EnableKeyword("BAKED_SHADOWS");
  Frame();
  Save("render_test_shade_map.png");
  const Pixel w1 = AtWorld(west), e1 = AtWorld(east);
  EXPECT_LT(w1.sum(), e1.sum() * 3 / 4) << "no shade where the map holds it";
  EXPECT_NEAR(e1.sum(), e0.sum(), 20) << "the lit half changed";
}

// A muzzle flash: a burst of bright additive particles in front of the box.
TEST_F(GlRenderTest, ABurstOfParticlesIsDrawnOverTheScene) {
  BuildScene();
  ParticleSystem* ps = nullptr;
  {
    World::BuildScope scope(tw.world);
    GameObject* go = tw.world.CreateGameObject("Flash");
    go->transform().SetPosition({0, 0.5f, -1.5f});
    ps = go->AddComponent<ParticleSystem>();
    // Keeps the first Frame free of particles, so it can serve as the before picture.
    ps->main().playOnAwake = false;
    ps->main().looping = false;
    ps->main().duration = 0.05f;
    ps->main().startLifetime = 1.0f;
    // Without speed and from a point shape, all five particles stay at the emitter, on the very
    // spot that is sampled. Their lifetime of 1 s far outlasts the frame of 1/30 s.
    ps->main().startSpeed = 0.0f;
    ps->main().startSize = 1.0f;
    ps->main().startColor = Color(0.2f, 1.0f, 0.2f, 1);
    ps->emission().rateOverTime = 0;
    ps->emission().bursts = {{0.0f, 5}};
    ps->shape().shape = ParticleShape::Point;
  }
  Frame();
  Pixel before = AtWorld({0, 0.5f, -1.5f});
  ps->Play();
  Frame();
  Save("render_test_particles.png");
  // Tells a system that emitted nothing apart from one that emitted but was not drawn.
  ASSERT_GT(ps->particleCount(), 0);
  Pixel after = AtWorld({0, 0.5f, -1.5f});
  EXPECT_GT(after.g, before.g + 60) << "before " << before.g << " after " << after.g;
}

TEST_F(GlRenderTest, UiTextIsDrawnOverTheScene) {
  BuildScene();
  AddResourceSearchPath(std::string(RONDA_BINARY_DIR) + "/assets/generated");
  UiRenderer ui;
  ASSERT_TRUE(ui.InitGl(false, &error)) << error;
  // The lambda holds ui by reference, and the renderer, a fixture member, outlives ui. No frame
  // may be drawn once this test body has ended.
  renderer.SetOverlay([&](int ww, int hh) {
    ui.Build(tw.world, ww, hh, 0);
    ui.Draw();
  });
  {
    World::BuildScope scope(tw.world);
    tw.world.Get<UISystem>().SetScreenSize(float(window.width()), float(window.height()));
    RectTransform* root = CreateUIObject("Canvas");
    root->gameObject().AddComponent<Canvas>();
    RectTransform* panel = CreateUIObject("Panel", root);
    // Anchors and pivot at the lower left corner make position and size plain pixels here: the
    // panel covers x 10 to 210 and 10 to 70 up from the bottom.
    panel->SetAnchors({0, 0}, {0, 0});
    panel->SetPivot({0, 0});
    panel->SetAnchoredPosition({10, 10});
    panel->SetSizeDelta({200, 60});
    panel->gameObject().AddComponent<Image>()->SetColor(Color(0, 0, 0, 1));
    RectTransform* label = CreateUIObject("Label", panel);
    // Anchors stretched from corner to corner with a size delta of zero make the label fill the
    // panel, so the centred text sits in its middle.
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    auto* text = label->gameObject().AddComponent<Text>();
    text->SetText("<b>RONDA</b> <color=#FFFF00>110</color>");
    text->SetFontSize(32);
    text->SetAlignment(TextAnchor::MiddleCenter);
  }
  // A label in the world above the box, facing the camera.
  GameObject* labelGo = tw.world.CreateGameObject("MissionLabel");
  labelGo->transform().SetPosition({0, 1.6f, 0});
  auto* label3d = labelGo->AddComponent<TextMesh>();
  label3d->SetText("<color=#FFFF00>110</color>");
  label3d->SetCharacterSize(0.3f);
  label3d->SetFontSize(10);
  label3d->SetFaceCamera(true);
  label3d->SetSharedMaterial(Material::Create("Unlit/Transparent"));
  Frame();
  Save("render_test_ui.png");
  Vector3 above = camera->WorldToScreenPoint({0, 1.6f, 0});
  int labelYellow = 0;
  // Searches 60 by 30 pixels around the projected label, because which pixels the strokes cover
  // depends on the glyphs.
  for (int y = h - int(above.y) - 15; y < h - int(above.y) + 15; ++y)
    for (int x = int(above.x) - 30; x < int(above.x) + 30; ++x) {
      Pixel p = At(x, y);
      if (p.r > 150 && p.g > 150 && p.b < 90) ++labelYellow;
    }
  EXPECT_GT(labelYellow, 10) << "the world text was not drawn";
  // Inside the black panel (bottom left): dark background and bright strokes.
  int dark = 0, bright = 0, yellow = 0;
  // The panel shrunk by 2 pixels on each side, to keep its edges out: rows 172 to 227 and columns
  // 12 to 207 at a height of 240, or 10976 pixels.
  for (int y = h - 68; y < h - 12; ++y)
    for (int x = 12; x < 208; ++x) {
      Pixel p = At(x, y);
      if (p.sum() < 60) ++dark;
      // Full yellow sums to 510 and stays under this limit, so bright counts the white strokes and
      // not the coloured run.
      if (p.sum() > 600) ++bright;
      if (p.r > 200 && p.g > 200 && p.b < 80) ++yellow;
    }
  EXPECT_GT(dark, 2000);
  EXPECT_GT(bright, 80) << "no white text strokes";
  EXPECT_GT(yellow, 20) << "the <color> run was not drawn in its colour";
  // Outside the panel the 3D scene shows through.
  Pixel sky = At(w / 2, 4);
  EXPECT_GT(sky.b, 120);
}

TEST_F(GlRenderTest, MirrorCameraFeedsARenderTextureAtItsOwnRate) {
  BuildScene();
  // A second camera looks at the red box from above into a texture ...
  GameObject* mirrorGo = tw.world.CreateGameObject("SpionCamera");
  mirrorGo->transform().SetPosition({0, 6, 0});
  mirrorGo->transform().SetEulerAngles({90, 0, 0});
  auto* mirror = mirrorGo->AddComponent<Camera>();
  auto target = RenderTexture::Create(64, 64);
  mirror->SetTargetTexture(target);
  // From height 6 the box top is 5 away, where a 20 degree view reaches about 0.88 to each side.
  // The box, 0.5 to each side, fills the middle of the texture.
  mirror->SetFieldOfView(20);
  mirror->SetUpdateInterval(2);
  // ... shown on a screen-filling quad in front of the main camera.
  GameObject* screen = tw.world.CreateGameObject("Screen");
  screen->transform().SetParent(&camera->transform(), false);
  // At distance 1 the 50 degree view reaches about 0.47 up and 0.62 sideways, so a quad reaching
  // 1.5 each way covers the window.
  screen->transform().SetLocalPosition({0, 0, 1});
  auto mat = Material::Create("Unlit");
  mat->SetMainTexture(target);
  screen->AddComponent<MeshRenderer>(Mesh::Quad(3, 3), mat);
  for (int i = 0; i < 6; ++i) Frame();
  // Six frames at an interval of 2 make three renders into the texture.
  EXPECT_EQ(target->renderedFrames(), 3);
  Pixel middle = At(w / 2, h / 2);
  EXPECT_GT(middle.r, 120) << "mirror " << middle.r << "," << middle.g << "," << middle.b;
  EXPECT_GT(middle.r, middle.g * 2);
  // Off: the texture is no longer drawn into.
  mirrorGo->SetActive(false);
  // Two frames, because at an interval of 2 a camera still running could sit out a single one.
  Frame();
  Frame();
  EXPECT_EQ(target->renderedFrames(), 3);
}

// The shaders are kept in the subset GLES 3.0 accepts, for phones.
TEST(GlesShaderTest, EveryProgramCompilesAsGlsl300Es) {
  std::string why;
  if (!Window::DisplayAvailable(&why))
    GTEST_SKIP() << "SKIPPED: " << why << "; run under xvfb-run.";
  Window window;
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.hidden = true;
  o.gles = true;
  if (!window.Open(o, &why)) GTEST_SKIP() << "SKIPPED: no GLES 3.0 context here: " << why;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Makes sure the context really is an ES one; a desktop context would not show whether the
  // shaders keep to the ES subset.
  ASSERT_TRUE(version && std::string(version).find("OpenGL ES") != std::string::npos) << version;
  // Returns the shader, or 0 when compiling failed. The log is filled in either case, cut to the
  // buffer's 2048 bytes.
  auto compile = [](GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    char buf[2048] = {0};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = buf;
    return ok ? s : 0u;
  };
  for (const auto& src : GlRenderer::AllShaderSources(true)) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, src.vertex, log);
    EXPECT_NE(vs, 0u) << src.name << " vertex: " << log;
    GLuint fs = compile(GL_FRAGMENT_SHADER, src.fragment, log);
    EXPECT_NE(fs, 0u) << src.name << " fragment: " << log;
    // Linking needs both shaders. Going on to the next program, rather than stopping, lets one run
    // report every source that fails.
    if (!vs || !fs) continue;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked) << src.name;
    glDeleteProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
  }
  // And the renderer runs on that context.
  GlRenderer renderer;
  EXPECT_TRUE(renderer.Init(&why)) << why;
  EXPECT_TRUE(renderer.gles());
}

}  // namespace
}  // namespace ronda
