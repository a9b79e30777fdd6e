#pragma once
// A traffic light of a junction. Normally it cycles through its lamps on
// their timers, releasing its stop points on green and holding them on red
// (and on yellow when `yellowLightsStopTraffic`). In the traffic-control
// mission it goes dark (its manual lamp shown) and releases its points only
// while the officer stands in its control area, the trigger volume on its
// object; the officer there is told to play the traffic-directing pose. The
// last child of its object is the control-spot marker, shown only then.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/game_types.h"
#include "game/world/ts_light.h"
#include "game/world/ts_point_reference.h"

namespace ronda {

class TrafficManager;
class PlayerInputs;

class TSTrafficLight : public Component, public ITrafficLightMission {
 public:
  std::vector<TSLight> lights;
  TrafficManager* manager = nullptr;
  int trafficLightID = 0;
  std::vector<TSPointReference> pointsNormalLight;
  bool yellowLightsStopTraffic = true;
  bool weHaveManager = false;
  int lightToPlay = 0;
  bool playerInRange = false;
  PlayerInputs* input = nullptr;

  void StartTrafficMission(bool start) override;
  void RegisterIntoLanes();
  void UnRegisterIntoLanes();
  void ChangeReservation(const TSPointReference& p, int ID, int lID);
  /// Under manual control (the traffic-control mission) now.
  bool IsManual() const { return manual_; }
  /// The lamp lit now (NoLights when none is, or under manual control).
  LightType LitLamp() const;

 protected:
  void Start() override;
  void OnDestroy() override;
  // The step the officer enters counts as his first step in the area.
  void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Hold();
  void Release();
  void LampOn(size_t i);
  void LampOff(size_t i);
  void ShowMarker(bool show);
  Routine NormalCycle();
  Routine ManualControl();
  RoutineHandle routine_;
  bool manual_ = false;
  int lit_ = -1;
};

}  // namespace ronda
