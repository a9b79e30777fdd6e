/*
 * Scrolls a water texture back and forth from a routine, computing each offset from game time, so
 * uneven wake-ups add no error.
 */
#include "game/world/water_movement.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace ronda {

// Folds time into a triangle wave: with length 100, t = 30 gives 30, t = 130 gives 70 and t = 200
// gives 0.
float WaterMovement::PingPong(float t, float length) {
  if (length <= 0) return 0;
  float m = std::fmod(std::fabs(t), length * 2);
  return length - std::fabs(m - length);
}

void WaterMovement::Start() {
  if (!waterMat)
    if (auto* r = gameObject().GetComponent<Renderer>()) waterMat = r->sharedMaterialPtr();
  if (!waterMat) return;
  Color c = waterMat->color();
  waterMat->SetColor(Color(c.r, c.g, c.b, alpha));
  waterMat->SetTextureScale("_MainTex", {waveScale, waveScale});
  StartRoutine(Ripple());
}

Routine WaterMovement::Ripple() {
  for (;;) {
    moveWater = 0.15f * PingPong(Time::time() * speed, 100);
    waterMat->SetTextureOffset("_MainTex", {moveWater, moveWater});
    co_await WaitForSeconds{0.01f};
  }
}

}  // namespace ronda
