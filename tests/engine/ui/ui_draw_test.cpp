/*
 * Builds small canvas trees with the shared fixture, flattens them through BuildUIDrawList and
 * checks order, colour, kind, bounds, scale and clip of the items. Names reduces a list to object
 * names, so that draw order can be compared as plain strings. The item vector is passed again
 * after each change to the tree and the expected names hold just the current items, so a build
 * must replace the old contents rather than append.
 */
#include "engine/ui/ui_draw.h"

#include "tests/engine/ui/ui_fixture.h"

namespace ronda {
namespace {

using UIDrawTest = UIFixture;

std::vector<std::string> Names(const std::vector<UIDrawItem>& items) {
  std::vector<std::string> out;
  for (const auto& it : items) out.push_back(it.graphic->gameObject().name());
  return out;
}

TEST_F(UIDrawTest, BackToFrontWithGroupAlphaAndSortedCanvases) {
  RectTransform* panel = Box("Panel", nullptr, 0, 0, 400, 400);
  panel->gameObject().AddComponent<Image>();
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  RectTransform* icon = Box("Icon", panel, 10, 10, 50, 50);
  icon->gameObject().AddComponent<Image>()->SetColor({1, 0, 0, 0.8f});
  RectTransform* label = Box("Label", panel, 10, 100, 200, 40);
  label->gameObject().AddComponent<Text>()->SetText("Rp. 2.000");
  Box("Empty", panel, 0, 0, 10, 10)->gameObject().AddComponent<Text>();  // no text: nothing drawn

  // An overlay canvas made first but sorted above, and a nested canvas that sorts itself.
  RectTransform* top = CreateUIObject("Top");
  top->gameObject().AddComponent<Canvas>()->SetSortingOrder(10);
  RectTransform* popup = CreateUIObject("Popup", top);
  popup->gameObject().AddComponent<Image>();
  RectTransform* nested = Box("Nested", panel, 0, 0, 100, 100);
  auto* nc = nested->gameObject().AddComponent<Canvas>();
  nc->SetOverrideSorting(true);
  // 20 sorts above Top's 10, so Badge comes after Popup although its parent Panel is drawn first.
  nc->SetSortingOrder(20);
  Box("Badge", nested, 0, 0, 20, 20)->gameObject().AddComponent<Image>();

  std::vector<UIDrawItem> items;
  BuildUIDrawList(world, items);
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Panel", "Icon", "Label", "Popup", "Badge"}));
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
  // Group alpha multiplies the graphic's own: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(items[1].color.a, 0.4f);
  EXPECT_FLOAT_EQ(items[4].color.a, 0.5f);  // the nested canvas keeps the panel's group
  EXPECT_EQ(items[2].kind, UIDrawItem::Kind::Text);

  // Screen pixels: a half-size screen halves the corners.
  ui.SetScreenSize(960, 540);
  BuildUIDrawList(world, items);
  // The scale is 960 / 1920 = 0.5, so x 10 becomes 5 and width 50 becomes 25.
  EXPECT_NEAR(items[1].bounds.x, 5, 1e-3f);
  EXPECT_NEAR(items[1].bounds.width, 25, 1e-3f);
  EXPECT_NEAR(items[1].scale, 0.5f, 1e-6f);

  // A hidden panel draws nothing of itself or its children.
  group->SetAlpha(0);
  BuildUIDrawList(world, items);
  // Badge goes too: sorting itself does not free the nested canvas from the panel's group.
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Popup"}));
}

TEST_F(UIDrawTest, MasksClipAndDropWhatLiesOutside) {
  RectTransform* view = Box("View", nullptr, 100, 100, 200, 200);
  view->gameObject().AddComponent<RectMask2D>();
  // Spans x 150 to 450 while the mask ends at 300, so it is cut but kept; Outside starts at 600
  // and is dropped.
  Box("Inside", view, 50, 50, 300, 20)->gameObject().AddComponent<Image>();
  Box("Outside", view, 500, 0, 20, 20)->gameObject().AddComponent<Image>();
  std::vector<UIDrawItem> items;
  BuildUIDrawList(world, items);
  ASSERT_EQ(Names(items), std::vector<std::string>{"Inside"});
  EXPECT_TRUE(items[0].clipped);
  EXPECT_EQ(items[0].clip, Rect(100, 100, 200, 200));
}

}  // namespace
}  // namespace ronda
