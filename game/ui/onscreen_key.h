#pragma once
// One key of the on-screen keyboard: a tap or click on it presses it. It is no
// Selectable, so pressing it leaves the text field selected.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class OnScreenKeyboard;

class OnScreenKey : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler {
 public:
  Ref<OnScreenKeyboard> keyboard;
  int index = -1;  // in the keyboard's layout

  /// A finger or the mouse holds it down.
  bool held() const { return held_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnDisable() override { held_ = false; }

 private:
  bool held_ = false;
};

}  // namespace ronda
