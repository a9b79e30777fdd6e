/*
 * At start, swaps the selected vehicle's siren clips for imported ones, slot by slot, and records
 * which slots changed. The car audio is looked up first and the bike's clip list only if there is
 * none.
 */
#include "game/vehicles/custom_sirens.h"

#include "engine/core/game_object.h"
#include "engine/kits/vehicle/vehicle_audio.h"
#include "engine/storage/key_value_store.h"
#include "game/core/setting_keys.h"
#include "game/ui/helper.h"
#include "game/vehicles/bike_control.h"

namespace ronda {

void CustomSirens::Start() {
  int v = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  if (v >= 0 && v < int(vehicleList.size()) && vehicleList[size_t(v)]) Apply(*vehicleList[size_t(v)]);
}

int CustomSirens::Apply(GameObject& vehicle) {
  imported.clear();
  std::vector<AudioClipPtr>* clips = nullptr;
  if (auto* audio = vehicle.GetComponentInChildren<VehicleAudio>(true)) clips = &audio->sirineAudioClips;
  else if (auto* bike = vehicle.GetComponentInChildren<BikeControl>(true)) clips = &bike->bikeSounds.sirineClips;
  if (!clips) return 0;
  for (size_t i = 0; i < clips->size(); ++i) {
    // The slot index serves both the setting and the file name: slot 2 loads car_sirine_2.
    if (Settings::GetInt(SettingKeys::SelectedSiren(int(i)), 0) != 1) continue;
    AudioClipPtr clip = Helper::LoadSiren("car_sirine_" + std::to_string(i), false);
    // A failed load, or the clip already in place, leaves the slot alone and uncounted.
    if (!clip || clip == (*clips)[i]) continue;
    (*clips)[i] = clip;
    imported.push_back(int(i));
  }
  return int(imported.size());
}

}  // namespace ronda
