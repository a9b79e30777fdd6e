/*
 * Drives the showroom from one number, vehicleIndex, which is a preview until UseVehicle stores it
 * as the selected vehicle. Stepping changes the index, rewrites the texts and buttons, and then
 * Show swaps the visible vehicle and tells the camera, garage and shadow about it. ResetVehicle
 * drops the preview and goes back to the stored choice. Buying passes through DataManager, whose
 * callback saves the game and refreshes the display.
 */
#include "game/ui/shop_control.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data_manager.h"
#include "game/core/save_manager.h"
#include "game/core/setting_keys.h"
#include "game/player/camera_zoom_orbit.h"
#include "game/ui/garage_control.h"
#include "game/ui/helper.h"
#include "game/ui/itembar.h"
#include "game/ui/shadow_manager.h"
#include "game/ui/status_control.h"
#include "game/ui/warning_control.h"
#include "game/vehicles/vehicle_stats.h"

namespace ronda {

void ShopControl::OnDestroy() {
  if (current == this) current = nullptr;
}

std::string ShopControl::Bars(int level) {
  std::string out;
  // Level 3 gives three coloured bars and seven plain ones; a level above 10 fills all ten and one
  // of zero or less fills none.
  for (int k = 0; k < 10; ++k) out += k < level ? kBarOn : kBarOff;
  return out;
}

std::string ShopControl::StatsText(int speed, int accel, int brake) {
  return Helper::GetLocalizeString("SPEED") + "<br>" + Bars(speed) + "<br>" +
         Helper::GetLocalizeString("ACCEL") + "<br>" + Bars(accel) + "<br>" +
         Helper::GetLocalizeString("BRAKE") + "<br>" + Bars(brake);
}

GameObject* ShopControl::shownVehicle() const {
  if (vehicleIndex < 0 || vehicleIndex >= int(vehicleList.size())) return nullptr;
  return vehicleList[size_t(vehicleIndex)].get();
}

// Everything is hidden first so that one vehicle at most stays active. The shadow update comes
// last because it looks for the active vehicle in its own list.
void ShopControl::Show(bool raise) {
  for (auto& v : vehicleList)
    if (v) v->SetActive(false);
  GameObject* go = shownVehicle();
  if (go) {
    // The lift is added to the current position, not to a fixed rest height.
    if (raise) go->transform().SetPosition(go->transform().position() + Vector3(0, 0.2f, 0));
    go->SetActive(true);
    if (CameraZoomOrbit::current) CameraZoomOrbit::current->ChangeTarget(go);
  }
  if (GarageControl::current) GarageControl::current->LoadLivery(vehicleIndex);
  if (ShadowManager::Instance) ShadowManager::Instance->UpdateShadow();
}

void ShopControl::ResetVehicle() {
  int selected = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  // vehicleIndex starts at -1, so the call from Start does not stop here for a stored index of 0
  // or more.
  if (vehicleIndex == selected) return;
  vehicleIndex = selected;
  Show(false);
}

void ShopControl::PrevVehicle() {
  if (vehicleList.empty()) return;
  int n = int(vehicleList.size());
  // Wraps at the front: with five vehicles, 0 goes to 4, and so does the initial -1.
  vehicleIndex = vehicleIndex <= 0 ? n - 1 : vehicleIndex - 1;
  UpdateVehicleStats();
  SelectVehicle();
}

void ShopControl::NextVehicle() {
  if (vehicleList.empty()) return;
  int n = int(vehicleList.size());
  vehicleIndex = vehicleIndex >= n - 1 ? 0 : vehicleIndex + 1;
  UpdateVehicleStats();
  SelectVehicle();
}

void ShopControl::SelectVehicle() { Show(true); }

void ShopControl::UpdateVehicleStats() {
  // The levels stay at zero, giving plain bars, when there is no vehicle at this index or it
  // carries no VehicleStats.
  std::array<int, 3> levels{0, 0, 0};
  if (GameObject* go = shownVehicle())
    if (auto* stats = go->GetComponentInChildren<VehicleStats>(true))
      levels = stats->GetVehicleStats();
  if (vehicleStatus) vehicleStatus->SetText(StatsText(levels[0], levels[1], levels[2]));
  const CarData* car = DataManager::CarOf(vehicleIndex);
  if (vehicleName) vehicleName->SetText(car ? car->name : std::string());
  bool owned = DataManager::PlayerDatas.OwnsVehicle(vehicleIndex);
  bool selected = vehicleIndex == Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  // An unowned vehicle shows its price on an enabled buy button; an owned one shows PURCHASED on a
  // disabled button. The use button needs a vehicle that is owned and not already selected.
  if (vehicleBuy) {
    vehicleBuy->SetChildText(owned ? Helper::GetLocalizeString("PURCHASED")
                                   : Helper::StringDot(car ? car->price : 0, true));
    vehicleBuy->ButtonInteractable(!owned);
  }
  if (vehicleUse) {
    vehicleUse->SetChildText(Helper::GetLocalizeString(selected ? "SELECTED" : "SELECT"));
    vehicleUse->ButtonInteractable(owned && !selected);
  }
}

void ShopControl::BuyVehicle() {
  DataManager::BuyVehicle(vehicleIndex, [this](bool ok) {
    if (!ok) {
      if (WarningControl::current)
        WarningControl::current->ShowWarning(WarningMode::NOT_ENOUGH_MONEY);
      return;
    }
    // Reached only after a successful purchase, so a refused one leaves the save and the display
    // as they were.
    SaveManager::SaveBySerialization();
    if (StatusControl::current) StatusControl::current->UpdatePlayerStats();
    if (WarningControl::current) WarningControl::current->ShowWarning(WarningMode::BUY_VEHICLE_OK);
    UpdateVehicleStats();
  });
}

void ShopControl::UseVehicle() {
  // Stored before the refresh, since UpdateVehicleStats reads the setting back to show SELECTED
  // and disable the button.
  Settings::SetInt(SettingKeys::SelectedVehicle, vehicleIndex);
  if (WarningControl::current) WarningControl::current->ShowWarning(WarningMode::USE_VEHICLE_OK);
  UpdateVehicleStats();
}

}  // namespace ronda
