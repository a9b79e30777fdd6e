#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}

  GameObject& gameObject() const { return gameObject_; }

  // Local space (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quat::Euler(e); }

  // World space.
  Vector3 position() const;
  Quaternion rotation() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
  Vector3 lossyScale() const;
  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }
  void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f)); }
  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  /// Rotation only.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  /// Rotation and scale.
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  /// Moves by `delta`, in world space or along the object's own axes.
  void Translate(const Vector3& delta, bool worldSpace = false);
  /// Rotates by Euler degrees around the object's own axes (or world axes).
  void Rotate(const Vector3& euler, bool worldSpace = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& up = Vec3::up);
  void LookAt(const Transform& target, const Vector3& up = Vec3::up) {
    LookAt(target.position(), up);
  }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  /// Child by name, or by a path "a/b/c" of names below this one.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

 private:
  friend class GameObject;
  friend class World;
  GameObject& gameObject_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace ronda
