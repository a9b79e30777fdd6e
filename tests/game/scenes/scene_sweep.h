#pragma once
// Sweeps over every scene the game registers, in one language, for checks
// that must cover screens added later too.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/localization_manager.h"
#include "game/core/setting_keys.h"
#include "game/scenes/register.h"
#include "tests/testkit/test_world.h"

namespace ronda {

/// Builds each registered scene in `language` (0 English, 1 Indonesian) in a
/// fresh world and, once it has run three frames, calls `visit` with it.
inline void ForEveryScene(int language,
                          const std::function<void(TestWorld&, const std::string&)>& visit) {
  RegisterGameScenes();
  for (const std::string& scene : Registry::SceneNames()) {
    if (scene.empty()) continue;
    TestWorld tw;
    RegisterGameScenes();
    Settings::SetInt(SettingKeys::Language, language);
    if (LocalizationManager* loc = LocalizationManager::Get()) {
      loc->Init();
      loc->UpdateLanguage();
    }
    tw.world.LoadScene(scene);
    tw.Frames(3);
    if (tw.world.activeScene().name() != scene) continue;  // not a scene of the game
    visit(tw, scene);
  }
}

/// Opens every panel: each opacity group shown and usable, and each hidden UI
/// object switched on.
inline void OpenEverything(World& world) {
  for (CanvasGroup* g : world.FindObjectsOfType<CanvasGroup>(true)) {
    g->SetAlpha(1);
    g->SetInteractable(true);
    g->SetBlocksRaycasts(true);
  }
  for (RectTransform* rt : world.FindObjectsOfType<RectTransform>(true))
    if (!rt->gameObject().activeSelf()) rt->gameObject().SetActive(true);
}

}  // namespace ronda
