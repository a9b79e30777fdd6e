/*
 * Checks how anchors, pivot, offsets, scale and rotation turn into rectangles, and how the canvas
 * scaler relates screen pixels to canvas units. The first tests work on a 1920x1080 canvas with
 * its origin at the lower left, and compare world rectangles with values worked out by hand. The
 * scaler test then changes the screen size and matching mode on one canvas, so each of its parts
 * must set the state that it relies on.
 */
#include "engine/ui/rect_transform.h"

#include "tests/engine/ui/ui_fixture.h"

namespace ronda {
namespace {

using RectTransformTest = UIFixture;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
  struct Case {
    const char* name;
    // The size is added to the span between the anchors, so it is the full size when the anchors
    // coincide and may be negative when they stretch.
    Vector2 amin, amax, pivot, pos, size;
    Rect expected;  // canvas space on the 1920x1080 canvas
  };
  // In the stretched case, 1920x1080 plus (-40, -20) gives 1880x1060, and the centred pivot leaves
  // 20 and 10 on each side. In the top-right case the pivot lies at (1910, 1070), and the
  // rectangle extends 100 to the left and 50 down from it.
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {860, 490, 200, 100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20, 50, 60}},
      {"top-right, pivot top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 50},
       {1810, 1020, 100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {20, 10, 1880, 1060}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {0, 5, 1920, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own object under the root, so no setting carries over from the case
    // before.
    RectTransform* r = CreateUIObject(c.name, root);
    r->SetAnchors(c.amin, c.amax);
    r->SetPivot(c.pivot);
    r->SetAnchoredPosition(c.pos);
    r->SetSizeDelta(c.size);
    ExpectRect(r->GetWorldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST_F(RectTransformTest, NestedScaleAndRotationCarryToChildren) {
  RectTransform* panel = CreateUIObject("Panel", root);
  panel->SetSizeDelta({400, 200});  // centred at (960, 540)
  panel->SetLocalScale({2, 2, 1});
  RectTransform* child = CreateUIObject("Child", panel);
  child->SetAnchors({0, 0}, {0, 0});
  child->SetPivot({0, 0});
  child->SetSizeDelta({10, 10});
  // The panel's lower-left corner is 200x100 from its pivot, doubled.
  ExpectRect(child->GetWorldRect(), 960 - 400, 540 - 200, 20, 20);

  // The scale is reset first, so the rotation check works with the panel's plain half size of
  // 200x100.
  panel->SetLocalScale({1, 1, 1});
  panel->transform().SetLocalEulerAngles({0, 0, 90});
  // The corner lies at (-200, -100) from the panel's centre, and a quarter turn takes (x, y) to
  // (-y, x), which gives (100, -200). Index 0 still means the child's own lower-left corner,
  // wherever the rotation has put it.
  auto corners = child->GetWorldCorners();
  // Turned a quarter anticlockwise about the panel's centre.
  EXPECT_NEAR(corners[0].x, 960 + 100, 1e-2f);
  EXPECT_NEAR(corners[0].y, 540 - 200, 1e-2f);
}

TEST_F(RectTransformTest, OffsetsAndInsetsMatchTheirDefinitions) {
  RectTransform* r = CreateUIObject("R", root);
  r->SetAnchors({0, 0}, {1, 1});
  r->SetOffsetMin({10, 20});
  // The maximum offset is measured from the upper-right anchor, so negative values move the edge
  // inwards: the width is 1920 - 10 - 30.
  r->SetOffsetMax({-30, -40});
  ExpectRect(r->GetWorldRect(), 10, 20, 1920 - 40, 1080 - 60);

  r->SetPivot({0.5f, 0.5f});
  // Each call settles one axis only: this one the y position and height, the next one the x
  // position and width.
  r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 100);
  r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 300);
  ExpectRect(r->GetWorldRect(), 5, 1080 - 15 - 100, 300, 100);

  r->SetPosition({500, 500});
  EXPECT_NEAR(r->position().x, 500, 1e-3f);
  EXPECT_NEAR(r->position().y, 500, 1e-3f);
}

TEST_F(RectTransformTest, CanvasScalerFitsTheReferenceResolution) {
  auto* scaler = root->GetComponent<CanvasScaler>();
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  };
  // With both ratios in play, the scale is interpolated between their logarithms: 3840 / 1920 is 2
  // and 1080 / 1080 is 1, so a match of 0.5 gives 2 to the power 0.5.
  const Case cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},
      {{960, 540}, 0.5f, 0.5f},
      {{1280, 1080}, 0.0f, 1280.0f / 1920.0f},  // match width
      {{1280, 1080}, 1.0f, 1.0f},               // match height
      {{3840, 1080}, 0.5f, std::sqrt(2.0f)},    // halfway in log space
  };
  for (const Case& c : cases) {
    ui.SetScreenSize(c.screen.x, c.screen.y);
    scaler->matchWidthOrHeight = c.match;
    // The match value is a plain field and no frame runs in between, so the scale must already be
    // current when it is read.
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), c.screen.x, 1e-2f);
  }

  // Expand keeps the whole reference on screen whatever the shape; Shrink covers it.
  using Mode = CanvasScaler::ScreenMatchMode;
  struct ModeCase {
    Vector2 screen;
    Mode mode;
    float scale;
  };
  // Expand takes the smaller of the two ratios and Shrink the larger. For 1600x720 they are about
  // 0.833 for the width and 0.667 for the height.
  const ModeCase modes[] = {
      {{1600, 720}, Mode::Expand, 720.0f / 1080.0f},   // a 20:9 phone: the height fits
      {{1024, 768}, Mode::Expand, 1024.0f / 1920.0f},  // a 4:3 tablet: the width fits
      {{1600, 720}, Mode::Shrink, 1600.0f / 1920.0f},
  };
  for (const ModeCase& c : modes) {
    ui.SetScreenSize(c.screen.x, c.screen.y);
    scaler->screenMatchMode = c.mode;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    if (c.mode == Mode::Expand) {
      // The fitted side lands exactly on the reference size, so a little slack absorbs float
      // rounding.
      EXPECT_GE(canvas->size().x + 1e-2f, 1920.0f);
      EXPECT_GE(canvas->size().y + 1e-2f, 1080.0f);
    }
  }
  // The match value set below has an effect only in this mode.
  scaler->screenMatchMode = Mode::MatchWidthOrHeight;

  // A screen point maps into canvas units and back.
  ui.SetScreenSize(960, 540);
  scaler->matchWidthOrHeight = 0.5f;
  RectTransform* b = Box("B", nullptr, 100, 100, 200, 100);
  Rect screen = b->GetScreenRect();
  // At 960x540 the scale is 0.5, so each canvas number is halved.
  ExpectRect(screen, 50, 50, 100, 50);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*b, {60, 60}));
  // The box ends at pixel 150. In canvas units 160 would lie inside it, so this also shows that
  // the point is taken in pixels.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*b, {160, 60}));
  Vector2 local;
  // Pixel (100, 75) is canvas point (200, 150), which is (100, 50) from the box's lower-left
  // corner. The assertion stops the test on failure, since there would be no result to compare.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*b, {100, 75}, local));
  EXPECT_NEAR(local.x, 100, 1e-3f);
  EXPECT_NEAR(local.y, 50, 1e-3f);
}

}  // namespace
}  // namespace ronda
