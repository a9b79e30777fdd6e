// Press effects, the slide set-up by steering side, anchor and pivot presets,
// and the fixed animations of the tween manager.
#include "game/ui/ui_effects.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/rect_transform_extension.h"
#include "game/ui/tween_manager.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Compares each component within float rounding and goes on after a mismatch, so both x and y get
// reported. A failure points at these lines, which is why the loops over cases add a SCOPED_TRACE.
void ExpectVec(const Vector2& a, const Vector2& b) {
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.y, b.y);
}

TEST(RectTransformExtension, AnchorPresets) {
  TestWorld tw;
  struct Case {
    AnchorPresets preset;
    Vector2 min, max;
  };
  // Anchors are fractions of the parent with y counted from the bottom. A point preset has min
  // equal to max; a stretch differs only along the stretched axis, so HorStretchTop runs x from 0
  // to 1 while y stays 1.
  const Case cases[] = {
      {AnchorPresets::TopLeft, {0, 1}, {0, 1}},
      {AnchorPresets::TopCenter, {0.5f, 1}, {0.5f, 1}},
      {AnchorPresets::TopRight, {1, 1}, {1, 1}},
      {AnchorPresets::MiddleLeft, {0, 0.5f}, {0, 0.5f}},
      {AnchorPresets::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {AnchorPresets::MiddleRight, {1, 0.5f}, {1, 0.5f}},
      {AnchorPresets::BottomLeft, {0, 0}, {0, 0}},
      {AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
      {AnchorPresets::BottomRight, {1, 0}, {1, 0}},
      {AnchorPresets::HorStretchTop, {0, 1}, {1, 1}},
      {AnchorPresets::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}},
      {AnchorPresets::HorStretchBottom, {0, 0}, {1, 0}},
      {AnchorPresets::VertStretchLeft, {0, 0}, {0, 1}},
      {AnchorPresets::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
      {AnchorPresets::VertStretchRight, {1, 0}, {1, 1}},
      {AnchorPresets::StretchAll, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.preset));
    // A new rectangle for each case, so no anchor can be left over from the case before.
    RectTransform* rt = CreateUIObject("r");
    RectTransformExtension::SetAnchor(*rt, c.preset, 12, -7);
    ExpectVec(rt->anchorMin(), c.min);
    ExpectVec(rt->anchorMax(), c.max);
    ExpectVec(rt->anchoredPosition(), {12, -7});
  }
  // The bottom stretch moves the rectangle and keeps its anchors.
  RectTransform* rt = CreateUIObject("r");
  // None of the presets uses these fractions, so if BottomStretch wrote any anchor it would show.
  rt->SetAnchors({0.2f, 0.3f}, {0.4f, 0.6f});
  RectTransformExtension::SetAnchor(*rt, AnchorPresets::BottomStretch, 5, 9);
  ExpectVec(rt->anchorMin(), {0.2f, 0.3f});
  ExpectVec(rt->anchorMax(), {0.4f, 0.6f});
  ExpectVec(rt->anchoredPosition(), {5, 9});
}

TEST(RectTransformExtension, PivotPresets) {
  TestWorld tw;
  const std::pair<PivotPresets, Vector2> cases[] = {
      {PivotPresets::TopLeft, {0, 1}},
      {PivotPresets::TopCenter, {0.5f, 1}},
      {PivotPresets::TopRight, {1, 1}},
      {PivotPresets::MiddleLeft, {0, 0.5f}},
      {PivotPresets::MiddleCenter, {0.5f, 0.5f}},
      {PivotPresets::MiddleRight, {1, 0.5f}},
      {PivotPresets::BottomLeft, {0, 0}},
      {PivotPresets::BottomCenter, {0.5f, 0}},
      {PivotPresets::BottomRight, {1, 0}},
  };
  for (auto& [preset, pivot] : cases) {
    SCOPED_TRACE(int(preset));
    RectTransform* rt = CreateUIObject("r");
    RectTransformExtension::SetPivot(*rt, preset);
    ExpectVec(rt->pivot(), pivot);
  }
}

// A world with the tween manager and a canvas to put buttons on.
struct EffectsTest : ::testing::Test {
  TestWorld tw;
  // Bound to tw's world, so tw has to stay declared ahead of it.
  World& world = tw.world;
  RectTransform* canvas = nullptr;
  EffectsTest() {
    World::BuildScope scope(world);
    world.CreateGameObject("Tweens")->AddComponent<TweenManager>();
    canvas = UIKit::Canvas(world, "Canvas");
  }
  // Tests fill in the effect's fields after this returns and before the first frame, because that
  // frame sets the button up from them: the slide, for one, takes its start position there. Tests
  // with two buttons pass a position that keeps them from overlapping.
  UIEffects* Button(const std::string& name, Vector2 pos = {0, 0}) {
    RectTransform* rt = UIKit::Rect(canvas, name, pos, {100, 100});
    rt->gameObject().AddComponent<Image>();
    return rt->gameObject().AddComponent<UIEffects>();
  }
  // Taps through the event system, so a button with touches off fails here, unlike a direct call
  // of the handlers. The ASSERT leaves only this function; the test itself goes on.
  void Press(UIEffects* e) { ASSERT_TRUE(world.Get<EventSystem>().Tap(e->gameObject())); }
};

TEST_F(EffectsTest, CameraButtonCountsOneToFourAndWraps) {
  UIEffects* cam = Button("Camera");
  Text* label = UIKit::Label(canvas, "Number", {300, 0}, {80, 80}, "1");
  label->SetRaycastTarget(false);
  cam->useTextCamera = true;
  cam->texts = {label};
  tw.Frames(1);
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    cam->HandleButtonDownEffects();
    shown.push_back(label->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "4", "1", "2"}));
  // The index counts from zero and the label from one, so index 3 shows "4".
  cam->ChangeCameraTextByIndex(3);
  EXPECT_EQ(label->text(), "4");
  EXPECT_EQ(cam->cameraIndex, 3);
}

// A press steps the index first and then shows that entry. From index 0 four presses over three
// pictures give 1, 2, 0, 1, so "off" comes third, not first.
TEST_F(EffectsTest, PictureAndColourCyclesWrapAndEmptyListsDoNothing) {
  UIEffects* e = Button("Sirine1");
  e->useSpriteChange = true;
  e->useColorChange = true;
  e->sprites = {"off", "on", "flash"};
  tw.Frames(1);
  // Not one of the listed pictures, so a press that failed to set one would be noticed.
  e->image->SetSprite("start");
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    e->HandleButtonDownEffects();
    seen.push_back(e->image->sprite());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"on", "flash", "off", "on"}));
  EXPECT_EQ(e->image->color(), Color::White());  // no colours: untouched
  e->ChangeSpriteImageByIndex(2);
  EXPECT_EQ(e->image->sprite(), "flash");
  e->ChangeSpriteImageByIndex(7);  // out of range: kept
  EXPECT_EQ(e->image->sprite(), "flash");
  // Goes back to the first entry of the list, not to the picture the image had before the presses.
  e->ResetOtherEffects();
  EXPECT_EQ(e->image->sprite(), "off");
  EXPECT_EQ(e->spriteIndex, 0);
}

// Up and down step the same picture index: the up call goes from 0 to 1, and the down call wraps
// from 1 back to 0 in the list of two. Only the down call also hides the other button.
TEST_F(EffectsTest, UpEffectsAreTheFirstFiveOnly) {
  UIEffects* e = Button("Hazard");
  UIEffects* other = Button("Other", {300, 0});
  e->useSpriteChange = true;
  e->sprites = {"a", "b"};
  e->useDisableOtherObject = true;
  e->otherUIEffects = {other};
  tw.Frames(1);
  e->HandleButtonUpEffects();
  EXPECT_EQ(e->image->sprite(), "b");
  EXPECT_TRUE(other->gameObject().activeSelf());
  e->HandleButtonDownEffects();
  EXPECT_EQ(e->image->sprite(), "a");
  EXPECT_FALSE(other->gameObject().activeSelf());
}

TEST_F(EffectsTest, GreyLookOfOtherButtonsFlipsAndSetsTouches) {
  UIEffects* e = Button("Toggle");
  UIEffects* enter = Button("EnterCar", {300, 0});
  e->useDisableOtherEffect = true;
  e->otherUIEffects = {enter};
  tw.Frames(1);
  // Colours are compared with ==, so the expected grey is worked out as a division by 255 instead
  // of a rounded decimal.
  const Color grey(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1);
  e->HandleButtonDownEffects();
  EXPECT_EQ(enter->image->color(), grey);
  EXPECT_FALSE(enter->image->raycastTarget());
  e->HandleButtonDownEffects();
  EXPECT_EQ(enter->image->color(), Color::White());
  EXPECT_TRUE(enter->image->raycastTarget());
  // The argument is the touch state the other buttons get, not a flip: false turns touches off and
  // true turns them on, whatever they were before.
  e->DisableOtherEffect_2(false);
  EXPECT_FALSE(enter->image->raycastTarget());
  EXPECT_FALSE(world.Get<EventSystem>().Tap(enter->gameObject()));
  e->DisableOtherEffect_2(true);
  EXPECT_TRUE(world.Get<EventSystem>().Tap(enter->gameObject()));
}

TEST_F(EffectsTest, ScalePopBlocksTouchesUntilItEnds) {
  UIEffects* e = Button("Horn");
  e->useScaling = true;
  e->scales = {{1, 1, 1}, {0.8f, 0.8f, 1}};
  e->animationTime = 0.3f;
  tw.Frames(1);
  Press(e);  // down pops to 0.8, up pops back to 1: touches stay off meanwhile
  EXPECT_FALSE(e->image->raycastTarget());
  EXPECT_FALSE(world.Get<EventSystem>().Tap(e->gameObject()));
  // Longer than the 0.3 s of the animation, so the pops are over and the scale rests at the first
  // entry, 1.
  tw.Run(0.5f);
  EXPECT_TRUE(e->image->raycastTarget());
  EXPECT_FLOAT_EQ(e->transform().localScale().x, 1.0f);
  EXPECT_TRUE(world.Get<EventSystem>().Tap(e->gameObject()));
}

TEST_F(EffectsTest, AMoveCutsAPopShortWithoutLeavingTheButtonDead) {
  UIEffects* e = Button("Wiper");
  e->useScaling = true;
  e->scales = {{1.2f, 1.2f, 1}};
  e->animationTime = 1.0f;
  e->moves = {{0, 0, 0}, {50, 0, 0}};
  tw.Frames(1);
  e->HandleButtonDownEffects();
  EXPECT_FALSE(e->image->raycastTarget());
  // No time passes between the pop and the move, so the 1 s pop cannot have ended by itself.
  // Touches return because the move that replaces it gives them back.
  e->PlayLocalMoveAnimationByIndex(1);
  EXPECT_TRUE(e->image->raycastTarget());
}

TEST_F(EffectsTest, ALoopingPopWithoutACountStillEndsAndGivesTouchesBack) {
  UIEffects* e = Button("Siren");
  e->useScaling = true;
  e->scales = {{1.2f, 1.2f, 1}};
  e->animationTime = 0.1f;
  e->animationLoop = true;
  e->animationCount = 0;  // would loop for ever and leave the button dead
  tw.Frames(1);
  e->HandleButtonDownEffects();
  EXPECT_FALSE(e->image->raycastTarget());
  // Five times the animation time: enough for one trip to 1.2 and back to 1, while a pop that
  // looped on would still hold the touches.
  tw.Run(0.5f);
  EXPECT_TRUE(e->image->raycastTarget());
  EXPECT_FLOAT_EQ(e->transform().localScale().x, 1.0f);  // there and back once
}

TEST_F(EffectsTest, SlidingTwiceReturnsToTheStart) {
  // Stored before the first frame, since the button reads the steering side when it is set up.
  Settings::SetInt("SteerPos", 0);
  UIEffects* e = Button("Panel");
  e->useMoveEffect = true;
  e->defaultLeftPos = true;
  e->moveX = -400;
  e->moveY = 30;
  e->animationTime = 0.2f;
  tw.Frames(1);
  ExpectVec(e->rectTransform->anchoredPosition(), {-400, 30});
  e->HandleButtonDownEffects();
  // Twice the animation time, so the slide has come to rest. The first press goes from -400 to 0
  // and the second back to -400, with y at 30 throughout.
  tw.Run(0.4f);
  ExpectVec(e->rectTransform->anchoredPosition(), {0, 30});
  e->HandleButtonDownEffects();
  tw.Run(0.4f);
  ExpectVec(e->rectTransform->anchoredPosition(), {-400, 30});
}

// The anchor is the bottom left corner when SteerPos 0 meets defaultLeftPos, or 1 meets its
// opposite; otherwise it is the bottom right. The start is moveX when exactly one of SteerPos 1
// and moveReverse holds the other way round from a plain left-hand set-up: {0, plain} and {1,
// reverse} start at 300, {1, plain} and {0, reverse} at 0. Reversing swaps the two ends and leaves
// the anchor alone.
TEST_F(EffectsTest, SteeringSideChoosesTheCornerAndTheSlideEnds) {
  struct Case {
    int steerPos;
    bool defaultLeft, reverse;
    Vector2 anchor;
    float start, other;
  };
  const Case cases[] = {
      {0, true, false, {0, 0}, 300, 0}, {0, false, false, {1, 0}, 300, 0},
      {1, true, false, {1, 0}, 0, 300}, {1, false, false, {0, 0}, 0, 300},
      {0, true, true, {0, 0}, 0, 300},  {1, true, true, {1, 0}, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steerPos) + (c.defaultLeft ? " left" : " right") +
                 (c.reverse ? " reverse" : ""));
    Settings::SetInt("SteerPos", c.steerPos);
    UIEffects* e = Button("Side");
    e->useMoveEffect = true;
    e->defaultLeftPos = c.defaultLeft;
    e->moveReverse = c.reverse;
    e->moveX = 300;
    e->moveY = 20;
    tw.Frames(1);
    ExpectVec(e->rectTransform->anchorMin(), c.anchor);
    ExpectVec(e->rectTransform->anchorMax(), c.anchor);
    ExpectVec(e->rectTransform->anchoredPosition(), {c.start, 20});
    // Fatal on purpose: the lines below index both entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(e->moves.size(), 2u);
    EXPECT_FLOAT_EQ(e->moves[0].x, c.start);
    EXPECT_FLOAT_EQ(e->moves[1].x, c.other);
    EXPECT_FLOAT_EQ(e->moves[1].y, 20);
    EXPECT_EQ(e->moveDelays, (std::vector<float>{0, 0}));
  }
}

TEST_F(EffectsTest, MissionNoticeToggleIsStored) {
  // Stored before the first frame so that the toggle comes up off, whatever value was there.
  Settings::SetInt("hide_mission_notice", 0);
  UIEffects* e = Button("Notice");
  RectTransform* rt = UIKit::Rect(canvas, "Toggle", {300, 0}, {60, 60});
  e->toggle = rt->gameObject().AddComponent<Toggle>();
  tw.Frames(1);
  EXPECT_FALSE(e->toggle->isOn());
  e->toggle->SetIsOn(true);
  e->ToggleMissionNotice();
  // The fallback is 0, so a key that was never written fails the check too.
  EXPECT_EQ(Settings::GetInt("hide_mission_notice", 0), 1);
}

// The index names the object that stays active and the other is hidden. The second call shows that
// a hidden one is brought back.
TEST_F(EffectsTest, ChoosesOneOfTwoOtherObjects) {
  UIEffects* e = Button("Tabs");
  UIEffects* a = Button("A", {200, 0});
  UIEffects* b = Button("B", {400, 0});
  e->otherUIEffects = {a, b};
  e->OnClick_DisableEnableOtherObject(1);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_TRUE(b->gameObject().activeSelf());
  e->OnClick_DisableEnableOtherObject(0);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(EffectsTest, ScoreTextPopsRedThenWhite) {
  UIEffects* e = Button("Score");
  Text* t = e->gameObject().AddComponent<Text>();
  e->texts = {t};
  e->scales = {{1.5f, 1.5f, 1}};
  e->animationTime = 0.2f;
  tw.Frames(1);
  // The red is set by the call itself, before any frame runs. After the animation the text is
  // white but rests at the 1.5 of its scale entry; it does not return to 1 as the button pops do.
  e->PlayLocalScaleTextAnimation();
  EXPECT_EQ(t->color(), Color::Red());
  tw.Run(0.4f);
  EXPECT_EQ(t->color(), Color::White());
  EXPECT_FLOAT_EQ(e->transform().localScale().x, 1.5f);
}

TEST_F(EffectsTest, DoorOpensThenClosesAndWiperSwingsBack) {
  GameObject* door = world.CreateGameObject("Door");
  TweenManager::Instance->PlayOpenCloseCarDoorAnimation(door);
  tw.Run(0.9f);
  // The door waits before it moves: 0.9 s in, it is still shut.
  EXPECT_NEAR(door->transform().localEulerAngles().y, 0, 1e-3);
  tw.Run(2.2f);  // 3.1 s: open
  // Euler angles may come back as 305 instead of -55. DeltaAngle from 0 turns either into the
  // signed -55.
  EXPECT_NEAR(Mathf::DeltaAngle(0, door->transform().localEulerAngles().y), -55, 0.01);
  tw.Run(3.2f);  // 6.3 s: closed again
  EXPECT_NEAR(Mathf::DeltaAngle(0, door->transform().localEulerAngles().y), 0, 0.01);

  GameObject* wiper = world.CreateGameObject("Wiper");
  TweenManager::Instance->PlayWindshieldWiperAnimation(wiper, {0, 0, 10}, {0, 0, 80}, 0.5f, 0, true,
                                                       1);
  // The call puts the wiper at its first angle at once, with no frame in between. After 1.2 s,
  // which covers a 0.5 s swing each way, it is back there.
  EXPECT_NEAR(wiper->transform().localEulerAngles().z, 10, 1e-3);
  tw.Run(1.2f);
  EXPECT_NEAR(wiper->transform().localEulerAngles().z, 10, 0.01);
}

TEST_F(EffectsTest, ASecondTweenManagerGoesAway) {
  TweenManager* first = TweenManager::Instance;
  // Held in a Ref because the object is expected to be destroyed. The Ref then tests false, where
  // a plain pointer would dangle.
  Ref<GameObject> second(world.CreateGameObject("Tweens2"));
  second->AddComponent<TweenManager>();
  // The manager built by the fixture already holds Instance; one frame is enough for the later
  // one's object to be gone.
  tw.Frames(1);
  EXPECT_EQ(TweenManager::Instance, first);
  EXPECT_FALSE(second);
}

}  // namespace
}  // namespace ronda
