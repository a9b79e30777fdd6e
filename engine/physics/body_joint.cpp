/*
 * Keeps a Bullet cone-twist constraint behind an enabled joint component. Enabling only registers
 * a JointState with an empty constraint; BuildJoints fills it once both bodies are built and in
 * the world. RemoveJoint empties it again but leaves the record in the list, so a later build can
 * remake the joint after a body is rebuilt or the connected body changes.
 */
#include "engine/physics/body_joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace ronda {

namespace physics_detail {

void WorldImpl::Register(BodyJoint* j) {
  if (j->state_) return;
  auto* s = new JointState;
  s->joint = j;
  j->state_ = s;
  joints.push_back(s);
  structureDirty = true;
}

void WorldImpl::Unregister(BodyJoint* j) {
  JointState* s = j->state_;
  if (!s) return;
  RemoveJoint(s);
  std::erase(joints, s);
  j->state_ = nullptr;
  delete s;
}

void WorldImpl::RemoveJoint(JointState* s) {
  // Bullet keeps a raw pointer to the constraint, so it must leave the world before the unique_ptr
  // frees it.
  if (s->constraint) dyn->removeConstraint(s->constraint.get());
  s->constraint.reset();
  s->a = s->b = nullptr;
}

void WorldImpl::DropJointsOf(const btRigidBody* body) {
  if (!body) return;
  for (JointState* s : joints)
    if (s->constraint && (s->a == body || s->b == body)) RemoveJoint(s);
}

void WorldImpl::BuildJoints() {
  for (JointState* s : joints) {
    if (s->constraint) continue;
    BodyJoint* j = s->joint;
    Rigidbody* own = j->gameObject().GetComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody();
    if (!own || !other || own == other || !own->state_ || !other->state_) continue;
    BodyState* ba = own->state_;
    BodyState* bb = other->state_;
    // A dirty body still awaits its own rebuild, so the joint stays empty here and is tried again
    // on a later call.
    if (!ba->body || !bb->body || !ba->inWorld || !bb->inWorld || ba->dirty || bb->dirty) continue;
    // The joint frame in world space: at the anchor, its x axis (the cone's
    // twist axis) along the joint axis.
    const Transform& t = own->transform();
    Vector3 pivot = t.TransformPoint(j->anchor);
    Vector3 worldAxis = t.TransformDirection(j->axis);
    // An axis of near zero length cannot be normalised; world up stands in for it.
    if (glm::dot(worldAxis, worldAxis) < 1e-8f) worldAxis = Vector3(0, 1, 0);
    btVector3 from(1, 0, 0), to = ToBt(glm::normalize(worldAxis));
    btQuaternion turn = shortestArcQuatNormalize2(from, to);
    btTransform frame(turn, ToBt(pivot));
    // Both bodies get the same world frame, each in its own local terms, so the joint starts
    // without any offset to correct.
    btTransform inA = ba->body->getWorldTransform().inverse() * frame;
    btTransform inB = bb->body->getWorldTransform().inverse() * frame;
    auto c = std::make_unique<btConeTwistConstraint>(*ba->body, *bb->body, inA, inB);
    float swing = j->swingLimit * SIMD_RADS_PER_DEG;
    // Both swing angles are equal, which makes the cone round: 45 degrees becomes about 0.785
    // radians to each side.
    c->setLimit(swing, swing, j->twistLimit * SIMD_RADS_PER_DEG, 0.9f, 0.3f, 1.0f);
    s->a = ba->body.get();
    s->b = bb->body.get();
    dyn->addConstraint(c.get(), true);
    s->constraint = std::move(c);
    ba->body->activate(true);
    bb->body->activate(true);
  }
}

}  // namespace physics_detail

BodyJoint::~BodyJoint() {
  if (state_)
    if (auto* w = physics_detail::FindImplOf(*this)) w->Unregister(this);
}

void BodyJoint::OnEnable() { physics_detail::ImplOf(*this).Register(this); }

void BodyJoint::OnDisable() {
  if (auto* w = physics_detail::FindImplOf(*this)) w->Unregister(this);
}

void BodyJoint::SetConnectedBody(Rigidbody* rb) {
  connected_ = rb;
  if (!state_) return;
  auto& w = physics_detail::ImplOf(*this);
  // The old constraint goes at once; the dirty flag leaves building the new one to the next
  // structure sync.
  w.RemoveJoint(state_);
  w.structureDirty = true;
}

bool BodyJoint::IsConnected() const {
  if (!state_) return false;
  // The sync may change the joint, so state_ and its constraint are read only afterwards.
  if (auto* w = physics_detail::FindImplOf(*this)) w->SyncStructure();
  return state_ && state_->constraint != nullptr;
}

}  // namespace ronda
