#include "game/scenes/garage_menu_kit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/itembar.h"
#include "game/ui/ui_localization.h"

namespace ronda::GarageKit {

namespace {
void Localise(Text* t, const std::string& key) {
  if (key.empty()) return;
  auto* loc = t->gameObject().AddComponent<UILocalization>();
  loc->key = key;
  loc->textField = t;
  loc->Refresh();
}
void Fit(Text* t, int maxSize) {
  t->SetResizeTextForBestFit(true);
  t->SetResizeTextMinSize(12);
  t->SetResizeTextMaxSize(maxSize);
}
}  // namespace

Itembar* Panel(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
               Color tint) {
  RectTransform* rt = UIKit::Panel(parent, name, pos, size, tint);
  return rt->gameObject().AddComponent<Itembar>();
}

Text* Label(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
            const std::string& key, int fontSize) {
  Text* t = UIKit::Label(parent, name, pos, size, "", fontSize);
  Fit(t, fontSize);
  Localise(t, key);
  return t;
}

Itembar* TextItem(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                  int fontSize) {
  Text* t = UIKit::Label(parent, name, pos, size, "", fontSize);
  return t->gameObject().AddComponent<Itembar>();
}

Itembar* Button(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                const std::string& key, ItembarMode mode, EffectSounds sfx) {
  ronda::Button* b = UIKit::MakeButton(parent, name, pos, size, "", nullptr);
  RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
  int fontSize = int(std::min(34.0f, size.y * 0.4f));
  Text* t = UIKit::Label(rt, "Caption", {0, 0}, {size.x - 20, size.y - 8}, "", fontSize);
  t->SetColor(UIKit::ButtonTextColor());
  t->SetFontStyle(Text::FontStyle::Bold);
  Fit(t, fontSize);
  Localise(t, key);
  auto* item = b->gameObject().AddComponent<Itembar>();
  item->mode = mode;
  item->sfx = sfx;
  return item;
}

Itembar* IconButton(RectTransform* parent, const std::string& name, Vector2 pos, float size,
                    const std::string& icon, ItembarMode mode, const std::string& key) {
  ronda::Button* b = UIKit::IconButton(parent, name, pos, size, icon, "", nullptr);
  if (!key.empty()) {
    RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
    Text* t = UIKit::Label(rt, "Caption", {0, -size * 0.5f - 20}, {size * 2.2f, 36}, "", 24);
    t->SetFontStyle(Text::FontStyle::Bold);
    Fit(t, 24);
    Localise(t, key);
  }
  auto* item = b->gameObject().AddComponent<Itembar>();
  item->mode = mode;
  return item;
}

Itembar* Slider(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                ItembarMode mode, float minValue, float maxValue) {
  RectTransform* rt = UIKit::Rect(parent, name, pos, size);
  UIKit::Picture(rt, "Textures/UI/slider_track");
  auto* slider = rt->gameObject().AddComponent<ronda::Slider>();
  RectTransform* fill = UIKit::Fill(UIKit::Fill(rt, "Fill Area"), "Fill");
  UIKit::Picture(fill, "Textures/UI/slider_fill")->SetRaycastTarget(false);
  RectTransform* area = UIKit::Fill(rt, "Handle Slide Area");
  RectTransform* handle =
      UIKit::Anchored(area, "Handle", {0, 0.5f}, {0, 0}, {size.y * 1.5f, size.y * 1.5f});
  handle->SetPivot({0.5f, 0.5f});
  UIKit::Picture(handle, "Textures/UI/slider_handle");
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  slider->SetTargetGraphic(handle->gameObject().GetComponent<Image>());
  slider->SetMinValue(minValue);
  slider->SetMaxValue(maxValue);
  auto* item = rt->gameObject().AddComponent<Itembar>();
  item->mode = mode;
  item->sfx = EffectSounds::NONE;
  return item;
}

Text* TextOf(Itembar* item) { return item->GetComponent<Text>(); }

Itembar* CaptionItem(Itembar* button) {
  GameObject& caption = button->transform().GetChild(0)->gameObject();
  auto* item = caption.GetComponent<Itembar>();
  return item ? item : caption.AddComponent<Itembar>();
}

InputField* TextField(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                      const std::string& hintKey, int characterLimit) {
  RectTransform* rt = UIKit::Rect(parent, name, pos, size);
  UIKit::Picture(rt, "Textures/UI/panel_light", Color::White(), true);
  auto* field = rt->gameObject().AddComponent<InputField>();
  Text* text = UIKit::Label(rt, "Text", {0, 0}, {size.x - 30, size.y - 8}, "", 30);
  text->SetAlignment(TextAnchor::MiddleLeft);
  text->SetColor(Color(0.08f, 0.1f, 0.15f, 1));
  text->SetSupportRichText(false);
  Text* hint = Label(rt, "Placeholder", {0, 0}, {size.x - 30, size.y - 8}, hintKey, 30);
  hint->SetAlignment(TextAnchor::MiddleLeft);
  hint->SetColor(Color(0.35f, 0.4f, 0.48f, 0.85f));
  hint->SetFontStyle(Text::FontStyle::Italic);
  field->SetTextComponent(text);
  field->SetPlaceholder(hint);
  field->SetCharacterLimit(characterLimit);
  rt->gameObject().AddComponent<Itembar>();
  return field;
}

}  // namespace ronda::GarageKit
