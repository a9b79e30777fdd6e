#pragma once
// Holder of the career menu's vehicle card items.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class Itembar;

class CarrierControl : public SingletonComponent<CarrierControl> {
 public:
  Itembar* vehicleStatus = nullptr;
  Itembar* vehicleName = nullptr;
  Itembar* vehicleBuy = nullptr;
  Itembar* vehicleUse = nullptr;
  std::vector<Ref<GameObject>> vehicleList;
  int vehicleIndex = 0;
};

}  // namespace ronda
