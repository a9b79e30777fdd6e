#pragma once
// Press effects of a HUD or menu button, chosen per element by its flags: scale
// pop, click sound, camera-number text, picture and colour cycling, greying or
// hiding other elements, slides; plus the entry points the HUD uses to show a
// state (a picture by index, a camera number, a slider value).
//
// Cycling advances the index by one, wraps to 0 past the last entry and applies
// the entry; an empty list does nothing. Slides and scale pops go through the
// TweenManager (nothing moves without one).
//
// An element with useMoveEffect (and not useMoveOtherObject) takes its corner
// from the stored "SteerPos" when it starts: with 0 (controls on the left) a
// defaultLeftPos element sits bottom-left, otherwise bottom-right, mirrored
// for 1. Its two slide targets then swap the element between its places.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;

class UIEffects : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Tweens.
  bool animationLoop = false;
  float animationTime = 0.1f;
  int animationCount = 1;
  int animationEase = 0;  // EaseCode
  // Picture cycling; with useSpriteChild the image and rectangle are the first child's.
  bool useSpriteChange = false, useSpriteChild = false;
  int spriteIndex = 0;
  std::vector<std::string> sprites;
  bool useColorChange = false;
  int colorIndex = 0;
  std::vector<Color> colors;
  bool useScaling = false;
  int scaleIndex = 0;
  std::vector<Vector3> scales;
  bool useTextChange = false, useTextCamera = false;
  int textIndex = 0;
  std::vector<Ref<Text>> texts;
  bool useSlider = false;
  Ref<Slider> slider;
  bool useToogle = false;
  Ref<Toggle> toggle;
  bool useSoundEffect = false;
  int soundIndex = 0;
  // Slides.
  bool useMoveEffect = false, useMoveManualEffect = false, moveReverse = false,
       defaultLeftPos = false;
  int moveIndex = 0, moveX = 0, moveY = 0;
  std::vector<Vector3> moves;
  std::vector<float> moveDelays;
  /// Hidden in online matches.
  bool useDisableObj = false;
  // Effects on otherUIEffects.
  bool usePlayOtherEffect = false, useResetOtherEffect = false, useDisableOtherEffect = false,
       useDisableOtherObject = false, useDisableButton = false, useMoveOtherObject = false,
       useHorizontalAlignment = false, useDisableCanvasGroup = false, useEnableCanvasGroup = false;
  std::vector<Ref<UIEffects>> otherUIEffects;
  /// Shows the grey, untouchable look.
  bool disableEffect = false;
  /// Camera number shown, 0..3.
  int cameraIndex = 0;
  /// Found when created: the element's (or first child's) image and rectangle.
  Ref<Image> image;
  Ref<RectTransform> rectTransform;

  void HandleButtonDownEffects();
  void HandleButtonUpEffects();

  // Entry points for the HUD.
  void ChangeCameraTextByIndex(int i);
  void SetText(const std::string& text);
  void ChangeSpriteImageByIndex(int i);
  /// Gives every element of otherUIEffects the usable (true) or grey look.
  void DisableOtherEffect_2(bool enable);
  /// This element's own usable (true) or grey look.
  void SetUsable(bool usable);
  void PlayLocalMoveAnimationByIndex(int i);
  void PlayLocalScaleTextAnimation();
  void SetSliderValue(float value);
  void ResetOtherEffects();

  // Bound to scene controls.
  /// Stores the toggle's state in "hide_mission_notice".
  void ToggleMissionNotice();
  /// The first element of otherUIEffects is active for 0, the second for 1.
  void OnClick_DisableEnableOtherObject(int i);

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static bool Advance(int& index, size_t count);
  void FindGraphics();
  void PlayScale();
  void PlayCameraText();
  void PlaySprite();
  void PlayColor();
  void PlayMove();
  void ApplyDisabledLook();
  void SideSetUp();
};

}  // namespace ronda
