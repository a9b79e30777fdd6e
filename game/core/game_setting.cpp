/*
 * Applies the stored choices to the city scene on Start: one steering control is shown, and
 * offline one vehicle with its livery. Online, the listed vehicles are all hidden. The settings
 * manager, when there is one, applies its part last.
 */
#include "game/core/game_setting.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/core/setting_manager.h"

namespace ronda {

void GameSetting::Start() { ApplyInGameSetting(); }

void GameSetting::HideAllCars() {
  for (auto& v : vehicleList)
    if (v) v->SetActive(false);
}

std::string GameSetting::LiveryTexture(int vehicle, int livery) const {
  // The empty result tells ApplyInGameSetting to leave the livery alone.
  if (vehicle < 0 || vehicle >= int(liveryNameList.size())) return "";
  std::string name = liveryNameList[size_t(vehicle)] + "_" + std::to_string(livery);
  if (livery == 3) {
    std::string file = AppPaths::DataDir() + "/Textures/" + name + ".jpg";
    // With the error code overload a failed file check counts as no file instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return file;
  }
  return "Textures/" + name;
}

void GameSetting::ApplyInGameSetting() {
  int steer = Settings::GetInt(SettingKeys::SteerMode, 0);
  for (size_t i = 0; i < steers.size(); ++i)
    if (steers[i]) steers[i]->SetActive(int(i) == steer);

  if (OnlineState::IsOnline()) {
    HideAllCars();
  } else {
    int v = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
    int l = Settings::GetInt(SettingKeys::SelectedLivery(v), 0);
    std::string texture = LiveryTexture(v, l);
    GameObject* vehicle =
        v >= 0 && v < int(vehicleList.size()) ? vehicleList[size_t(v)].get() : nullptr;
    if (vehicle && !texture.empty())
      if (auto* target = vehicle->GetComponentInChildren<ILiveryTarget>(true))
        target->SetLivery(texture);
    // Hiding everything first leaves at most the selected vehicle active; an index outside the
    // list leaves none.
    HideAllCars();
    if (vehicle) vehicle->SetActive(true);
  }
  if (SettingManager::Instance) SettingManager::Instance->ApplyEveryLoadScene();
}

}  // namespace ronda
