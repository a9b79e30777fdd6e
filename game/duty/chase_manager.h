#pragma once
// The chase content of the city: its object groups the fleeing cars and
// their circuits, and switches itself off unless the chase mode is played
// offline. Each time a chase mission starts, the cars busted in an earlier
// one are put back at the start of their circuits, so the mission can be
// played again.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;
class CarBustedBar;

/// A fleeing car's route: the lanes of the traffic kit's lane graph it loops
/// through, first lane first.
struct WaypointCircuit {
  std::vector<int> lanes;
};

class ChaseManager : public SingletonComponent<ChaseManager> {
 public:
  std::vector<WaypointCircuit> waypointCircuits;
  /// The fleeing cars, each with its CarBustedBar, and the circuit it drives.
  struct FleeingCar {
    Ref<GameObject> car;
    int circuit = 0;
    int startLane = -1;    // the lane it starts on (a lane of its circuit)
    float startAlong = 0;  // metres along that lane
  };
  std::vector<FleeingCar> fleeingCars;

  /// Puts every fleeing car back at the start of its circuit, active, with an
  /// empty bar.
  void ResetCars();
  /// The bars of the fleeing cars still in the chase (not busted).
  std::vector<CarBustedBar*> Bars() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool missionWasRunning_ = false;
};

}  // namespace ronda
