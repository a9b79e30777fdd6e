/*
 * Holds the state of the painting tools and turns touches into paint. The decal tool works in two
 * steps: a touch places the confirm button above the finger, and a later stamp lands at
 * StampPoint, back where the finger was. The brush paints directly from LateUpdate instead. Which
 * tool is live is read from the active state of the two paintables, so ResetTools, EnablePainting
 * and SwitchBrush control input by showing and hiding them.
 */
#include "game/ui/sticker_creation.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/kits/paint/painters.h"
#include "engine/render/texture_resources.h"
#include "engine/ui/ui.h"
#include "game/player/camera_zoom_orbit.h"
#include "game/ui/helper.h"
#include "game/ui/skin_creation_control.h"

namespace ronda {

void StickerItem::Awake() {
  button = GetComponent<Button>();
  image = GetComponentInChildren<Image>(true);
}

void StickerToolItem::Awake() {
  image = GetComponent<Image>();
  button = GetComponent<Button>();
}

void StickerToolItem::SetColor() {
  if (!useColor) return;
  // Each call flips the state, so calls must stay paired with the flips of the matching flag in
  // StickerCreation.
  isSelected = !isSelected;
  if (image) image->SetColor(Helper::ConvertHexColor(isSelected ? kSelected : "#FFFFFF"));
}

void StickerToolItem::ResetColor() {
  if (!useColor) return;
  isSelected = false;
  if (image) image->SetColor(Color::White());
}

void StickerCreation::Start() {
  // The catalogue buttons are made by the scene from listLogos; each sets its sticker.
  for (size_t i = 0; i < stickers.size(); ++i)
    if (stickers[i] && stickers[i]->button)
      stickers[i]->button->onClick.Add(this, [i] {
        // The captured index is the button's place in stickers and is used as an index into
        // listLogos, so both lists need the same order.
        if (SkinCreationControl::current) SkinCreationControl::current->ChangeDecalTexture(int(i));
      });
  ResetTools();
}

void StickerCreation::Tool(int index, bool reset) {
  // A tool number past the end of the list or an empty slot is skipped, so a scene can leave out
  // tool buttons.
  if (index < 0 || index >= int(listTools.size()) || !listTools[size_t(index)]) return;
  reset ? listTools[size_t(index)]->ResetColor() : listTools[size_t(index)]->SetColor();
}

void StickerCreation::ResetTools() {
  Tool(kLockTool, true);
  Tool(kBrushTool, true);
  Tool(kMirrorTool, true);
  for (auto& p : paintables)
    if (p) p->SetActive(false);
  if (mirror) mirror->SetActive(false);
  // The flags are cleared together with the button colours above. Both are toggled later, so
  // resetting only one would leave a button showing the opposite of its tool's state.
  useMirror = switchBrush = lockView = false;
  if (hitScreen) hitScreen->useMirror = false;
  ShowCategory(0);
  SetDecal(0);
  if (decalPaintOk) {
    decalPaintOk->SetAnchoredPosition({0, 0});
    decalPaintOk->gameObject().SetActive(false);  // shown again with the decal tool
  }
}

void StickerCreation::ShowCategory(int index) {
  if (index < 0 || index > 2) return;
  category = index;
  // kCategoryEnds holds exclusive ends: category 0 covers stickers 0 to 63, category 1 covers 64
  // to 87 and category 2 covers 88 to 107. Any sticker from 108 on is hidden in every category.
  int from = index == 0 ? 0 : kCategoryEnds[index - 1], to = kCategoryEnds[index];
  for (int i = 0; i < int(stickers.size()); ++i)
    if (stickers[size_t(i)]) stickers[size_t(i)]->gameObject().SetActive(i >= from && i < to);
  for (size_t i = 0; i < images.size(); ++i)
    if (images[i])
      images[i]->SetColor(int(i) == index ? Helper::ConvertHexColor(kCategoryColor)
                                          : Color::White());
}

void StickerCreation::SetDecal(int i) {
  // An index without a picture keeps the current decal.
  if (i < 0 || i >= int(listLogos.size())) return;
  decalIndex = i;
  if (paintDecal) paintDecal->decalTexture = LoadTextureResource(listLogos[size_t(i)]);
}

void StickerCreation::EnablePainting() {
  // Painting opens with the decal tool, which matches switchBrush being false after a reset.
  if (!paintables.empty() && paintables[0]) paintables[0]->SetActive(true);
  if (paintDecal) paintDecal->scale = {1, 1, 1};
  if (decalPaintOk) decalPaintOk->gameObject().SetActive(true);
}

void StickerCreation::SwitchBrush() {
  switchBrush = !switchBrush;
  if (paintables.size() > 1) {
    // Exactly one of the two tools is meant to be active, so a touch never both places a stamp and
    // paints a stroke.
    if (paintables[0]) paintables[0]->SetActive(!switchBrush);
    if (paintables[1]) paintables[1]->SetActive(switchBrush);
  }
  Tool(kBrushTool, false);
  if (decalPaintOk) decalPaintOk->gameObject().SetActive(!switchBrush);
}

void StickerCreation::LockView() {
  lockView = !lockView;
  Tool(kLockTool, false);
  if (CameraZoomOrbit::current) CameraZoomOrbit::current->isLocked = lockView;
}

void StickerCreation::EnableMirror() {
  useMirror = !useMirror;
  if (mirror) mirror->SetActive(useMirror);
  // The screen painter needs its own copy of the flag, as it does the painting; the mirror object
  // is switched separately.
  if (hitScreen) hitScreen->useMirror = useMirror;
  Tool(kMirrorTool, false);
}

Vector2 StickerCreation::StampPoint() const {
  Vector2 centre;
  if (!decalPaintOk || !EventSystem::ScreenCenterOf(decalPaintOk->gameObject(), centre))
    return {0, 0};
  float scale = 1;
  if (auto* canvas = decalPaintOk->gameObject().GetComponentInParent<Canvas>())
    scale = canvas->scaleFactor();
  // The centre is in screen pixels and the 150 is in canvas units, hence the scale: at scale 2, a
  // button centred at height 800 stamps at 500. This undoes the offset added in LateUpdate.
  return centre - Vector2(0, 150.0f * scale);
}

int StickerCreation::BrushAt(const Vector2& screen) {
  // Returns 0 without painting unless the brush is the chosen tool.
  if (!switchBrush || !hitScreen || !paintSphere) return 0;
  int n = hitScreen->PaintAt(screen, nullptr, paintSphere.get());
  paintedTexels += n;
  return n;
}

void StickerCreation::LateUpdate() {
  bool decalTool = !paintables.empty() && paintables[0] && paintables[0]->activeSelf();
  bool brushTool = paintables.size() > 1 && paintables[1] && paintables[1]->activeSelf();
  if (!decalTool && !brushTool) return;
  InputManager& in = Input::Get();
  EventSystem& es = world().Get<EventSystem>();
  for (const Touch& t : in.touches()) {
    // Skipping touches over the interface keeps a press on the confirm button from moving that
    // button or painting beneath it.
    if (es.Raycast(t.position).isValid()) continue;  // over the interface
    // Only the start of a touch places the button; dragging does not pull it along.
    if (decalTool && t.phase == TouchPhase::Began && decalPaintOk) {
      // The confirm button goes 150 pixels above the finger (canvas units).
      RectTransform* parent =
          decalPaintOk->transform().parent()
              ? decalPaintOk->transform().parent()->gameObject().GetComponent<RectTransform>()
              : nullptr;
      float scale = 1;
      if (auto* canvas = decalPaintOk->gameObject().GetComponentInParent<Canvas>())
        scale = canvas->scaleFactor();
      // Screen pixels become canvas units relative to the parent's centre. A finger at (700, 500)
      // with the parent centred at (500, 300) and scale 2 gives (100, 100), then (100, 250) with
      // the offset.
      Vector2 parentCentre;
      if (parent && EventSystem::ScreenCenterOf(parent->gameObject(), parentCentre))
        decalPaintOk->SetAnchoredPosition((t.position - parentCentre) / scale + Vector2(0, 150));
    }
    // Began is included so that a tap without movement leaves a mark.
    if (brushTool && (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved))
      BrushAt(t.position);
  }
}

}  // namespace ronda
