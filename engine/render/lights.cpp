/*
 * Enters lights, projectors and lens flares in the Graphics lists on enable and takes them out on
 * disable, and works out a projector's matrix. Disabling uses Find and skips a missing service, as
 * there is then no list to leave.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/projector.h"

namespace ronda {

void Light::OnEnable() { Graphics::AddTo(world().Get<Graphics>().lights, this); }
void Light::OnDisable() {
  if (Graphics* g = world().Find<Graphics>()) Graphics::RemoveFrom(g->lights, this);
}

Projector::Projector() = default;
Projector::~Projector() = default;

void Projector::OnEnable() { Graphics::AddTo(world().Get<Graphics>().projectors, this); }
void Projector::OnDisable() {
  if (Graphics* g = world().Find<Graphics>()) Graphics::RemoveFrom(g->projectors, this);
}

Matrix4 Projector::viewProjectionMatrix() const {
  const Transform& t = transform();
  Matrix4 world = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The projector faces +z but GL views look down -z, so z is mirrored: a point 5 ahead lands at
  // -5.
  Matrix4 view = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
  // Keeps far beyond near, since equal planes would divide by zero; 0 and 0 become 0.001 and
  // 0.002.
  float n = std::max(near_, 1e-3f), f = std::max(far_, n + 1e-3f);
  Matrix4 proj = ortho_ ? glm::ortho(-orthoSize_ * aspect_, orthoSize_ * aspect_, -orthoSize_,
                                     orthoSize_, n, f)
                        : glm::perspective(fov_ * Mathf::Deg2Rad, aspect_, n, f);
  return proj * view;
}

void LensFlare::OnEnable() { Graphics::AddTo(world().Get<Graphics>().flares, this); }
void LensFlare::OnDisable() {
  if (Graphics* g = world().Find<Graphics>()) Graphics::RemoveFrom(g->flares, this);
}

}  // namespace ronda
