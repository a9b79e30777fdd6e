// Keys typed into a focused text field stay the field's: the app gives the game
// every other key event, and every release.
#include "engine/render/sdl_ui_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

TEST(SdlUiInput, AFocusedFieldTakesTheKeyPressesTypedIntoIt) {
  TestWorld tw;
  EventSystem& events = tw.world.Get<EventSystem>();
  RectTransform* rt = CreateUIObject("Field");
  auto* field = rt->gameObject().AddComponent<InputField>();
  SdlUiInput ui(events);
  const SDL_Event press = Key(SDL_KEYDOWN, SDLK_w), release = Key(SDL_KEYUP, SDLK_w),
                  ret = Key(SDL_KEYDOWN, SDLK_RETURN);
  EXPECT_FALSE(ui.TakesKey(press));  // nothing edited: the game drives on W
  field->ActivateInputField();
  ASSERT_TRUE(events.WantsTextInput());
  EXPECT_TRUE(ui.TakesKey(press));
  EXPECT_FALSE(ui.TakesKey(release));
  // Return ends the edit: asked first, it is the field's too.
  EXPECT_TRUE(ui.TakesKey(ret));
  ui.HandleEvent(ret);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(ui.TakesKey(press));
}

}  // namespace
}  // namespace ronda
