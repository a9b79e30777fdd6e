#pragma once
// Loads a built-in livery texture for the garage's selected vehicle by livery
// number ("Textures/<vehicle livery name>_<number>").
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;

class LiveryControl : public SingletonComponent<LiveryControl> {
 public:
  std::vector<int> keys;
  std::vector<std::string> values;
  std::map<int, std::string> liveryNameList;

  /// The shop's vehicle object for a vehicle index (installed by the garage;
  /// unset: the career menu's vehicle list of CarrierControl).
  static inline std::function<GameObject*(int)> shopVehicle;

  void LoadLiveryByIndex(int liveryIndex);

 protected:
  void Start() override;
};

}  // namespace ronda
