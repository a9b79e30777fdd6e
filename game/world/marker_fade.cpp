/*
 * Scales the glow materials' alpha by the camera's horizontal distance and toggles the solid
 * objects at a threshold. Start must record the authored alphas before LateUpdate first overwrites
 * them.
 */
#include "game/world/marker_fade.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace ronda {

// A smoothstep: with limits 4.5 and 14, distance 9.25 gives 0.5. Limits that coincide or are
// reversed give a hard switch at the far one, avoiding a division by zero.
float MarkerFade::Visibility(float d, float nearD, float farD) {
  if (farD <= nearD) return d >= farD ? 1.0f : 0.0f;
  float t = Mathf::Clamp01((d - nearD) / (farD - nearD));
  return t * t * (3 - 2 * t);
}

void MarkerFade::Start() {
  alphas_.clear();
  for (auto& m : glows) alphas_.push_back(m ? m->GetColor(Material::kTintColor).a : 0.0f);
}

void MarkerFade::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  Vector3 d = cam->transform().position() - transform().position();
  const float distance = std::sqrt(d.x * d.x + d.z * d.z);
  for (auto& solid : solids)
    if (solid && solid->activeSelf() != (distance >= hideNear))
      solid->SetActive(distance >= hideNear);
  float k = Visibility(distance, fadeNear, fadeFar);
  for (size_t i = 0; i < glows.size() && i < alphas_.size(); ++i) {
    if (!glows[i]) continue;
    Color c = glows[i]->GetColor(Material::kTintColor);
    // Scaling the recorded alpha, not the current one, stops the fade from compounding every
    // frame.
    c.a = alphas_[i] * k;
    glows[i]->SetColor(Material::kTintColor, c);
  }
}

}  // namespace ronda
