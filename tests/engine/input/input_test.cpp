// Input state: axis smoothing, one-frame edges, several sources, touches, scripted timing.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// At this step a key axis that moves 3 units per second changes by 0.1 per frame, which the
// expected values below build on.
constexpr float kDt = 1.0f / 30.0f;

// The two references point into the test world, so tw has to stay the first member: members are
// initialised in the order they are declared. Frame() steps the world once, which is when queued
// key, button, mouse and touch changes become visible.
struct InputFixture : ::testing::Test {
  TestWorld tw;
  InputManager& in = tw.world.Get<InputManager>();
  ScriptedInput& script = tw.world.Get<ScriptedInput>();
  void Frame() { tw.world.Step(kDt); }
};

// --- axes ----------------------------------------------------------------------

TEST_F(InputFixture, KeyAxisRampsAtSensitivityFallsAtGravityAndSnapsThroughZero) {
  // Without a duration the hold lasts until Release.
  script.Hold("D");
  Frame();
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.1f, 1e-5);  // 3 units/s for 1/30 s
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.5f, 1e-5);
  // Fifteen frames at 0.1 would make 1.5, which shows the clamp at work.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);  // clamped at the raw value

  script.Release("D");
  Frame();
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);
  // Letting go drops the raw value to 0 at once, while the smoothed one falls by 0.1 per frame,
  // from 1.0 to 0.9 and after five frames to 0.5.
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.9f, 1e-5);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.5f, 1e-5);

  // Reversing while still positive jumps to 0 first, then ramps the other way.
  script.Hold("LeftArrow");
  Frame();
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), -1.0f);
  // The jump to 0 and the first step of the new ramp share one frame. Without the jump the value
  // would be 0.5 - 0.1 = 0.4.
  EXPECT_NEAR(in.GetAxis("Horizontal"), -0.1f, 1e-5);
}

TEST_F(InputFixture, OppositeKeysCancelAndBothBindingsDriveTheAxis) {
  script.Hold("W");
  script.Hold("DownArrow");
  Frame();
  // W adds 1 and the down arrow takes 1 away. Releasing W leaves the arrow alone at -1.
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), 0.0f);
  script.Release("W");
  Frame();
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(InputFixture, AnalogValuesPassThroughAndTheLargestSourceWins) {
  in.SetVirtualAxis("Horizontal", 0.4f);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.4f);  // at once, unsmoothed
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0.4f);
  in.SetVirtualAxis("Horizontal", -0.7f, InputSource::Gamepad);
  // The size decides, not the sign: 0.7 beats 0.4, and the winner keeps its sign.
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.7f);
  script.Hold("D");
  Frame();
  // Raw and smoothed reads pick their winner separately. The key counts as a full 1.0 in the raw
  // read, but only as its ramp value in the smoothed one.
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.7f);  // keys still ramping at 0.1
  in.SetVirtualAxis("Horizontal", 0.0f, InputSource::Gamepad);
  // With the gamepad at rest, the virtual source's 0.4 still beats the key's 0.1.
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.4f);
  EXPECT_FLOAT_EQ(in.GetAxis("NoSuchAxis"), 0.0f);
}

TEST_F(InputFixture, MouseMotionFeedsMouseAxesForOneFrame) {
  in.AddMouseDelta(Vector2(10, -20));
  in.AddMouseDelta(Vector2(5, 0));
  in.SetMousePosition(Vector2(100, 200));
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);  // not before the frame
  Frame();
  // Both movements within the frame add up: 10 + 5 = 15, scaled by 0.1 to 1.5. The y motion of -20
  // becomes -2.0 in the same way.
  EXPECT_NEAR(in.GetAxis("Mouse X"), 1.5f, 1e-5);
  EXPECT_NEAR(in.GetAxisRaw("Mouse Y"), -2.0f, 1e-5);
  EXPECT_EQ(in.mousePosition(), Vector3(100, 200, 0));
  // A frame without new motion brings the axis back to 0, so the movement is not reported twice.
  Frame();
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);
}

// --- edges -----------------------------------------------------------------------

struct Seen {
  // down and up are edges that are true for one frame, while held is the lasting state. Reading
  // all three together lets a test compare a whole frame at once.
  bool down, held, up;
  bool operator==(const Seen&) const = default;
};

// Keys and virtual buttons share the edge rules; each case runs for both.
struct Control {
  const char* what;
  // set queues a new state for the control and read takes the three flags as they stand now. The
  // manager is passed in on each call, so the table holds no reference to a fixture.
  std::function<void(InputManager&, bool)> set;
  std::function<Seen(InputManager&)> read;
};

std::vector<Control> Controls() {
  return {
      {"key", [](InputManager& in, bool held) { in.SetKey(KeyCode::I, held); },
       [](InputManager& in) {
         return Seen{in.GetKeyDown(KeyCode::I), in.GetKey(KeyCode::I), in.GetKeyUp(KeyCode::I)};
       }},
      {"button", [](InputManager& in, bool held) { in.SetVirtualButton("EnterCar", held); },
       [](InputManager& in) {
         return Seen{in.GetButtonDown("EnterCar"), in.GetButton("EnterCar"),
                     in.GetButtonUp("EnterCar")};
       }},
  };
}

TEST_F(InputFixture, EdgesLastExactlyOneFrame) {
  for (const Control& c : Controls()) {
    SCOPED_TRACE(c.what);
    c.set(in, true);
    EXPECT_EQ(c.read(in), (Seen{false, false, false}));  // queued, not yet visible
    Frame();
    EXPECT_EQ(c.read(in), (Seen{true, true, false}));
    // Pressing what is already held must not make a second down edge, so the next frame shows held
    // alone.
    c.set(in, true);  // a repeat while held changes nothing
    Frame();
    EXPECT_EQ(c.read(in), (Seen{false, true, false}));
    c.set(in, false);
    Frame();
    EXPECT_EQ(c.read(in), (Seen{false, false, true}));
    Frame();
    EXPECT_EQ(c.read(in), (Seen{false, false, false}));
  }
}

TEST_F(InputFixture, PressesBetweenTwoFramesAreSpreadOverFramesNotLost) {
  for (const Control& c : Controls()) {
    SCOPED_TRACE(c.what);
    // Four changes are queued before any frame runs. Each frame lets one of them through, so every
    // press and release can be seen by code that looks once per frame.
    c.set(in, true);
    c.set(in, false);
    c.set(in, true);
    c.set(in, false);
    std::vector<Seen> seen;
    // Four frames use up the queue and the fifth shows that nothing is left over.
    for (int i = 0; i < 5; ++i) {
      Frame();
      seen.push_back(c.read(in));
    }
    std::vector<Seen> want = {{true, true, false},
                              {false, false, true},
                              {true, true, false},
                              {false, false, true},
                              {false, false, false}};
    EXPECT_EQ(seen, want);
  }
}

TEST_F(InputFixture, AControlIsHeldWhileAnySourceHoldsIt) {
  in.SetKey(KeyCode::X, true, InputSource::Device);
  Frame();
  script.Hold("X");
  Frame();
  // X was already down through the device, so the script joining in changes nothing in the
  // combined state and makes no edge.
  EXPECT_FALSE(in.GetKeyDown(KeyCode::X));
  in.SetKey(KeyCode::X, false, InputSource::Device);
  Frame();
  // The script still holds X after the device lets go. The up edge comes only with the last
  // release.
  EXPECT_TRUE(in.GetKey(KeyCode::X));
  EXPECT_FALSE(in.GetKeyUp(KeyCode::X));
  script.Release("X");
  Frame();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::X));

  in.SetVirtualButton("Horn", true, InputSource::Gamepad);
  in.SetVirtualButton("Horn", true, InputSource::Virtual);
  Frame();
  // Releases what this one source holds. The horn stays on through the virtual source until that
  // is released too.
  in.ReleaseAll(InputSource::Gamepad);
  Frame();
  EXPECT_TRUE(in.GetButton("Horn"));
  in.ReleaseAll(InputSource::Virtual);
  Frame();
  EXPECT_TRUE(in.GetButtonUp("Horn"));
}

TEST_F(InputFixture, MouseButtonsAreTheMouseKeysAndKeysReadByName) {
  in.SetKey(KeyCode::Mouse1, true);
  in.SetKey(KeyCode::PageUp, true);
  Frame();
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_TRUE(in.GetMouseButton(1));
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButton(7));
  EXPECT_TRUE(in.GetKeyDown("page up"));
  // A name that matches no key reads as not pressed rather than failing.
  EXPECT_FALSE(in.GetKey("no such key"));
  EXPECT_TRUE(in.anyKey());
  EXPECT_TRUE(in.anyKeyDown());
  Frame();
  EXPECT_FALSE(in.anyKeyDown());
}

// A modal question hides the game's input from the game, not from the menus,
// and what is still held shows again once it closes.
TEST_F(InputFixture, AModalQuestionMutesGameReadsButNotMenuReads) {
  in.SetKey(KeyCode::W, true);
  in.SetVirtualButton("ExitCar", true);
  in.SetVirtualAxis("Mouse X", 0.5f);
  in.TouchDown(1, {10, 10});
  Frame();
  in.SetModal(true);
  // Reads the state anew on each call, so the same check serves before and after the menu's scope.
  auto atRest = [&] {
    return !in.GetKey(KeyCode::W) && !in.GetButton("ExitCar") && in.GetAxis("Vertical") == 0 &&
           in.GetAxisRaw("Mouse X") == 0 && in.touchCount() == 0 && !in.anyKey();
  };
  EXPECT_TRUE(atRest());
  {
    // Lifts the muting for as long as this object lives. At the end of the block the game's reads
    // are muted again, as the next check confirms.
    InputManager::MenuReads menus(in);
    EXPECT_TRUE(in.GetKey(KeyCode::W));
    EXPECT_TRUE(in.GetButton("ExitCar"));
    EXPECT_EQ(in.touchCount(), 1);
  }
  EXPECT_TRUE(atRest());
  // Input moves on beneath the question. This step takes W past the single frame of its down edge,
  // so closing the question shows it as held and not as newly pressed.
  Frame();
  in.SetModal(false);
  EXPECT_TRUE(in.GetKey(KeyCode::W));
  EXPECT_FALSE(in.GetKeyDown(KeyCode::W));  // still held, not pressed again
  EXPECT_GT(in.GetAxis("Vertical"), 0);
}

// --- scripted timing ---------------------------------------------------------------

int FramesWhile(TestWorld& tw, float dt, const std::function<bool()>& on) {
  int count = 0;
  for (int i = 0; i < 400; ++i) {
    tw.world.Step(dt);
    if (on()) ++count;
  }
  return count;
}

TEST(ScriptedInputTiming, HoldsAndAxesLastTheirDurationAtAnyFrameRate) {
  struct Case {
    float fps;
    float seconds;
    int frames;
  };
  // The frame count is rate times duration, such as 50 fps for 1.5 s giving 75. The longest case
  // takes 120 frames, well inside the 400 stepped below.
  for (Case c : {Case{30, 2.0f, 60}, Case{60, 2.0f, 120}, Case{30, 0.5f, 15}, Case{50, 1.5f, 75}}) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.seconds << " s");
    TestWorld tw;
    auto& in = tw.world.Get<InputManager>();
    auto& script = tw.world.Get<ScriptedInput>();
    ASSERT_TRUE(script.Hold("W", c.seconds));
    script.SetAxis("Throttle", 0.5f, c.seconds);
    // No key is called Jump, so the name falls to the virtual button, which is read with
    // GetButton.
    script.Hold("Jump", c.seconds);
    int held = 0, axis = 0, button = 0, downs = 0, ups = 0;
    for (int i = 0; i < 400; ++i) {
      tw.world.Step(1.0f / c.fps);
      held += in.GetKey(KeyCode::W);
      // An exact comparison works here because 0.5 has an exact float value and the raw read is
      // not smoothed.
      axis += in.GetAxisRaw("Throttle") == 0.5f;
      button += in.GetButton("Jump");
      downs += in.GetKeyDown(KeyCode::W);
      ups += in.GetKeyUp(KeyCode::W);
    }
    EXPECT_EQ(held, c.frames);
    EXPECT_EQ(axis, c.frames);
    EXPECT_EQ(button, c.frames);
    // One down and one up edge over the whole run show that the hold had no gap, which the frame
    // count alone would not.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // Holds that have run out are dropped from the script's list, not just ignored.
    EXPECT_EQ(script.ActiveCount(), 0u);
  }
}

TEST(ScriptedInputTiming, PressIsOneFrameAndReleaseEndsAHoldEarly) {
  TestWorld tw;
  auto& in = tw.world.Get<InputManager>();
  auto& script = tw.world.Get<ScriptedInput>();
  ASSERT_TRUE(script.Press("Space"));
  EXPECT_EQ(FramesWhile(tw, kDt, [&] { return in.GetKey(KeyCode::Space); }), 1);

  script.Hold("button:Horn", 10.0f);
  tw.world.StepFrames(3, kDt);
  // The plain name finds the hold that was started with the "button:" prefix. It had run for 3 of
  // its 300 frames.
  script.Release("Horn");
  tw.world.Step(kDt);
  EXPECT_TRUE(in.GetButtonUp("Horn"));
  EXPECT_EQ(script.ActiveCount(), 0u);
}

TEST(ScriptedInputTiming, TimeCountsUnscaledSoAPausedGameStillReleases) {
  TestWorld tw;
  auto& in = tw.world.Get<InputManager>();
  auto& script = tw.world.Get<ScriptedInput>();
  // Game time now stands still, yet the hold of one second still ends after 30 frames of real step
  // time.
  tw.world.time().timeScale = 0.0f;
  script.Hold("E", 1.0f);
  EXPECT_EQ(FramesWhile(tw, kDt, [&] { return in.GetKey(KeyCode::E); }), 30);
}

TEST(ScriptedInputTiming, NamesResolveToKeysThenButtonsAndAxesAreRefused) {
  TestWorld tw;
  auto& in = tw.world.Get<InputManager>();
  auto& script = tw.world.Get<ScriptedInput>();
  std::string error;
  EXPECT_FALSE(script.Press("Horizontal", &error));
  EXPECT_NE(error.find("axis"), std::string::npos);
  // The prefix limits the search to keys, and there is no key called Jump, although the plain name
  // is accepted as a button.
  EXPECT_FALSE(script.Press("key:Jump", &error));
  EXPECT_FALSE(script.Press("", &error));
  EXPECT_TRUE(script.Press("Keypad1"));
  // The prefix skips the key of the same name, so only the virtual button "I" goes down, which the
  // checks below tell apart.
  EXPECT_TRUE(script.Press("button:I"));
  EXPECT_TRUE(script.Press("SeinLeft"));
  tw.world.Step(kDt);
  EXPECT_TRUE(in.GetKeyDown(KeyCode::Keypad1));
  EXPECT_TRUE(in.GetButtonDown("I"));
  EXPECT_FALSE(in.GetKeyDown(KeyCode::I));
  EXPECT_TRUE(in.GetButtonDown("SeinLeft"));
}

TEST(ScriptedInputTiming, TiltOverridesTheDeviceForItsDuration) {
  TestWorld tw;
  auto& in = tw.world.Get<InputManager>();
  auto& script = tw.world.Get<ScriptedInput>();
  EXPECT_EQ(in.acceleration(), Vector3(0, 0, -1));
  in.SetAcceleration(Vector3(0.1f, 0, -1));
  script.SetTilt(Vector3(0.8f, 0, -0.6f), 1.0f);
  // The tilt shows at once, before any frame has run.
  EXPECT_EQ(in.acceleration(), Vector3(0.8f, 0, -0.6f));
  tw.world.StepFrames(30, kDt);
  EXPECT_EQ(in.acceleration(), Vector3(0.8f, 0, -0.6f));  // still the 30th frame's reading
  tw.world.Step(kDt);
  // The device reading set before the tilt was kept underneath and comes back in the 31st frame.
  EXPECT_EQ(in.acceleration(), Vector3(0.1f, 0, -1));
}

// --- touches -----------------------------------------------------------------------

TEST_F(InputFixture, TouchPhasesFollowTheFinger) {
  in.TouchDown(0, Vector2(10, 10));
  Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.TouchMove(0, Vector2(15, 10));
  in.TouchMove(0, Vector2(20, 12));
  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // Both moves fall into one frame, so the delta runs from the last frame's (10, 10) to (20, 12)
  // and not just over the last move.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(10, 2));
  EXPECT_EQ(in.GetTouch(0).position, Vector2(20, 12));
  in.TouchDown(1, Vector2(300, 300));
  in.TouchUp(0, Vector2(20, 12));
  Frame();
  // An ended touch stays in the list for the frame that reports its end, here next to the finger
  // that has just come down.
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  in.TouchCancel(1);
  Frame();
  ASSERT_EQ(in.touchCount(), 1);
  // Finger 1 has moved up to index 0 now that finger 0 is gone. An index is a place in this
  // frame's list and not a finger id.
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputFixture, AQuickTapBetweenFramesBeginsAndEndsInSuccessiveFrames) {
  in.TouchDown(3, Vector2(50, 60));
  in.TouchUp(3, Vector2(52, 60));
  in.TouchDown(3, Vector2(70, 80));  // a second tap of the same finger
  in.TouchUp(3, Vector2(70, 80));
  std::vector<TouchPhase> phases;
  // Each frame shows one phase, so two taps take four frames and the second waits for the first to
  // end. In the fifth frame there is no touch, and the count check keeps it out of the list.
  for (int i = 0; i < 5; ++i) {
    Frame();
    if (in.touchCount() == 1) phases.push_back(in.GetTouch(0).phase);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended,
                                             TouchPhase::Began, TouchPhase::Ended}));
}

}  // namespace
}  // namespace ronda
