/*
 * Converts between local and world space for a tree of transforms. Only local values are stored;
 * each world value is worked out on request by recursing up the parent chain, so moving a parent
 * needs no update of its children. World setters go the other way and turn their input into parent
 * space before storing it. SetParent() keeps parent pointers and child lists in step and then
 * tells the game object.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace ronda {

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplies scales axis by axis and ignores rotation, so it is only an approximation when a
// rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 local = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

// A zero scale has no inverse; that axis gives 0 instead of infinity or NaN.
static Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
  auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

// Undoes TransformPoint() in reverse order: ancestors first, then translation, rotation and scale.
// With no parent or rotation, position x 1 and scale 2, a point at x 5 gives (5 - 1) / 2 = 2.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 local = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
  Quaternion q = Quat::Euler(euler);
  if (worldSpace)
    SetRotation(q * rotation());
  else
    localRotation_ = glm::normalize(localRotation_ * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 dir = target - position();
  // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose and the active state depend on the parent chain, so they must be read before
  // the links change.
  Vector3 p = position();
  Quaternion r = rotation();
  Vector3 s = lossyScale();
  bool wasActive = gameObject_.activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPositionAndRotation(p, r);
    localScale_ = parent_ ? SafeDivide(s, parent_->lossyScale()) : s;
  }
  gameObject_.OnParentChanged(wasActive);
}

// Siblings may share a name: if the rest of the path fails below one match, the search goes on
// with the next.
Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  std::erase(c, this);
  // Clamped after the removal, so the index counts positions among the other siblings: moving A to
  // 1 in A, B, C gives B, A, C.
  index = std::clamp(index, 0, int(c.size()));
  c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace ronda
