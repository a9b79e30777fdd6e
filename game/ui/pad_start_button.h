#pragma once
// The pad's Start button in the city ("PadStart"): a short press switches the
// engine ("Engine", on release), holding it for kLongPress seconds presses
// "MainMenu" (back to the garage, asking first during a mission) and leaves
// the engine as it was. The pad has no Escape; this is its way out.
#include "engine/core/component.h"

namespace ronda {

class PadStartButton : public Component {
 public:
  static constexpr float kLongPress = 0.8f;  // seconds, unscaled

 protected:
  void Update() override;

 private:
  float heldFor_ = 0;
  bool wasHeld_ = false, longDone_ = false;
};

}  // namespace ronda
