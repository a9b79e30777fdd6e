// Cost of the UI model per frame: layout and draw-list building, hit-testing a
// tap, and advancing tweens.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"

using namespace ronda;

namespace {

// A HUD-sized tree of 300 elements: 10 panels (in canvas groups, with a vertical
// layout) holding 29 rows each of buttons, labels and filled bars.
RectTransform* BuildTree(World& world) {
  world.MakeCurrent();
  world.Get<UISystem>().SetScreenSize(1920, 1080);
  RectTransform* root = CreateUIObject("Canvas");
  root->gameObject().AddComponent<Canvas>();
  root->gameObject().AddComponent<CanvasScaler>();
  for (int p = 0; p < 10; ++p) {
    RectTransform* panel = CreateUIObject("Panel", root);
    panel->SetAnchors({0.1f * p, 0}, {0.1f * p + 0.1f, 1});
    panel->SetSizeDelta({-8, -8});
    panel->gameObject().AddComponent<Image>();
    panel->gameObject().AddComponent<CanvasGroup>();
    auto* v = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    v->spacing = 4;
    v->childControlHeight = true;
    v->childControlWidth = true;
    for (int i = 0; i < 29; ++i) {
      RectTransform* row = CreateUIObject("Row", panel);
      row->gameObject().AddComponent<LayoutElement>()->preferredHeight = 30;
      switch (i % 3) {
        case 0:
          row->gameObject().AddComponent<Image>()->SetSprite("button");
          row->gameObject().AddComponent<Button>();
          break;
        case 1:
          row->gameObject().AddComponent<Text>()->SetText(
              "<color=red>TIME</color> 01:00<br><b>5</b>");
          break;
        default: {
          auto* img = row->gameObject().AddComponent<Image>();
          img->SetType(Image::Type::Filled);
          img->SetFillAmount(0.5f);
        }
      }
    }
  }
  return root;
}

}  // namespace

// Layout pass plus the back-to-front draw list of a 300-element tree.
static void BM_UI_DrawList300(benchmark::State& state) {
  World world;
  BuildTree(world);
  std::vector<UIDrawItem> items;
  for (auto _ : state) {
    BuildUIDrawList(world, items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = double(items.size());
}
BENCHMARK(BM_UI_DrawList300)->Unit(benchmark::kMicrosecond);

// A full tap (press and release with hit-tests) on the 300-element tree.
static void BM_UI_Tap300(benchmark::State& state) {
  World world;
  BuildTree(world);
  EventSystem& es = world.Get<EventSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(es.TapAt({1800, 500}));
}
BENCHMARK(BM_UI_Tap300)->Unit(benchmark::kMicrosecond);

// One frame of 1,000 running scale and fade tweens.
static void BM_Tween_Advance1k(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  TweenSystem& tweens = world.Get<TweenSystem>();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 500; ++i) {
    GameObject* go = world.CreateGameObject("t");
    auto* group = go->AddComponent<CanvasGroup>();
    tweens.Scale(*go, {2, 2, 2}, 1).SetEase(EaseType::OutBack).SetLoopPingPong();
    tweens.Alpha(*group, 0, 1).SetEase(EaseType::InOutSine).SetLoopPingPong();
  }
  for (auto _ : state) tweens.Advance(1.0f / 60, 1.0f / 60);
}
BENCHMARK(BM_Tween_Advance1k)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
