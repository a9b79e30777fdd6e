/*
 * Plays a button's press effects and shows HUD states on it, driven by per-element flags and
 * lists. Awake and Start find the image and rectangle, Start also places a sliding element by the
 * stored steering side, and pointer events then run the enabled effects in a fixed order. Effects
 * that cycle through a list step an index with Advance before applying the entry. Effects on
 * otherUIEffects call into the listed elements and skip empty refs, so one press can step, grey,
 * hide or reset its neighbours.
 */
#include "game/ui/ui_effects.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/ui/rect_transform_extension.h"
#include "game/ui/sound_manager.h"
#include "game/ui/tween_manager.h"

namespace ronda {

namespace {

const Color kGrey(100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f);

// Hides through the group and leaves the object active, unlike the SetActive effects. The group is
// added on first use, so elements need not carry one.
void SetGroup(GameObject& go, bool shown) {
  auto* group = go.GetComponent<CanvasGroup>();
  if (!group) group = go.AddComponent<CanvasGroup>();
  group->SetAlpha(shown ? 1.0f : 0.0f);
  group->SetInteractable(shown);
  group->SetBlocksRaycasts(shown);
}

}  // namespace

// Steps before use: from index 0 with three entries, successive calls give 1, 2, 0. An index that
// is negative or past the end restarts at 0. An empty list returns false and leaves the index
// alone.
bool UIEffects::Advance(int& index, size_t count) {
  if (count == 0) return false;
  index = index + 1 >= int(count) || index < 0 ? 0 : index + 1;
  return true;
}

// Uses the element itself when useSpriteChild is set but there is no child. It may run repeatedly:
// entry points call it when a ref is still empty, as another object can reach this one before its
// Awake.
void UIEffects::FindGraphics() {
  GameObject* source = &gameObject();
  if (useSpriteChild && transform().childCount() > 0)
    source = &transform().GetChild(0)->gameObject();
  image = source->GetComponent<Image>();
  rectTransform = source->GetComponent<RectTransform>();
}

void UIEffects::Awake() { FindGraphics(); }

void UIEffects::Start() {
  // Looks again, to pick up a child or component added since Awake.
  FindGraphics();
  if (useMoveEffect && !useMoveOtherObject) SideSetUp();
  // A missing entry counts as 1, so the toggle starts on. Setting it without notification keeps
  // this initial value from being treated as a change by the player.
  if (toggle)
    toggle->SetIsOnWithoutNotify(Settings::GetInt(SettingKeys::HideMissionNotice, 1) == 1);
  // Done last, so the corner and the toggle are already set up when the object goes inactive.
  if (useDisableObj && OnlineState::IsOnline()) gameObject().SetActive(false);
}

void UIEffects::SideSetUp() {
  RectTransform* rect = rectTransform.get();
  if (!rect) return;
  bool left = Settings::GetInt(SettingKeys::SteerPos, 0) == 0;
  bool onLeft = left == defaultLeftPos;
  // The slide's two ends: with the controls on the left the element starts at
  // moveX and slides to 0, on the right the other way round.
  float a = left ? float(moveX) : 0.0f, b = left ? 0.0f : float(moveX);
  // With moveX 200 and the controls on the left, a is 200 and b is 0; moveReverse makes that 0 and
  // 200.
  if (moveReverse) std::swap(a, b);
  RectTransformExtension::SetAnchor(
      *rect, onLeft ? AnchorPresets::BottomLeft : AnchorPresets::BottomRight, int(a), moveY);
  if (useHorizontalAlignment)
    if (auto* layout = gameObject().GetComponent<LayoutGroup>())
      layout->childAlignment = onLeft ? TextAnchor::LowerLeft : TextAnchor::LowerRight;
  // Replaces any moves and delays set on the element. Entry 0 is the place just taken, so with
  // moveIndex 0 the first PlayMove slides to b and the next one back to a.
  moves = {Vector3(a, float(moveY), 0), Vector3(b, float(moveY), 0)};
  moveDelays = {0.0f, 0.0f};
}

void UIEffects::OnEnable() {
  if (useMoveManualEffect) PlayLocalMoveAnimationByIndex(0);
}

// Puts the element back at (moveX, moveY) from the right, so the slide to moves[0] in OnEnable
// starts from there the next time it is shown.
void UIEffects::OnDisable() {
  if (useMoveManualEffect && rectTransform)
    RectTransformExtension::SetAnchor(*rectTransform, AnchorPresets::MiddleRight, moveX, moveY);
}

// Press and release both step the cycles: with two scales and scaleIndex 0, down plays entry 1 and
// up returns to entry 0. Effects on other elements run on the press only.
void UIEffects::OnPointerDown(PointerEventData&) { HandleButtonDownEffects(); }
void UIEffects::OnPointerUp(PointerEventData&) { HandleButtonUpEffects(); }

// --- single effects ----------------------------------------------------------------

void UIEffects::PlayScale() {
  if (disableEffect) return;  // a grey button neither pops nor takes touches back
  if (!Advance(scaleIndex, scales.size())) return;
  if (TweenManager* tm = TweenManager::Instance)
    tm->PlayLocalScaleAnimation(rectTransform.get(), image.get(), scales[size_t(scaleIndex)],
                                animationTime, animationEase, animationLoop, animationCount);
}

void UIEffects::PlayCameraText() {
  // Cycles through 0 to 3 without a list. The text shows the index plus one, so the player reads 1
  // to 4.
  cameraIndex = cameraIndex >= 3 || cameraIndex < 0 ? 0 : cameraIndex + 1;
  ChangeCameraTextByIndex(cameraIndex);
}

void UIEffects::PlaySprite() {
  if (!Advance(spriteIndex, sprites.size())) return;
  if (image) image->SetSprite(sprites[size_t(spriteIndex)]);
}

void UIEffects::PlayColor() {
  if (!Advance(colorIndex, colors.size())) return;
  if (image) image->SetColor(colors[size_t(colorIndex)]);
}

void UIEffects::PlayMove() {
  if (!Advance(moveIndex, moves.size())) return;
  PlayLocalMoveAnimationByIndex(moveIndex);
}

void UIEffects::ApplyDisabledLook() {
  if (!image) FindGraphics();
  if (image) {
    // White replaces whichever entry of `colors` was showing, while colorIndex stays as it was.
    image->SetColor(disableEffect ? kGrey : Color::White());
    image->SetRaycastTarget(!disableEffect);
  }
}

// --- presses -----------------------------------------------------------------------

void UIEffects::HandleButtonDownEffects() {
  if (useScaling) PlayScale();
  if (useSoundEffect && SoundManager::Instance)
    SoundManager::Instance->PlaySoundEffect(EffectSounds::CLICK);
  if (useTextCamera) PlayCameraText();
  if (useSpriteChange) PlaySprite();
  if (useColorChange) PlayColor();
  // Flips each listed element instead of forcing grey: one press greys a usable one, the next
  // frees it, and a list with mixed states stays mixed. SetUsable is the call that sets a definite
  // state.
  if (useDisableOtherEffect)
    for (auto& o : otherUIEffects)
      if (o) {
        o->disableEffect = !o->disableEffect;
        o->ApplyDisabledLook();
      }
  if (useDisableOtherObject)
    for (auto& o : otherUIEffects)
      if (o) o->gameObject().SetActive(!o->gameObject().activeSelf());
  // One way: none of the effects here makes the Selectable interactable again.
  if (useDisableButton)
    for (auto& o : otherUIEffects)
      if (o)
        if (auto* b = o->GetComponent<Selectable>()) b->SetInteractable(false);
  if (useMoveEffect) PlayMove();
  if (useResetOtherEffect)
    for (auto& o : otherUIEffects)
      if (o) o->ResetOtherEffects();
  // Calls PlayMove directly, so a neighbour slides if it has moves, whatever its own useMoveEffect
  // says.
  if (useMoveOtherObject)
    for (auto& o : otherUIEffects)
      if (o) o->PlayMove();
  // Uses the release handler on purpose of its narrower reach: it plays the neighbour's own
  // effects but never goes on to that neighbour's list, so two elements listing each other do not
  // call back and forth endlessly.
  if (usePlayOtherEffect)
    for (auto& o : otherUIEffects)
      if (o) o->HandleButtonUpEffects();
  if (useDisableCanvasGroup)
    for (auto& o : otherUIEffects)
      if (o) SetGroup(o->gameObject(), false);
  // Runs after the hiding pass, so with both flags set the groups end up shown.
  if (useEnableCanvasGroup)
    for (auto& o : otherUIEffects)
      if (o) SetGroup(o->gameObject(), true);
}

void UIEffects::HandleButtonUpEffects() {
  if (useScaling) PlayScale();
  if (useSoundEffect && SoundManager::Instance)
    SoundManager::Instance->PlaySoundEffect(EffectSounds::CLICK);
  if (useTextCamera) PlayCameraText();
  if (useSpriteChange) PlaySprite();
  if (useColorChange) PlayColor();
}

// --- entry points ------------------------------------------------------------------

void UIEffects::ChangeCameraTextByIndex(int i) {
  // Kept even when there is no text to write, so the next press continues from it: after i = 2
  // shows 3, a press shows 4.
  cameraIndex = i;
  if (textIndex >= 0 && textIndex < int(texts.size()) && texts[size_t(textIndex)])
    texts[size_t(textIndex)]->SetText(std::to_string(i + 1));
}

void UIEffects::SetText(const std::string& text) {
  if (!useTextChange) return;
  if (textIndex >= 0 && textIndex < int(texts.size()) && texts[size_t(textIndex)])
    texts[size_t(textIndex)]->SetText(text);
}

void UIEffects::ChangeSpriteImageByIndex(int i) {
  // An index outside the list leaves both picture and spriteIndex as they were.
  if (i < 0 || i >= int(sprites.size())) return;
  spriteIndex = i;
  if (!image) FindGraphics();
  if (image) image->SetSprite(sprites[size_t(i)]);
}

void UIEffects::DisableOtherEffect_2(bool enable) {
  for (auto& o : otherUIEffects)
    if (o) o->SetUsable(enable);
}

void UIEffects::SetUsable(bool usable) {
  disableEffect = !usable;
  ApplyDisabledLook();
}

void UIEffects::PlayLocalMoveAnimationByIndex(int i) {
  if (i < 0 || i >= int(moves.size())) return;
  moveIndex = i;
  // A move without its own delay entry starts at once.
  float delay = i < int(moveDelays.size()) ? moveDelays[size_t(i)] : 0.0f;
  if (!rectTransform) FindGraphics();
  if (TweenManager* tm = TweenManager::Instance)
    tm->PlayLocalMoveAnimation(rectTransform.get(), moves[size_t(i)], animationTime, delay,
                               animationEase, animationLoop, animationCount);
}

void UIEffects::PlayLocalScaleTextAnimation() {
  // Shares scaleIndex with PlayScale, so both step the same cycle, but disableEffect does not hold
  // this one back.
  if (texts.empty() || !Advance(scaleIndex, scales.size())) return;
  Text* text =
      textIndex >= 0 && textIndex < int(texts.size()) ? texts[size_t(textIndex)].get() : nullptr;
  if (TweenManager* tm = TweenManager::Instance)
    tm->PlayLocalScaleTextAnimation(rectTransform.get(), text, scales[size_t(scaleIndex)],
                                    animationTime, animationEase);
}

void UIEffects::SetSliderValue(float value) {
  if (slider) slider->SetValue(value);
}

void UIEffects::ResetOtherEffects() {
  if (useTextCamera) {
    textIndex = 0;
    if (!texts.empty() && texts[0]) texts[0]->SetText("");
  }
  if (useSpriteChange) {
    // Remains -1 only when there are no sprites; Advance then restarts at 0 once the list has
    // entries.
    spriteIndex = -1;
    ChangeSpriteImageByIndex(0);
  }
  if (useColorChange && !colors.empty()) {
    colorIndex = 0;
    if (image) image->SetColor(colors[0]);
  }
  if (useDisableOtherObject)
    for (auto& o : otherUIEffects)
      if (o) o->gameObject().SetActive(false);
}

void UIEffects::ToggleMissionNotice() {
  if (toggle) Settings::SetInt(SettingKeys::HideMissionNotice, toggle->isOn() ? 1 : 0);
}

// Any value other than 0 or 1 deactivates both elements.
void UIEffects::OnClick_DisableEnableOtherObject(int i) {
  if (otherUIEffects.size() > 0 && otherUIEffects[0])
    otherUIEffects[0]->gameObject().SetActive(i == 0);
  if (otherUIEffects.size() > 1 && otherUIEffects[1])
    otherUIEffects[1]->gameObject().SetActive(i == 1);
}

}  // namespace ronda
