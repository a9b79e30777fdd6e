#pragma once
// Getting in and out: notices the walking officer standing at the vehicle,
// offers entering and leaving through the event hub, raises the enter/exit
// event on "I"/"O" (or the touch buttons), switches the windscreen rain layer
// on rain events and reports pedestrians the vehicle runs into.
#include <functional>

#include "engine/core/component.h"

namespace ronda {

class VehicleVisualEffects;
class PedestrianController;
class GameObject;

class VehicleEvents : public Component {
 public:
  bool playerInTriggerArea = false;
  VehicleVisualEffects* vehicleVisualEffects = nullptr;
  PedestrianController* pc = nullptr;
  bool isColliding = false;

  VehicleVisualEffects* VehicleEffects() const { return vehicleVisualEffects; }

  /// Hub handlers.
  void OnAnyPlayerEnterExitCar(VehicleEvents* vehicle, bool enter);
  void OnWeatherRain(bool rain);

  /// Finds the pedestrian controller on the object two levels above a hit
  /// collider tagged "TrafficCar" (installed by the pedestrians; unset: none).
  static inline std::function<PedestrianController*(GameObject&)> findPedestrian;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(Collision& collision) override;
  void OnCollisionExit(Collision& collision) override;

 private:
  bool CanEnter() const;
  bool CanExit() const;
};

}  // namespace ronda
