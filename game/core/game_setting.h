#pragma once
// City set-up: the chosen steering control and the player's selected vehicle
// with its livery.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;

class GameSetting : public Component {
 public:
  std::vector<Ref<GameObject>> steers;       // one per "SteerMode" value
  std::vector<Ref<GameObject>> vehicleList;  // the city's player vehicles by index
  std::vector<std::string> liveryNameList;   // livery base name per vehicle index

  void ApplyInGameSetting();
  void HideAllCars();
  /// The texture for livery `livery` of vehicle `vehicle`: the player's imported
  /// picture for slot 3 when it exists, else the built-in "Textures/<base>_<slot>".
  std::string LiveryTexture(int vehicle, int livery) const;

 protected:
  void Start() override;
};

}  // namespace ronda
