#include "game/world/manual_camera_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace ronda {

void ManualCameraRenderer::Start() {
  if (!myCamera) myCamera = gameObject().GetComponent<Camera>();
  if (myCamera) myCamera->SetManualRender(true);
}

void ManualCameraRenderer::OnEnable() { targetFPS = fps > 0 ? 1.0f / fps : 0; }
void ManualCameraRenderer::OnDisable() { targetFPS = fps > 0 ? 1.0f / fps : 0; }

void ManualCameraRenderer::FixedUpdate() {
  timer += Time::fixedDeltaTime();
  if (timer > targetFPS) {
    // Keep what is over the period: starting over from zero would lose up
    // to a step each time (12.5 renders a second at 50 steps instead of 15).
    timer = targetFPS > 0 ? std::min(timer - targetFPS, targetFPS) : 0;
    if (myCamera) myCamera->Render();
    ++renders;
  }
}

}  // namespace ronda
