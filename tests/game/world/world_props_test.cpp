// Small props of the city and garage: waypoint mover, paced mirror camera,
// wiper blades, water, restoring objects, touch filter, static batches, flares.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/ui/tween_manager.h"
#include "game/world/enable_object.h"
#include "game/world/ignore_ui_raycast_when_inactive.h"
#include "game/world/lens_flare_adjustment.h"
#include "game/world/manual_batch.h"
#include "game/world/manual_camera_renderer.h"
#include "game/world/marker_fade.h"
#include "game/world/move.h"
#include "game/world/rotate_object.h"
#include "game/world/water_movement.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The visited list gains an entry only when indexp changes, so it shows the order of targets and
// not how long each one took. Seven entries cover two full loops and the start of a third, and the
// 6000-frame cap ends the loop if the boat gets stuck.
TEST(Move, VisitsItsPointsInALoopWithoutStopping) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("Boat");
  auto* m = go->AddComponent<Move>();
  m->points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
  m->orients = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}};
  m->accuracy = 0.05f;
  std::vector<int> visited;
  for (int f = 0; f < 6000 && visited.size() < 7; ++f) {
    tw.Frames(1);
    if (visited.empty() || visited.back() != m->indexp) visited.push_back(m->indexp);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
  // The orientation index has to advance in step with the point index.
  EXPECT_EQ(m->indexo, m->indexp);
}

// A mission marker seen from a car stopped inside it: the glowing walls fade
// and the guide arrow overhead switches off, and both come back from afar.
TEST(MarkerFade, TheGlowFadesAndTheArrowGoesAsTheCameraComesNear) {
  TestWorld tw;
  GameObject* camGo = tw.world.CreateGameObject("MainCamera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<Camera>();
  GameObject* marker = tw.world.CreateGameObject("Trigger");
  GameObject* arrow = tw.world.CreateGameObject("Arrow");
  arrow->transform().SetParent(&marker->transform(), false);
  auto glow = Material::Create("Particles/Additive");
  glow->SetColor(Material::kTintColor, Color(1, 1, 0, 0.5f));
  auto* fade = marker->AddComponent<MarkerFade>();
  fade->glows = {glow};
  fade->solids = {arrow};
  struct Case {
    float distance, alpha;
    bool arrow;
  };
  // The order of the cases matters. The glow goes down to 0 at distance 2 and must be back at its
  // own 0.5 at distance 20, which works only if the fade scales a remembered alpha; scaling the
  // current one would leave it at 0. At 6, between the bounds 4.5 and 14, the glow is partly
  // visible but the arrow is already off.
  for (Case c : {Case{30, 0.5f, true}, Case{6, 0.5f * MarkerFade::Visibility(6, 4.5f, 14), false},
                 Case{2, 0, false}, Case{20, 0.5f, true}}) {
    SCOPED_TRACE(c.distance);
    camGo->transform().SetPosition({c.distance, 2.5f, 0});  // its height does not count
    tw.Frames(1);
    EXPECT_NEAR(glow->GetColor(Material::kTintColor).a, c.alpha, 1e-4f);
    EXPECT_EQ(arrow->activeSelf(), c.arrow);
  }
}

TEST(ManualCameraRenderer, AboutFifteenRendersASecondWhateverTheFrameRate) {
  for (float fps : {20.0f, 30.0f, 60.0f, 144.0f}) {
    TestWorld tw;
    GameObject* go = tw.world.CreateGameObject("MirrorCam");
    auto* cam = go->AddComponent<Camera>();
    auto* pace = go->AddComponent<ManualCameraRenderer>();
    // One frame has to pass before the camera is seen to be under manual control.
    tw.Frames(1, fps);
    EXPECT_TRUE(cam->manualRender());
    EXPECT_FALSE(cam->DueOnFrame(1));  // no longer draws by itself
    int before = pace->renders;
    tw.Run(10.0f, fps);
    // Fifteen a second over 10 s makes 150. Time left over after a render has to carry into the
    // next interval: at 20 fps, waiting a fresh 1/15 s each time would round up to two frames and
    // give only 100 renders.
    EXPECT_NEAR(pace->renders - before, 150, 3) << fps;
    // Switched off with its object: nothing more is asked for.
    go->SetActive(false);
    before = pace->renders;
    tw.Run(1.0f, fps);
    EXPECT_EQ(pace->renders, before);
  }
}

// A wiper blade resting at 10 degrees about z, with or without a TweenManager in the world. The
// constructor runs one frame so that the tests begin with a world already in motion.
struct Blade {
  TestWorld tw;
  GameObject* go = nullptr;
  RotateObject* wiper = nullptr;
  explicit Blade(bool withManager = true) {
    if (withManager) tw.world.CreateGameObject("Tweens")->AddComponent<TweenManager>();
    go = tw.world.CreateGameObject("Blade");
    go->transform().SetLocalEulerAngles({0, 0, 10});
    wiper = go->AddComponent<RotateObject>();
    tw.Frames(1);
  }
  float Z() const {
    float z = go->transform().localEulerAngles().z;
    // Angles above 180 are mapped to negative ones, so a blade swung to 280 reads as -80 and can
    // be compared with its rest angle of 10.
    return z > 180 ? z - 360 : z;
  }
};

TEST(RotateObject, SweepsBackAndForthAndStopWiperReturnsTheBladeMidSweep) {
  Blade b;
  b.wiper->RotateWiper();
  b.tw.Run(0.8f);
  EXPECT_NEAR(b.Z(), -80, 2);  // 10 - 90 at the end of the first sweep
  b.tw.Run(0.8f);
  EXPECT_NEAR(b.Z(), 10, 2);  // and back
  b.tw.Run(0.5f);             // mid-sweep
  // Shows that the blade has really left its rest angle, as otherwise the return checked below
  // would prove nothing.
  EXPECT_LT(b.Z(), 5);
  b.wiper->StopWiper();
  b.tw.Run(0.8f);
  EXPECT_NEAR(b.Z(), 10, 0.5f);
  b.tw.Run(2.0f);  // and it stays at rest
  EXPECT_NEAR(b.Z(), 10, 0.5f);
}

TEST(RotateObject, DoesNothingWithoutTheTweenManager) {
  Blade b(false);
  b.wiper->RotateWiper();
  b.tw.Run(0.5f);
  // Without the manager the call must leave the blade at its rest angle.
  EXPECT_NEAR(b.Z(), 10, 0.01f);
}

TEST(WaterMovement, PingPongRisesAndFalls) {
  struct Case {
    float t, v;
  };
  // With length 100 the value repeats every 200: 130 is 30 past the top and gives 70, while 230 is
  // 30 into the next period and gives 30.
  for (Case c : {Case{0, 0}, {30, 30}, {100, 100}, {130, 70}, {200, 0}, {230, 30}})
    EXPECT_NEAR(WaterMovement::PingPong(c.t, 100), c.v, 1e-3f) << c.t;
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("Water");
  auto mat = Material::Create("Standard");
  mat->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
  go->AddComponent<MeshRenderer>(Mesh::Plane(10, 10), mat);
  go->AddComponent<WaterMovement>();
  tw.Run(2.0f);
  // Alpha drops from 1 to 0.5 while blue keeps the 0.6 set above, so only the transparency of the
  // colour is replaced.
  EXPECT_NEAR(mat->color().a, 0.5f, 1e-4f);
  EXPECT_NEAR(mat->color().b, 0.6f, 1e-4f);
  EXPECT_NEAR(mat->GetTextureScale("_MainTex").x, 3, 1e-4f);
  float off = mat->GetTextureOffset("_MainTex").x;
  // The expected drift is 0.21 after two seconds; the tolerance of 0.05 equals a little under half
  // a second of movement.
  EXPECT_NEAR(off, 0.15f * 0.7f * 2.0f, 0.05f);
}

TEST(EnableObject, PutsObjectsBackEachTimeItIsShown) {
  TestWorld tw;
  GameObject* holder = tw.world.CreateGameObject("Holder");
  GameObject* crate = tw.world.CreateGameObject("Crate");
  auto* e = holder->AddComponent<EnableObject>();
  e->reactiveObjects = {Ref<GameObject>(crate)};
  e->positions = {{1, 2, 3}};
  e->rotations = {Quat::Euler(0, 90, 0)};
  // The second round shows that the restore happens on every activation and not just the first.
  for (int round = 0; round < 2; ++round) {
    crate->transform().SetLocalPosition({9, 9, 9});
    crate->SetActive(false);
    // The holder must go off first, so that switching it on is a real change of state. No frame
    // runs before the checks, so the crate has to be restored within SetActive itself.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_NEAR(crate->transform().localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(crate->transform().localPosition().z, 3, 1e-5f);
  }
}

TEST(IgnoreUiRaycastWhenInactive, TakesTouchesOnlyWhileActive) {
  TestWorld tw;
  GameObject* parent = tw.world.CreateGameObject("Panel");
  GameObject* go = tw.world.CreateGameObject("Button", &parent->transform());
  auto* filter = go->AddComponent<IgnoreUiRaycastWhenInactive>();
  EXPECT_TRUE(filter->IsRaycastLocationValid({0, 0}));
  // Only the parent is switched off. The button's own flag stays on, so the filter has to go by
  // the state of the whole hierarchy.
  parent->SetActive(false);
  EXPECT_FALSE(filter->IsRaycastLocationValid({0, 0}));
}

TEST(ManualBatch, MergesStaticRenderersByMaterialAndKeepsTheRest) {
  TestWorld tw;
  GameObject* root = tw.world.CreateGameObject("Street");
  auto a = Material::Create("Standard"), b = Material::Create("Standard");
  auto box = Mesh::Box();
  for (int i = 0; i < 6; ++i) {
    GameObject* go = tw.world.CreateGameObject("Post", &root->transform());
    go->transform().SetPosition({float(i) * 2, 0, 0});
    // Odd posts get material a and even ones b, three of each, all within 10 units of the origin.
    go->AddComponent<MeshRenderer>(box, i % 2 ? a : b);
  }
  GameObject* far = tw.world.CreateGameObject("FarPost", &root->transform());
  far->transform().SetPosition({500, 0, 0});  // another cell: its own batch
  far->AddComponent<MeshRenderer>(box, a);
  auto* batch = root->AddComponent<ManualBatch>();
  // Merging is done by the time AddComponent returns, as no frame runs here. The seven boxes end
  // up in three batches: near a, near b and the far a.
  EXPECT_EQ(batch->merged, 7);
  EXPECT_EQ(batch->batches, 3);
  int drawn = 0, triangles = 0;
  // Merged originals stay in the hierarchy but disabled, so counting enabled renderers gives what
  // is drawn. The triangle total then shows that no box was lost or drawn twice.
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
    if (r->enabled()) {
      ++drawn;
      triangles += r->mesh()->triangleCount();
    }
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(triangles, 7 * box->triangleCount());
}

TEST(LensFlareAdjustment, BrightnessFallsWithDistanceWithinItsBounds) {
  struct Case {
    float distance, shown;
  };
  // The value is 4 divided by the distance, capped at 2 and cut to 0 from 80 on: 4 / 1 is capped
  // to 2, 4 / 40 gives 0.1. Distance 0 must give the cap as well.
  for (Case c : {Case{1, 2.0f},
                 {2, 2.0f},
                 {4, 1.0f},
                 {40, 0.1f},
                 {79, 4.0f / 79},
                 {80, 0},
                 {200, 0},
                 {0, 2.0f}})
    EXPECT_NEAR(LensFlareAdjustment::ShownBrightness(4, c.distance), c.shown, 1e-4f) << c.distance;
}

}  // namespace
}  // namespace ronda
