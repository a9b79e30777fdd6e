#pragma once
// Collision shapes on scene objects. A collider belongs to the nearest
// Rigidbody on its object or a parent (attachedRigidbody): solid colliders of a
// body form one compound shape that moves with it; colliders without a body are
// static. A trigger (isTrigger) never blocks anything and reports overlaps
// through OnTriggerEnter/Stay/Exit instead.
//
// Size changes, enabling and disabling take effect before the next physics step
// or query. Disabling or destroying a collider ends its contacts silently: no
// exit callback is sent for it, as in common game engines.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace ronda {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
struct WorldImpl;
}  // namespace physics_detail

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh, Character, Wheel };

  ~Collider() override;
  Shape shape() const { return shape_; }

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& m);
  /// The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// World-space bounding box of the collider (min, max); zero size when not in the world.
  void GetBounds(Vector3& min, Vector3& max) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Shape s) : shape_(s) {}
  /// Rebuilds the shape before the next step or query.
  void MarkDirty();

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  friend struct physics_detail::ColliderState;
  Shape shape_;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  physics_detail::ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s);

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  /// Total height, end caps included.
  float height() const { return height_; }
  void SetHeight(float h);
  /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void SetDirection(int axis);

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

/// A triangle mesh in the object's local space (scale applied). Non-convex
/// meshes are for static scenery; set convex for a mesh on a moving body (it
/// then collides as the convex hull of its vertices).
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(Shape::Mesh) {}
  /// Vertices and triangle corner indices (three per triangle).
  void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

 private:
  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
  bool convex_ = false;
};

}  // namespace ronda
