// The touch joystick and buttons drive the named virtual axes and buttons
// through the UI's pointer events, finger by finger.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/kits/touch/touch_axis_button.h"
#include "engine/kits/touch/touch_button.h"
#include "engine/kits/touch/touch_joystick.h"
#include "engine/kits/touch/touch_look_area.h"
#include "engine/kits/touch/touch_steering_wheel.h"
#include "engine/ui/ui.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Each test sends pointer events with a finger id to the event system, runs a frame, and then
// reads the virtual axes and buttons back from the input manager, as a game would. The fixture
// supplies a joystick at the lower left and a horn button at the lower right; tests that need
// other controls put them on a canvas of their own. Coordinates are pixels on a 1280 x 720 screen
// with y upwards. Results are read only after a frame has run.
struct TouchTest : ::testing::Test {
  TouchTest() {
    tw.world.Get<UISystem>().SetScreenSize(1280, 720);
    RectTransform* root = CreateUIObject("Canvas");
    root->gameObject().AddComponent<Canvas>();
    // Covers 40 to 240 both ways, so its centre is (140, 140), where the drags begin.
    stickRt = Place(root, "Stick", 40, 40, 200, 200);
    stickRt->gameObject().AddComponent<Image>();
    // A 60 pixel knob placed 70 in from the corner sits in the middle of the 200 pixel stick: 70 +
    // 30 = 100.
    knob = Place(stickRt, "Knob", 70, 70, 60, 60);
    stick = stickRt->gameObject().AddComponent<TouchJoystick>();
    stick->SetKnob(knob);
    // Covers x 1100 to 1200 and y 40 to 140, so (1150, 90) is its centre.
    RectTransform* b = Place(root, "Horn", 1100, 40, 100, 100);
    b->gameObject().AddComponent<Image>();
    button = b->gameObject().AddComponent<TouchButton>();
    button->SetButtonName("Horn");
  }
  static RectTransform* Place(RectTransform* parent, const char* name, float x, float y, float w,
                              float h) {
    RectTransform* r = CreateUIObject(name, parent);
    // With anchors and pivot at the lower left, x and y are the offset of this rectangle's lower
    // left corner from its parent's, and the size delta is the plain size.
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    return r;
  }
  void Frame() { tw.Frames(1); }
  float Axis(const char* name) { return input.GetAxisRaw(name); }

  // Members are initialised in the order they are declared, and the two references below are taken
  // from this world, so it has to stay ahead of them.
  TestWorld tw;
  EventSystem& events = tw.world.Get<EventSystem>();
  InputManager& input = tw.world.Get<InputManager>();
  RectTransform* stickRt = nullptr;
  RectTransform* knob = nullptr;
  TouchJoystick* stick = nullptr;
  TouchButton* button = nullptr;
};

TEST_F(TouchTest, JoystickDragSetsAxesAndSpringsBackOnRelease) {
  Frame();
  events.PointerDown(0, {140, 140});  // the centre
  Frame();
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0);
  events.PointerMove(0, {300, 140});  // far right: clamped to 1
  Frame();
  EXPECT_NEAR(Axis("Horizontal"), 1, 1e-4f);
  EXPECT_NEAR(Axis("Vertical"), 0, 1e-4f);
  EXPECT_GT(knob->anchoredPosition().x, 0);
  events.PointerMove(0, {140, 60});  // straight down, most of the way
  Frame();
  EXPECT_LT(Axis("Vertical"), -0.6f);
  EXPECT_NEAR(Axis("Horizontal"), 0, 1e-4f);
  events.PointerUp(0, {140, 60});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0);
  // A released knob reads (0, 0), not the (70, 70) it was placed at.
  EXPECT_EQ(knob->anchoredPosition(), Vector2(0, 0));
  EXPECT_FALSE(stick->isHeld());
}

TEST_F(TouchTest, TwoFingersDriveStickAndButtonTogether) {
  Frame();
  events.PointerDown(0, {140, 140});
  // Press and drag arrive within one frame, and the frame that follows must see both.
  events.PointerMove(0, {140, 260});
  events.PointerDown(1, {1150, 90});
  Frame();
  EXPECT_GT(Axis("Vertical"), 0.9f);
  EXPECT_TRUE(input.GetButton("Horn"));
  // True only in the frame of the press, whereas GetButton lasts as long as the finger is down.
  // GetButtonUp marks the release in the same way.
  EXPECT_TRUE(input.GetButtonDown("Horn"));
  // A second finger on the stick does not take it over.
  events.PointerDown(2, {60, 140});
  Frame();
  // The third finger pressed 80 pixels left of the centre, yet the axis still follows finger 0.
  EXPECT_GT(Axis("Vertical"), 0.9f);
  events.PointerUp(1, {1150, 90});
  Frame();
  EXPECT_FALSE(input.GetButton("Horn"));
  EXPECT_TRUE(input.GetButtonUp("Horn"));
  EXPECT_GT(Axis("Vertical"), 0.9f);
}

TEST_F(TouchTest, HidingTheControlsReleasesWhatTheyHeld) {
  Frame();
  events.PointerDown(0, {300, 140});
  events.PointerDown(1, {1150, 90});
  Frame();
  EXPECT_TRUE(input.GetButton("Horn"));
  stickRt->gameObject().SetActive(false);
  // No pointer-up is sent, so the horn can only be let go through the button being switched off.
  button->gameObject().SetActive(false);
  Frame();
  Frame();
  EXPECT_FALSE(input.GetButton("Horn"));
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0);
}

TEST_F(TouchTest, SteeringWheelTurnsWithTheFingerAndComesBack) {
  RectTransform* w = Place(CreateUIObject("WheelCanvas"), "Wheel", 500, 200, 200, 200);
  // Sorted above the fixture's canvas, which keeps the default order.
  w->transform().parent()->gameObject().AddComponent<Canvas>()->SetSortingOrder(5);
  w->gameObject().AddComponent<Image>();
  auto* wheel = w->gameObject().AddComponent<TouchSteeringWheel>();
  // Makes a quarter turn full lock, so the axis reaches 1 at 90 degrees.
  wheel->maxAngle = 90;
  Frame();
  events.PointerDown(3, {600, 380});  // top of the wheel
  Frame();
  events.PointerMove(3, {680, 300});  // a quarter-ish turn clockwise round the centre (600, 300)
  Frame();
  EXPECT_NEAR(wheel->angle(), 90, 0.5f);  // past full lock is clamped
  EXPECT_NEAR(Axis("Horizontal"), 1, 0.01f);
  // Going by way of the top splits the move into two quarter turns. A straight jump from the right
  // side to the left would be half a turn, which could be read either way round.
  events.PointerMove(3, {600, 380});  // back to the top: straight
  events.PointerMove(3, {520, 300});  // and a quarter turn to the left
  Frame();
  EXPECT_NEAR(Axis("Horizontal"), -1, 0.01f);
  events.PointerUp(3, {520, 300});
  // Shortly after release the wheel must be on its way back, neither still at full lock nor
  // already straight.
  tw.Run(0.1f);
  float partly = Axis("Horizontal");
  EXPECT_GT(partly, -1);
  EXPECT_LT(partly, 0);
  tw.Run(1);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(wheel->angle(), 0);
}

TEST_F(TouchTest, AxisButtonsHoldTheirValueAndSirenButtonsHoldTwoNames) {
  RectTransform* root = CreateUIObject("Canvas2");
  root->gameObject().AddComponent<Canvas>()->SetSortingOrder(5);
  RectTransform* gas = Place(root, "Gas", 800, 300, 100, 100);
  gas->gameObject().AddComponent<Image>();
  gas->gameObject().AddComponent<TouchAxisButton>()->SetAxis("Vertical", 1);
  RectTransform* siren = Place(root, "Sirine2", 800, 500, 100, 100);
  siren->gameObject().AddComponent<Image>();
  auto* sb = siren->gameObject().AddComponent<TouchButton>();
  sb->SetButtonName("Sirine2");
  // One press now drives both names, and one release lets both go.
  sb->AddButtonName("Horn2");
  Frame();
  events.PointerDown(4, {850, 350});
  events.PointerDown(5, {850, 550});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Vertical"), 1);
  EXPECT_TRUE(input.GetButtonDown("Sirine2"));
  EXPECT_TRUE(input.GetButton("Horn2"));
  events.PointerUp(4, {850, 350});
  events.PointerUp(5, {850, 550});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0);
  EXPECT_FALSE(input.GetButton("Horn2"));
}

TEST_F(TouchTest, DraggingOnTheLookAreaLooksAroundOnlyWhileTheFingerMoves) {
  RectTransform* root = CreateUIObject("LookCanvas");
  root->gameObject().AddComponent<Canvas>()->SetSortingOrder(-1);  // under the other controls
  RectTransform* area = Place(root, "Look", 0, 0, 1280, 720);
  area->gameObject().AddComponent<Image>();
  area->gameObject().AddComponent<TouchLookArea>();
  Frame();
  events.PointerDown(6, {640, 360});
  Frame();
  // Touching down gives no look by itself; only movement after it counts.
  EXPECT_FLOAT_EQ(Axis("Mouse X"), 0);
  events.PointerMove(6, {660, 350});  // 20 right, 10 down
  Frame();
  // A tenth per pixel: 20 pixels give 2, and 10 pixels down give -1 because y points up.
  EXPECT_NEAR(Axis("Mouse X"), 2.0f, 1e-4f);
  EXPECT_NEAR(Axis("Mouse Y"), -1.0f, 1e-4f);
  Frame();  // held still
  EXPECT_FLOAT_EQ(Axis("Mouse X"), 0);
  EXPECT_FLOAT_EQ(Axis("Mouse Y"), 0);
  // A finger on a button over the area does not look.
  events.PointerUp(6, {660, 350});
  // This point lies inside both the look area and the horn, and the move stays on the horn, whose
  // canvas sorts higher and so gets the finger.
  events.PointerDown(7, {1150, 90});
  events.PointerMove(7, {1160, 95});
  Frame();
  EXPECT_FLOAT_EQ(Axis("Mouse X"), 0);
  EXPECT_TRUE(input.GetButton("Horn"));
}

}  // namespace
}  // namespace ronda
