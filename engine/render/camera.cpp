/*
 * Registers enabled cameras in the world's Graphics list and converts points between world,
 * viewport and screen space. Screen conversions go through pixelRect and viewport coordinates; the
 * world step uses the view matrix, and the projection or its inverse worked out by hand. The
 * aspect ratio comes from the same pixel rectangle unless overridden, so a resized screen or
 * target changes the results without any cached matrix to refresh.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"

namespace ronda {

Camera::Camera() = default;
Camera::~Camera() = default;

// Picks the lowest depth among the tagged cameras; the strict comparison keeps the earlier one in
// the list on a tie.
Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  Graphics* g = World::Current().Find<Graphics>();
  if (!g) return nullptr;
  Camera* best = nullptr;
  for (Camera* c : g->cameras)
    if (c->CompareTag("MainCamera") && (!best || c->depth() < best->depth())) best = c;
  return best;
}

void Camera::OnEnable() { Graphics::AddTo(world().Get<Graphics>().cameras, this); }
void Camera::OnDisable() {
  // Uses Find with a null check, so disabling is harmless when the world has no Graphics.
  if (Graphics* g = world().Find<Graphics>()) Graphics::RemoveFrom(g->cameras, this);
}

Rect Camera::pixelRect() const {
  float w, h;
  if (target_) {
    w = float(target_->width());
    h = float(target_->height());
  } else {
    const Graphics& g = world().Get<Graphics>();
    w = float(g.screenWidth());
    h = float(g.screenHeight());
  }
  Rect r = rect_;
  r.x = Mathf::Clamp01(r.x);
  r.y = Mathf::Clamp01(r.y);
  // Width is limited to what remains right of x: x = 0.75 with width 0.5 leaves 0.25, keeping the
  // rectangle inside the target.
  r.width = Mathf::Clamp(r.width, 0.0f, 1.0f - r.x);
  r.height = Mathf::Clamp(r.height, 0.0f, 1.0f - r.y);
  return {r.x * w, r.y * h, r.width * w, r.height * h};
}

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Built from position and rotation only, so the transform's scale can't distort the view.
  Matrix4 world = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // Flips z to the GL convention: a point 5 units ahead ends up at view z = -5, which is why the
  // conversions below negate z.
  return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::projectionMatrix() const {
  // Keeps near above zero and far beyond near, since equal planes would divide by zero in the
  // projection.
  float n = std::max(near_, 1e-4f), f = std::max(far_, n + 1e-3f);
  if (ortho_) {
    float a = aspect();
    return glm::ortho(-orthoSize_ * a, orthoSize_ * a, -orthoSize_, orthoSize_, n, f);
  }
  return glm::perspective(fov_ * Mathf::Deg2Rad, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  Vector4 view = worldToCameraMatrix() * Vector4(p, 1.0f);
  Vector4 clip = projectionMatrix() * view;
  // Avoids dividing by zero for points level with the camera in perspective.
  float w = std::fabs(clip.w) < 1e-8f ? 1e-8f : clip.w;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
  return ViewportToScreenPoint(WorldToViewportPoint(p));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  float x = v.x * 2 - 1, y = v.y * 2 - 1;
  Vector3 local;
  if (ortho_) {
    local = {x * orthoSize_ * aspect(), y * orthoSize_, -v.z};
  } else {
    // Half the view height at distance 1; with a 60 degree field of view it is about 0.577, so at
    // distance 10 the top edge lies 5.77 units up.
    float t = std::tan(fov_ * 0.5f * Mathf::Deg2Rad);
    local = {x * v.z * t * aspect(), y * v.z * t, -v.z};
  }
  return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(local, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  // Two depths on the same viewport point give the direction: spreading rays in perspective,
  // parallel ones in orthographic. The ray starts at the near plane, not at the camera.
  Vector3 a = ViewportToWorldPoint({v.x, v.y, near_});
  Vector3 b = ViewportToWorldPoint({v.x, v.y, near_ + 1.0f});
  return Ray{a, Vec3::Normalized(b - a)};
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
  return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace ronda
