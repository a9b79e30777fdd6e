/*
 * Checks how layout groups, grids and size fitters place and size their children. Each test builds
 * a parent with a few children, sets the layout fields, runs a layout pass and compares the
 * resulting rectangles with sums worked out by hand. The layout settings are mostly plain fields,
 * so a change shows in the rectangles only after the next pass, either forced through the canvas
 * or run by a frame. Canvas space has its origin at the lower left with y pointing up, so a list
 * that fills from the top has falling y values.
 */
#include "engine/ui/layout.h"

#include "tests/engine/ui/ui_fixture.h"

namespace ronda {
namespace {

using LayoutTest = UIFixture;

// Lower-left corners of the children in canvas space.
std::vector<Vector2> Corners(const std::vector<RectTransform*>& items) {
  // The corners are copied, so they must be fetched again after each layout pass. The vertical
  // test also uses an old copy to show that nothing moved.
  std::vector<Vector2> out;
  for (auto* r : items) out.push_back(r->GetWorldRect().min());
  return out;
}

void ExpectNear(const Vector2& a, const Vector2& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingSpacingAndAlignment) {
  RectTransform* list = Box("List", nullptr, 0, 0, 400, 1000);
  auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom. The bottom value of 40 does not enter the sums below,
  // because the rows stack from the top and leave space free.
  v->padding = {10, 20, 30, 40};
  v->spacing = 5;
  // With expansion off, the spare space is not shared out and the rows keep the sizes they were
  // given.
  v->childForceExpandWidth = false;
  v->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    RectTransform* r = CreateUIObject("Row" + std::to_string(i), list);
    r->SetSizeDelta({100, 50 + 10.0f * i});
    rows.push_back(r);
  }
  Canvas::ForceUpdateCanvases();
  // Top edge at 1000, minus top padding 30; heights 50, 60, 70; spacing 5.
  auto c = Corners(rows);
  // The lower edges come out at 920, 855 and 780.
  ExpectNear(c[0], {10, 1000 - 30 - 50});
  ExpectNear(c[1], {10, 1000 - 30 - 50 - 5 - 60});
  ExpectNear(c[2], {10, 1000 - 30 - 50 - 5 - 60 - 5 - 70});

  // Centred in the free width; inactive children leave no gap.
  v->childAlignment = TextAnchor::UpperCenter;
  rows[1]->gameObject().SetActive(false);
  tw.Frames(1);  // the layout pass runs every frame
  c = Corners(rows);
  // The free width is 270, so the rows start at x = 10 + 135 = 145.
  float freeWidth = 400 - 10 - 20 - 100;
  ExpectNear(c[0], {10 + freeWidth / 2, 1000 - 30 - 50});
  // Only one spacing of 5 remains between the two active rows, which puts this one at 845.
  ExpectNear(c[2], {10 + freeWidth / 2, 1000 - 30 - 50 - 5 - 70});

  // A disabled group leaves the children where they are.
  v->SetEnabled(false);
  // The group is already disabled here. If it were still running, the returning row would push the
  // last one back down from 845 to 780.
  rows[1]->gameObject().SetActive(true);
  Canvas::ForceUpdateCanvases();
  ExpectNear(Corners(rows)[2], c[2]);
}

TEST_F(LayoutTest, HorizontalGroupControlsAndExpandsChildSizes) {
  RectTransform* bar = Box("Bar", nullptr, 0, 0, 600, 100);
  auto* h = bar->gameObject().AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  // The group sets the children's sizes itself, so the layout elements below decide the widths
  // rather than the size deltas.
  h->childControlWidth = true;
  h->childControlHeight = true;
  // Without forced expansion the first item stays at its preferred 100, and only the items with a
  // flexible width share the rest.
  h->childForceExpandWidth = false;
  h->childForceExpandHeight = true;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 3; ++i) items.push_back(CreateUIObject("Item" + std::to_string(i), bar));
  auto* fixed = items[0]->gameObject().AddComponent<LayoutElement>();
  fixed->preferredWidth = 100;
  auto* flex1 = items[1]->gameObject().AddComponent<LayoutElement>();
  flex1->flexibleWidth = 1;
  auto* flex2 = items[2]->gameObject().AddComponent<LayoutElement>();
  flex2->flexibleWidth = 3;
  Canvas::ForceUpdateCanvases();
  // 600 - 100 - 2x10 spacing = 480 shared 1:3.
  EXPECT_NEAR(items[0]->rect().width, 100, 1e-3f);
  EXPECT_NEAR(items[1]->rect().width, 120, 1e-3f);
  EXPECT_NEAR(items[2]->rect().width, 360, 1e-3f);
  ExpectNear(Corners(items)[1], {110, 0});
  // The third item starts after 100 + 10 + 120 + 10 = 240.
  ExpectNear(Corners(items)[2], {240, 0});
  for (auto* r : items) EXPECT_NEAR(r->rect().height, 100, 1e-3f);

  // An ignored child is left alone and takes no space.
  items[1]->GetComponent<LayoutElement>()->ignoreLayout = true;
  Canvas::ForceUpdateCanvases();
  // With the middle item ignored, one gap is left and the only flexible item takes the whole
  // remainder of 490.
  EXPECT_NEAR(items[2]->rect().width, 600 - 100 - 10, 1e-3f);
  ExpectNear(Corners(items)[2], {110, 0});
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeft) {
  RectTransform* grid = Box("Grid", nullptr, 0, 0, 350, 400);
  auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 20};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Three columns need 3 * 100 + 2 * 10 = 320 of the 350 units, so 30 stay free on the right.
  g->constraintCount = 3;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(CreateUIObject("Cell" + std::to_string(i), grid));
  Canvas::ForceUpdateCanvases();
  auto c = Corners(cells);
  ExpectNear(c[0], {0, 350});
  ExpectNear(c[1], {110, 350});
  ExpectNear(c[2], {220, 350});
  // The fourth cell wraps to the second row: 350 - 20 - 50 = 280.
  ExpectNear(c[3], {0, 280});
  ExpectNear(c[4], {110, 280});
  EXPECT_NEAR(cells[4]->rect().width, 100, 1e-3f);
  // Axis 1 is the vertical one. Five cells in three columns make two rows with one spacing between
  // them.
  EXPECT_NEAR(g->preferredSize(1), 50 + 20 + 50, 1e-3f);

  g->startCorner = GridLayoutGroup::Corner::UpperRight;
  Canvas::ForceUpdateCanvases();
  // The first cell moves to the third column at 220, not to the parent's right edge at 250: the
  // fill order flips while the block of cells stays where it was.
  ExpectNear(Corners(cells)[0], {220, 350});
}

TEST_F(LayoutTest, SizeFitterGrowsAListToItsRows) {
  // A rank list: rows in a vertical group whose height follows its content.
  RectTransform* list = Box("List", nullptr, 0, 0, 400, 10);
  auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  // Lets the group use the preferred height of each row's layout element.
  v->childControlHeight = true;
  v->spacing = 4;
  v->padding.top = 6;
  auto* fit = list->gameObject().AddComponent<ContentSizeFitter>();
  // The fitter takes its height from the group on the same object, so the initial 10 is replaced
  // by 6 + 120 + 12 = 138.
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) {
    RectTransform* row = CreateUIObject("Row", list);
    row->gameObject().AddComponent<LayoutElement>()->preferredHeight = 30;
  }
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(list->rect().height, 6 + 4 * 30 + 3 * 4, 1e-3f);
}

TEST_F(LayoutTest, TextHeightDrivesAFittedLabel) {
  RectTransform* label = Box("Label", nullptr, 0, 0, 300, 10);
  auto* text = label->gameObject().AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("one<br>two<br>three");
  auto* fit = label->gameObject().AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Canvas::ForceUpdateCanvases();
  float threeLines = label->rect().height;
  // Only a lower bound, so the test does not depend on the exact line height.
  EXPECT_GT(threeLines, 3 * 20 - 1);
  text->SetText("one");
  Canvas::ForceUpdateCanvases();
  // One line must be exactly a third of three, so the height has no fixed part on top of the
  // lines.
  EXPECT_NEAR(label->rect().height, threeLines / 3, 1e-3f);

  // The renderer can put in real font metrics.
  Text::SetMeasurer([](const Text&, float) { return Vector2(10, 77); });
  // The text did not change, so this pass has to measure again for the new height to appear.
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(label->rect().height, 77, 1e-3f);
  // The measurer is static and shared by all texts, so it is put back for the tests that follow.
  Text::SetMeasurer(nullptr);
}

}  // namespace
}  // namespace ronda
