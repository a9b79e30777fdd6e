// SDL events reach the input state as the game reads it.
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

constexpr float kDt = 1.0f / 30.0f;

// Sets the symbol and no scancode, since the symbol is what the mapping goes by.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Follows SDL, where y grows downwards, so a negative dy means the mouse moved up.
SDL_Event MouseMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. All fingers
// share one touch device and differ only in their finger id.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event PadAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event PadButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

// sdl keeps working on the input manager inside tw, so it is declared last: it is built after the
// world and destroyed before it. The window size has to be known before events arrive, because y
// is flipped and finger positions are scaled by it.
struct SdlFixture : ::testing::Test {
  TestWorld tw;
  InputManager& in = tw.world.Get<InputManager>();
  SdlInput sdl{in};
  SdlFixture() { sdl.SetWindowSize(800, 600); }
  void Frame() { tw.world.Step(kDt); }
};

TEST_F(SdlFixture, KeysMapBySymbolAndRepeatsAreIgnored) {
  EXPECT_TRUE(sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_i)));
  sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_KP_1));
  sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_LCTRL));
  sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_d));
  Frame();
  EXPECT_TRUE(in.GetKeyDown(KeyCode::I));
  EXPECT_TRUE(in.GetKeyDown(KeyCode::Keypad1));
  EXPECT_TRUE(in.GetKeyDown(KeyCode::LeftControl));
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);

  sdl.HandleEvent(Key(SDL_KEYUP, SDLK_i));
  sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_i, 1));  // auto-repeat after the release: not a press
  Frame();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::I));
  // Queued changes come out one per frame, so a repeat taken for a press would show up in this
  // second frame.
  Frame();
  EXPECT_FALSE(in.GetKey(KeyCode::I));
  // The return value tells whether the event was used. A key without a mapping gives false.
  EXPECT_FALSE(sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_CAPSLOCK)));
}

TEST_F(SdlFixture, LeftMouseIsMouse0AndTouchZeroWithYUp) {
  sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
  Frame();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  // SDL counts y from the top and the game from the bottom: 600 - 50 = 550.
  EXPECT_EQ(in.GetTouch(0).position, Vector2(100, 550));
  EXPECT_EQ(in.mousePosition(), Vector3(100, 550, 0));

  sdl.HandleEvent(MouseMotion(110, 40, 10, -10));
  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The mouse went from y 50 to y 40 in SDL's terms, which is 550 to 560 here, so the delta is
  // positive.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(10, 10));
  EXPECT_NEAR(in.GetAxis("Mouse X"), 1.0f, 1e-5);
  EXPECT_NEAR(in.GetAxis("Mouse Y"), 1.0f, 1e-5);  // moving up the screen is positive

  sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 40));
  Frame();
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);

  // Mouse events SDL makes up from touches are not counted twice.
  SDL_Event fake = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
  // SDL marks mouse events it makes from touches with this id. The finger's own event brings the
  // touch already.
  fake.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(sdl.HandleEvent(fake));
}

TEST_F(SdlFixture, FingersGetTheLowestFreeIdsAndScreenPixels) {
  sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));  // holds id 0
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1002, 0.0f, 1.0f));
  Frame();
  ASSERT_EQ(in.touchCount(), 3);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  // x is 0.5 * 800 = 400, and y is flipped and scaled: (1 - 0.25) * 600 = 450.
  EXPECT_EQ(in.GetTouch(1).position, Vector2(400, 450));
  EXPECT_EQ(in.GetTouch(2).fingerId, 2);
  sdl.HandleEvent(Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
  Frame();
  // The first frame reports the touch as ended and the second drops it from the list, which leaves
  // the mouse and finger 1002.
  Frame();
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f));
  Frame();
  ASSERT_EQ(in.touchCount(), 3);
  // The new finger takes the free id 1 but stands last in the list, after the touch with id 2.
  EXPECT_EQ(in.GetTouch(2).fingerId, 1);  // the freed id is used again
}

TEST_F(SdlFixture, ControllerSticksAndButtonsDriveAxesAndVirtualButtons) {
  sdl.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  sdl.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed forward
  sdl.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1000));   // inside the dead zone
  // Stick values show at once, with no frame in between, just like virtual axes. SDL reports a
  // stick pushed forward as negative, so the vertical sign is turned round.
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);
  // The stick is centred first because stick and trigger both feed this axis, and its full
  // deflection would compete with the brake.
  sdl.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
  sdl.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));  // brake pedal
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -1.0f);

  sdl.MapControllerButton(SDL_CONTROLLER_BUTTON_A, {"Jump"});
  // One button may drive several names and one name may have several buttons. Jump therefore goes
  // up only once both A and B are released, while Crouch hangs on B alone.
  sdl.MapControllerButton(SDL_CONTROLLER_BUTTON_B, {"Jump", "Crouch"});
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
  Frame();
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  EXPECT_TRUE(in.GetButtonDown("Crouch"));
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  Frame();
  EXPECT_TRUE(in.GetButton("Jump"));  // B still holds it
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B));
  Frame();
  EXPECT_TRUE(in.GetButtonUp("Jump"));
  EXPECT_TRUE(in.GetButtonUp("Crouch"));
}

// While a menu owns the pad, A holds only "Submit"; a release lets go of what
// its press took, whoever owns the pad by then.
TEST_F(SdlFixture, AMenuThatOwnsThePadGetsItsButtonsAlone) {
  in.SetMenusOwnPad(true);
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y));
  Frame();
  EXPECT_TRUE(in.GetButtonDown("Submit"));
  EXPECT_FALSE(in.GetButton("Jump"));
  EXPECT_TRUE(in.GetButtonDown("EnterCar"));  // no menu step on Y: the game keeps it
  in.SetMenusOwnPad(false);
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  Frame();
  // The release goes to "Submit", the name the press took, although the game owns the pad again.
  // Looking the button up anew would leave "Submit" held.
  EXPECT_TRUE(in.GetButtonUp("Submit"));
  EXPECT_FALSE(in.GetButton("Jump"));
  // Held from before the menu took the pad (the handbrake), it stays held.
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  Frame();
  // Handing over the pad in the middle of a hold changes nothing for A: its press took "Jump", and
  // its release below ends "Jump".
  in.SetMenusOwnPad(true);
  Frame();
  EXPECT_TRUE(in.GetButton("Jump"));
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  Frame();
  EXPECT_TRUE(in.GetButtonUp("Jump"));
}

TEST_F(SdlFixture, TheLeftShoulderDrawsThePistolAndAimsOnAGamepad) {
  // Uses the mapping SdlInput starts with, as this test maps nothing itself. A single press raises
  // both names in the same frame.
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  Frame();
  EXPECT_TRUE(in.GetButtonDown("Aim"));
  EXPECT_TRUE(in.GetButtonDown("EquipPistolHS9"));
  sdl.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));
  Frame();
  EXPECT_TRUE(in.GetButtonDown("Shoot"));
}

TEST_F(SdlFixture, LosingFocusReleasesHeldKeysAndTouches) {
  sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_w));
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Frame();
  // No release event is sent here for the key or the finger, so the loss of focus has to let go of
  // both. The touch ends as canceled, so it cannot be taken for a finished tap.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl.HandleEvent(e);
  Frame();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::W));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);

  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // For a size change SDL puts the new width in data1 and the height in data2. The event is
  // reused, so its type is still a window event.
  e.window.data1 = 1920;
  e.window.data2 = 1080;
  sdl.HandleEvent(e);
  EXPECT_EQ(in.screenSize(), Vector2(1920, 1080));
}

}  // namespace
}  // namespace ronda
