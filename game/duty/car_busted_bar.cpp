/*
 * Fills or drains a fleeing car's bar and raises events as the player comes and goes. The trigger
 * callbacks set updateBar and vary the driving style; Tick, run from Update, moves the value and
 * decides the bust. Busting deactivates the object, so OnDisable resets the state and a car
 * switched on again starts empty.
 */
#include "game/duty/car_busted_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_random.h"

namespace ronda {

namespace {
// Without a manager instance the static event is invoked directly, so its listeners still hear of
// it.
void RaiseInDistance(bool active, IBustedBar* bar) {
  if (EventSystemManager::Instance)
    EventSystemManager::Instance->OnEnemyInDistance(active, bar);
  else
    EventSystemManager::onEnemyInDistance.Invoke(active, bar);
}
// A uniform float draw in [lo, hi] through the game's one random source.
float Uniform(float lo, float hi) {
  int k = GameRandom::Current().Range(0, 1000);
  return lo + (hi - lo) * float(k) / 1000.0f;
}
}  // namespace

void CarBustedBar::Awake() {
  if (!carAIControl)
    for (Component* c : gameObject().GetComponents<Component>())
      if (dynamic_cast<IChaseDrivingStyle*>(c)) {
        carAIControl = c;
        break;
      }
}

IChaseDrivingStyle* CarBustedBar::Style() const {
  return dynamic_cast<IChaseDrivingStyle*>(carAIControl.get());
}

void CarBustedBar::OnDisable() {
  updateBar = false;
  isBusted = false;
  barValue = 0;
  randomTimer = defTimer;
  if (IChaseDrivingStyle* s = Style()) s->SetCautiousSpeedFactor(0.1f);
}

void CarBustedBar::Tick(float dt) {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->gameMode != GameModes::Chase || !gm->isMissionStarted || isBusted) return;
  if (updateBar) {
    // The test is strict and comes before the increase, so a bar at exactly 100 keeps filling and
    // the bust falls on a later tick. At 25 per second that takes just over four seconds.
    if (barValue > float(maxBar)) {
      isBusted = true;
      barValue = float(maxBar);
      gm->SetVehicleCount(1);
      // Raised before the object is switched off, while listeners can still read a full bar.
      RaiseInDistance(false, this);
      // Leaving the scene switches the bar off, which empties it again.
      gameObject().SetActive(false);
      return;
    }
    barValue += dt * float(incSpeed);
  } else {
    barValue -= dt * float(decSpeed);
    if (barValue < float(minBar)) barValue = float(minBar);
  }
}

void CarBustedBar::Update() { Tick(Time::deltaTime()); }

void CarBustedBar::ChangeDrivingStyle(float dt) {
  IChaseDrivingStyle* s = Style();
  if (!s) return;
  // The timer runs down only while in range and keeps its remainder when the player drives away.
  randomTimer -= dt;
  if (randomTimer > 0) return;
  randomTimer = defTimer;
  s->SetCautiousSpeedFactor(Uniform(0.1f, 0.5f));
  s->SetAccelSensitivity(Uniform(0.01f, 0.1f));
}

void CarBustedBar::InRange(float dt) {
  updateBar = true;
  ChangeDrivingStyle(dt);
  RaiseInDistance(true, this);
}

void CarBustedBar::OnTriggerStay(Collider& other) {
  if (other.CompareTag("PlayerCar")) InRange(Time::deltaTime());
}

void CarBustedBar::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("PlayerCar")) return;
  updateBar = false;
  RaiseInDistance(false, this);
}

}  // namespace ronda
