/*
 * Reports the player's chosen vehicle as JSON for the automation dump. PlayerVehicle reads the
 * selection from the settings, finds the vehicle in GameSetting's list and looks through its
 * components for the livery texture and siren clips. It fills the object step by step, so a
 * missing piece leaves out its keys and the rest still appears.
 */
#include "game/scenes/player_vehicle_extras.h"

#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_audio.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_setting.h"
#include "game/core/setting_keys.h"
#include "game/scenes/street_dump.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {

// Without a GameSetting the section is JSON null. With an index outside the list it still carries
// the driving data, index and livery, but no name, texture or sirens.
nlohmann::json PlayerVehicle() {
  GameSetting* setting = World::Current().FindObjectOfType<GameSetting>(true);
  if (!setting) return nullptr;
  nlohmann::json j;
  AddVehicleDriving(j);
  int v = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  j["index"] = v;
  j["livery"] = Settings::GetInt(SettingKeys::SelectedLivery(v), 0);
  GameObject* go = v >= 0 && v < int(setting->vehicleList.size())
                       ? setting->vehicleList[size_t(v)].get()
                       : nullptr;
  if (!go) return j;
  j["name"] = go->name();
  j["active"] = go->activeInHierarchy();
  if (auto* fx = go->GetComponentInChildren<VehicleVisualEffects>(true))
    if (!fx->liveryRenderers.empty() && fx->liveryRenderers[0])
      if (Material* m = fx->liveryRenderers[0]->sharedMaterial())
        if (Texture* t = m->GetTexture(Material::kMainTex)) {
          j["texture"] = t->name();
          // An imported picture or painted skin comes from the data folder.
          const std::string& data = AppPaths::DataDir();
          // rfind with position 0 tests for a prefix. The added slash keeps a sibling folder out:
          // for "/d", "/d/a.png" counts and "/data/a.png" does not.
          j["customLivery"] = !data.empty() && t->name().rfind(data + "/", 0) == 0;
          j["textureSize"] = {t->width(), t->height()};
        }
  std::vector<AudioClipPtr>* clips = nullptr;
  if (auto* audio = go->GetComponentInChildren<VehicleAudio>(true))
    clips = &audio->sirineAudioClips;
  else if (auto* bike = go->GetComponentInChildren<BikeControl>(true))
    clips = &bike->bikeSounds.sirineClips;
  nlohmann::json sirens = nlohmann::json::array();
  if (clips)
    for (const auto& c : *clips) {
      nlohmann::json cj;
      // An empty slot is written as zeros, so positions in the array still match the clip list.
      cj["frames"] = c ? c->samples() : 0;
      cj["channels"] = c ? c->channels() : 0;
      cj["rate"] = c ? c->frequency() : 0;
      sirens.push_back(cj);
    }
  j["sirens"] = sirens;
  return j;
}

}  // namespace

void RegisterPlayerVehicleDump() { Automation::RegisterDumpSection("vehicle", PlayerVehicle); }

}  // namespace ronda
