#pragma once
// The showroom: steps through every vehicle with its speed, acceleration and
// brake bars, buys it and chooses it for play ("SelectedVehicle").
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class Itembar;

class ShopControl : public Component {
 public:
  static inline ShopControl* current = nullptr;
  static constexpr const char* kBarOn = "<sprite=8 color=#2AB081>";
  static constexpr const char* kBarOff = "<sprite=8>";

  std::vector<Ref<GameObject>> vehicleList;
  int vehicleIndex = -1;
  Ref<Itembar> vehicleStatus, vehicleName, vehicleBuy, vehicleUse;

  /// Ten bar sprites: the first `level` coloured.
  static std::string Bars(int level);
  /// "SPEED<br>bars<br>ACCEL<br>bars<br>BRAKE<br>bars" in the current language.
  static std::string StatsText(int speed, int accel, int brake);

  void ResetVehicle();
  void PrevVehicle();
  void NextVehicle();
  void UpdateVehicleStats();
  void SelectVehicle();
  void BuyVehicle();
  void UseVehicle();
  GameObject* shownVehicle() const;

 protected:
  void Awake() override { current = this; }
  void Start() override { ResetVehicle(); }
  void OnDestroy() override;

 private:
  void Show(bool raise);
};

}  // namespace ronda
