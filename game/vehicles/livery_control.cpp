/*
 * Maps the selected vehicle to a livery name, builds a numbered texture path from it and hands
 * that path to the vehicle's livery target.
 */
#include "game/vehicles/livery_control.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/vehicles/carrier_control.h"

namespace ronda {

void LiveryControl::Start() {
  // Pairing stops at the shorter list, and a repeated key keeps its last value.
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i) liveryNameList[keys[i]] = values[i];
}

void LiveryControl::LoadLiveryByIndex(int liveryIndex) {
  int v = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  auto name = liveryNameList.find(v);
  if (name == liveryNameList.end()) return;
  std::string textureName = name->second + "_" + std::to_string(liveryIndex);
  std::string resource = "Textures/" + textureName;
  // The extension list serves the existence test alone; SetLivery gets the path without an
  // extension.
  if (Resources::FindFile(resource, {".png", ".jpg", ".jpeg"}).empty()) return;

  GameObject* vehicle = nullptr;
  // An installed hook decides alone: a null from it ends the load with no fallback to the career
  // list.
  if (shopVehicle) {
    vehicle = shopVehicle(v);
  } else if (CarrierControl::Instance && v >= 0 &&
             v < int(CarrierControl::Instance->vehicleList.size())) {
    vehicle = CarrierControl::Instance->vehicleList[size_t(v)].get();
  }
  if (!vehicle) return;
  auto* target = vehicle->GetComponentInChildren<ILiveryTarget>(true);
  if (!target) return;
  Log::Info("Texture Name: " + textureName);
  target->SetLivery(resource);
}

}  // namespace ronda
