/*
 * Forwards gameplay events from the static EventSystemManager to the HUD. Handlers are attached
 * while the component is enabled, and each looks up UIManager::Instance when its event fires, so
 * an event without a HUD is dropped. Only the mission trigger is filtered; the others pass their
 * arguments straight on.
 */
#include "game/ui/ui_event.h"

#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"

namespace ronda {

using Hub = EventSystemManager;

// Keep this list and the one in OnDisable matched: a handler added here but not removed there
// would leave the static hub calling a component that is disabled or destroyed.
void UIEvent::OnEnable() {
  Hub::onAnyPlayerEnterExitCar.Add(this, &UIEvent::OnAnyPlayerEnterExitCar);
  Hub::onAnyPlayerCanEnterCar.Add(this, &UIEvent::OnAnyPlayerCanEnterCar);
  Hub::onAnyPlayerCanExitCar.Add(this, &UIEvent::OnAnyPlayerCanExitCar);
  Hub::onPlayerTriggerMission.Add(this, &UIEvent::OnPlayerTriggerMission);
  Hub::onPlayerTriggerTraffic.Add(this, &UIEvent::OnPlayerTriggerTraffic);
  Hub::onPlayerTriggerDriver.Add(this, &UIEvent::OnPlayerTriggerDriver);
  Hub::onEnemyInDistance.Add(this, &UIEvent::OnEnemyInDistance);
}

void UIEvent::OnDisable() {
  Hub::onAnyPlayerEnterExitCar.Remove(this, &UIEvent::OnAnyPlayerEnterExitCar);
  Hub::onAnyPlayerCanEnterCar.Remove(this, &UIEvent::OnAnyPlayerCanEnterCar);
  Hub::onAnyPlayerCanExitCar.Remove(this, &UIEvent::OnAnyPlayerCanExitCar);
  Hub::onPlayerTriggerMission.Remove(this, &UIEvent::OnPlayerTriggerMission);
  Hub::onPlayerTriggerTraffic.Remove(this, &UIEvent::OnPlayerTriggerTraffic);
  Hub::onPlayerTriggerDriver.Remove(this, &UIEvent::OnPlayerTriggerDriver);
  Hub::onEnemyInDistance.Remove(this, &UIEvent::OnEnemyInDistance);
}

void UIEvent::OnAnyPlayerEnterExitCar(VehicleEvents* vehicle, bool enter) {
  if (UIManager::Instance) UIManager::Instance->SwitchCarPlayerUI(vehicle, enter);
}

void UIEvent::OnAnyPlayerCanEnterCar(bool can) {
  // The first argument picks the action: true for entering, false for exiting as in the handler
  // below.
  if (UIManager::Instance) UIManager::Instance->SetCarButtonUsable(true, can);
}

void UIEvent::OnAnyPlayerCanExitCar(bool can) {
  if (UIManager::Instance) UIManager::Instance->SetCarButtonUsable(false, can);
}

void UIEvent::OnPlayerTriggerMission(TriggerMission* trigger, bool active) {
  // A running mission offers no other mission (the controller ignores it too).
  if (GameManager::Instance && GameManager::Instance->IsMissionStarted()) return;
  // Only activation is held back by the results. A deactivation still goes through, so the panel
  // can close when the player leaves the trigger while they are showing.
  if (UIManager* ui = UIManager::Instance) {
    // Nor while the last mission's results are on screen.
    if (active && UIManager::IsShown(ui->winEffect.get())) return;
    ui->EnableMissionPanel(trigger, active);
    // Called on deactivation too, so it also receives the trigger whose panel was just switched
    // off.
    ui->UpdateMissionPanel(trigger);
  }
}

void UIEvent::OnPlayerTriggerTraffic(int vehicleId, bool active, bool check) {
  if (UIManager::Instance) UIManager::Instance->EnableRaidPanel(vehicleId, active, check);
}

void UIEvent::OnPlayerTriggerDriver(RandomDriver* driver, int checkId, bool active) {
  if (UIManager::Instance) UIManager::Instance->EnableDriverPanel(driver, checkId, active);
}

void UIEvent::OnEnemyInDistance(bool active, IBustedBar* bar) {
  if (UIManager::Instance) UIManager::Instance->EnableBustedPanel(active, bar);
}

}  // namespace ronda
