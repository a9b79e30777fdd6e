/*
 * Builds the scenes' interface as trees of UI objects, each function adding one object or a small
 * subtree and handing back the part a caller goes on to use. The placement helpers set only
 * anchors, size and position; the widget builders start from such a rectangle and add images, text
 * and click handling to it. Nothing is kept here between calls: all state lives in the created
 * objects, so calling a builder twice makes two widgets.
 */
#include "game/scenes/ui_kit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/ui/ui_localization.h"

namespace ronda::UIKit {

// The world argument is ignored; the object comes from CreateUIObject without it.
RectTransform* Canvas(World& /*world*/, const std::string& name, int sortingOrder) {
  RectTransform* rt = CreateUIObject(name);
  // Qualified because inside this namespace the plain name Canvas means the function.
  auto* canvas = rt->gameObject().AddComponent<ronda::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = rt->gameObject().AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  // Everything laid out on the reference screen stays on screen at any shape:
  // a wider phone or a squarer tablet only adds room at the sides or the ends.
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  return rt;
}

RectTransform* Rect(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

RectTransform* Fill(RectTransform* parent, const std::string& name) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  return rt;
}

// Pivot and anchor are the same point, so the offset runs between matching corners: anchor {0, 1}
// with pos {20, -20} puts the top-left corner 20 units right of and 20 below the parent's.
RectTransform* Anchored(RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                        Vector2 size) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

Image* Picture(RectTransform* rt, const std::string& sprite, Color tint, bool sliced) {
  auto* img = rt->gameObject().AddComponent<Image>();
  img->SetSprite(sprite);
  img->SetColor(tint);
  img->SetType(sliced ? Image::Type::Sliced : Image::Type::Simple);
  return img;
}

Color ButtonTextColor() { return Color(0.07f, 0.11f, 0.2f, 1); }

RectTransform* Panel(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                     Color background) {
  RectTransform* rt = Rect(parent, name, pos, size);
  // Both branches add an Image, so a panel takes touches whatever its alpha; only the sliced
  // picture is left out at alpha 0.
  if (background.a > 0)
    Picture(rt, "Textures/UI/panel", background, true);
  else
    rt->gameObject().AddComponent<Image>()->SetColor(background);  // still catches touches
  rt->gameObject().AddComponent<CanvasGroup>();
  return rt;
}

void Backing(RectTransform* panel) {
  RectTransform* back = Fill(panel, "Backing");
  // Being first puts it beneath its siblings, so this also works after the contents have been
  // added.
  back->transform().SetAsFirstSibling();
  Picture(back, "Textures/UI/panel", Color::White(), true)->SetRaycastTarget(false);
}

Text* Label(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
            const std::string& text, int fontSize) {
  RectTransform* rt = Rect(parent, name, pos, size);
  auto* t = rt->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetAlignment(TextAnchor::MiddleCenter);
  // Text takes no touches, so a caption lying over a button does not block it.
  t->SetRaycastTarget(false);
  return t;
}

// A null text is passed through as null. Each call adds another UILocalization, so call it once
// per text.
Text* Localize(Text* text, const std::string& key) {
  if (!text) return nullptr;
  auto* loc = text->gameObject().AddComponent<UILocalization>();
  loc->textField = text;
  loc->key = key;
  // Both fields must be set before this call, which shows the text at once.
  loc->Refresh();
  return text;
}

Button* MakeButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                   const std::string& label, std::function<void()> onClick) {
  RectTransform* rt = Rect(parent, name, pos, size);
  // White picture: highlight tints (such as the language choice) show on it
  // while the dark caption stays readable.
  Picture(rt, "Textures/UI/button", Color::White(), true);
  auto* button = rt->gameObject().AddComponent<Button>();
  SpriteState ss;
  ss.pressedSprite = "Textures/UI/button_pressed";
  button->SetSpriteState(ss);
  // An empty function is not hooked up, since calling one would throw.
  if (onClick) button->onClick.Add(button, [fn = std::move(onClick)] { fn(); });
  if (!label.empty()) {
    // The font is 36% of the button's height, cut to a whole number and capped at 32: height 60
    // gives 21, height 100 gives 32.
    Text* t = Label(rt, "Text", {0, 0}, {size.x - 16, size.y}, label,
                    int(std::min(32.0f, size.y * 0.36f)));
    t->SetColor(ButtonTextColor());
    t->SetFontStyle(Text::FontStyle::Bold);
  }
  return button;
}

Button* IconButton(RectTransform* parent, const std::string& name, Vector2 pos, float size,
                   const std::string& icon, const std::string& caption,
                   std::function<void()> onClick) {
  RectTransform* rt = Rect(parent, name, pos, {size, size});
  Picture(rt, "Textures/UI/button_round", Color(1, 1, 1, 0.92f));
  auto* button = rt->gameObject().AddComponent<Button>();
  if (onClick) button->onClick.Add(button, [fn = std::move(onClick)] { fn(); });
  RectTransform* ic = Rect(rt, "Icon", {0, 0}, {size * 0.56f, size * 0.56f});
  Picture(ic, "Textures/UI/icon_" + icon)->SetRaycastTarget(false);
  if (!caption.empty()) {
    // For size 100 the caption is centred at y -68 and 34 high, so its top is at -51, one unit
    // below the button's edge at -50.
    Text* t = Label(rt, "Text", {0, -size * 0.5f - 18}, {size * 1.6f, 34}, caption, 24);
    t->SetFontStyle(Text::FontStyle::Bold);
  }
  return button;
}

Button* InputButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                    const std::string& label, const std::string& inputName) {
  // The name is captured by copy because the click comes long after the caller's string may be
  // gone.
  return MakeButton(parent, name, pos, size, label,
                    [inputName] { Input::Get().PressVirtualButton(inputName); });
}

Image* WorldHealthBar(Transform* parent, float height, Vector2 size, float inset, Color fill) {
  RectTransform* canvasRt = CreateUIObject("HealthCanvas");
  canvasRt->transform().SetParent(parent, false);
  canvasRt->transform().SetLocalPosition({0, height, 0});
  // Mirrored: the canvas looks at the camera, so its face would read backwards.
  canvasRt->transform().SetLocalScale({-0.01f, 0.01f, 0.01f});
  // At the 0.01 scale, a size of {100, 12} measures 1 by 0.12 in the parent's units.
  canvasRt->SetSizeDelta(size);
  canvasRt->gameObject().AddComponent<ronda::Canvas>()->SetRenderMode(RenderMode::WorldSpace);
  RectTransform* back = CreateUIObject("Back", canvasRt);
  back->SetAnchors({0, 0}, {1, 1});
  back->SetSizeDelta({0, 0});
  back->gameObject().AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));
  RectTransform* bar = CreateUIObject("Fill", canvasRt);
  bar->SetAnchors({0, 0}, {1, 1});
  // Stretched anchors make this a difference from the canvas size: with {100, 12} and inset 4 the
  // bar is 96 by 8.
  bar->SetSizeDelta({-inset, -inset});
  auto* image = bar->gameObject().AddComponent<Image>();
  image->SetColor(fill);
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Horizontal);
  return image;
}

}  // namespace ronda::UIKit
