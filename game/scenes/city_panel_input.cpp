// The city's panels by keyboard and game controller: what a finger taps on the
// mission, raid, driver's papers and results panels, the question and the ad,
// the cross or Tab steps to and A or Return presses. "Menu" has the M key and
// a long press of the pad's Start.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/key_bindings.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/ads_manager.h"
#include "game/ui/confirm_dialog.h"
#include "game/ui/pad_start_button.h"
#include "game/ui/panel_navigator.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {

// "MainMenu" (the pad's long Start, or a script) and the M key do what the
// HUD's Menu button does.
class MainMenuInput : public Component {
 protected:
  void Update() override {
    if (Input::GetButtonDown("MainMenu") || Input::GetKeyDown(Keys::MainMenu)) AskBeforeLeaving();
  }
};

}  // namespace

void BuildCityPanelInput(World& world, UIManager& hud) {
  GameObject* go = world.CreateGameObject("PanelNavigator");
  auto* nav = go->AddComponent<PanelNavigator>();
  for (GameObject* p : {hud.missionEffect.get(), hud.winEffect.get(), hud.raidEffect.get(),
                        hud.driverEffect.get(), hud.penaltyPanelEffect.get()})
    if (p) nav->panels.push_back(p);
  if (auto* dialog = world.FindObjectOfType<ConfirmDialog>(true))
    if (dialog->panel) nav->panels.push_back(dialog->panel.get());
  if (auto* ads = world.FindObjectOfType<AdsManager>(true))
    if (ads->adPanel) nav->panels.push_back(ads->adPanel.get());
  go->AddComponent<PadStartButton>();
  go->AddComponent<MainMenuInput>();
}

}  // namespace ronda
