/*
 * Builds the on-screen keyboard's UI under an overlay and hands its pieces to the OnScreenKeyboard
 * component. The component's layout decides the number of rows and the place, width and caption of
 * the keys, so the board's height follows from it. Each key gets its index in that layout, and its
 * image and caption are appended in the same order. The finished panel starts hidden.
 */
#include "game/scenes/onscreen_keyboard_builder.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/onscreen_key.h"
#include "game/ui/onscreen_keyboard.h"

namespace ronda {

namespace {

// Canvas units of the 1920 x 1080 reference screen. The keys keep this width
// on wider screens (the board runs on to the edges) and the board keeps its
// height, so on a phone in landscape they stay as big as on a monitor.
constexpr float kKeysWidth = 1880;
constexpr float kKeyHeight = 84;
constexpr float kGap = 10;
constexpr float kPreviewHeight = 80;
constexpr float kMargin = 14;

}  // namespace

OnScreenKeyboard* BuildOnScreenKeyboard(RectTransform* overlay) {
  RectTransform* root = UIKit::Fill(overlay, "OnScreenKeyboard");
  auto* keyboard = root->gameObject().AddComponent<OnScreenKeyboard>();
  const KeyboardLayout& layout = keyboard->layout();

  // The backdrop takes every touch, so nothing behind the keyboard is pressed.
  RectTransform* panel = UIKit::Fill(root, "KeyboardPanel");
  panel->gameObject().AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.55f));
  keyboard->panel = &panel->gameObject();

  // There is one gap fewer than there are rows. Five rows would give 5 * 84 + 4 * 10 = 460 for the
  // keys and 14 + 80 + 10 + 460 + 14 + 4 = 582 for the board.
  const float keysHeight = layout.rows() * kKeyHeight + (layout.rows() - 1) * kGap;
  const float boardHeight = kMargin + kPreviewHeight + kGap + keysHeight + kMargin + 4;
  RectTransform* board = CreateUIObject("KeyboardBoard", panel);
  // Anchored to both bottom corners with a width delta of 0, the board spans any screen width, and
  // the bottom pivot makes it grow upward.
  board->SetAnchors({0, 0}, {1, 0});
  board->SetPivot({0.5f, 0});
  board->SetSizeDelta({0, boardHeight});
  board->SetAnchoredPosition({0, 0});
  UIKit::Picture(board, "Textures/UI/white", Color(0.1f, 0.12f, 0.17f, 1));

  RectTransform* previewBox = UIKit::Anchored(board, "KeyboardPreview", {0.5f, 1}, {0, -kMargin},
                                              {kKeysWidth, kPreviewHeight});
  UIKit::Picture(previewBox, "Textures/UI/panel_light", Color::White(), true);
  // The text runs from -915 to 735 and the counter from 775 to 925 in a box reaching 940 each way,
  // so a long entry stops 40 short of the counter.
  Text* preview =
      UIKit::Label(previewBox, "Text", {-90, 0}, {kKeysWidth - 230, kPreviewHeight - 8}, "", 40);
  preview->SetAlignment(TextAnchor::MiddleLeft);
  // Typed text may contain angle brackets, which must show as typed and not act as formatting.
  preview->SetSupportRichText(false);
  preview->SetColor(Color(0.08f, 0.1f, 0.15f, 1));
  keyboard->preview = preview;
  Text* counter = UIKit::Label(previewBox, "KeyboardCounter", {kKeysWidth * 0.5f - 90, 0},
                               {150, kPreviewHeight - 8}, "", 30);
  counter->SetAlignment(TextAnchor::MiddleRight);
  counter->SetColor(Color(0.3f, 0.35f, 0.45f, 1));
  keyboard->counter = counter;

  RectTransform* keys =
      UIKit::Anchored(board, "KeyboardKeys", {0.5f, 0}, {0, kMargin}, {kKeysWidth, keysHeight});
  // The added gap makes a full row end exactly at the keys' width: kWidth * unit - kGap = 1880. A
  // key two units wide also covers two single keys plus the gap between them.
  const float unit = (kKeysWidth + kGap) / KeyboardLayout::kWidth;
  for (size_t i = 0; i < layout.keys().size(); ++i) {
    const KeyboardKey& k = layout.keys()[i];
    Vector2 size(k.width * unit - kGap, kKeyHeight);
    RectTransform* rt = UIKit::Anchored(keys, k.name, {0, 1},
                                        {k.x * unit, -float(k.row) * (kKeyHeight + kGap)}, size);
    Image* img = UIKit::Picture(rt, "Textures/UI/button", Color::White(), true);
    auto* key = rt->gameObject().AddComponent<OnScreenKey>();
    key->keyboard = keyboard;
    // The index must match the key's place in the layout and in keyImages and keyCaptions, so do
    // not skip keys in this loop.
    key->index = int(i);
    const bool character = k.captionKey.empty();
    Text* caption =
        UIKit::Label(rt, "Text", {0, 0}, {size.x - 12, size.y}, "", character ? 40 : 30);
    caption->SetColor(UIKit::ButtonTextColor());
    caption->SetFontStyle(character ? Text::FontStyle::Normal : Text::FontStyle::Bold);
    caption->SetSupportRichText(false);
    if (character)
      caption->SetText(layout.Typed(int(i), false));
    else
      UIKit::Localize(caption, k.captionKey);
    keyboard->keyImages.push_back(img);
    keyboard->keyCaptions.push_back(caption);
  }

  // Created after the keys under the same parent, so it draws over them, and it ignores raycasts
  // so that touches still reach the key below.
  RectTransform* frame = CreateUIObject("KeyboardHighlight", keys);
  auto* frameImg = frame->gameObject().AddComponent<Image>();
  frameImg->SetSprite("Textures/UI/white");
  frameImg->SetColor(Color(1.0f, 0.84f, 0.2f, 0.4f));
  frameImg->SetRaycastTarget(false);
  frame->gameObject().SetActive(false);
  keyboard->highlightFrame = &frame->gameObject();

  // Only the panel is switched off; the root with the keyboard component stays active and can show
  // it again.
  panel->gameObject().SetActive(false);
  return keyboard;
}

}  // namespace ronda
