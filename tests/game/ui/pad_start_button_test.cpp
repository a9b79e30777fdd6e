// The pad's Start in the city: a short press switches the engine, a long one
// asks to leave and does not also switch the engine.
#include "game/ui/pad_start_button.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

class Presses : public Component {
 public:
  int engine = 0, menu = 0;

 protected:
  void Update() override {
    engine += Input::GetButtonDown("Engine");
    menu += Input::GetButtonDown("MainMenu");
  }
};

TEST(PadStartButton, AShortPressIsTheEngineAndALongOneTheMenu) {
  struct Case {
    float seconds;
    int engine, menu;
  };
  for (Case c : {Case{0.1f, 1, 0}, Case{0.7f, 1, 0}, Case{1.0f, 0, 1}, Case{3.0f, 0, 1}}) {
    SCOPED_TRACE(c.seconds);
    TestWorld tw;
    GameObject* go = tw.world.CreateGameObject("Pad");
    go->AddComponent<PadStartButton>();
    auto* seen = go->AddComponent<Presses>();
    InputManager& in = tw.world.Get<InputManager>();
    tw.Frames(1);
    in.SetVirtualButton("PadStart", true, InputSource::Gamepad);
    tw.Run(c.seconds);
    in.SetVirtualButton("PadStart", false, InputSource::Gamepad);
    tw.Frames(4);
    EXPECT_EQ(seen->engine, c.engine);
    EXPECT_EQ(seen->menu, c.menu);
  }
}

}  // namespace
}  // namespace ronda
