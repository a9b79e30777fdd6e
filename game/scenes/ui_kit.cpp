#include "game/scenes/ui_kit.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace ronda::UIKit {

RectTransform* Canvas(World& world, const std::string& name, int sortingOrder) {
  RectTransform* rt = CreateUIObject(name);
  auto* canvas = rt->gameObject().AddComponent<ronda::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = rt->gameObject().AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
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

RectTransform* Panel(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                     Color background) {
  RectTransform* rt = Rect(parent, name, pos, size);
  rt->gameObject().AddComponent<Image>()->SetColor(background);
  rt->gameObject().AddComponent<CanvasGroup>();
  return rt;
}

Text* Label(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
            const std::string& text, int fontSize) {
  RectTransform* rt = Rect(parent, name, pos, size);
  auto* t = rt->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetRaycastTarget(false);
  return t;
}

Button* MakeButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                   const std::string& label, std::function<void()> onClick) {
  RectTransform* rt = Rect(parent, name, pos, size);
  rt->gameObject().AddComponent<Image>()->SetColor(Color(0.19f, 0.40f, 0.71f, 1));
  auto* button = rt->gameObject().AddComponent<Button>();
  if (onClick) button->onClick.Add(button, [fn = std::move(onClick)] { fn(); });
  if (!label.empty()) Label(rt, "Text", {0, 0}, size, label, 28);
  return button;
}

Button* InputButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                    const std::string& label, const std::string& inputName) {
  return MakeButton(parent, name, pos, size, label,
                    [inputName] { Input::Get().PressVirtualButton(inputName); });
}

}  // namespace ronda::UIKit
