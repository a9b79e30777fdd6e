// The garage menu, reduced to what the career needs: progress, settings and
// one button per career mode.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/data_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scenes_manager.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/ads_manager.h"
#include "game/ui/helper.h"

namespace ronda {

void BuildGarageScene(World& world) {
  World::BuildScope scope(world);
  BuildSceneCore(world);
  GameObject* data = world.CreateGameObject("Data");
  data->AddComponent<DataManager>();
  data->AddComponent<SaveManager>();

  RectTransform* canvas = UIKit::Canvas(world, "MenuCanvas", 0);
  UIKit::Label(canvas, "Title", {0, 400}, {1200, 120}, "GARASI", 72);
  for (int mode = 0; mode < 5; ++mode) {
    std::string title = Helper::GetLocalizeString("MISSION_MODE_" + std::to_string(mode + 1));
    UIKit::MakeButton(canvas, "CareerMode" + std::to_string(mode), {0, 220.0f - 130.0f * mode},
                      {700, 110}, title, [mode] {
                        PlayerPrefs::SetInt("Multiplayer", 0);
                        if (AdsManager::Instance) AdsManager::Instance->ShowOnlyInterstitial();
                        ScenesManager::SetGameMode(mode);
                        if (ScenesManager::Instance) ScenesManager::Instance->LoadScene(SceneNames::City);
                      });
  }
}

}  // namespace ronda
