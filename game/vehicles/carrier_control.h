#pragma once
// Holder of the career menu's vehicle card items.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace ronda {

class Itembar;

class CarrierControl : public Component {
 public:
  static inline CarrierControl* current = nullptr;

  Itembar* vehicleStatus = nullptr;
  Itembar* vehicleName = nullptr;
  Itembar* vehicleBuy = nullptr;
  Itembar* vehicleUse = nullptr;
  std::vector<Ref<GameObject>> vehicleList;
  int vehicleIndex = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ronda
