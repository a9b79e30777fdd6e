#pragma once
// An on-screen button that holds a virtual axis at a value while a finger
// presses it (steering arrows, pedals): "Horizontal" -1 for left, "Vertical"
// 1 for the accelerator. Releasing sets the axis back to 0.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class TouchAxisButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  void SetAxis(std::string name, float value);
  const std::string& axisName() const { return axis_; }
  float axisValue() const { return value_; }
  bool isHeld() const { return held_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void OnDisable() override;

 private:
  void Set(bool held);
  std::string axis_;
  float value_ = 1;
  bool held_ = false;
  int pointer_ = 0;
};

}  // namespace ronda
