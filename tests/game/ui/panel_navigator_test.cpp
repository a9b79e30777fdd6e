// The navigator of the panels over the running game: it focuses only their
// buttons, takes the pad's cross and A, Return and Tab only while one is up,
// and no press both works a panel and acts in the game.
#include "game/ui/panel_navigator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/gamepad_buttons.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/key_bindings.h"
#include "game/scenes/dialogs.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/confirm_dialog.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// What the game behind the panels sees: every down edge of Jump and Towing.
class GameReads : public Component {
 public:
  int jumps = 0, tows = 0;

 protected:
  void Update() override {
    if (Input::GetButtonDown("Jump")) ++jumps;
    if (Input::GetKeyDown(Keys::Towing)) ++tows;
  }
};

struct PanelNav : ::testing::Test {
  TestWorld tw;
  World& world = tw.world;
  InputManager& in = world.Get<InputManager>();
  std::map<std::string, int> clicks;
  GameObject* panel = nullptr;
  PanelNavigator* nav = nullptr;
  GameReads* game = nullptr;
  ConfirmDialog* dialog = nullptr;

  PanelNav() {
    World::BuildScope scope(world);
    RectTransform* canvas = UIKit::Canvas(world, "Canvas");
    // A HUD control above and right of the panel: the nearest way up and right.
    Button("HudHorn", canvas, {600, 300});
    RectTransform* p = UIKit::Panel(canvas, "Panel", {0, 0}, {900, 400});
    panel = &p->gameObject();
    Button("One", p, {-200, 0});
    Button("Two", p, {200, 0});
    panel->SetActive(false);
    dialog = BuildConfirmDialog(UIKit::Canvas(world, "Overlay", 100));
    GameObject* go = world.CreateGameObject("Navigator");
    nav = go->AddComponent<PanelNavigator>();
    nav->panels = {panel, dialog->panel};
    game = go->AddComponent<GameReads>();
  }
  void Button(const std::string& name, RectTransform* parent, Vector2 at) {
    UIKit::MakeButton(parent, name, at, {300, 100}, " ", [this, name] { ++clicks[name]; });
  }
  // A pad button as the backends press it: what it holds under the current owner.
  void Pad(PadButton b) {
    for (const std::string& held : PadHoldsNow(PadButtonHolds(b), in.menusOwnPad()))
      in.PressVirtualButton(held, InputSource::Gamepad);
    tw.Frames(2);
  }
  void Key(KeyCode k) {
    in.SetKey(k, true);
    in.SetKey(k, false);
    tw.Frames(2);
  }
  std::string Focused() const { return nav->focused() ? nav->focused()->name() : ""; }
  void ShowPanel() {
    panel->SetActive(true);
    tw.Frames(2);
  }
};

TEST_F(PanelNav, ItFocusesOnlyThePanelsButtonsAndOnlyWhileOneIsUp) {
  tw.Frames(2);
  Pad(PadButton::DpadRight);
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(nav->engaged());
  EXPECT_FALSE(in.menusOwnPad());

  ShowPanel();
  EXPECT_EQ(Focused(), "One");  // at once: A presses it
  EXPECT_TRUE(nav->engaged());
  EXPECT_TRUE(in.menusOwnPad());
  for (PadButton step : {PadButton::DpadRight, PadButton::DpadRight, PadButton::DpadUp}) {
    Pad(step);
    EXPECT_EQ(Focused(), "Two");  // never the HUD's control beyond it
  }
  Key(Keys::MenuNext);
  EXPECT_EQ(Focused(), "One");  // Tab wraps round

  panel->SetActive(false);
  tw.Frames(2);
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(in.menusOwnPad());
  Key(Keys::Towing);
  EXPECT_EQ(game->tows, 1);  // Return is the game's again
  EXPECT_EQ(clicks["HudHorn"], 0);
}

TEST_F(PanelNav, NoPressBothWorksAPanelAndActsInTheGame) {
  tw.Frames(2);
  Pad(PadButton::A);
  EXPECT_EQ(game->jumps, 1);  // no panel: A is the handbrake and the jump

  ShowPanel();
  Pad(PadButton::A);
  EXPECT_EQ(clicks["One"], 1);
  EXPECT_EQ(game->jumps, 1);
  Key(Keys::MenuSubmit);  // Return, which also tows
  EXPECT_EQ(clicks["One"], 2);
  EXPECT_EQ(game->tows, 0);
  // The cross steps and lights nothing.
  Pad(PadButton::DpadRight);
  EXPECT_FALSE(in.GetButton("SeinRight"));
  EXPECT_EQ(Focused(), "Two");
}

// A press that arrives the frame a panel comes up was made for the game: it
// stays the game's and does not press the button the panel focuses.
TEST_F(PanelNav, APressAsThePanelComesUpIsTheGamesOnly) {
  tw.Frames(2);
  for (const std::string& held : PadButtonHolds(PadButton::A))
    in.PressVirtualButton(held, InputSource::Gamepad);
  in.SetKey(Keys::Towing, true);
  in.SetKey(Keys::Towing, false);
  panel->SetActive(true);
  tw.Frames(3);
  EXPECT_EQ(Focused(), "One");
  EXPECT_EQ(clicks["One"], 0);
  EXPECT_EQ(game->jumps, 1);
  EXPECT_EQ(game->tows, 1);
}

TEST_F(PanelNav, TheQuestionIsAnsweredByPadAndItsNoByB) {
  ShowPanel();
  Pad(PadButton::DpadRight);
  int yes = 0;
  dialog->Ask("LEAVE_MISSION", [&] { ++yes; });
  tw.Frames(2);
  EXPECT_EQ(Focused(), "ConfirmYes");  // the panel behind is covered
  Pad(PadButton::B);
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_EQ(yes, 0);
  tw.Frames(1);
  EXPECT_EQ(Focused(), "Two");  // back where it was

  dialog->Ask("LEAVE_MISSION", [&] { ++yes; });
  tw.Frames(2);
  // Under the question the stick steps too (the game holds still).
  in.SetVirtualAxis("Horizontal", 1, InputSource::Gamepad);
  tw.Frames(1);
  in.SetVirtualAxis("Horizontal", 0, InputSource::Gamepad);
  tw.Frames(1);
  EXPECT_EQ(Focused(), "ConfirmNo");
  Pad(PadButton::DpadLeft);
  Pad(PadButton::A);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(game->jumps, 0);
}

// The menus' navigator (garage, start screen) answers a question's No on B too.
TEST(MenuNavigatorQuestion, TheMenusTakeBAsNo) {
  TestWorld tw;
  World& world = tw.world;
  ConfirmDialog* dialog = nullptr;
  {
    World::BuildScope scope(world);
    dialog = BuildConfirmDialog(UIKit::Canvas(world, "Overlay", 100));
    world.CreateGameObject("Navigator")->AddComponent<MenuNavigator>();
  }
  tw.Frames(1);
  int yes = 0;
  dialog->Ask("EXIT_CONFIRM", [&] { ++yes; });
  tw.Frames(1);
  world.Get<InputManager>().PressVirtualButton("Cancel", InputSource::Gamepad);
  tw.Frames(2);
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_EQ(yes, 0);
}

}  // namespace
}  // namespace ronda
