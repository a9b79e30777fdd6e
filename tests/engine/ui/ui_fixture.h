#pragma once
// A screen-space canvas on a 1920x1080 screen at scale 1, and quick builders.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/testkit/test_world.h"

namespace ronda {

struct UIFixture : ::testing::Test {
  TestWorld tw;
  World& world = tw.world;
  UISystem& ui = world.Get<UISystem>();
  EventSystem& events = world.Get<EventSystem>();
  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;

  UIFixture() {
    ui.SetScreenSize(1920, 1080);
    root = CreateUIObject("Canvas");
    canvas = root->gameObject().AddComponent<Canvas>();
    auto* scaler = root->gameObject().AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
  }

  /// A rectangle with its lower-left corner at (x, y) in canvas units.
  RectTransform* Box(const std::string& name, RectTransform* parent, float x, float y, float w,
                     float h) {
    RectTransform* r = CreateUIObject(name, parent ? parent : root);
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta({w, h});
    r->SetAnchoredPosition({x, y});
    return r;
  }

  /// A button with an image, counting its clicks in `*clicks`.
  Button* MakeButton(const std::string& name, RectTransform* parent, float x, float y, float w,
                     float h, int* clicks) {
    RectTransform* r = Box(name, parent, x, y, w, h);
    r->gameObject().AddComponent<Image>();
    auto* b = r->gameObject().AddComponent<Button>();
    if (clicks) b->onClick.Add(clicks, [clicks] { ++*clicks; });
    return b;
  }
};

}  // namespace ronda
