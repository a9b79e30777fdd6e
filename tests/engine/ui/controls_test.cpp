/*
 * Drives sliders, toggles, input fields, buttons and scroll views on a live canvas and checks
 * their values, callbacks and drawn state. Input arrives either as simulated pointer, key and text
 * events through the fixture's event system or as direct setter calls. Listeners append to local
 * logs, which lets a test check the order of notifications as well as the final state. The steps
 * inside a test build on each other, since the same control and often the same log carry over from
 * one check to the next.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace ronda {
namespace {

using ControlsTest = UIFixture;

TEST_F(ControlsTest, SliderClampsRoundsAndReportsOnlyChanges) {
  RectTransform* r = Box("Volume", nullptr, 0, 0, 200, 20);
  auto* s = r->gameObject().AddComponent<Slider>();
  std::vector<float> seen;
  s->onValueChanged.Add(&seen, [&](float v) { seen.push_back(v); });
  s->SetMaxValue(10);
  s->SetWholeNumbers(true);

  struct Case {
    float in, out;
  };
  // Only the maximum was set, so the lower bound of 0 is the slider's default. The tie 2.5 must
  // land on 2, so rounding halves upward would fail here, while -5 and 11 are pulled in to 0 and
  // 10.
  const Case cases[] = {{3.4f, 3}, {3.6f, 4}, {2.5f, 2}, {-5, 0}, {11, 10}, {7, 7}};
  for (const Case& c : cases) {
    s->SetValue(c.in);
    EXPECT_EQ(s->value(), c.out) << c.in;
  }
  // 7 set twice in a row (11 -> 10, then 7) reports each change once; 3.4 -> 3 first.
  EXPECT_EQ(seen, (std::vector<float>{3, 4, 2, 0, 10, 7}));
  EXPECT_NEAR(s->normalizedValue(), 0.7f, 1e-6f);

  seen.clear();
  // The value moves from 7 to 1, yet the listener must stay silent.
  s->SetValueWithoutNotify(1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(s->value(), 1);

  // Narrowing the range pulls the value in and says so.
  s->SetValue(9);
  // Drops the notification for 9, so that the log holds only what the narrowing causes.
  seen.clear();
  s->SetMaxValue(5);
  EXPECT_EQ(s->value(), 5);
  EXPECT_EQ(seen, std::vector<float>{5});

  // Fractional values when whole numbers are off.
  s->SetWholeNumbers(false);
  s->SetValue(2.25f);
  EXPECT_FLOAT_EQ(s->value(), 2.25f);
}

// The slider covers canvas x from 100 to 300, so a pointer at x gives (x - 100) / 200 of the range
// 0 to 20.
TEST_F(ControlsTest, SliderFollowsTheFingerAndMovesItsFill) {
  RectTransform* r = Box("Sens", nullptr, 100, 100, 200, 40);
  r->gameObject().AddComponent<Image>();
  auto* s = r->gameObject().AddComponent<Slider>();
  RectTransform* area = CreateUIObject("Fill Area", r);
  // Anchors at both corners with no size delta make the area exactly as wide as the slider, 200
  // units.
  area->SetAnchors({0, 0}, {1, 1});
  area->SetSizeDelta({0, 0});
  RectTransform* fill = CreateUIObject("Fill", area);
  // With no size of its own, the fill can only get its width from the slider.
  fill->SetSizeDelta({0, 0});
  s->SetFillRect(fill);
  s->SetMinValue(0);
  s->SetMaxValue(20);
  s->SetWholeNumbers(true);

  events.PointerDown(0, {150, 120});  // a quarter along
  EXPECT_EQ(s->value(), 5);
  // (250 - 100) / 200 is 0.75, and 0.75 of 20 is 15.
  events.PointerMove(0, {250, 120});
  EXPECT_EQ(s->value(), 15);
  // The finger is now outside the slider's rectangle, but the press began on it, so it still
  // drives the value, which stops at the maximum.
  events.PointerMove(0, {900, 120});  // beyond the end
  EXPECT_EQ(s->value(), 20);
  events.PointerUp(0, {900, 120});
  EXPECT_NEAR(fill->GetWorldRect().width, 200, 1e-3f);
  // A value set from code moves the fill as well: 10 of 20 is half of the 200 units.
  s->SetValue(10);
  EXPECT_NEAR(fill->GetWorldRect().width, 100, 1e-3f);

  s->SetInteractable(false);
  // A tap here would give (110 - 100) / 200 * 20 = 1 if the slider accepted it, so a value still
  // at 10 shows that it was refused.
  events.TapAt({110, 120});
  EXPECT_EQ(s->value(), 10);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
  RectTransform* box = Box("Tabs", nullptr, 0, 0, 600, 100);
  auto* group = box->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::string log;
  for (int i = 0; i < 3; ++i) {
    RectTransform* r = Box("Tab" + std::to_string(i), box, 200.0f * i, 0, 200, 100);
    r->gameObject().AddComponent<Image>();
    auto* tg = r->gameObject().AddComponent<Toggle>();
    RectTransform* check = CreateUIObject("Check", r);
    auto* img = check->gameObject().AddComponent<Image>();
    // The check mark lies over the tab, so it is kept out of raycasts and taps land on the tab's
    // own image.
    img->SetRaycastTarget(false);
    tg->SetGraphic(img);
    tg->SetGroup(group);
    // The index is captured by value because the loop variable changes, while the log is shared by
    // reference so that the order across all three tabs is recorded.
    tg->onValueChanged.Add(&log,
                           [&log, i](bool on) { log += std::to_string(i) + (on ? "+" : "-"); });
    t.push_back(tg);
  }
  t[0]->SetIsOn(true);
  EXPECT_EQ(log, "0+");
  events.Tap(t[2]->gameObject());
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_FALSE(t[0]->isOn());
  // The toggle being replaced reports off before the new one reports on.
  EXPECT_EQ(log, "0+0-2+");
  // The check mark is hidden through the renderer's alpha, so its object and its image component
  // stay in place.
  EXPECT_EQ(t[0]->graphic()->rendererColor().a, 0);
  EXPECT_EQ(t[2]->graphic()->rendererColor().a, 1);

  // The last one on cannot be switched off by a tap...
  events.Tap(t[2]->gameObject());
  EXPECT_TRUE(t[2]->isOn());
  // The refused tap must be silent too, with no off and on pair in the log.
  EXPECT_EQ(log, "0+0-2+");
  // ...unless the group allows it.
  group->allowSwitchOff = true;
  events.Tap(t[2]->gameObject());
  EXPECT_FALSE(group->AnyTogglesOn());

  // Without a group a toggle just flips.
  t[1]->SetGroup(nullptr);
  // This toggle was off until now, so the first tap turns it on and the second turns it off again.
  events.Tap(t[1]->gameObject());
  events.Tap(t[1]->gameObject());
  EXPECT_FALSE(t[1]->isOn());
}

TEST_F(ControlsTest, InputFieldValidatesLimitsAndEdits) {
  RectTransform* r = Box("Field", nullptr, 0, 0, 300, 60);
  auto* f = r->gameObject().AddComponent<InputField>();
  RectTransform* label = CreateUIObject("Text", r);
  auto* text = label->gameObject().AddComponent<Text>();
  RectTransform* hint = CreateUIObject("Placeholder", r);
  auto* placeholder = hint->gameObject().AddComponent<Text>();
  f->SetTextComponent(text);
  f->SetPlaceholder(placeholder);
  EXPECT_TRUE(placeholder->enabled());

  struct Case {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* result;
  };
  using T = InputField::ContentType;
  // A limit of 0 means no limit. The integer row keeps a minus sign only at the front, the decimal
  // row keeps only the first point, and the name row fixes the case of each word and reduces two
  // spaces to one.
  const Case cases[] = {
      {T::Standard, 0, "Hello, dunia!", "Hello, dunia!"},
      {T::Standard, 5, "Polantas", "Polan"},
      {T::Standard, 3, "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"},  // limit counts characters
      {T::IntegerNumber, 0, "-12a3-4", "-1234"},
      {T::DecimalNumber, 0, "3.1.4x", "3.14"},
      {T::Alphanumeric, 0, "B 1234 XY!", "B1234XY"},
      {T::Name, 0, "budi  SANTOSO", "Budi Santoso"},
      {T::EmailAddress, 0, "a..b@@c.id", "a.b@c.id"},
      {T::Pin, 4, "12345", "1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    f->SetContentType(c.type);
    f->SetCharacterLimit(c.limit);
    // Empties the field so that the text of the previous row does not count towards this row's
    // limit or rules.
    f->SetText("");
    // Typed text goes only to a focused field, so the edit has to be started first.
    f->ActivateInputField();
    events.TextInput(c.typed);
    EXPECT_EQ(f->text(), c.result);
    f->DeactivateInputField();
  }
  // The label shows the masked form while text() still returns the digits. This relies on the Pin
  // row being the last one in the table.
  EXPECT_EQ(text->text(), "****");  // Pin shows asterisks
  EXPECT_FALSE(placeholder->enabled());

  // Caret editing, Escape restoring, Return ending the edit.
  f->SetContentType(T::Standard);
  f->SetCharacterLimit(0);
  // Set before the listeners are added, so this change does not appear in the lists below.
  f->SetText("abc");
  std::vector<std::string> changes, ends, submits;
  f->onValueChanged.Add(&changes, [&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.Add(&ends, [&](const std::string& s) { ends.push_back(s); });
  f->onSubmit.Add(&submits, [&](const std::string& s) { submits.push_back(s); });
  f->ActivateInputField();
  EXPECT_EQ(f->caretPosition(), 3);
  // The caret goes from 3 to 2, between "b" and "c", which is why Backspace takes "b" and the "X"
  // then lands between "a" and "c".
  events.KeyDown(UIKey::Left);
  events.KeyDown(UIKey::Backspace);  // removes "b"
  events.TextInput("X");
  events.KeyDown(UIKey::Home);
  events.KeyDown(UIKey::Delete);  // removes "a"
  EXPECT_EQ(f->text(), "Xc");
  // Escape brings back the text from when the edit began. That counts as one more change and also
  // ends the edit, so both lists receive "abc".
  events.KeyDown(UIKey::Escape);
  EXPECT_EQ(f->text(), "abc");
  EXPECT_TRUE(f->wasCanceled());
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(changes, (std::vector<std::string>{"ac", "aXc", "Xc", "abc"}));
  EXPECT_EQ(ends, std::vector<std::string>{"abc"});

  f->ActivateInputField();
  events.TextInput("d");
  events.KeyDown(UIKey::Return);
  EXPECT_FALSE(f->isFocused());
  // Only the Return edit is listed, so the earlier Escape did not submit.
  EXPECT_EQ(submits, std::vector<std::string>{"abcd"});
  EXPECT_EQ(ends.back(), "abcd");

  // A field that is not interactable takes no focus.
  f->SetInteractable(false);
  EXPECT_FALSE(events.Tap(r->gameObject()) && f->isFocused());
  EXPECT_FALSE(f->isFocused());
}

TEST_F(ControlsTest, ButtonTintFollowsPressAndDisabledStates) {
  int clicks = 0;
  Button* b = MakeButton("B", nullptr, 0, 0, 100, 100, &clicks);
  ColorBlock colors;
  colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  colors.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
  b->SetColors(colors);
  Image* img = b->GetComponent<Image>();
  img->SetColor({0, 1, 1, 1});  // the game's own colour stays apart from the tint
  EXPECT_EQ(img->rendererColor(), colors.normalColor);
  events.PointerDown(0, {50, 50});
  EXPECT_EQ(img->rendererColor(), colors.pressedColor);
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
  events.PointerUp(0, {50, 50});
  EXPECT_EQ(img->color(), Color(0, 1, 1, 1));
  // The button's own flag changes the tint at once, without a frame in between, unlike the canvas
  // group below.
  b->SetInteractable(false);
  EXPECT_EQ(img->rendererColor(), colors.disabledColor);

  // A canvas group switching interaction off shows the disabled look after the frame.
  b->SetInteractable(true);
  // The group sits on the root, above the button, so it affects the button without touching the
  // button's own flag.
  auto* group = root->gameObject().AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  tw.Frames(1);
  EXPECT_EQ(img->rendererColor(), colors.disabledColor);

  // Sprite swap uses the override sprite and keeps the image's own sprite.
  group->SetInteractable(true);
  img->SetSprite("btn");
  SpriteState sprites;
  sprites.pressedSprite = "btn_down";
  b->SetSpriteState(sprites);
  b->SetTransition(Selectable::Transition::SpriteSwap);
  events.PointerDown(0, {50, 50});
  EXPECT_EQ(img->activeSprite(), "btn_down");
  events.PointerUp(0, {50, 50});
  EXPECT_EQ(img->activeSprite(), "btn");
  // One click from each of the two press and release pairs, the tinted one and the sprite one.
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ScrollRectDragsContentWithinBounds) {
  RectTransform* view = Box("View", nullptr, 0, 0, 200, 300);
  view->gameObject().AddComponent<Image>();
  view->gameObject().AddComponent<RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  RectTransform* content = CreateUIObject("Content", view);
  // Anchored to the view's top edge with the pivot at its own top, the content has y = 0 when
  // scrolled to the top, and y grows as it scrolls down.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 1000});
  scroll->SetContent(content);
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);  // at the top

  events.PointerDown(0, {100, 100});
  events.PointerMove(0, {100, 150});
  events.PointerMove(0, {100, 250});
  events.PointerUp(0, {100, 250});
  // The finger went from 100 to 250, and all 150 units reach the content: the distance needed to
  // start the drag is not lost.
  EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3f);

  scroll->MoveContent({0, 5000});  // past the bottom end
  // The content is 1000 tall in a view of 300, so it can travel 700 at most.
  EXPECT_NEAR(content->anchoredPosition().y, 700, 1e-3f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(content->anchoredPosition().y, 350, 1e-3f);
}

}  // namespace
}  // namespace ronda
