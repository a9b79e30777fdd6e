#pragma once
// Paces a secondary camera (a mirror) at `fps` renders a second whatever the
// display rate: the camera stops drawing by itself when this starts, and each
// physics step adds to a timer that, past 1/fps, asks for one render and
// starts over. While this component (or its object) is off, nothing is drawn.
#include "engine/core/component.h"

namespace ronda {

class Camera;

class ManualCameraRenderer : public Component {
 public:
  float fps = 15;
  float timer = 0;
  Camera* myCamera = nullptr;  // the camera on the same object when unset
  float targetFPS = 0;         // seconds between renders
  /// Renders asked for so far.
  int renders = 0;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
};

}  // namespace ronda
