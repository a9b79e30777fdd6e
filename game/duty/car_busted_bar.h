#pragma once
// The busting bar of a fleeing car: while the player's car stays inside the
// car's range volume the bar fills, and once it is past `maxBar` the car is
// busted (the mission counter rises once and the car leaves the scene); out
// of range it drains. While the police car is close the fleeing driver
// changes its style every `defTimer` seconds. The bar only moves in the chase
// mode while a mission runs; the range events reach the HUD in every mode.
#include "engine/core/component.h"
#include "game/core/game_types.h"

namespace ronda {

/// The driving style a busting bar shakes up: how fast the fleeing car dares
/// to take corners (share of its top speed) and how hard it accelerates.
class IChaseDrivingStyle {
 public:
  virtual ~IChaseDrivingStyle() = default;
  virtual void SetCautiousSpeedFactor(float factor) = 0;
  virtual void SetAccelSensitivity(float sensitivity) = 0;
};

class CarBustedBar : public Component, public IBustedBar {
 public:
  bool updateBar = false;
  bool isBusted = false;
  float barValue = 0;
  float randomTimer = 3;
  float defTimer = 3;
  /// The car's AI (implements IChaseDrivingStyle); found on the object when unset.
  Ref<Component> carAIControl;
  int maxBar = 100;
  int minBar = 0;
  int incSpeed = 25;  // units per second in range
  int decSpeed = 10;  // units per second out of range

  float SliderValue() const override { return maxBar > 0 ? barValue / float(maxBar) : 0.0f; }
  void SetUpdateBar(bool v) { updateBar = v; }

  /// One frame of the bar (what Update runs).
  void Tick(float dt);
  /// One physics step with the player's car in range (what OnTriggerStay runs).
  void InRange(float dt);

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  IChaseDrivingStyle* Style() const;
  void ChangeDrivingStyle(float dt);
};

}  // namespace ronda
