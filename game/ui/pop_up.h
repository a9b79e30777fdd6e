#pragma once
// A transient message: fades in under a parent's root canvas and fades out
// after a while. The game uses it for what the warning table has no entry
// for (a picture or sound that could not be imported).
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace ronda {

class Text;
class CanvasGroup;
class RectTransform;

class PopUp : public Component {
 public:
  /// The last pop-up made, while it lives.
  static inline PopUp* last = nullptr;

  /// Closes after `seconds` when > 0; moves under the parent's root; fades in.
  void SetMessage(const std::string& message, RectTransform* parent, float seconds);
  void Close();
  void Destroy();
  std::string message() const;
  bool closing() const { return closing_; }

  /// Builds a pop-up on the topmost screen canvas and sets its message.
  static PopUp* Show(const std::string& message, float seconds = 3.0f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine Fade(float from, float to, bool destroyAfter);
  Routine CloseAfter(float seconds);
  Ref<Text> text_;
  Ref<CanvasGroup> group_;
  bool closing_ = false;
};

}  // namespace ronda
