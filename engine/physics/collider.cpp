/*
 * Links collider components to their records in the physics world. Enabling registers a collider
 * and disabling or destroying it unregisters it, while the setters store a value and mark the
 * record dirty, so several changes in a row cost one rebuild. Reads that depend on built shapes
 * flush pending changes first or work from the scene hierarchy.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace ronda {

Collider::~Collider() {
  // FindImplOf does not create a physics world, so destroying a collider cannot start one up.
  if (state_)
    if (auto* w = physics_detail::FindImplOf(*this)) w->Unregister(this);
}

void Collider::OnEnable() { physics_detail::ImplOf(*this).Register(this); }

void Collider::OnDisable() {
  if (auto* w = physics_detail::FindImplOf(*this)) w->Unregister(this);
}

void Collider::MarkDirty() {
  // Without a record there is nothing to rebuild; the stored values are read when the collider is
  // next registered and built.
  if (state_)
    if (auto* w = physics_detail::FindImplOf(*this)) w->MarkDirty(state_);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkDirty();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
  material_ = m;
  MarkDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The cached owner holds only while the record is clean. Otherwise the walk starts at the
  // collider's own object and takes the nearest enabled body, passing over disabled ones.
  if (state_ && !state_->dirty) return state_->attached;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
      return rb;
  return nullptr;
}

void Collider::GetBounds(Vector3& min, Vector3& max) const {
  // Every early return below leaves this zero-size box at the object's position.
  min = max = transform().position();
  if (!state_) return;
  if (auto* w = physics_detail::FindImplOf(*this)) w->SyncStructure();
  if (!state_ || !state_->shape) return;
  btVector3 mn, mx;
  if (state_->object) {
    state_->shape->getAabb(state_->object->getWorldTransform(), mn, mx);
  } else if (physics_detail::BodyState* b = state_->body; b && b->body && b->compound) {
    // A solid collider on a body has no collision object of its own. Its place in the children
    // list is also its child index in the compound, which gives its local transform.
    int index = -1;
    for (size_t i = 0; i < b->children.size(); ++i)
      if (b->children[i] == state_) index = int(i);
    if (index < 0 || index >= b->compound->getNumChildShapes()) return;
    state_->shape->getAabb(b->body->getWorldTransform() * b->compound->getChildTransform(index), mn,
                           mx);
  } else {
    return;
  }
  min = physics_detail::FromBt(mn);
  max = physics_detail::FromBt(mx);
}

void BoxCollider::SetCenter(const Vector3& c) {
  if (c == center_) return;
  center_ = c;
  MarkDirty();
}
void BoxCollider::SetSize(const Vector3& s) {
  if (s == size_) return;
  size_ = s;
  MarkDirty();
}
void SphereCollider::SetCenter(const Vector3& c) {
  if (c == center_) return;
  center_ = c;
  MarkDirty();
}
void SphereCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  MarkDirty();
}
void CapsuleCollider::SetCenter(const Vector3& c) {
  if (c == center_) return;
  center_ = c;
  MarkDirty();
}
void CapsuleCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  MarkDirty();
}
void CapsuleCollider::SetHeight(float h) {
  if (h == height_) return;
  height_ = h;
  MarkDirty();
}
void CapsuleCollider::SetDirection(int axis) {
  // Out-of-range axes are clamped before the comparison: -1 becomes 0 and 5 becomes 2.
  axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  if (axis == direction_) return;
  direction_ = axis;
  MarkDirty();
}
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  MarkDirty();
}
void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  MarkDirty();
}

}  // namespace ronda
