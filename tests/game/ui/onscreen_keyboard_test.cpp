// The on-screen keyboard over a text field: it opens on a tap or the pad's
// confirm, types as the keyboard would within the field's rules, holds the
// game still while open, and gives the keys back when it closes.
#include "game/ui/onscreen_keyboard.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/exit_app.h"
#include "game/scenes/dialogs.h"
#include "game/scenes/garage_menu_kit.h"
#include "game/scenes/onscreen_keyboard_builder.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/confirm_dialog.h"
#include "game/ui/menu_navigator.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

struct Osk : ::testing::Test {
  TestWorld tw;
  World& world = tw.world;
  EventSystem& events = world.Get<EventSystem>();
  InputManager& in = world.Get<InputManager>();
  InputField* field = nullptr;
  OnScreenKeyboard* keyboard = nullptr;
  RectTransform* overlay = nullptr;
  int behindClicks = 0;

  Osk() {
    World::BuildScope scope(world);
    RectTransform* canvas = UIKit::Canvas(world, "Canvas");
    field = GarageKit::TextField(canvas, "Field", {0, 300}, {700, 90}, "RENAME_HINT", 5);
    UIKit::MakeButton(canvas, "Behind", {0, -420}, {300, 90}, "OK", [this] { ++behindClicks; });
    overlay = UIKit::Canvas(world, "Overlay", 100);
    keyboard = BuildOnScreenKeyboard(overlay);
  }
  bool Tap(const std::string& name) {
    GameObject* go = world.Find(name);
    return go && events.Tap(*go);
  }
  void Keys(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_TRUE(Tap(n)) << n;
  }
  void Open() {
    ASSERT_TRUE(Tap("Field"));
    ASSERT_TRUE(keyboard->isOpen());
  }
  void Pad(const char* button) {
    in.PressVirtualButton(button, InputSource::Gamepad);
    tw.Frames(2);
  }
  bool Usable(const char* key) const { return keyboard->Usable(keyboard->layout().Find(key)); }
  std::string Highlighted() const { return keyboard->layout().key(keyboard->highlighted()).name; }
  void PadConfirmRound();
};

TEST_F(Osk, ATapOpensItAndItsKeysTypeWithinTheFieldsLimit) {
  int changes = 0;
  field->onValueChanged.Add(&changes, [&](const std::string&) { ++changes; });
  Open();
  EXPECT_EQ(keyboard->field(), field);
  EXPECT_FALSE(keyboard->highlightShown());  // a finger needs no highlight
  // Backspace on an empty field does nothing, and shows so.
  EXPECT_FALSE(Usable("Key_Backspace"));
  Keys({"Key_Backspace"});
  EXPECT_EQ(changes, 0);
  // Shift stays on until tapped again.
  Keys({"Key_Shift", "Key_B", "Key_U", "Key_Shift", "Key_D", "Key_I"});
  EXPECT_EQ(field->text(), "BUdi");
  EXPECT_FALSE(keyboard->shift());
  Keys({"Key_Shift"});
  EXPECT_EQ(keyboard->keyCaptions[size_t(keyboard->layout().Find("Key_Q"))]->text(), "Q");
  Keys({"Key_Shift", "Key_Space"});
  EXPECT_EQ(field->text(), "BUdi ");
  // The limit of 5: no more characters, and every character key greys out.
  EXPECT_FALSE(Usable("Key_X"));
  EXPECT_FALSE(Usable("Key_Space"));
  EXPECT_TRUE(Usable("Key_Backspace"));
  EXPECT_TRUE(Usable("Key_Done"));
  Keys({"Key_X", "Key_7"});
  EXPECT_EQ(field->text(), "BUdi ");
  Keys({"Key_Backspace", "Key_7"});
  EXPECT_EQ(field->text(), "BUdi7");
  for (int i = 0; i < 5; ++i) Keys({"Key_Backspace"});
  EXPECT_EQ(field->text(), "");
  changes = 0;
  Keys({"Key_Backspace"});
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(field->isFocused());
  field->onValueChanged.RemoveAll(&changes);
}

TEST_F(Osk, DoneEndsTheEditAsReturnDoes) {
  int submits = 0, ends = 0;
  field->onSubmit.Add(&submits, [&](const std::string& s) {
    EXPECT_EQ(s, "ok");
    ++submits;
  });
  field->onEndEdit.Add(&ends, [&](const std::string&) { ++ends; });
  Open();
  Keys({"Key_O", "Key_K"});
  EXPECT_EQ(ends, 0);  // pressing keys keeps the field in its edit
  Keys({"Key_Done"});
  EXPECT_EQ(submits, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(keyboard->isOpen());
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(in.modal());
  field->onSubmit.RemoveAll(&submits);
  field->onEndEdit.RemoveAll(&ends);
}

TEST_F(Osk, TheFieldsContentTypeHolds) {
  field->SetCharacterLimit(0);
  field->SetContentType(InputField::ContentType::IntegerNumber);
  Open();
  EXPECT_FALSE(Usable("Key_A"));
  EXPECT_TRUE(Usable("Key_Minus"));
  Keys({"Key_A", "Key_Minus", "Key_4", "Key_Dot", "Key_2"});
  EXPECT_EQ(field->text(), "-42");
  EXPECT_FALSE(Usable("Key_Minus"));  // one sign, in front
  Keys({"Key_Done"});

  field->SetText("");
  field->SetContentType(InputField::ContentType::Password);
  Open();
  Keys({"Key_S", "Key_3"});
  EXPECT_EQ(field->text(), "s3");
  EXPECT_EQ(keyboard->preview->text(), "**|");  // shown as the field shows it
  Keys({"Key_Done"});

  field->SetText("");
  field->SetContentType(InputField::ContentType::Name);
  Open();
  Keys({"Key_Space", "Key_B", "Key_U", "Key_Space", "Key_Space", "Key_A"});
  EXPECT_EQ(field->text(), "Bu A");  // the field's own capitals and single spaces
}

TEST_F(Osk, WhileItIsOpenTheGameReadsNoInput) {
  in.SetKey(KeyCode::W, true, InputSource::Device);
  in.SetVirtualAxis("Mouse X", 0.8f, InputSource::Script);
  in.TouchDown(3, {900, 900});
  tw.Frames(1);
  EXPECT_TRUE(in.GetKey(KeyCode::W));
  Open();
  tw.Frames(1);
  EXPECT_TRUE(in.modal());
  EXPECT_FALSE(in.GetKey(KeyCode::W));
  EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(in.touchCount(), 0);
  {
    InputManager::MenuReads menus(in);  // the menus and the keyboard still read
    EXPECT_TRUE(in.GetKey(KeyCode::W));
  }
  Keys({"Key_Done"});
  tw.Frames(1);
  EXPECT_FALSE(in.modal());
  EXPECT_TRUE(in.GetKey(KeyCode::W));
  EXPECT_EQ(in.touchCount(), 1);

  // Opened over a question, it leaves the question's hold on the game.
  in.SetModal(true);
  Open();
  Keys({"Key_Done"});
  EXPECT_TRUE(in.modal());
}

TEST_F(Osk, ThePadMovesTheHighlightPressesKeysAndClosesWithB) {
  Open();
  EXPECT_EQ(Highlighted(), "Key_Q");
  Pad("UIRight");
  EXPECT_TRUE(keyboard->highlightShown());
  EXPECT_EQ(Highlighted(), "Key_W");
  Pad("Submit");
  Pad("UILeft");
  Pad("UILeft");
  EXPECT_EQ(Highlighted(), "Key_Slash");  // round the row's left end
  Pad("Submit");
  EXPECT_EQ(field->text(), "w/");
  Pad("UIDelete");  // X: Backspace wherever the highlight is
  EXPECT_EQ(field->text(), "w");
  EXPECT_EQ(Highlighted(), "Key_Slash");
  Pad("Submit");
  EXPECT_EQ(field->text(), "w/");
  // The stick steps once per push.
  in.SetVirtualAxis("Vertical", -1, InputSource::Gamepad);
  tw.Frames(4);
  EXPECT_EQ(Highlighted(), "Key_Underscore");
  in.SetVirtualAxis("Vertical", 0, InputSource::Gamepad);
  tw.Frames(1);
  in.SetVirtualAxis("Vertical", -1, InputSource::Gamepad);
  tw.Frames(1);
  EXPECT_EQ(Highlighted(), "Key_Done");
  in.SetVirtualAxis("Vertical", 0, InputSource::Gamepad);
  // B: closed, and the field has the text it had before.
  Pad("Cancel");
  EXPECT_FALSE(keyboard->isOpen());
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->wasCanceled());
}

TEST_F(Osk, AHeldDirectionRunsAlongTheKeysUntilLetGo) {
  Open();
  in.SetVirtualButton("UIRight", true, InputSource::Gamepad);
  int steps = 0;
  std::string last = Highlighted();
  for (int frame = 0; frame < 30; ++frame) {  // one second
    tw.Frames(1);
    if (Highlighted() != last) ++steps;
    last = Highlighted();
  }
  // One step at the press, then one every tenth of a second after the delay.
  EXPECT_GE(steps, 6);
  EXPECT_LE(steps, 8);
  in.SetVirtualButton("UIRight", false, InputSource::Gamepad);
  tw.Frames(10);
  EXPECT_EQ(Highlighted(), last);
  EXPECT_EQ(field->text(), "");
}

// The pad's A on the menu's focused field taps it: that press types nothing,
// and the A that presses Done does not open the field again behind it, whether
// the menu or the keyboard reads the pad first in a frame.
TEST_F(Osk, APadConfirmOpensItWithoutTypingAndDoneDoesNotReopenIt) {
  for (bool menuFirst : {false, true}) {
    SCOPED_TRACE(menuFirst ? "the menu reads first" : "the keyboard reads first");
    if (menuFirst) {
      Destroy(&keyboard->gameObject());
      Destroy(world.Find("Navigator"));
      tw.Frames(1);
      world.CreateGameObject("Navigator")->AddComponent<MenuNavigator>();
      keyboard = BuildOnScreenKeyboard(overlay);
      field->SetText("");
    } else {
      world.CreateGameObject("Navigator")->AddComponent<MenuNavigator>();
    }
    PadConfirmRound();
  }
}

void Osk::PadConfirmRound() {
  auto* nav = world.Find("Navigator")->GetComponent<MenuNavigator>();
  Pad("UIDown");
  ASSERT_EQ(nav->focused(), &field->gameObject());
  Pad("Submit");
  ASSERT_TRUE(keyboard->isOpen());
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(keyboard->highlightShown());
  Pad("UIDown");  // the menu's focus stays where it was
  EXPECT_EQ(nav->focused(), &field->gameObject());
  Pad("Submit");
  EXPECT_EQ(field->text(), "a");
  Pad("UIDown");
  Pad("UIRight");
  Pad("UIRight");
  Pad("UIRight");
  Pad("UIRight");
  Pad("UIRight");
  Pad("UIRight");
  Pad("UIRight");
  Pad("UIRight");
  ASSERT_EQ(Highlighted(), "Key_Done");
  Pad("Submit");
  tw.Frames(3);
  EXPECT_FALSE(keyboard->isOpen());
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(nav->focused(), &field->gameObject());
  Pad("UIDown");
  EXPECT_EQ(nav->focused()->name(), "Behind");
  EXPECT_EQ(behindClicks, 0);
  Pad("UIUp");
}

TEST_F(Osk, ARealKeyboardTypesOnAndTheKeyboardStepsAside) {
  Open();
  Keys({"Key_H"});
  events.TextInput("ai");  // typing goes on while it is open
  EXPECT_EQ(field->text(), "hai");
  EXPECT_FALSE(keyboard->isOpen());
  EXPECT_TRUE(field->isFocused());
  EXPECT_FALSE(in.modal());
  // For the rest of this edit a tap on the field brings it back no more...
  ASSERT_TRUE(Tap("Field"));
  EXPECT_FALSE(keyboard->isOpen());
  events.KeyDown(UIKey::Return);
  EXPECT_FALSE(field->isFocused());
  tw.Frames(1);
  // ...but the next edit opens it again.
  Open();
}

TEST_F(Osk, TheBackdropKeepsTapsFromWhatIsBehind) {
  Open();
  EXPECT_FALSE(Tap("Behind"));
  EXPECT_EQ(behindClicks, 0);
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(keyboard->isOpen());
}

// Escape closes the keyboard as the field's Escape does; it does not ask to
// leave the game too. Once closed, Escape asks again.
TEST_F(Osk, EscapeClosesItWithoutAskingToQuit) {
  {
    World::BuildScope scope(world);
    BuildConfirmDialog(overlay);
    world.CreateGameObject("Exit")->AddComponent<ExitApp>();
  }
  field->SetText("Andi");
  Open();
  Keys({"Key_Backspace"});
  EXPECT_EQ(field->text(), "And");
  in.SetKey(KeyCode::Escape, true);
  in.SetKey(KeyCode::Escape, false);
  tw.Frames(3);
  EXPECT_FALSE(keyboard->isOpen());
  EXPECT_EQ(field->text(), "Andi");
  ASSERT_NE(ConfirmDialog::Instance, nullptr);
  EXPECT_FALSE(ConfirmDialog::Instance->IsOpen());
  in.SetKey(KeyCode::Escape, true);
  in.SetKey(KeyCode::Escape, false);
  tw.Frames(2);
  EXPECT_TRUE(ConfirmDialog::Instance->IsOpen());
  EXPECT_FALSE(world.quitRequested());
}

}  // namespace
}  // namespace ronda
