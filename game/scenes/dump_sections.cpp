// What automation scripts see of the career mission and the HUD.
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/touch/touch_axis_button.h"
#include "engine/kits/touch/touch_button.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/core/game_pause.h"
#include "game/scenes/scenes.h"
#include "game/ui/confirm_dialog.h"
#include "game/ui/hud_controls.h"
#include "game/ui/menu_navigator.h"
#include "game/ui/ui_effects.h"
#include "game/ui/ui_manager.h"
#include "game/ui/visible_texts.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

// These three live in other source files and have no header here, so a changed signature must be
// changed in both places. Raid and sky become sections of their own, while keyboard is nested
// inside "ui".
nlohmann::json RaidDumpSection();      // traffic_dump.cpp
nlohmann::json SkyDumpSection();       // sky_dump.cpp
nlohmann::json KeyboardDumpSection();  // keyboard_dump.cpp

namespace {

// Built member by member: nested brace lists of json values with temporary
// strings are miscompiled by some g++ 12 builds at -O2.
nlohmann::json Mission() {
  GameManager* gm = GameManager::Instance;
  // Outside a mission scene, with no game manager, the section is null, so a script can tell "no
  // mission" from a mission with zero counts.
  if (!gm) return nullptr;
  nlohmann::json j;
  j["gameMode"] = gm->gameMode;
  j["started"] = gm->isMissionStarted;
  j["counter"] = gm->vehicleCount;
  j["target"] = gm->vehicleMax;
  j["clock"] = gm->timerMission;
  j["money"] = gm->money;
  j["bonus"] = gm->bonus;
  j["point"] = gm->point;
  j["success"] = gm->isMissionSuccess;
  j["vehicleFilled"] = gm->isVehicleFilled;
  j["vehicleID"] = gm->vehicleID;
  return j;
}

// An unset reference reads as an empty text, so scenes that lack some panels can still be dumped.
std::string TextOf(const Ref<Text>& t) { return t ? t->text() : std::string(); }
bool Shown(const Ref<GameObject>& go) { return UIManager::IsShown(go.get()); }
// Looks at the object's activity, including its parents', where Shown asks the UI manager. Hud
// uses Shown for panels and Active for the groups and pages inside them, so the two can differ.
bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

nlohmann::json Hud() {
  UIManager* ui = UIManager::Instance;
  if (!ui) return nullptr;
  nlohmann::json j;
  j["mission"]["shown"] = Shown(ui->missionEffect);
  j["mission"]["text"] = TextOf(ui->missionTxtEffect);
  j["status"]["shown"] = Shown(ui->statusEffect);
  // Slot 0 is the status line and slot 1 its counter.
  j["status"]["text"] = TextOf(ui->statusTxtEffects[0]);
  j["status"]["counter"] = TextOf(ui->statusTxtEffects[1]);
  j["busted"]["shown"] = Shown(ui->statusBustedEffect);
  j["busted"]["value"] =
      ui->statusBustedSliderEffect ? ui->statusBustedSliderEffect->value() : 0.0f;
  j["win"]["shown"] = Shown(ui->winEffect);
  j["win"]["title"] = TextOf(ui->winTittleEffect);
  j["win"]["text"] = TextOf(ui->winDescEffect);
  j["reward"]["shown"] = Active(ui->rewardEffect);
  j["reward"]["availability"] = TextOf(ui->rewardTextContentEffect);
  j["reward"]["countdown"] = TextOf(ui->rewardTextEffect);
  j["raid"]["shown"] = Shown(ui->raidEffect);
  j["raid"]["group"] = Active(ui->raidCheckEffect) ? "check"
                       : Active(ui->raidAskEffect) ? "ask"
                                                   : "";
  // The first active page in this order wins, so exactly one name comes out: with licence and
  // alcohol both active it is "licence", with none it is empty. The raid group above works the
  // same way.
  const char* page = Active(ui->driverSimEffect)          ? "licence"
                     : Active(ui->driverStuffEffect)      ? "luggage"
                     : Active(ui->driverAlcoholEffect)    ? "alcohol"
                     : Active(ui->driverFinalCheckEffect) ? "final"
                                                          : "";
  j["driver"]["shown"] = Shown(ui->driverEffect);
  j["driver"]["page"] = page;
  j["driver"]["final"] = TextOf(ui->driverFinalCheckText);
  j["driver"]["alcohol"] = TextOf(ui->driverAlcoholText);
  j["penalty"]["shown"] = Shown(ui->penaltyPanelEffect);
  j["penalty"]["text"] = TextOf(ui->penaltyText);
  j["driving"] = ui->isDrivingLayout;
  return j;
}

// The screen as the player reads and touches it: every text shown, and every
// on-screen control by name with its look (lit: showing an "on" picture;
// usable: not greyed out).
nlohmann::json Ui() {
  World& world = World::Current();
  nlohmann::json j;
  j["texts"] = nlohmann::json::array();
  for (const ShownText& t : VisibleTexts(world)) j["texts"].push_back(t.text);
  // Gives the question's key, not its wording, so scripts need not depend on the chosen language.
  // Empty when no question is open.
  j["question"] = ConfirmDialog::Instance && ConfirmDialog::Instance->IsOpen()
                      ? ConfirmDialog::Instance->questionKey()
                      : "";
  j["keyboard"] = KeyboardDumpSection();
  // The navigator exists only in some situations, so both it and its focused object are checked;
  // without them the focus is an empty name.
  GameObject* focus = MenuNavigator::current ? MenuNavigator::current->focused() : nullptr;
  j["focus"] = focus ? focus->name() : "";
  // A world that has no GamePause simply reports false.
  const GamePause* pause = world.Find<GamePause>();
  j["paused"] = pause && pause->held();
  nlohmann::json controls = nlohmann::json::object();
  for (UIEffects* e : world.FindObjectsOfType<UIEffects>(false)) {
    // UIEffects also sits on things that are not touch controls; only objects with one of the two
    // button types are kept.
    if (!e->GetComponent<TouchButton>() && !e->GetComponent<TouchAxisButton>()) continue;
    nlohmann::json c;
    // Picture 0 is the "off" look, so any higher index counts as lit.
    c["lit"] = e->spriteIndex > 0;
    c["usable"] = !e->disableEffect;
    // Keyed by object name, so scripts can look a control up directly; a second control of the
    // same name takes the place of the first.
    controls[e->gameObject().name()] = c;
  }
  j["controls"] = controls;
  // The vehicle the HUD drives, or the one last used when on foot.
  VehicleVisualEffects* v = nullptr;
  // The HUD's vehicle is preferred; the manager's is asked for only when the HUD is missing or has
  // none.
  if (auto* hud = world.FindObjectOfType<HudControls>()) v = hud->vehicle();
  if (!v && GameManager::Instance && GameManager::Instance->playerVehicle)
    v = GameManager::Instance->playerVehicle->GetComponent<VehicleVisualEffects>();
  // Without a vehicle the key is left out entirely, and steer and throttle are left out when the
  // vehicle has no input component.
  if (v) {
    nlohmann::json car;
    car["speed"] = v->GetVehicleSpeed();
    car["handbrake"] = v->HandbrakeOn();
    car["occupied"] = v->VehicleOccupied();
    if (v->vehicleStandardInput) {
      car["steer"] = v->vehicleStandardInput->Steer();
      car["throttle"] = v->vehicleStandardInput->Throttle();
    }
    j["vehicle"] = car;
  }
  return j;
}

}  // namespace

// Only the functions are registered, so the values are read when a dump is made and not at this
// call.
void RegisterMissionDumpSections() {
  Automation::RegisterDumpSection("ui", Ui);
  Automation::RegisterDumpSection("mission", Mission);
  Automation::RegisterDumpSection("hud", Hud);
  Automation::RegisterDumpSection("raid", RaidDumpSection);
  Automation::RegisterDumpSection("sky", SkyDumpSection);
}

}  // namespace ronda
