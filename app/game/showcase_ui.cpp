/*
 * Builds the showcase's interface as one canvas tree: a status strip, a mission panel with sample
 * controls, and touch controls along the bottom. Small helpers make a rectangle or put a graphic
 * on one, and BuildShowcaseUi combines them from the top down, since each child needs its parent's
 * rectangle. The wording is fixed sample text, apart from the clock, which follows the night
 * setting. The start button and the status text go back to the caller, which supplies the click
 * handler.
 */
#include "app/game/showcase_ui.h"

#include "engine/core/core.h"
#include "engine/kits/touch/touch_button.h"
#include "engine/kits/touch/touch_joystick.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui.h"
#include "game/scenes/ui_kit.h"

namespace ronda {
namespace {

// The scenes' own builder: anchored (and pivoted) at `anchor` of the parent.
RectTransform* Place(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 pos,
                     Vector2 size) {
  return UIKit::Anchored(parent, name, anchor, pos, size);
}

// Fills the parent less the insets l, b, r and t. With the anchors on opposite corners, the
// maximum offset counts from the top right, hence the minus signs: r = 12 becomes -12 and ends 12
// units inside the right edge.
RectTransform* Stretch(const std::string& name, RectTransform* parent, float l = 0, float b = 0,
                       float r = 0, float t = 0) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({l, b});
  rt->SetOffsetMax({-r, -t});
  return rt;
}

Image* AddImage(RectTransform* r, const std::string& sprite, Color c = Color::White(),
                Image::Type type = Image::Type::Sliced) {
  auto* img = r->gameObject().AddComponent<Image>();
  img->SetSprite(sprite);
  img->SetColor(c);
  // Slicing works from a sprite's borders, so an image without a sprite is drawn plain whatever
  // type was asked for.
  img->SetType(sprite.empty() ? Image::Type::Simple : type);
  return img;
}

Text* AddText(RectTransform* r, const std::string& text, int size,
              TextAnchor align = TextAnchor::UpperLeft, Color c = Color::White()) {
  auto* t = r->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(align);
  t->SetColor(c);
  // Labels let pointer rays through, so text lying on a button does not take the press meant for
  // it.
  t->SetRaycastTarget(false);
  return t;
}

// Image and Button share one object; the label is a child stretched over it, so it stays centred
// at whatever size is asked for.
Button* AddButton(RectTransform* parent, const std::string& name, const std::string& label,
                  Vector2 anchor, Vector2 pos, Vector2 size, Color tint) {
  RectTransform* r = Place(name, parent, anchor, pos, size);
  AddImage(r, "Textures/UI/button", tint);
  auto* b = r->gameObject().AddComponent<Button>();
  SpriteState ss;
  ss.pressedSprite = "Textures/UI/button_pressed";
  b->SetSpriteState(ss);
  AddText(Stretch("Text", r), label, 24, TextAnchor::MiddleCenter, Color(0.08f, 0.12f, 0.2f));
  return b;
}

}  // namespace

// Nothing reads the world argument, hence its commented-out name.
ShowcaseUi BuildShowcaseUi(World& /*world*/) {
  ShowcaseUi out;
  RectTransform* root = CreateUIObject("Canvas");
  root->gameObject().AddComponent<Canvas>();
  auto* scaler = root->gameObject().AddComponent<CanvasScaler>();
  // Positions and sizes below are in units of a 1280x720 screen; the 0.5 weighs width and height
  // equally when the window has another shape.
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;

  // Top-left: money and clock, with inline sprites.
  RectTransform* hud = Place("HudStatus", root, {0, 1}, {16, -14}, {380, 52});
  AddImage(hud, "Textures/UI/panel", Color(1, 1, 1, 0.92f));
  AddText(Stretch("Text", hud, 16, 0, 12, 0),
          std::string("<sprite=0 color=#FFD24A> <b>Rp. 1.250.000</b>   <sprite=2 color=#8FD8FF> ") +
              (Graphics::StartAtNight() ? "09 : 30 pm" : "08 : 45 am"),
          22, TextAnchor::MiddleLeft);

  // Right: the mission panel.
  RectTransform* panel = Place("MissionPanel", root, {1, 1}, {-16, -14}, {430, 470});
  // The group's alpha applies to the panel together with everything inside it.
  panel->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.97f);
  AddImage(panel, "Textures/UI/panel");
  RectTransform* header = Place("Header", panel, {0.5f, 1}, {0, -6}, {418, 62});
  AddImage(header, "Textures/UI/panel_header");
  // The bottom inset of 16 leaves 46 of the header's 62 units, so the title sits 8 above the
  // header's middle.
  AddText(Stretch("Title", header, 18, 16, 10, 0),
          "<b>MISI RAZIA</b>  <size=70%><color=#BFE3FF>Level 3</color></size>", 28,
          TextAnchor::MiddleLeft);

  // The header covers 6 to 68 below the panel's top, so a start at 84 leaves a gap of 16.
  RectTransform* body = Place("Body", panel, {0, 1}, {22, -84}, {388, 150});
  AddText(
      body,
      "Hentikan mobil yang lewat dan periksa <u>SIM</u>, <u>KTP</u> dan barang bawaan pengemudi."
      "<br><line-height=1.6em><sprite=1 color=#FFD24A><sprite=1 color=#FFD24A><sprite=1 "
      "color=#FFD24A>"
      "<sprite=1 color=#5A6470> <i>Target: 5 mobil</i></line-height>"
      "<br><size=85%><color=#8FD8FF>Waktu</color> 05 : 00   <color=#5CFF8A>Hadiah</color> Rp. "
      "9.500</size>",
      21, TextAnchor::UpperLeft, Color(0.92f, 0.95f, 1.0f));

  // A volume slider.
  RectTransform* sliderLabel = Place("SliderLabel", panel, {0, 1}, {22, -246}, {150, 30});
  AddText(sliderLabel, "Volume SFX", 19, TextAnchor::MiddleLeft, Color(0.8f, 0.86f, 0.95f));
  RectTransform* sliderRt = Place("Slider", panel, {0, 1}, {170, -248}, {236, 26});
  AddImage(sliderRt, "Textures/UI/slider_track", Color::White(), Image::Type::Simple);
  auto* slider = sliderRt->gameObject().AddComponent<Slider>();
  RectTransform* fillArea = Stretch("Fill Area", sliderRt);
  RectTransform* fill = Stretch("Fill", fillArea);
  AddImage(fill, "Textures/UI/slider_fill", Color::White(), Image::Type::Simple);
  // Insets of 12 at both ends leave the handle's centre 212 of the track's 236 units to travel.
  // The handle is 34 wide, so at either end it sticks out by 5.
  RectTransform* handleArea = Stretch("Handle Slide Area", sliderRt, 12, 0, 12, 0);
  RectTransform* handle = Place("Handle", handleArea, {0, 0.5f}, {0, 0}, {34, 34});
  // Place puts the pivot on the anchor, here the left edge; a centred pivot makes the handle sit
  // in the middle of its position.
  handle->SetPivot({0.5f, 0.5f});
  AddImage(handle, "Textures/UI/slider_handle", Color::White(), Image::Type::Simple);
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  slider->SetTargetGraphic(handle->gameObject().GetComponent<Image>());
  // The maximum goes first, because a value of 8 set earlier could be clamped to a smaller range.
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  slider->SetValue(8);

  // A toggle.
  RectTransform* toggleRt = Place("SirenToggle", panel, {0, 1}, {22, -292}, {200, 34});
  auto* toggle = toggleRt->gameObject().AddComponent<Toggle>();
  RectTransform* box = Place("Background", toggleRt, {0, 0.5f}, {0, 0}, {64, 32});
  box->SetPivot({0, 0.5f});
  Image* off = AddImage(box, "Textures/UI/toggle_off", Color::White(), Image::Type::Simple);
  RectTransform* check = Stretch("Checkmark", box);
  Image* on = AddImage(check, "Textures/UI/toggle_on", Color::White(), Image::Type::Simple);
  toggle->SetTargetGraphic(off);
  // The "on" picture lies over the "off" picture, so showing or hiding it is enough to switch the
  // look.
  toggle->SetGraphic(on);
  toggle->SetIsOn(true);
  AddText(Place("Label", toggleRt, {0, 0.5f}, {76, 0}, {130, 32}), "Sirine", 20,
          TextAnchor::MiddleLeft);
  // Finds the label because it is the one Text under the toggle; a second Text added there could
  // be picked instead.
  toggleRt->GetComponentInChildren<Text>()->rectTransform()->SetPivot({0, 0.5f});

  // A name field, focused so its caret shows.
  RectTransform* fieldRt = Place("NameField", panel, {0, 1}, {220, -292}, {186, 36});
  AddImage(fieldRt, "Textures/UI/panel_light");
  auto* field = fieldRt->gameObject().AddComponent<InputField>();
  // The typed text and the placeholder use the same insets, so both start at the same spot.
  Text* fieldText = AddText(Stretch("Text", fieldRt, 10, 2, 10, 2), "", 19, TextAnchor::MiddleLeft,
                            Color(0.1f, 0.12f, 0.16f));
  // Typed angle brackets should appear as characters and not act as style tags.
  fieldText->SetSupportRichText(false);
  Text* hint = AddText(Stretch("Placeholder", fieldRt, 10, 2, 10, 2), "Nama petugas", 19,
                       TextAnchor::MiddleLeft, Color(0.35f, 0.4f, 0.48f, 0.8f));
  hint->SetFontStyle(Text::FontStyle::Italic);
  field->SetTextComponent(fieldText);
  field->SetPlaceholder(hint);
  field->SetCharacterLimit(16);
  field->SetTextWithoutNotify("Bripda Andi");
  field->ActivateInputField();
  // The sample text has 11 characters, within the limit of 16, so position 11 puts the caret after
  // the last one. It is set after activation, which could move the caret itself.
  field->SetCaretPosition(11);

  RectTransform* statusRt = Place("Status", panel, {0, 1}, {22, -342}, {388, 30});
  // A starting text only; the click handler in BuildShowcase rewrites it with the lamp state and
  // the press count.
  out.status = AddText(statusRt, "Lampu rotator: <color=#5CFF8A>NYALA</color>", 20,
                       TextAnchor::MiddleLeft, Color(0.85f, 0.9f, 1.0f));

  // The two buttons hang from the panel's bottom corners and cover x = 22 to 252 and 268 to 408,
  // 16 apart.
  out.startButton = AddButton(panel, "StartButton", "<b>MULAI MISI</b>", {0, 0}, {22, 22},
                              {230, 62}, Color(1.0f, 0.86f, 0.2f));
  Button* shop =
      AddButton(panel, "ShopButton", "TOKO", {1, 0}, {-22, 22}, {140, 62}, Color::White());
  shop->SetInteractable(false);

  // Touch controls: a joystick on the left, action buttons on the right.
  RectTransform* stick = Place("Joystick", root, {0, 0}, {40, 40}, {220, 220});
  AddImage(stick, "Textures/UI/joystick_base", Color::White(), Image::Type::Simple);
  RectTransform* knob = Place("Knob", stick, {0.5f, 0.5f}, {0, 0}, {96, 96});
  knob->SetPivot({0.5f, 0.5f});
  // The knob lets rays through, so a touch on it lands on the base, which carries the
  // TouchJoystick.
  AddImage(knob, "Textures/UI/joystick_knob", Color::White(), Image::Type::Simple)
      ->SetRaycastTarget(false);
  auto* joystick = stick->gameObject().AddComponent<TouchJoystick>();
  joystick->SetKnob(knob);

  const char* icons[3] = {"Textures/UI/icon_siren", "Textures/UI/icon_horn",
                          "Textures/UI/icon_headlight"};
  // Matched to icons by index, so both arrays must keep the same order.
  const char* names[3] = {"Sirine", "Horn", "Headlight"};
  for (int i = 0; i < 3; ++i) {
    // Laid out leftwards from the bottom-right corner at x = -40, -144 and -248; the step of 104
    // leaves 12 between buttons 92 wide.
    RectTransform* b =
        Place(std::string("Touch") + names[i], root, {1, 0}, {-40.0f - i * 104.0f, 40}, {92, 92});
    AddImage(b, "Textures/UI/button_round", Color::White(), Image::Type::Simple);
    // Insets of 18 leave a 56 by 56 icon. It ignores rays too, so the press reaches the
    // TouchButton beneath.
    RectTransform* icon = Stretch("Icon", b, 18, 18, 18, 18);
    AddImage(icon, icons[i], Color::White(), Image::Type::Simple)->SetRaycastTarget(false);
    auto* tb = b->gameObject().AddComponent<TouchButton>();
    tb->SetButtonName(names[i]);
  }
  return out;
}

}  // namespace ronda
