/*
 * Compares the mission state with the panel on each late update and acts only on a difference.
 */
#include "game/ui/mission_notice.h"

#include "engine/core/game_object.h"
#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"

namespace ronda {

void MissionNotice::LateUpdate() {
  bool running = GameManager::Instance && GameManager::Instance->isMissionStarted;
  GameObject* panel = notice.get();
  if (!panel) return;
  if (running && UIManager::IsShown(panel)) {
    UIManager::ShowPanel(panel, false);
    // Set only when this component did the hiding, so a panel already hidden stays so afterwards.
    hiddenForMission_ = true;
  } else if (!running && hiddenForMission_) {
    UIManager::ShowPanel(panel, true);
    hiddenForMission_ = false;
  }
}

}  // namespace ronda
