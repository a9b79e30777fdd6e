/*
 * Checks tweens by stepping a test world frame by frame and comparing transforms, colours and
 * callback counts with values worked out by hand. A tween is started on the TweenSystem, shaped
 * through chained setters for ease, delay, loops and callbacks, and then moves only when the world
 * steps. The fixture's tests share one world, system and object within a test, so leftovers of one
 * phase would show in the next. The last two tests need no world: they check the mapping from ease
 * codes to curves and the curves themselves.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The members are initialised in this order and each builds on an earlier one, so tw has to stay
// first.
struct TweenTest : ::testing::Test {
  TestWorld tw;
  World& world = tw.world;
  TweenSystem& tweens = world.Get<TweenSystem>();
  GameObject* go = world.CreateGameObject("Thing");
};

TEST_F(TweenTest, EndsExactlyOnTheTargetAtAnyFrameRate) {
  // Most of these rates do not divide 0.7 s evenly. At 7.3 frames per second the fifth frame is at
  // 0.685 s and the sixth at 0.822 s, so the last step overshoots the end.
  const float rates[] = {24, 30, 60, 144, 7.3f};
  for (float fps : rates) {
    SCOPED_TRACE(fps);
    go->transform().SetLocalScale({1, 1, 1});
    go->transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
    bool done = false;
    const Vector3 scale{1.3f, 0.7f, 1.1f}, pos{-3.7f, 12.01f, 0.33f};
    tweens.Scale(*go, scale, 0.7f).SetEase(EaseType::OutBack).OnComplete([&] { done = true; });
    tweens.MoveLocal(*go, pos, 0.7f).SetEase(EaseType::InOutQuad);
    float elapsed = 0;
    // The limit of 2 s turns a tween that never completes into a failure instead of an endless
    // loop.
    while (!done && elapsed < 2) {
      tw.world.Step(1.0f / fps);
      elapsed += 1.0f / fps;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(go->transform().localScale(), scale);  // exact, not near
    EXPECT_EQ(go->transform().localPosition(), pos);
    // It finished on the first frame at or past 0.7 s.
    EXPECT_LT(elapsed - 0.7f, 1.0f / fps + 1e-4f);
    EXPECT_EQ(tweens.Count(), 0u);
  }
}

TEST_F(TweenTest, TheValueFollowsTheEaseOnTheWay) {
  float seen = -1;
  tweens.Value(nullptr, 10, 20, 1.0f, [&](float v) { seen = v; }).SetEase(EaseType::OutQuad);
  // Five frames at 10 per second make half of the one-second tween.
  tw.Frames(5, 10);
  EXPECT_NEAR(seen, 10 + 10 * 0.75f, 1e-4f);  // out-quad at half time is 3/4 there
  tw.Frames(5, 10);
  EXPECT_EQ(seen, 20);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsReadThen) {
  auto* rt = world.CreateGameObject("Panel")->AddComponent<RectTransform>();
  tweens.MoveAnchored(*rt, {100, 0}, 1.0f).SetDelay(0.5f);
  tw.Frames(9, 20);  // 0.45 s: still waiting
  EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
  rt->SetAnchoredPosition({50, 0});  // moved during the delay: the tween starts from here
  tw.Frames(11, 20);
  // 0.5 s of the 1 s tween have passed since the delay ended: halfway from 50 to 100 is 75. A
  // start value read at creation would give 50.
  EXPECT_NEAR(rt->anchoredPosition().x, 75, 1e-3f);
  tw.Frames(10, 20);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 0));
}

TEST_F(TweenTest, PingPongPlaysItsCyclesAndEndsOnTheStart) {
  struct Case {
    int cycles;
    float fps;
  };
  // One cycle is up and back, 0.25 s each way. At 13 frames per second the turning point falls
  // between two frames, and the peak must still be counted.
  const Case cases[] = {{1, 30}, {2, 30}, {3, 60}, {2, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycles);
    go->transform().SetLocalScale({1, 1, 1});
    int peaks = 0;
    bool up = true, done = false;
    float last = 1;
    tweens.Scale(*go, {2, 2, 2}, 0.25f)
        .SetLoopPingPong(c.cycles)
        .OnUpdate([&](float p) {
          // A peak is counted at the first fall after a rise; the flag keeps the rest of the way
          // down from counting again.
          if (up && p < last) {
            ++peaks;
            up = false;
          }
          if (!up && p > last) up = true;
          last = p;
        })
        .OnComplete([&] { done = true; });
    // Has to be reset before the first step: with 1 here, the first small progress value would
    // look like a fall and count as a peak.
    last = 0;
    float t = 0;
    while (!done && t < 5) {
      world.Step(1.0f / c.fps);
      t += 1.0f / c.fps;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(peaks, c.cycles);
    EXPECT_EQ(go->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(t, 0.5f * c.cycles, 1.0f / c.fps + 1e-4f);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingAndClampRestarts) {
  tweens.MoveLocalY(*go, 0.5f, 1.0f).SetLoopPingPong();  // bobbing forever
  tw.Run(10.25f, 20);
  EXPECT_TRUE(tweens.IsTweening(*go));
  // Up and back takes 2 s, so 10.25 s are five full rounds and 0.25 s of a rise: a quarter of 0.5
  // is 0.125.
  EXPECT_NEAR(go->transform().localPosition().y, 0.125f, 1e-3f);  // a quarter into a rise

  GameObject* other = world.CreateGameObject("Other");
  int completes = 0;
  tweens.MoveLocalX(*other, 1, 1.0f).SetLoopClamp(3).OnComplete([&] { ++completes; });
  tw.Run(2.5f, 20);
  // After 2.5 s the third pass is half done.
  EXPECT_NEAR(other->transform().localPosition().x, 0.5f, 1e-3f);  // restarted from 0
  tw.Run(1.0f, 20);
  // The callback comes once after the last pass, not after each of the three.
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(other->transform().localPosition().x, 1);
}

TEST_F(TweenTest, SpinAroundKeepsTurningAcrossRepeats) {
  // An arrow turning 90 degrees every 5 seconds for ever.
  tweens.RotateAroundLocal(*go, Vec3::up, 90, 5).SetLoopClamp();
  tw.Run(12.5f, 20);
  float yaw = go->transform().localEulerAngles().y;
  // 12.5 s are two and a half passes of 90 degrees, 225 in all. A pass that restarted from the
  // first angle would show 45.
  EXPECT_NEAR(yaw, 225, 0.05f);
}

TEST_F(TweenTest, RotateLocalTakesTheShortWayAndLandsOnTheTarget) {
  go->transform().SetLocalEulerAngles({0, -55, 0});  // reads back as 305
  tweens.RotateLocal(*go, {0, 0, 0}, 2).SetEase(EaseType::OutQuart);
  tw.Run(1, 30);
  float y = go->transform().localEulerAngles().y;
  // At half time out-quart has covered 0.9375 of the 55 degrees, which leaves about -3.4, read
  // back as 356.6. The long way down from 305 would be at about 19 here.
  EXPECT_TRUE(y > 300 || y < 1) << y;  // never swung through 180
  tw.Run(1.1f, 30);
  EXPECT_LT(Quat::Angle(go->transform().localRotation(), Quat::identity), 0.01f);

  // A wiper: to -90 about z and back, ending at rest.
  tweens.RotateLocal(*go, {0, 0, -90}, 0.8f).SetEase(EaseType::InQuad).SetLoopPingPong(1);
  // One ping-pong takes 1.6 s, so the turning point is at 0.8 s and the next 0.9 s run past the
  // end.
  tw.Run(0.8f, 30);
  EXPECT_NEAR(Mathf::DeltaAngle(go->transform().localEulerAngles().z, -90), 0, 0.5f);
  tw.Run(0.9f, 30);
  EXPECT_LT(Quat::Angle(go->transform().localRotation(), Quat::identity), 0.01f);
}

TEST_F(TweenTest, CancelByTargetByIdAndDestroyedTargets) {
  GameObject* other = world.CreateGameObject("Other");
  int completes = 0;
  auto count = [&] { ++completes; };
  tweens.Scale(*go, {2, 2, 2}, 1).OnComplete(count);
  tweens.MoveLocal(*go, {5, 0, 0}, 1).OnComplete(count);
  Tween keep = tweens.MoveLocal(*other, {5, 0, 0}, 1).OnComplete(count);
  Tween drop = tweens.Scale(*other, {3, 3, 3}, 1).OnComplete(count);
  tw.Frames(3);
  Vector3 scaleAtCancel = go->transform().localScale();
  // Cancel by target returns how many tweens it ended, here the scale and the move. Those on the
  // other object go on.
  EXPECT_EQ(tweens.Cancel(*go), 2);
  EXPECT_FALSE(tweens.IsTweening(*go));
  EXPECT_TRUE(tweens.Cancel(drop.id()));
  EXPECT_FALSE(drop.isRunning());
  EXPECT_FALSE(tweens.Cancel(drop.id()));  // already gone
  tw.Run(2);
  EXPECT_EQ(go->transform().localScale(), scaleAtCancel);  // left where it was
  EXPECT_EQ(completes, 1);                                 // only `keep` finished
  EXPECT_FALSE(keep.isRunning());
  // A handle may outlive its tween, so its setters must accept an id that is no longer running.
  keep.SetEase(EaseType::InBack);  // harmless on an ended tween

  // A destroyed target ends its tweens without a callback.
  auto* group = world.CreateGameObject("Fade")->AddComponent<CanvasGroup>();
  tweens.Alpha(*group, 0, 1).OnComplete(count);
  tw.Frames(2);
  Destroy(&group->gameObject());
  tw.Run(2);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tweens.Count(), 0u);

  // Cancelling with the callback asked for calls it once.
  tweens.DelayedCall(go, 5, count);
  tweens.Cancel(*go, true);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, CallbacksCanChainTweensOnTheSameTarget) {
  // The car door: after 1 s open over 2 s, after another 1 s close over 2 s.
  tweens.RotateLocal(*go, {0, -55, 0}, 2).SetDelay(1).SetEase(EaseType::OutQuart).OnComplete([&] {
    // This tween is added from inside the callback of the one just ending, so the system must
    // accept new tweens during its own update.
    tweens.RotateLocal(*go, {0, 0, 0}, 2).SetDelay(1).SetEase(EaseType::OutQuart);
  });
  tw.Run(3.05f, 30);
  EXPECT_NEAR(Mathf::DeltaAngle(go->transform().localEulerAngles().y, -55), 0, 0.01f);
  // Now at 3.95 s, just before the second delay ends at 4 s. The closing runs until 6 s, and the
  // last run reaches 6.15 s.
  tw.Run(0.9f, 30);
  EXPECT_NEAR(Mathf::DeltaAngle(go->transform().localEulerAngles().y, -55), 0, 0.01f);  // waiting
  tw.Run(2.2f, 30);
  EXPECT_LT(Quat::Angle(go->transform().localRotation(), Quat::identity), 0.01f);
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  auto* img = world.CreateGameObject("Img")->AddComponent<Image>();
  Tween scaled = tweens.Alpha(*img, 0, 1);
  GameObject* overlay = world.CreateGameObject("Overlay");
  tweens.Scale(*overlay, {0, 0, 0}, 1).SetIgnoreTimeScale();
  // Scaled time stands still from here, so only the overlay's tween may advance.
  Time::SetTimeScale(0);
  tw.Frames(40);
  EXPECT_EQ(img->color().a, 1);
  EXPECT_TRUE(scaled.isRunning());
  EXPECT_EQ(overlay->transform().localScale(), Vector3(0, 0, 0));
  // The fade picks up where it stood, with its whole second still to run.
  Time::SetTimeScale(1);
  tw.Frames(40);
  EXPECT_EQ(img->color().a, 0);
}

TEST_F(TweenTest, ColourAndFadePickTheRightPart) {
  auto* text = world.CreateGameObject("Score")->AddComponent<Text>();
  tweens.ColorTo(*text, Color::Red(), 0.5f);
  tw.Run(0.6f);
  EXPECT_EQ(text->color(), Color::Red());

  // Alpha on an object with a canvas group fades the group, not the graphic.
  GameObject* panel = world.CreateGameObject("Panel");
  auto* img = panel->AddComponent<Image>();
  auto* group = panel->AddComponent<CanvasGroup>();
  tweens.Alpha(*panel, 0.25f, 0.5f);
  tw.Run(0.6f);
  EXPECT_EQ(group->alpha(), 0.25f);
  EXPECT_EQ(img->color().a, 1);
  // An object with neither a group nor a graphic has nothing to fade, and the returned handle is
  // simply not running.
  EXPECT_FALSE(tweens.Alpha(*world.CreateGameObject("Empty"), 0, 1).isRunning());
}

TEST(Ease, CodesMapToCurvesInTheLibraryOrder) {
  struct Case {
    int code;
    EaseType ease;
  };
  // Codes without a curve of their own fall back to Linear, including those out of range such as
  // -1 and 99.
  const Case cases[] = {
      {EaseCode::notUsed, EaseType::Linear},
      {1, EaseType::Linear},
      {2, EaseType::OutQuad},
      {3, EaseType::InQuad},
      {4, EaseType::InOutQuad},
      {5, EaseType::InCubic},
      {9, EaseType::OutQuart},
      {10, EaseType::InOutQuart},
      {14, EaseType::InSine},
      {18, EaseType::OutExpo},
      {24, EaseType::OutBounce},
      {27, EaseType::OutBack},
      {30, EaseType::OutElastic},
      {32, EaseType::Spring},
      {34, EaseType::Punch},
      {EaseCode::pingPong, EaseType::Linear},
      {EaseCode::animationCurve, EaseType::Linear},
      {-1, EaseType::Linear},
      {99, EaseType::Linear},
  };
  for (const Case& c : cases) EXPECT_EQ(Ease::FromCode(c.code), c.ease) << c.code;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsWhereItShould) {
  // The loop relies on the EaseType values being consecutive from Linear to Punch; a curve added
  // outside that range is not tested here.
  for (int i = int(EaseType::Linear); i <= int(EaseType::Punch); ++i) {
    auto e = EaseType(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(Ease::Evaluate(e, 0), 0);
    // Shake and Punch swing around the start value and come back to it, so they end at 0 instead
    // of 1.
    bool returns = e == EaseType::Shake || e == EaseType::Punch;
    EXPECT_EQ(Ease::Evaluate(e, 1), returns ? 0.0f : 1.0f);
    // Continuous up to the end: no jump in the last step.
    float nearEnd = Ease::Evaluate(e, 0.9999f);
    EXPECT_NEAR(nearEnd, returns ? 0.0f : 1.0f, 0.02f);
    EXPECT_NEAR(Ease::Evaluate(e, 0.0001f), 0, 0.02f);
  }
  // Shapes: in curves lag, out curves lead, in-out is symmetric.
  EXPECT_NEAR(Ease::Evaluate(EaseType::InQuad, 0.5f), 0.25f, 1e-6f);
  // Out-quart is one minus the remaining time to the fourth power: 0.5 to the fourth is 0.0625.
  EXPECT_NEAR(Ease::Evaluate(EaseType::OutQuart, 0.5f), 1 - 0.0625f, 1e-6f);
  EXPECT_NEAR(Ease::Evaluate(EaseType::InOutCubic, 0.5f), 0.5f, 1e-6f);
  EXPECT_GT(Ease::Evaluate(EaseType::OutBack, 0.7f), 1.0f);  // overshoots
  EXPECT_LT(Ease::Evaluate(EaseType::InBack, 0.2f), 0.0f);   // pulls back first
  EXPECT_EQ(Ease::Evaluate(EaseType::Linear, 2.0f), 1.0f);   // clamped
}

}  // namespace
}  // namespace ronda
