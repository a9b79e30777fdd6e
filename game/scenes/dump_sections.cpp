// What automation scripts see of the career mission and the HUD.
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/scenes/scenes.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {

nlohmann::json Mission() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return nullptr;
  return {{"gameMode", gm->gameMode},       {"started", gm->isMissionStarted},
          {"counter", gm->vehicleCount},    {"target", gm->vehicleMax},
          {"clock", gm->timerMission},      {"money", gm->money},
          {"bonus", gm->bonus},             {"point", gm->point},
          {"success", gm->isMissionSuccess}, {"vehicleFilled", gm->isVehicleFilled},
          {"vehicleID", gm->vehicleID}};
}

std::string TextOf(const Ref<Text>& t) { return t ? t->text() : std::string(); }
bool Shown(const Ref<GameObject>& go) { return UIManager::IsShown(go.get()); }
bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

nlohmann::json Hud() {
  UIManager* ui = UIManager::Instance;
  if (!ui) return nullptr;
  std::string page = Active(ui->driverSimEffect)     ? "licence"
                     : Active(ui->driverStuffEffect) ? "luggage"
                     : Active(ui->driverAlcoholEffect) ? "alcohol"
                     : Active(ui->driverFinalCheckEffect) ? "final"
                                                          : "";
  return {
      {"mission", {{"shown", Shown(ui->missionEffect)}, {"text", TextOf(ui->missionTxtEffect)}}},
      {"status",
       {{"shown", Shown(ui->statusEffect)},
        {"text", TextOf(ui->statusTxtEffects[0])},
        {"counter", TextOf(ui->statusTxtEffects[1])}}},
      {"busted",
       {{"shown", Shown(ui->statusBustedEffect)},
        {"value", ui->statusBustedSliderEffect ? ui->statusBustedSliderEffect->value() : 0.0f}}},
      {"win",
       {{"shown", Shown(ui->winEffect)},
        {"title", TextOf(ui->winTittleEffect)},
        {"text", TextOf(ui->winDescEffect)}}},
      {"reward",
       {{"shown", Active(ui->rewardEffect)},
        {"availability", TextOf(ui->rewardTextContentEffect)},
        {"countdown", TextOf(ui->rewardTextEffect)}}},
      {"raid",
       {{"shown", Shown(ui->raidEffect)},
        {"group", Active(ui->raidCheckEffect) ? "check" : Active(ui->raidAskEffect) ? "ask" : ""}}},
      {"driver",
       {{"shown", Shown(ui->driverEffect)},
        {"page", page},
        {"final", TextOf(ui->driverFinalCheckText)},
        {"alcohol", TextOf(ui->driverAlcoholText)}}},
      {"penalty", {{"shown", Shown(ui->penaltyPanelEffect)}, {"text", TextOf(ui->penaltyText)}}},
      {"driving", ui->isDrivingLayout},
  };
}

}  // namespace

void RegisterMissionDumpSections() {
  Automation::RegisterDumpSection("mission", Mission);
  Automation::RegisterDumpSection("hud", Hud);
}

}  // namespace ronda
