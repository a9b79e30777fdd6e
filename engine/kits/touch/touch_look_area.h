#pragma once
// A screen area that turns finger drags into look input: the finger's motion
// each frame sets the virtual axes "Mouse X" and "Mouse Y" (x right, y up), as
// a mouse's motion does, and 0 in frames it does not move. Put it behind the
// other on-screen controls so a drag on empty screen looks around.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class TouchLookArea : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler {
 public:
  std::string horizontalAxis = "Mouse X", verticalAxis = "Mouse Y";
  /// Axis units per canvas unit of finger motion (a mouse gives 0.1 per pixel).
  float sensitivity = 0.1f;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  static constexpr int kNone = -1000000;
  void Publish(const Vector2& v);
  int pointer_ = kNone;
  Vector2 pending_{0, 0};  // canvas units moved since the last frame
  bool published_ = false;
};

}  // namespace ronda
