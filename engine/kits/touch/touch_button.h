#pragma once
// An on-screen button that holds a virtual button ("Jump", "Horn", ...) while a
// finger presses it. It shrinks a little while held so the player sees it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class TouchButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  const std::string& buttonName() const { return name_; }
  void SetButtonName(std::string n);
  /// Another virtual button held together with the first (a siren button both
  /// latches its tone, "Sirine1", and sounds it while held, "Horn1").
  void AddButtonName(std::string n) { also_.push_back(std::move(n)); }
  /// Scale of the object while held (1: no change).
  float pressedScale() const { return pressedScale_; }
  void SetPressedScale(float s) { pressedScale_ = s; }
  bool isHeld() const { return held_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void OnDisable() override;

 private:
  void Set(bool held);
  std::string name_;
  std::vector<std::string> also_;
  float pressedScale_ = 0.9f;
  Vector3 restScale_{1, 1, 1};
  bool held_ = false;
  int pointer_ = 0;
};

}  // namespace ronda
