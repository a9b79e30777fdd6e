#pragma once
// Gives the player's vehicle in the city the siren sounds imported in the
// garage: tone i plays the imported WAV while "SelectedSiren<i>" is 1 and the
// file is there, else its own built-in tone.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;

class CustomSirens : public Component {
 public:
  /// The city's player vehicles by index (the selected one is changed).
  std::vector<Ref<GameObject>> vehicleList;
  /// Tones replaced on the selected vehicle (for the dump).
  std::vector<int> imported;

  /// Replaces the tones of `vehicle`; returns how many were replaced.
  int Apply(GameObject& vehicle);

 protected:
  void Start() override;
};

}  // namespace ronda
