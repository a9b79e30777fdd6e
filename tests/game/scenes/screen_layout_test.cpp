// Controls side by side in one panel never overlap or touch: two buttons (or a
// field and a button) sharing an edge read as one and a tap near the seam
// picks either. Every registered scene is built in both languages with every
// panel opened, so screens added later are covered too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/localization_manager.h"
#include "game/core/setting_keys.h"
#include "game/scenes/register.h"
#include "tests/game/scenes/scene_sweep.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Rectangles closer than this (canvas units of the 1920 x 1080 screen) touch.
constexpr float kGap = 4;

bool TooClose(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() + kGap && b.xMin() < a.xMax() + kGap && a.yMin() < b.yMax() + kGap &&
         b.yMin() < a.yMax() + kGap;
}

// The controls directly under one parent, with their names and canvas rectangles.
std::vector<std::string> CrowdedControls(World& world) {
  std::vector<std::string> crowded;
  for (RectTransform* parent : world.FindObjectsOfType<RectTransform>()) {
    std::vector<std::pair<std::string, Rect>> controls;
    for (Transform* child : parent->transform().children()) {
      GameObject& go = child->gameObject();
      if (!go.activeInHierarchy() || !go.GetComponent<Selectable>()) continue;
      RectTransform* rt = go.GetComponent<RectTransform>();
      if (!rt) continue;
      Rect r = rt->GetWorldRect();
      if (r.width <= 0 || r.height <= 0) continue;
      controls.emplace_back(go.name(), r);
    }
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j)
        if (TooClose(controls[i].second, controls[j].second))
          crowded.push_back(parent->gameObject().name() + ": " + controls[i].first + " / " +
                            controls[j].first);
  }
  return crowded;
}

TEST(ScreenLayout, ControlsInOnePanelKeepApart) {
  RegisterGameScenes();
  ASSERT_FALSE(Registry::SceneNames().empty());
  std::vector<std::string> checked;
  for (int language : {0, 1}) {
    ForEveryScene(language, [&](TestWorld& tw, const std::string& scene) {
      SCOPED_TRACE(scene + " in language " + std::to_string(language));
      checked.push_back(scene);
      OpenEverything(tw.world);
      tw.Frames(2);
      for (const std::string& c : CrowdedControls(tw.world)) ADD_FAILURE() << c;
    });
  }
  // The menus and the city at least, in both languages.
  EXPECT_GE(checked.size(), 6u);
}

}  // namespace
}  // namespace ronda
