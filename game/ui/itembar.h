#pragma once
// One menu element: a button, slider, text, picture or input field tagged
// with the action it stands for. A press or a slider change goes to the menu
// dispatcher (TaskControl::DoTask). The same element serves as a handle the
// controllers fill; every setter does nothing when the element lacks the part.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/ui/itembar_mode.h"
#include "game/ui/sound_manager.h"

namespace ronda {

class Image;
class RawImage;
class Button;
class Text;
class InputField;
class Slider;
class CanvasGroup;
class VerticalLayoutGroup;

class Itembar : public Component {
 public:
  ItembarMode mode = ItembarMode::NONE;
  EffectSounds sfx = EffectSounds::CLICK;

  // Found on the element when it is created.
  Ref<Image> image;
  Ref<Button> button;
  Ref<Text> text;
  Ref<InputField> inputField;
  Ref<Slider> slider;
  Ref<CanvasGroup> canvasGroup;
  Ref<VerticalLayoutGroup> verticalLayoutGroup;  // on the parent

  void SetImageColor(const std::string& hexColor);
  void SetText(const std::string& value);
  /// Text of the first child.
  void SetChildText(const std::string& value);
  void SetImage(const std::string& sprite);
  void SetChildImage(const std::string& sprite);
  void ButtonInteractable(bool interactable);
  std::string GetInputFieldText() const;
  /// The slider's value with the fraction dropped (7.9 gives 7).
  int GetSliderValue() const;
  /// Opacity 1 with interaction and touch blocking, or 0 with both off.
  void ShowPanel();
  void HidePanel();
  bool IsPanelShown() const;
  void ShowObject();
  void HideObject();
  /// Rebuilds the parent's vertical layout: layout off, 0.01 s, layout on.
  /// A call while one runs restarts it.
  void ResetFitter();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine Refit();
  RoutineHandle reset_;
};

}  // namespace ronda
