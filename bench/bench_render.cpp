// Renderer and UI drawing costs on the CPU.
//
// BM_Render_Submit2000 is the engine's share of a 2,000-object frame against a
// null backend: gather, cull, sort and batch for the camera and the sun's
// shadow, and pack the instance data the GL backend uploads. It needs no display.
// BM_Render_Frame2000_GL draws the same frame through the OpenGL backend in a
// small hidden window (run under xvfb-run) and reports the main thread's CPU
// time; with a software driver (llvmpipe) that includes its vertex processing,
// which a GPU does instead, so read it as an upper bound.
#include <benchmark/benchmark.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_resources.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"

using namespace ronda;

namespace {

// A block of a city: 2,000 boxes, cylinders and spheres with 12 materials,
// a sun with shadows and a camera looking across them.
Camera* BuildCity(World& world) {
  World::BuildScope scope(world);
  std::shared_ptr<Mesh> meshes[3] = {Mesh::Box(), Mesh::Cylinder(0.5f, 1, 16),
                                     Mesh::Sphere(0.5f, 16, 12)};
  std::vector<std::shared_ptr<Material>> mats;
  for (int i = 0; i < 12; ++i) {
    auto m = Material::Create("Standard");
    m->SetColor(Color(0.3f + 0.05f * i, 0.5f, 0.8f - 0.05f * i));
    m->SetFloat("_Glossiness", i % 3 ? 0.1f : 0.7f);
    mats.push_back(m);
  }
  world.CreateGameObject("Ground")->AddComponent<MeshRenderer>(Mesh::Plane(400, 400), mats[0]);
  for (int i = 0; i < 2000; ++i) {
    GameObject* go = world.CreateGameObject("Prop");
    go->transform().SetPosition({float(i % 50) * 4 - 100, 0.5f, float(i / 50) * 4 - 20});
    go->transform().SetEulerAngles({0, float(i * 37 % 360), 0});
    go->transform().SetLocalScale({1, 1 + float(i % 5), 1});
    go->AddComponent<MeshRenderer>(meshes[i % 3], mats[size_t(i * 7 % 12)]);
  }
  GameObject* sun = world.CreateGameObject("Sun");
  sun->transform().SetEulerAngles({45, 30, 0});
  sun->AddComponent<Light>(LightType::Directional);
  RenderSettings::SetSkybox(Material::Create("Skybox/Procedural"));
  GameObject* cam = world.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 25, -60});
  cam->transform().LookAt(Vector3(0, 0, 60));
  auto* c = cam->AddComponent<Camera>();
  c->SetFarClipPlane(500);
  return c;
}

}  // namespace

// Does what the GL backend does on the CPU each frame, minus the GL calls.
class NullBackend : public RenderBackend {
 public:
  void RenderFrame(World& world) override {
    Graphics& g = world.Get<Graphics>();
    queue.Gather(g);
    Camera* cam = Camera::main();
    if (!cam) return;
    queue.BuildView(*cam, g.frame(), view);
    Matrix4 light =
        glm::ortho(-30.f, 30.f, -30.f, 30.f, -100.f, 100.f) * cam->worldToCameraMatrix();
    queue.BuildShadowCasters(light, -1, shadows);
    Pack(shadows);
    Pack(view.opaque);
    Pack(view.transparent);
  }
  void Pack(const RenderList& list) {
    instances.resize(list.items.size() * 16);
    for (size_t i = 0; i < list.items.size(); ++i)
      std::memcpy(&instances[i * 16], &queue.objects()[list.items[i].object].model[0][0], 64);
    benchmark::DoNotOptimize(instances.data());
  }
  RenderQueue queue;
  CameraView view;
  RenderList shadows;
  std::vector<float> instances;
};

static void BM_Render_Submit2000(benchmark::State& state) {
  World world;
  BuildCity(world);
  world.Step(1.0f / 30);
  NullBackend backend;
  for (auto _ : state) backend.RenderFrame(world);
  state.counters["visible"] = double(backend.view.opaque.items.size());
  state.counters["batches"] = double(backend.view.opaque.batches.size());
}
BENCHMARK(BM_Render_Submit2000)->Unit(benchmark::kMillisecond);

static void BM_Render_Frame2000_GL(benchmark::State& state) {
  std::string why;
  if (!Window::DisplayAvailable(&why)) {
    state.SkipWithError(("needs a display (run under xvfb-run): " + why).c_str());
    return;
  }
  Window window;
  WindowOptions o;
  o.width = 320;
  o.height = 180;
  o.hidden = true;
  if (!window.Open(o, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  GlRenderer renderer;
  if (!renderer.Init(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  World world;
  BuildCity(world);
  Graphics& g = world.Get<Graphics>();
  g.SetScreenSize(window.width(), window.height());
  renderer.SetWindowSize(window.width(), window.height());
  g.SetBackend(&renderer);
  for (int i = 0; i < 3; ++i) {  // uploads and shader builds happen here
    world.Step(1.0f / 30);
    window.Swap();
  }
  for (auto _ : state) {
    renderer.RenderFrame(world);
    state.PauseTiming();
    window.Swap();  // lets the driver finish, outside the measurement
    state.ResumeTiming();
  }
  state.counters["draws"] = double(renderer.lastStats().drawCalls);
  state.counters["objects"] = double(renderer.lastStats().visibleObjects);
  g.SetBackend(nullptr);
}
BENCHMARK(BM_Render_Frame2000_GL)->Unit(benchmark::kMillisecond);

// A menu screen of 300 elements: 60 rows of a panel, an icon, a label with
// rich text, a price and a button. With an argument of 1 every label changes
// every frame (a worst case: each is laid out again).
static void BM_UI_Draw300(benchmark::State& state) {
#ifdef RONDA_GENERATED_ASSETS
  AddResourceSearchPath(RONDA_GENERATED_ASSETS);
#endif
  const bool changing = state.range(0) != 0;
  World world;
  world.Get<UISystem>().SetScreenSize(1280, 720);
  UiRenderer ui;
  std::vector<Text*> labels;
  {
    World::BuildScope scope(world);
    RectTransform* root = CreateUIObject("Canvas");
    root->gameObject().AddComponent<Canvas>();
    root->gameObject().AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};
    for (int i = 0; i < 60; ++i) {
      RectTransform* row = CreateUIObject("Row", root);
      row->SetAnchors({0, 1}, {0, 1});
      row->SetPivot({0, 1});
      row->SetAnchoredPosition({float(i % 3) * 420 + 10, -float(i / 3) * 36 - 10});
      row->SetSizeDelta({400, 32});
      row->gameObject().AddComponent<Image>()->SetColor(Color(0.1f, 0.12f, 0.16f, 0.9f));
      RectTransform* icon = CreateUIObject("Icon", row);
      icon->SetSizeDelta({28, 28});
      icon->gameObject().AddComponent<Image>();
      RectTransform* label = CreateUIObject("Label", row);
      label->SetAnchors({0, 0}, {1, 1});
      label->SetSizeDelta({-80, 0});
      auto* t = label->gameObject().AddComponent<Text>();
      t->SetText("<b>Mobil " + std::to_string(i) + "</b> <color=#FFD24A>Rp. 250.000</color>");
      t->SetFontSize(18);
      labels.push_back(t);
      RectTransform* price = CreateUIObject("Price", row);
      price->SetSizeDelta({80, 28});
      price->gameObject().AddComponent<Text>()->SetText(std::to_string(i * 5) + " km/h");
      RectTransform* button = CreateUIObject("Buy", row);
      button->SetSizeDelta({60, 28});
      button->gameObject().AddComponent<Image>();
      button->gameObject().AddComponent<Button>();
    }
  }
  float time = 0;
  ui.Build(world, 1280, 720, time);
  int n = 0;
  for (auto _ : state) {
    time += 1.0f / 30;
    if (changing) {
      state.PauseTiming();
      ++n;
      for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->SetText("<b>Mobil " + std::to_string(i) + "</b> <color=#FFD24A>Rp. " +
                           std::to_string(n) + ".000</color>");
      state.ResumeTiming();
    }
    ui.Build(world, 1280, 720, time);
  }
  state.counters["vertices"] = double(ui.vertexCount());
  state.counters["commands"] = double(ui.drawCommandCount());
}
BENCHMARK(BM_UI_Draw300)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
