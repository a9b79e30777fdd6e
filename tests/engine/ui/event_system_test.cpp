#include "engine/ui/event_system.h"

#include "tests/engine/ui/ui_fixture.h"

namespace ronda {
namespace {

using EventSystemTest = UIFixture;

// Records the pointer events an object receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  std::string log;
  Vector2 dragged{0, 0};
  void OnPointerDown(PointerEventData& e) override {
    log += "down" + std::to_string(e.pointerId) + " ";
  }
  void OnPointerUp(PointerEventData&) override { log += "up "; }
  void OnPointerClick(PointerEventData&) override { log += "click "; }
  void OnPointerEnter(PointerEventData&) override { log += "enter "; }
  void OnPointerExit(PointerEventData&) override { log += "exit "; }
  void OnBeginDrag(PointerEventData&) override { log += "begin "; }
  void OnDrag(PointerEventData& e) override { dragged += e.delta; }
  void OnEndDrag(PointerEventData&) override { log += "end "; }
};

TEST_F(EventSystemTest, CanvasGroupsDecideWhetherTouchesStopOrPassThrough) {
  // A background button, and over it a panel (in a group) holding a second button.
  int backClicks = 0, frontClicks = 0;
  Button* back = MakeButton("Back", nullptr, 100, 100, 400, 400, &backClicks);
  RectTransform* panel = Box("Panel", nullptr, 100, 100, 400, 400);
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  RectTransform* inner = Box("Inner", panel, 0, 0, 400, 400);
  auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
  Button* front = MakeButton("Front", inner, 100, 100, 200, 200, &frontClicks);
  const Vector2 p{300, 300};

  EXPECT_EQ(events.TapAt(p), &front->gameObject());
  EXPECT_EQ(frontClicks, 1);

  // A hidden panel lets the touch through to what lies below.
  group->SetAlpha(0);
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  EXPECT_EQ(events.TapAt(p), &back->gameObject());
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(frontClicks, 1);

  // Not interactable but still blocking: the touch stops and nothing is clicked.
  group->SetBlocksRaycasts(true);
  EXPECT_EQ(events.TapAt(p), &front->gameObject());
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 1);
  EXPECT_FALSE(front->IsInteractable());

  // An inner group that ignores its parents makes the button live again.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_TRUE(front->IsInteractable());
  events.TapAt(p);
  EXPECT_EQ(frontClicks, 2);

  // Only the interactable flag of the button itself.
  innerGroup->SetIgnoreParentGroups(false);
  group->SetInteractable(true);
  front->SetInteractable(false);
  events.TapAt(p);
  EXPECT_EQ(frontClicks, 2);
  EXPECT_EQ(backClicks, 1);
}

TEST_F(EventSystemTest, TopmostWinsAcrossSiblingsCanvasesAndInactiveObjects) {
  int a = 0, b = 0, top = 0;
  MakeButton("A", nullptr, 0, 0, 200, 200, &a);
  Button* bb = MakeButton("B", nullptr, 0, 0, 200, 200, &b);  // later sibling draws over A
  events.TapAt({50, 50});
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0);

  bb->gameObject().SetActive(false);
  events.TapAt({50, 50});
  EXPECT_EQ(a, 1);
  bb->gameObject().SetActive(true);

  // A second canvas with a higher sorting order is hit first, even though made later.
  RectTransform* overlayRoot = CreateUIObject("Overlay");
  auto* overlay = overlayRoot->gameObject().AddComponent<Canvas>();
  overlay->SetSortingOrder(5);
  RectTransform* r = CreateUIObject("Top", overlayRoot);
  r->SetAnchors({0, 0}, {0, 0});
  r->SetPivot({0, 0});
  r->SetSizeDelta({100, 100});
  r->gameObject().AddComponent<Image>();
  auto* topButton = r->gameObject().AddComponent<Button>();
  topButton->onClick.Add(&top, [&top] { ++top; });
  events.TapAt({50, 50});
  EXPECT_EQ(top, 1);
  overlay->SetSortingOrder(-1);
  events.TapAt({50, 50});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(b, 2);

  // A graphic that is not a raycast target is transparent to touches.
  bb->GetComponent<Image>()->SetRaycastTarget(false);
  events.TapAt({50, 50});
  EXPECT_EQ(a, 2);

  // Empty space hits nothing.
  EXPECT_EQ(events.TapAt({1500, 900}), nullptr);
}

TEST_F(EventSystemTest, ClickBubblesFromAChildLabelToTheButton) {
  int clicks = 0;
  Button* b = MakeButton("Ok", nullptr, 100, 100, 300, 100, &clicks);
  RectTransform* label = CreateUIObject("Label", b->GetComponent<RectTransform>());
  label->SetAnchors({0, 0}, {1, 1});
  label->SetSizeDelta({0, 0});
  label->gameObject().AddComponent<Text>()->SetText("OK");
  EXPECT_TRUE(events.Tap(b->gameObject()));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events.Tap(label->gameObject()));
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, TapReportsWhetherTheObjectWasReachable) {
  int under = 0, cover = 0;
  Button* b = MakeButton("Under", nullptr, 100, 100, 100, 100, &under);
  EXPECT_TRUE(events.Tap(b->gameObject()));
  MakeButton("Cover", nullptr, 0, 0, 400, 400, &cover);
  EXPECT_FALSE(events.Tap(b->gameObject()));  // the cover took it
  EXPECT_EQ(cover, 1);
  EXPECT_EQ(under, 1);
  b->gameObject().SetActive(false);
  EXPECT_FALSE(events.Tap(b->gameObject()));
  EXPECT_EQ(cover, 1);
}

TEST_F(EventSystemTest, PressReleaseOutsideAndDraggingDoNotClick) {
  int clicks = 0;
  Button* b = MakeButton("B", nullptr, 0, 0, 200, 200, &clicks);
  events.PointerDown(0, {50, 50});
  EXPECT_TRUE(b->IsPressed());
  events.PointerMove(0, {500, 500});
  EXPECT_FALSE(b->IsPressed());  // pressed, but the finger left it
  events.PointerUp(0, {500, 500});
  EXPECT_EQ(clicks, 0);

  // A drag picked up by a scroll area above takes the press away from the button.
  RectTransform* view = Box("View", nullptr, 0, 0, 200, 200);
  b->GetComponent<RectTransform>()->transform().SetParent(&view->transform(), false);
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  (void)scroll;
  events.PointerDown(0, {50, 50});
  events.PointerMove(0, {50, 80});
  events.PointerUp(0, {50, 80});
  EXPECT_EQ(clicks, 0);
  // A small wobble stays under the drag threshold and still clicks.
  events.PointerDown(0, {50, 50});
  events.PointerMove(0, {53, 52});
  events.PointerUp(0, {53, 52});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TwoFingersDragTwoObjectsIndependently) {
  RectTransform* left = Box("Left", nullptr, 0, 0, 500, 500);
  left->gameObject().AddComponent<Image>();
  auto* l = left->gameObject().AddComponent<Recorder>();
  RectTransform* right = Box("Right", nullptr, 1000, 0, 500, 500);
  right->gameObject().AddComponent<Image>();
  auto* r = right->gameObject().AddComponent<Recorder>();

  events.PointerDown(0, {100, 100});
  events.PointerDown(1, {1100, 100});
  EXPECT_EQ(events.ActivePointers().size(), 2u);
  for (int i = 1; i <= 5; ++i) {
    events.PointerMove(0, {100 + 10.0f * i, 100});
    events.PointerMove(1, {1100, 100 - 20.0f * i});
  }
  events.PointerUp(0, {150, 100});
  EXPECT_TRUE(events.IsPointerOverGameObject(1));
  events.PointerUp(1, {1100, 0});
  // Pressed and dragged by the same object: the release still clicks it.
  EXPECT_EQ(l->log, "enter down0 begin up click end exit ");
  EXPECT_EQ(r->log, "enter down1 begin up click end exit ");
  EXPECT_NEAR(l->dragged.x, 50, 1e-3f);
  EXPECT_NEAR(r->dragged.y, -100, 1e-3f);
  EXPECT_TRUE(events.ActivePointers().empty());
  EXPECT_FALSE(events.IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, MouseHoverEntersAndExitsParentsOnce) {
  RectTransform* panel = Box("Panel", nullptr, 0, 0, 400, 400);
  panel->gameObject().AddComponent<Image>();
  auto* p = panel->gameObject().AddComponent<Recorder>();
  RectTransform* a = Box("A", panel, 0, 0, 100, 100);
  a->gameObject().AddComponent<Image>();
  auto* ra = a->gameObject().AddComponent<Recorder>();
  events.PointerMove(-1, {50, 50});    // onto A (inside the panel)
  events.PointerMove(-1, {300, 300});  // onto the panel only
  events.PointerMove(-1, {900, 900});  // off
  EXPECT_EQ(ra->log, "enter exit ");
  EXPECT_EQ(p->log, "enter exit ");
  EXPECT_FALSE(events.IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, EventTriggerAndRaycastFiltersAndMasks) {
  RectTransform* r = Box("Pad", nullptr, 0, 0, 200, 200);
  r->gameObject().AddComponent<Image>();
  auto* trigger = r->gameObject().AddComponent<EventTrigger>();
  std::string log;
  trigger->onPointerDown.Add(&log, [&](PointerEventData&) { log += "d"; });
  trigger->onPointerUp.Add(&log, [&](PointerEventData&) { log += "u"; });
  events.TapAt({10, 10});
  EXPECT_EQ(log, "du");

  // A filter that refuses the left half.
  struct LeftHalfOff : Component, ICanvasRaycastFilter {
    bool IsRaycastLocationValid(const Vector2& p) const override { return p.x >= 100; }
  };
  r->gameObject().AddComponent<LeftHalfOff>();
  EXPECT_EQ(events.TapAt({10, 10}), nullptr);
  EXPECT_EQ(events.TapAt({150, 10}), &r->gameObject());

  // A mask clips the hit area of what lies under it.
  RectTransform* view = Box("View", nullptr, 500, 0, 100, 100);
  view->gameObject().AddComponent<RectMask2D>();
  RectTransform* big = Box("Big", view, 0, 0, 400, 400);
  big->gameObject().AddComponent<Image>();
  EXPECT_EQ(events.TapAt({550, 50}), &big->gameObject());
  EXPECT_EQ(events.TapAt({750, 50}), nullptr);
}

TEST_F(EventSystemTest, TextInputReachesTheFocusedFieldOnly) {
  auto makeField = [&](const char* name, float y) {
    RectTransform* r = Box(name, nullptr, 0, y, 400, 80);
    r->gameObject().AddComponent<Image>();
    auto* f = r->gameObject().AddComponent<InputField>();
    RectTransform* t = CreateUIObject("Text", r);
    f->SetTextComponent(t->gameObject().AddComponent<Text>());
    return f;
  };
  InputField* name = makeField("Name", 0);
  InputField* other = makeField("Other", 200);
  std::vector<std::string> ended;
  name->onEndEdit.Add(&ended, [&](const std::string& s) { ended.push_back(s); });

  events.TextInput("lost");  // nothing focused
  EXPECT_FALSE(events.WantsTextInput());
  EXPECT_TRUE(events.Tap(name->gameObject()));
  EXPECT_TRUE(name->isFocused());
  EXPECT_TRUE(events.WantsTextInput());
  events.TextInput("Budi");
  events.KeyDown(UIKey::Backspace);
  events.TextInput("i");
  EXPECT_EQ(name->text(), "Budi");
  EXPECT_EQ(name->textComponent()->text(), "Budi");

  // Tapping another field ends this edit.
  events.Tap(other->gameObject());
  EXPECT_FALSE(name->isFocused());
  EXPECT_TRUE(other->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Budi"});
  events.TextInput("x");
  EXPECT_EQ(name->text(), "Budi");
  EXPECT_EQ(other->text(), "x");

  // Tapping empty space drops the focus too.
  events.TapAt({1800, 1000});
  EXPECT_FALSE(other->isFocused());
  EXPECT_FALSE(events.WantsTextInput());
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

// What an on-screen keyboard relies on: a press under a keep-selection handler
// leaves the field selected, a tap that focuses a field is announced, and so is
// typing that a focused field took (and only that).
struct KeepsSelection : Component, IKeepSelectionHandler {};

TEST_F(EventSystemTest, AKeyboardPressKeepsTheFieldSelectedAndTypingIsAnnounced) {
  RectTransform* fieldRt = Box("Field", nullptr, 0, 0, 400, 80);
  fieldRt->gameObject().AddComponent<Image>();
  auto* field = fieldRt->gameObject().AddComponent<InputField>();
  RectTransform* board = Box("Board", nullptr, 0, 500, 800, 300);
  board->gameObject().AddComponent<KeepsSelection>();
  RectTransform* key = Box("Key", board, 10, 10, 100, 100);
  key->gameObject().AddComponent<Image>();
  int pressed = 0, typed = 0;
  events.onTextFieldPressed.Add(&pressed, [&](InputField& f) {
    EXPECT_EQ(&f, field);
    EXPECT_TRUE(f.isFocused());
    ++pressed;
  });
  events.onTyped.Add(&typed, [&] { ++typed; });

  events.TextInput("lost");  // nobody takes it: no keyboard in use
  EXPECT_EQ(typed, 0);
  EXPECT_TRUE(events.Tap(field->gameObject()));
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(events.Tap(key->gameObject()));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(events.currentSelectedGameObject(), &field->gameObject());
  events.TextInput("ab");
  events.KeyDown(UIKey::Backspace);
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(typed, 2);
  // Outside the board a press still ends the edit.
  events.TapAt({1800, 1000});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(pressed, 1);
  events.onTextFieldPressed.RemoveAll(&pressed);
  events.onTyped.RemoveAll(&typed);
}

TEST_F(EventSystemTest, DestroyedPressTargetIsForgotten) {
  RectTransform* r = Box("Gone", nullptr, 0, 0, 200, 200);
  r->gameObject().AddComponent<Image>();
  auto* rec = r->gameObject().AddComponent<Recorder>();
  (void)rec;
  events.PointerDown(0, {10, 10});
  Destroy(&r->gameObject());
  tw.Frames(1);
  events.PointerMove(0, {20, 20});
  events.PointerUp(0, {20, 20});  // must not touch the freed object
  EXPECT_TRUE(events.ActivePointers().empty());
}

}  // namespace
}  // namespace ronda
