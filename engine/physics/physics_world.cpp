/*
 * Mirrors a scene of transforms, colliders and rigid bodies into a Bullet dynamics world and
 * brings the results back. Registration and edits just mark states dirty; SyncStructure later ties
 * dirty colliders to a body or gives them a standalone object, and rebuilds dirty bodies as
 * compound shapes. A step settles that structure, pushes moved transforms into Bullet, applies
 * drag and wheels, simulates, writes body poses back to the transforms, and turns contact
 * manifolds into exit, enter and stay callbacks. Pair filtering and event dispatch share the
 * ObjectInfo that hangs on each Bullet object's user pointer.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace ronda {
namespace physics_detail {
namespace {

// Solid contacts closer than this count as touching.
constexpr float kContactOffset = 0.01f;

// Replaces Bullet's default product of the two coefficients with their mean: 0.6 against 0.2 gives
// 0.4 instead of 0.12.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// These volumes weight the centre of mass and the mass shares in RebuildBody. Shapes without their
// own case, convex hulls among them, count as their bounding box.
float ShapeVolume(const btCollisionShape* shape) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return 8.0f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(shape)->getRadius();
      return 4.18879f * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(shape);
      float r = c->getRadius();
      // A cylinder between the cap centres plus one whole sphere for the two caps: r = 0.5 and
      // half height 0.5 give 0.785 + 0.524 = 1.309.
      return 3.14159f * r * r * (2.0f * c->getHalfHeight()) + 4.18879f * r * r * r;
    }
    default: {
      btVector3 mn, mx;
      shape->getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 d = mx - mn;
      return std::max(0.0f, d.x() * d.y() * d.z());
    }
  }
}

}  // namespace

// Folds the ancestors in from the nearest parent upward, each one scaling, then rotating, then
// translating. A child at x = 1 under a parent at x = 5 with scale 2 ends at x = 7. Scale is
// multiplied per axis, so the shear of a rotated child under uneven scale is not represented.
Pose WorldPose(const Transform& t) {
  Pose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
    p.rotation = a->localRotation() * p.rotation;
    p.scale = a->localScale() * p.scale;
  }
  return p;
}

// The same fold as WorldPose, stopped before the root, so the root's own pose and scale stay out
// of the result. That is why SyncPoses can compare it with childPose while the whole body moves.
// If root is not an ancestor, the result is the world pose.
Pose RelativePose(const Transform& t, const Transform& root) {
  Pose p;
  if (&t == &root) return p;
  p = {t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a && a != &root; a = a->parent()) {
    p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
    p.rotation = a->localRotation() * p.rotation;
    p.scale = a->localScale() * p.scale;
  }
  return p;
}

// A standalone object has one collider, so the part index is ignored there. For a body, the index
// of a compound child equals the index in children, an order RebuildBody sets up.
Collider* ObjectInfo::ColliderAt(int part) const {
  if (single) return single->collider;
  if (!body || body->children.empty()) return nullptr;
  // Bullet only reports parts the compound was built with; another index means
  // the body changed without a rebuild.
  RONDA_ASSERT(part >= 0 && size_t(part) < body->children.size(), "compound part out of range");
  if (part < 0 || size_t(part) >= body->children.size()) return body->children[0]->collider;
  return body->children[size_t(part)]->collider;
}

// Bullet asks this when two bounding boxes start to overlap, before it stores the pair. An
// accepted pair is not asked about again, so a change of layer or matrix has to go through
// RefreshProxy.
class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(WorldImpl& w) : w_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
    auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!a || !b) return false;
    return w_.PairAllowed(*a, *b);
  }

 private:
  WorldImpl& w_;
};

WorldImpl::WorldImpl(World& w) : world(w) {
  // These two callbacks are globals of Bullet, shared by all worlds in the process, so
  // constructing another world sets the same values again.
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  filter = std::make_unique<OverlapFilter>(*this);
  // Pools for a city's worth of contacts (Bullet's defaults hold 4096 of each,
  // about 4 MB); past them it allocates as needed.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dyn = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                  config.get());
  dyn->setGravity(ToBt(gravity));
  // With this off, Bullet refreshes the bounds of active objects alone, so code here that moves an
  // object by hand must call updateSingleAabb itself.
  dyn->setForceUpdateAllAabbs(false);
  // Bit b of row a says whether layers a and b collide; at the start all of them do.
  for (auto& row : layerMatrix) row = 0xffffffffu;
}

WorldImpl::~WorldImpl() {
  // Joints go first because they refer to bodies. The state_ pointers are cleared so that
  // components outliving this world see themselves as unregistered.
  for (JointState* j : joints) {
    RemoveJoint(j);
    j->joint->state_ = nullptr;
    delete j;
  }
  joints.clear();
  for (ColliderState* s : colliders) {
    RemoveStandalone(s);
    s->collider->state_ = nullptr;
  }
  for (BodyState* b : bodies) {
    RemoveBody(b);
    b->rb->state_ = nullptr;
  }
  // States are freed after both loops above, since a body's compound holds raw pointers to shapes
  // owned by the collider states.
  for (ColliderState* s : colliders) delete s;
  for (BodyState* b : bodies) delete b;
  colliders.clear();
  bodies.clear();
  dyn.reset();
}

// Used both by the broadphase filter and by DispatchEvents. Parts of one body, and the triggers
// attached to it, share an owner id and so do not pair with each other.
bool WorldImpl::PairAllowed(const ObjectInfo& a, const ObjectInfo& b) const {
  if (a.owner == b.owner) return false;
  if (IsStaticKind(a.kind) && IsStaticKind(b.kind)) return false;
  // Solid pairs need a dynamic body; kinematic things pass through statics.
  if (!a.trigger && !b.trigger && a.kind != Kind::Dynamic && b.kind != Kind::Dynamic) return false;
  return LayersCollide(a.layer, b.layer);
}

// --- registration ---------------------------------------------------------------

void WorldImpl::Register(Collider* c) {
  // A second registration does nothing. Nothing is built here either: the state is marked dirty
  // and the Bullet object appears at the next SyncStructure.
  if (c->state_) return;
  auto* s = new ColliderState;
  s->collider = c;
  c->state_ = s;
  colliders.push_back(s);
  if (c->shape() == Collider::Shape::Wheel) wheels.push_back(static_cast<WheelCollider*>(c));
  if (c->shape() == Collider::Shape::Character)
    characters.push_back(static_cast<CharacterController*>(c));
  MarkDirty(s);
}

void WorldImpl::Unregister(Collider* c) {
  ColliderState* s = c->state_;
  if (!s) return;
  if (BodyState* b = s->body) {
    // This ends the body's membership in the world but keeps the btRigidBody, so the coming
    // rebuild can still read its velocities.
    RemoveBody(b);
    // The compound has to let go of the shape before the delete at the end frees it.
    if (b->compound && s->shape) b->compound->removeChildShape(s->shape.get());
    std::erase(b->children, s);
    MarkDirty(b);
  }
  RemoveStandalone(s);
  std::erase(colliders, s);
  if (c->shape() == Collider::Shape::Wheel) {
    auto* w = static_cast<WheelCollider*>(c);
    std::erase(wheels, w);
    w->grounded_ = false;
    w->hit_ = {};
  }
  if (c->shape() == Collider::Shape::Character)
    std::erase(characters, static_cast<CharacterController*>(c));
  // Dropping the stored pairs means no exit callback follows for this collider, and the next
  // DispatchEvents does not read a pointer to it.
  std::erase_if(pairs, [&](const Pair& p) { return p.ca == c || p.cb == c; });
  for (WheelCollider* w : wheels)
    if (w->hit_.collider == c) w->hit_.collider = nullptr;
  c->state_ = nullptr;
  delete s;
}

void WorldImpl::Register(Rigidbody* rb) {
  if (rb->state_) return;
  auto* b = new BodyState;
  b->rb = rb;
  rb->state_ = b;
  b->info.body = b;
  bodies.push_back(b);
  MarkDirty(b);
  // These colliders may have been standalone or part of a body higher up; Resolve must search
  // again and may now find this nearer one.
  for (Collider* c : rb->gameObject().GetComponentsInChildren<Collider>(true))
    if (c->state_) MarkDirty(c->state_);
}

void WorldImpl::Unregister(Rigidbody* rb) {
  BodyState* b = rb->state_;
  if (!b) return;
  // Saves the simulated velocity in the component, from where RebuildBody takes it if the
  // component is registered again.
  if (b->body && !rb->isKinematic()) {
    rb->velocity_ = FromBt(b->body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
  }
  RemoveBody(b);
  for (ColliderState* s : colliders) {
    // Checking attached as well catches triggers, characters and wheels, which point at the body
    // without being among its children.
    if (s->attached != rb && s->body != b) continue;
    s->body = nullptr;
    s->attached = nullptr;
    MarkDirty(s);
  }
  std::erase(bodies, b);
  rb->state_ = nullptr;
  delete b;
}

// Sets the state's own flag and the shared one. Without structureDirty, SyncStructure would skip
// its loop and the state would wait unbuilt.
void WorldImpl::MarkDirty(ColliderState* s) {
  s->dirty = true;
  structureDirty = true;
}

void WorldImpl::MarkDirty(BodyState* b) {
  b->dirty = true;
  structureDirty = true;
}

// --- building -------------------------------------------------------------------

void WorldImpl::SyncStructure() {
  // Building may mark more things dirty (a collider leaving a body); loop until settled.
  for (int guard = 0; structureDirty && guard < 4; ++guard) {
    // Cleared before the work, so that a mark made during this pass brings another pass.
    structureDirty = false;
    // Colliders come before bodies because Resolve marks the bodies it changes, and the same pass
    // can then rebuild them. Adding one collider to a body takes two passes: the second finds
    // nothing dirty and ends the loop.
    for (size_t i = 0; i < colliders.size(); ++i)
      if (colliders[i]->dirty) Resolve(colliders[i]);
    for (size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]->dirty) RebuildBody(bodies[i]);
  }
  RONDA_ASSERT(!structureDirty, "physics structure did not settle in 4 passes");
  // Joints come last since they need finished bodies, and RemoveBody has called DropJointsOf for
  // each body rebuilt above.
  if (!joints.empty()) BuildJoints();
}

void WorldImpl::Resolve(ColliderState* s) {
  s->dirty = false;
  Collider* c = s->collider;
  Rigidbody* rb = nullptr;
  // The search starts at the collider's own object and the nearest registered Rigidbody wins; one
  // without state_ is passed over and the walk goes on upward.
  for (const Transform* t = &c->transform(); t && !rb; t = t->parent()) {
    Rigidbody* found = t->gameObject().GetComponent<Rigidbody>();
    if (found && found->state_) rb = found;
  }
  // SyncPoses compares against this to notice a new parent, which may mean a different body.
  s->parentSnapshot = c->transform().parent();
  Collider::Shape kind = c->shape();
  // Solid colliders join the body's compound. Triggers, characters and wheels merely remember the
  // body in attached.
  bool solidChild =
      rb && !c->isTrigger() && kind != Collider::Shape::Character && kind != Collider::Shape::Wheel;
  BodyState* newBody = solidChild ? rb->state_ : nullptr;
  if (s->body) {
    BodyState* old = s->body;
    // The old body leaves the world even when the collider stays on it, because its compound
    // points at the shape that is about to be replaced.
    RemoveBody(old);
    MarkDirty(old);
    if (old != newBody) {
      std::erase(old->children, s);
      s->body = nullptr;
    }
  }
  RemoveStandalone(s);
  s->attached = rb;
  // Wheels get no Bullet object; Step handles them through RunWheels.
  if (kind == Collider::Shape::Wheel) return;
  if (newBody) {
    s->body = newBody;
    if (std::find(newBody->children.begin(), newBody->children.end(), s) == newBody->children.end())
      newBody->children.push_back(s);
    MarkDirty(newBody);
    return;
  }
  BuildStandalone(s);
}

std::unique_ptr<btCollisionShape> WorldImpl::MakeShape(ColliderState* s, const Vector3& scaleIn,
                                                       btTransform* local) {
  // Sizes use the magnitude of the scale, while centres and mesh vertices use the signed value. A
  // box centred at x = 1 under scale -2 sits at x = -2 and still has positive extents.
  Vector3 scale = glm::abs(scaleIn);
  local->setIdentity();
  Collider* c = s->collider;
  auto maxOf = [](float a, float b) { return a > b ? a : b; };
  switch (c->shape()) {
    case Collider::Shape::Box: {
      auto* box = static_cast<BoxCollider*>(c);
      // Size 2 under scale 3 gives a half extent of 3. The floor keeps a flat or zero-scaled box
      // from losing its thickness altogether.
      Vector3 h = glm::max(glm::abs(box->size() * scale) * 0.5f, Vector3(1e-3f));
      local->setOrigin(ToBt(box->center() * scaleIn));
      return std::make_unique<btBoxShape>(ToBt(h));
    }
    case Collider::Shape::Sphere: {
      auto* sp = static_cast<SphereCollider*>(c);
      // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
      // becomes 1.5.
      float r = std::max(1e-3f, sp->radius() * maxOf(scale.x, maxOf(scale.y, scale.z)));
      local->setOrigin(ToBt(sp->center() * scaleIn));
      return std::make_unique<btSphereShape>(r);
    }
    case Collider::Shape::Capsule: {
      auto* cap = static_cast<CapsuleCollider*>(c);
      int axis = cap->direction();
      float along = axis == 0 ? scale.x : (axis == 2 ? scale.z : scale.y);
      float across = axis == 0 ? maxOf(scale.y, scale.z)
                               : (axis == 2 ? maxOf(scale.x, scale.y) : maxOf(scale.x, scale.z));
      float r = std::max(1e-3f, cap->radius() * across);
      // Bullet wants the length between the cap centres, not the full height. Height 2 with radius
      // 0.5 leaves 1; a height below the diameter leaves 0, which makes a sphere.
      float cyl = std::max(0.0f, cap->height() * along - 2.0f * r);
      local->setOrigin(ToBt(cap->center() * scaleIn));
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case Collider::Shape::Character: {
      auto* cc = static_cast<CharacterController*>(c);
      // A character ignores the transform's scale, and its centre is added in StandaloneTransform,
      // so local stays identity.
      float r = std::max(1e-3f, cc->radius());
      float cyl = std::max(0.0f, cc->height() - 2.0f * r);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case Collider::Shape::Mesh: {
      auto* mesh = static_cast<MeshCollider*>(c);
      const auto& verts = mesh->vertices();
      const auto& idx = mesh->indices();
      if (verts.empty()) return nullptr;
      // Bullet's triangle array keeps pointers into these buffers instead of copying them, so they
      // live in the collider state and must stay unchanged while the shape is in use.
      s->meshVertices.clear();
      s->meshVertices.reserve(verts.size() * 3);
      for (const Vector3& v : verts) {
        Vector3 p = v * scaleIn;
        s->meshVertices.insert(s->meshVertices.end(), {p.x, p.y, p.z});
      }
      // Bullet's triangle meshes are meant for objects that do not respond to forces, so a mesh on
      // a body becomes a hull. Resolve must have set s->body before this point.
      bool onBody = s->body != nullptr;
      if (mesh->convex() || onBody) {
        if (!mesh->convex())
          Log::Warning("mesh collider '" + c->gameObject().name() +
                       "' on a moving body collides as its convex hull");
        auto hull = std::make_unique<btConvexHullShape>(s->meshVertices.data(), int(verts.size()),
                                                        int(sizeof(float) * 3));
        // A hull's margin is added outside its points, so a smaller value than Bullet's default
        // 0.04 keeps the surface closer to the mesh.
        hull->setMargin(0.01f);
        return hull;
      }
      // Indices left over after the last whole triangle are ignored: 8 indices make 2 triangles
      // and use 6.
      size_t tris = idx.size() / 3;
      if (tris == 0) return nullptr;
      s->meshIndices.clear();
      s->meshIndices.reserve(tris * 3);
      for (size_t i = 0; i < tris * 3; ++i) {
        uint32_t k = idx[i];
        // An index past the end is replaced by vertex 0, so Bullet does not read beyond the vertex
        // buffer.
        s->meshIndices.push_back(k < verts.size() ? int(k) : 0);
      }
      s->meshArray = std::make_unique<btTriangleIndexVertexArray>(
          int(tris), s->meshIndices.data(), int(sizeof(int) * 3), int(verts.size()),
          s->meshVertices.data(), int(sizeof(float) * 3));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(s->meshArray.get(), true);
      shape->setMargin(0.0f);
      return shape;
    }
    case Collider::Shape::Wheel:
      return nullptr;
  }
  return nullptr;
}

// A character's capsule stays upright: the pose turns its centre offset, but the object itself
// gets no rotation. Other shapes follow the pose in full.
static btTransform StandaloneTransform(const ColliderState& s, const Pose& p,
                                       const btTransform& centerLocal) {
  if (s.collider->shape() == Collider::Shape::Character) {
    auto* cc = static_cast<CharacterController*>(s.collider);
    return MakeBt(p.position + p.rotation * cc->center(), Quat::identity);
  }
  return MakeBt(p.position, p.rotation) * centerLocal;
}

void WorldImpl::BuildStandalone(ColliderState* s) {
  Collider* c = s->collider;
  Pose pose = WorldPose(c->transform());
  btTransform centerLocal;
  s->shape = MakeShape(s, pose.scale, &centerLocal);
  s->shapeScale = pose.scale;
  s->lastPose = pose;
  // Without a shape there is no object, and SyncPoses passes the collider over until something
  // marks it dirty again.
  if (!s->shape) return;
  s->object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = s->object.get();
  o->setCollisionShape(s->shape.get());
  ObjectInfo& info = s->info;
  info.single = s;
  info.body = nullptr;
  info.trigger = c->isTrigger() && c->shape() != Collider::Shape::Character;
  info.layer = c->gameObject().layer();
  if (c->shape() == Collider::Shape::Character) {
    info.kind = Kind::Character;
    info.owner = c->InstanceId();
  } else if (info.trigger) {
    info.kind = s->attached ? Kind::MovingTrigger : Kind::StaticTrigger;
    // An attached trigger takes the body's id as owner, so PairAllowed keeps it from reporting the
    // body it belongs to.
    info.owner = s->attached ? s->attached->InstanceId() : c->InstanceId();
  } else {
    info.kind = Kind::Static;
    info.owner = c->InstanceId();
  }
  int flags = 0;
  if (IsStaticKind(info.kind))
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  else
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  // Bullet still records contacts for a trigger, which DispatchEvents needs, but the solver does
  // not push on them.
  if (info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(c->material().dynamicFriction);
  o->setRestitution(c->material().bounciness);
  btTransform t = StandaloneTransform(*s, pose, centerLocal);
  o->setWorldTransform(t);
  o->setInterpolationWorldTransform(t);
  s->centerLocal = centerLocal;
  AddObject(o, info);
  // Bullet skips pairs in which neither object is active. Attached triggers and characters
  // therefore stay awake, so that they can still meet sleeping bodies.
  o->setActivationState(IsStaticKind(info.kind) ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  s->inWorld = true;
  dyn->updateSingleAabb(o);
}

void WorldImpl::AddObject(btCollisionObject* o, const ObjectInfo& info) {
  // The pointer must be set before the add, because adding creates the broadphase proxy and may
  // run OverlapFilter, which rejects objects without info. The info must live as long as the
  // object does.
  o->setUserPointer(const_cast<ObjectInfo*>(&info));
  // Group and mask are left wide open since the filter callback makes the decision in their place.
  dyn->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::RefreshProxy(btCollisionObject* o) {
  // Bullet destroys and recreates the proxy, which drops its pairs and finds them again under the
  // present rules. An object outside the world has no handle.
  if (o->getBroadphaseHandle()) dyn->refreshBroadphaseProxy(o);
}

void WorldImpl::RemoveStandalone(ColliderState* s) {
  if (s->object && s->inWorld) dyn->removeCollisionObject(s->object.get());
  s->inWorld = false;
  // The object goes, but the shape stays with the collider state until MakeShape's next result
  // replaces it.
  s->object.reset();
}

void WorldImpl::RemoveBody(BodyState* b) {
  // Joints are dropped before the body leaves the world, since their constraints refer to it.
  DropJointsOf(b->body.get());
  if (b->body && b->inWorld) dyn->removeRigidBody(b->body.get());
  b->inWorld = false;
}

void WorldImpl::RebuildBody(BodyState* b) {
  b->dirty = false;
  Rigidbody* rb = b->rb;
  // A first build starts from the velocities stored in the component; a later one takes them from
  // the live body, which has to be read before it is reset below.
  btVector3 v = ToBt(rb->velocity_), w = ToBt(rb->angularVelocity_);
  bool wasSleeping = false;
  if (b->body) {
    v = b->body->getLinearVelocity();
    w = b->body->getAngularVelocity();
    wasSleeping = b->body->getActivationState() == ISLAND_SLEEPING;
  }
  RemoveBody(b);
  b->body.reset();
  b->compound.reset();

  const Transform& t = rb->transform();
  Pose bp = WorldPose(t);
  Quaternion invRot = glm::inverse(bp.rotation);

  b->children.clear();
  // Children follow registration order, which also decides whose material the body uses.
  for (ColliderState* s : colliders)
    if (s->body == b) b->children.push_back(s);

  struct Part {
    btTransform objectLocal;  // shape placement in the object's axes
    float volume;
  };
  std::vector<Part> parts;
  parts.reserve(b->children.size());
  float totalVolume = 0;
  Vector3 weighted(0);
  for (ColliderState* s : b->children) {
    const Transform& ct = s->collider->transform();
    Pose cw = WorldPose(ct);
    s->childPose = RelativePose(ct, t);
    s->parentSnapshot = ct.parent();
    btTransform centerLocal;
    s->shape = MakeShape(s, cw.scale, &centerLocal);
    s->shapeScale = cw.scale;
    if (!s->shape) {
      // An empty entry keeps parts and children the same length, as the loop that fills the
      // compound indexes both with one number.
      parts.push_back({btTransform::getIdentity(), 0});
      continue;
    }
    // Offsets are turned into the body's axes but keep world units: Bullet objects have no scale,
    // so the full scale is baked into shapes and offsets.
    Vector3 p = invRot * (cw.position - bp.position);
    Quaternion q = invRot * cw.rotation;
    btTransform objectLocal = MakeBt(p, q) * centerLocal;
    float vol = ShapeVolume(s->shape.get());
    parts.push_back({objectLocal, vol});
    totalVolume += vol;
    weighted += FromBt(objectLocal.getOrigin()) * vol;
  }
  // The volume-weighted mean of the part centres: volume 1 at x = 0 and volume 3 at x = 4 give x =
  // 3.
  Vector3 autoCom = totalVolume > 0 ? weighted / totalVolume : Vector3(0);
  auto safeDiv = [](const Vector3& a, const Vector3& s) {
    return Vector3(s.x ? a.x / s.x : 0, s.y ? a.y / s.y : 0, s.z ? a.z / s.z : 0);
  };
  // autoCom is kept in the transform's unscaled units, comOffset in world units. An axis with zero
  // scale yields 0 instead of a division by zero.
  b->autoCom = safeDiv(autoCom, bp.scale);
  b->comOffset = rb->centerOfMassSet_ ? rb->centerOfMass_ * bp.scale : autoCom;

  // Bullet treats a mass of 0 as a static body, so a dynamic one gets at least this much.
  float mass = std::max(rb->mass_, 1e-4f);
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = nullptr;
  bool any = false;
  for (const Part& p : parts) any = any || p.volume > 0;
  size_t usable = 0;
  for (ColliderState* s : b->children) usable += s->shape ? 1 : 0;
  if (usable > 0) {
    b->compound = std::make_unique<btCompoundShape>(true, int(usable));
    for (size_t i = 0; i < b->children.size(); ++i) {
      ColliderState* s = b->children[i];
      // Shapeless children are erased after this loop and not during it, because parts is indexed
      // by the same position. Afterwards a child's position matches its index in the compound,
      // which ColliderAt relies on.
      if (!s->shape) continue;
      btTransform local = parts[i].objectLocal;
      // Bullet puts a body's origin at its centre of mass, so the parts shift by the opposite
      // amount; Step undoes this when it writes the pose back.
      local.setOrigin(local.getOrigin() - ToBt(b->comOffset));
      b->compound->addChildShape(local, s->shape.get());
      // Volumes 1 and 3 split a mass of 8 into 2 and 6. If no part has volume, the parts share the
      // mass equally.
      float share = any ? parts[i].volume / totalVolume : 1.0f / float(usable);
      float m = mass * share;
      btVector3 li;
      s->shape->calculateLocalInertia(m, li);
      btMatrix3x3 r = local.getBasis();
      // R * diag(li) * R^T turns the part's inertia into the body's axes. The diagonal alone is
      // kept, since Bullet stores one value per axis.
      btMatrix3x3 rotated = r.scaled(li) * r.transpose();
      btVector3 d = local.getOrigin();
      inertia += btVector3(rotated[0][0], rotated[1][1], rotated[2][2]);
      // The parallel axis term for a part away from the centre of mass: mass 2 at (3, 0, 0) adds
      // (0, 18, 18).
      inertia += m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                               d.x() * d.x() + d.y() * d.y());
    }
    // Children without shapes keep their place in the list so parts map to colliders.
    std::erase_if(b->children, [](ColliderState* s) { return !s->shape; });
    shape = b->compound.get();
  } else {
    if (!b->empty) b->empty = std::make_unique<btEmptyShape>();
    shape = b->empty.get();
    // With no shape to measure, the body gets the inertia of a solid unit cube: mass 3 gives 0.5
    // on each axis.
    inertia = btVector3(1, 1, 1) * (mass / 6.0f);
  }
  // The floor keeps the divisions in ApplyConstraints finite.
  for (int k = 0; k < 3; ++k)
    if (inertia[k] < 1e-6f) inertia[k] = 1e-6f;
  b->inertia = inertia;

  bool kinematic = rb->isKinematic_;
  btRigidBody::btRigidBodyConstructionInfo ci(kinematic ? 0.0f : mass, nullptr, shape,
                                              kinematic ? btVector3(0, 0, 0) : inertia);
  ci.m_startWorldTransform = b->FrameFor(bp.position, bp.rotation);
  // Bullet's damping stays off because Step applies drag itself.
  ci.m_linearDamping = 0;
  ci.m_angularDamping = 0;
  ci.m_linearSleepingThreshold = 0.05f;
  ci.m_angularSleepingThreshold = 0.05f;
  if (!b->children.empty()) {
    // A body has a single friction and bounciness in Bullet, so the first child's material speaks
    // for all its parts.
    ci.m_friction = b->children[0]->collider->material().dynamicFriction;
    ci.m_restitution = b->children[0]->collider->material().bounciness;
  }
  b->body = std::make_unique<btRigidBody>(ci);
  btRigidBody* body = b->body.get();
  b->info.kind = kinematic ? Kind::Kinematic : Kind::Dynamic;
  b->info.trigger = false;
  b->info.owner = rb->InstanceId();
  b->info.layer = rb->gameObject().layer();
  b->info.body = b;
  // Set before addRigidBody, for the same reason as in AddObject.
  body->setUserPointer(&b->info);
  if (kinematic) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  // The flag has to be there before the add, because addRigidBody gives the world's gravity to
  // dynamic bodies without it.
  if (!rb->useGravity_) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  dyn->addRigidBody(body);
  if (!rb->useGravity_) body->setGravity(btVector3(0, 0, 0));
  b->inWorld = true;
  if (!kinematic) {
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    b->ApplyConstraints();
    // Puts a resting body back to sleep, so that a rebuild alone does not wake it.
    if (wasSleeping) body->setActivationState(ISLAND_SLEEPING);
  }
  // Recording the pose used here keeps SyncPoses from taking the new body for one that was moved.
  b->lastPos = bp.position;
  b->lastRot = bp.rotation;
  dyn->updateSingleAabb(body);
}

// Bits 2, 4 and 8 freeze movement along world x, y and z; bits 16, 32 and 64 freeze rotation about
// the body's own axes, and 112 is those three together. A value of 10 thus stops x and z movement.
void BodyState::ApplyConstraints() {
  if (!body) return;
  int c = int(rb->constraints_);
  body->setLinearFactor(btVector3(c & 2 ? 0 : 1, c & 4 ? 0 : 1, c & 8 ? 0 : 1));
  if (rb->isKinematic_) return;
  // An inverse inertia of 0 acts like infinite resistance, so torque has no effect about a frozen
  // axis.
  btVector3 inv(1 / inertia.x(), 1 / inertia.y(), 1 / inertia.z());
  if (c & 16) inv.setX(0);
  if (c & 32) inv.setY(0);
  if (c & 64) inv.setZ(0);
  // The gyroscopic term works from the full inertia and would turn a body
  // about an axis whose rotation is frozen.
  int flags = body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  if (!(c & 112)) flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  body->setFlags(flags);
  body->setInvInertiaDiagLocal(inv);
  // The call above changes just the local diagonal; this one recomputes the world tensor from it.
  body->updateInertiaTensor();
  // The factors stop new motion but not motion the body already has, so that is removed here.
  ProjectFrozen();
}

void BodyState::ProjectFrozen() {
  int c = int(rb->constraints_);
  if (c == 0 || !body) return;
  btVector3 v = body->getLinearVelocity();
  if (c & 2) v.setX(0);
  if (c & 4) v.setY(0);
  if (c & 8) v.setZ(0);
  body->setLinearVelocity(v);
  if (c & 112) {
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    // Rotation is frozen about the body's axes, so the velocity is turned into them, cleared and
    // turned back. The transpose serves as the inverse because the basis is a pure rotation.
    btVector3 local = basis.transpose() * body->getAngularVelocity();
    if (c & 16) local.setX(0);
    if (c & 32) local.setY(0);
    if (c & 64) local.setZ(0);
    body->setAngularVelocity(basis * local);
  }
}

// --- stepping -------------------------------------------------------------------

void WorldImpl::SyncPoses(bool forQuery) {
  for (ColliderState* s : colliders) {
    // A dirty collider is skipped since its rebuild reads the current pose anyway.
    if (s->dirty) continue;
    Collider* c = s->collider;
    const Transform& t = c->transform();
    if (t.parent() != s->parentSnapshot) {
      MarkDirty(s);
      continue;
    }
    if (s->body) {
      // The compound has fixed child placements, so a child that shifted against its body forces a
      // rebuild. The comparison is relative to the body, so the body's own motion does not trigger
      // it, and a collider on the body's own object cannot shift.
      if (&c->gameObject() != &s->body->rb->gameObject() &&
          !(RelativePose(t, s->body->rb->transform()) == s->childPose))
        MarkDirty(s->body);
      continue;
    }
    btCollisionObject* o = s->object.get();
    if (!o) continue;
    int layer = c->gameObject().layer();
    if (layer != s->info.layer) {
      s->info.layer = layer;
      RefreshProxy(o);
    }
    Pose p = WorldPose(t);
    if (p == s->lastPose) continue;
    // Scale is baked into the shape, so a change needs a new one. Characters are exempt because
    // their capsule ignores scale.
    if (p.scale != s->shapeScale && c->shape() != Collider::Shape::Character) {
      MarkDirty(s);
      continue;
    }
    s->lastPose = p;
    btTransform tr = StandaloneTransform(*s, p, s->centerLocal);
    o->setWorldTransform(tr);
    o->setInterpolationWorldTransform(tr);
    dyn->updateSingleAabb(o);
    if (c->shape() == Collider::Shape::Character)
      static_cast<CharacterController*>(c)->needsRecovery_ = true;
  }
  for (BodyState* b : bodies) {
    if (b->dirty || !b->body) continue;
    btRigidBody* body = b->body.get();
    Rigidbody* rb = b->rb;
    int layer = rb->gameObject().layer();
    if (layer != b->info.layer) {
      b->info.layer = layer;
      RefreshProxy(body);
    }
    Pose p = WorldPose(rb->transform());
    // lastPos and lastRot hold what the last step wrote, so a difference means that other code
    // moved the transform.
    bool moved = p.position != b->lastPos || p.rotation != b->lastRot;
    Vector3 pos = p.position;
    Quaternion rot = p.rotation;
    // Pending move targets take effect in a step. A query sees the transform's present pose, and
    // the targets stay pending.
    if (!forQuery) {
      if (b->hasMovePos) pos = b->movePos, moved = true;
      if (b->hasMoveRot) rot = glm::normalize(b->moveRot), moved = true;
    }
    if (!moved) continue;
    btTransform frame = b->FrameFor(pos, rot);
    body->setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between the interpolation and world
    // transforms. Leaving the old one in place lets the move push other bodies; setting both makes
    // the move a teleport without velocity.
    bool kinematicMove = rb->isKinematic_ && !forQuery;
    if (!kinematicMove) body->setInterpolationWorldTransform(frame);
    // Without this a sleeping body would hang at its new place until something touched it.
    if (!rb->isKinematic_) body->activate(true);
    dyn->updateSingleAabb(body);
    // While a target is pending, Step stores the pose after the simulation instead.
    if (!b->hasMovePos && !b->hasMoveRot) {
      b->lastPos = p.position;
      b->lastRot = p.rotation;
    }
  }
  if (structureDirty) SyncStructure();
}

void WorldImpl::Step(float dt) {
  inStep = true;
  // Structure is settled first, so that SyncPoses works on objects that exist; SyncPoses settles
  // it once more if it finds changes of its own.
  SyncStructure();
  SyncPoses(false);
  for (BodyState* b : bodies) {
    if (!b->body) continue;
    btRigidBody* body = b->body.get();
    Rigidbody* rb = b->rb;
    if (rb->isKinematic_) {
      // Bullet computes a kinematic velocity during the simulation, so this is still the one from
      // the previous step.
      b->preStepVelocity = FromBt(body->getLinearVelocity());
      continue;
    }
    if (!body->isActive()) {
      b->preStepVelocity = Vector3(0);
      b->pendingAngularAccel = Vector3(0);
      continue;
    }
    // Drag 2 with dt 0.02 keeps 96 percent of the speed. The clamp makes very large drag stop the
    // body instead of reversing it.
    btVector3 v = body->getLinearVelocity() * std::max(0.0f, 1.0f - rb->drag_ * dt);
    btVector3 w = body->getAngularVelocity() * std::max(0.0f, 1.0f - rb->angularDrag_ * dt);
    w += ToBt(b->pendingAngularAccel) * dt;
    b->pendingAngularAccel = Vector3(0);
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    // Kept for collision callbacks, which report the speed before the solver has changed it.
    b->preStepVelocity = FromBt(v);
  }
  RunWheels(dt);
  // Zero substeps puts Bullet in variable mode: it runs one step of exactly dt and carries no
  // leftover time over.
  dyn->stepSimulation(dt, 0, dt);
  for (BodyState* b : bodies) {
    if (!b->body) continue;
    btRigidBody* body = b->body.get();
    Rigidbody* rb = b->rb;
    bool moveApplied = b->hasMovePos || b->hasMoveRot;
    b->hasMovePos = b->hasMoveRot = false;
    // A kinematic body without a move target already follows its transform, so there is nothing to
    // write back.
    if (rb->isKinematic_ && !moveApplied) continue;
    if (!rb->isKinematic_ && !body->isActive() && !moveApplied) continue;
    if (!rb->isKinematic_) {
      b->ProjectFrozen();
      btVector3 w = body->getAngularVelocity();
      float limit = rb->maxAngularVelocity_;
      // A negative limit means no cap. With a limit of 7, a spin of 14 is halved and keeps its
      // axis.
      if (limit >= 0 && w.length2() > limit * limit)
        body->setAngularVelocity(w * (limit / w.length()));
    }
    const btTransform& frame = body->getWorldTransform();
    Quaternion rot = FromBt(frame.getRotation());
    // Takes off the centre of mass offset, so the transform gets the object's origin and not
    // Bullet's.
    Vector3 pos = FromBt(frame.getOrigin()) - rot * b->comOffset;
    Transform& t = rb->transform();
    t.SetPositionAndRotation(pos, rot);
    // Going to local coordinates and back can change the last digits. SyncPoses compares exactly,
    // so storing Bullet's values could make the body look moved at the next step and wake it.
    Pose back = WorldPose(t);
    b->lastPos = back.position;
    b->lastRot = back.rotation;
  }
  ++steps;
  // Events come after all poses are written, so a callback sees the finished step for each body.
  DispatchEvents();
  inStep = false;
}

// --- callbacks ------------------------------------------------------------------

namespace {

// One contact point, with the collider of the smaller instance id as ca, so a pair has a single
// identity whichever order Bullet reports it in.
struct Touch {
  uint64_t a, b;
  Collider* ca;
  Collider* cb;
  bool trigger;
  btVector3 point;
  btVector3 normal;  // from cb towards ca
  float distance;
  float impulse;
};

// Holds Refs because an earlier callback may destroy either collider. The range from first up to
// but not including last indexes the copied touches, and stays empty for exits.
struct Event {
  enum Type { Exit, Enter, Stay } type;
  Ref<Collider> a, b;
  bool trigger;
  size_t first = 0, last = 0;  // touches of the pair
};

// Sends one callback to the object of `self` and, when it is another object, to
// the object of its body.
template <class F>
void Deliver(Collider& self, F&& call) {
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
    targets[1] = &rb->gameObject();
  for (GameObject* go : targets) {
    if (!go) continue;
    // A callback may destroy the object or add components to it.
    Ref<GameObject> keep(go);
    // The size is read on each turn, so components added by a callback get the call too, and the
    // loop ends once the object is destroyed or inactive.
    for (size_t i = 0; keep && go->activeInHierarchy() && i < go->components().size(); ++i)
      call(*go->components()[i]);
  }
}

}  // namespace

// Collects touches from the manifolds, sorts them by pair, and compares them with the last step's
// pairs to decide what ended, began or went on. Callbacks run after all the lists are complete.
void WorldImpl::DispatchEvents() {
  // Kept between steps so that its memory is reused.
  static thread_local std::vector<Touch> touches;
  touches.clear();
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    auto* ia = static_cast<const ObjectInfo*>(m->getBody0()->getUserPointer());
    auto* ib = static_cast<const ObjectInfo*>(m->getBody1()->getUserPointer());
    if (!ia || !ib || !PairAllowed(*ia, *ib)) continue;
    bool trig = ia->trigger || ib->trigger;
    // Bullet also keeps contacts that are still slightly apart. Triggers need real overlap, while
    // solids count up to the offset: a gap of 0.005 touches, one of 0.02 does not.
    float limit = trig ? 0.0f : kContactOffset;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit) continue;
      Collider* c0 = ia->ColliderAt(pt.m_index0);
      Collider* c1 = ib->ColliderAt(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      Touch t;
      bool swap = c1->InstanceId() < c0->InstanceId();
      t.ca = swap ? c1 : c0;
      t.cb = swap ? c0 : c1;
      t.a = t.ca->InstanceId();
      t.b = t.cb->InstanceId();
      t.trigger = trig;
      t.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // Bullet's normal points from its second object to its first, so it flips along with the
      // colliders and keeps pointing from cb towards ca.
      t.normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      t.distance = pt.getDistance();
      t.impulse = pt.getAppliedImpulse();
      touches.push_back(t);
    }
  }
  // Sorting brings the points of a pair together even when they come from several manifolds, and
  // puts pairs in the order the merge below needs.
  std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });

  std::vector<Pair> current;
  size_t k = 0;
  size_t prevIndex = 0;
  auto before = [](uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
  };
  std::vector<Event> enters, stays, exits;
  // Walks two sorted lists side by side. If the last step had (1,2) and (1,5) and this one has
  // (1,2) and (3,4), then (1,2) stays, (1,5) exits and (3,4) enters.
  while (k < touches.size()) {
    size_t end = k + 1;
    while (end < touches.size() && touches[end].a == touches[k].a && touches[end].b == touches[k].b)
      ++end;
    const Touch& t = touches[k];
    // Pairs of the last step that sort before this one have ended.
    while (prevIndex < pairs.size() && before(pairs[prevIndex].a, pairs[prevIndex].b, t.a, t.b)) {
      const Pair& p = pairs[prevIndex++];
      exits.push_back({Event::Exit, p.ca, p.cb, p.trigger});
    }
    bool existed =
        prevIndex < pairs.size() && pairs[prevIndex].a == t.a && pairs[prevIndex].b == t.b;
    if (existed) ++prevIndex;
    current.push_back({t.a, t.b, t.ca, t.cb, t.trigger});
    Event e{existed ? Event::Stay : Event::Enter, t.ca, t.cb, t.trigger, k, end};
    (existed ? stays : enters).push_back(e);
    k = end;
  }
  while (prevIndex < pairs.size()) {
    const Pair& p = pairs[prevIndex++];
    exits.push_back({Event::Exit, p.ca, p.cb, p.trigger});
  }
  // Replaced before callbacks run, because a callback may unregister a collider, and Unregister
  // must then erase from the new list.
  pairs = std::move(current);
  if (exits.empty() && enters.empty() && stays.empty()) return;

  // Copy the touches: callbacks may run queries that reuse the buffer.
  std::vector<Touch> local(touches.begin(), touches.end());
  auto velocityOf = [](Collider* c) -> Vector3 {
    Rigidbody* rb = c->attachedRigidbody();
    if (!rb || !rb->state_) return Vector3(0);
    return rb->state_->preStepVelocity;
  };
  auto makeCollision = [&](const Event& e, bool forA) {
    Collider* self = forA ? e.a.get() : e.b.get();
    Collider* other = forA ? e.b.get() : e.a.get();
    Collision col;
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = &other->gameObject();
    col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->transform();
    // Other minus self: a body moving at 5 along x into a fixed wall sees -5, and the wall sees 5.
    col.relativeVelocity = velocityOf(other) - velocityOf(self);
    if (e.type != Event::Exit) {
      btVector3 impulse(0, 0, 0);
      for (size_t i = e.first; i < e.last; ++i) {
        const Touch& t = local[i];
        // Turned for each side so that the normal points from the other collider towards the one
        // being told.
        btVector3 n = forA ? t.normal : -t.normal;
        col.contacts.push_back({FromBt(t.point), FromBt(n), t.distance, self, other});
        impulse += n * t.impulse;
      }
      col.impulse = FromBt(impulse);
    }
    return col;
  };
  auto run = [&](std::vector<Event>& list) {
    for (Event& e : list) {
      if (!e.a || !e.b) continue;
      // A collider switched off by an earlier callback gets no more news.
      if (e.type != Event::Exit && (!e.a->state_ || !e.b->state_)) continue;
      if (e.trigger) {
        for (int side = 0; side < 2; ++side) {
          Ref<Collider>& self = side == 0 ? e.a : e.b;
          Ref<Collider>& other = side == 0 ? e.b : e.a;
          if (!self || !other) break;
          Deliver(*self, [&](Component& comp) {
            // A component called earlier in the same delivery may have destroyed the other
            // collider.
            if (!other) return;
            if (e.type == Event::Enter)
              comp.OnTriggerEnter(*other);
            else if (e.type == Event::Stay)
              comp.OnTriggerStay(*other);
            else
              comp.OnTriggerExit(*other);
          });
        }
      } else {
        for (int side = 0; side < 2; ++side) {
          // Checked for each side, since the callbacks of the first may have destroyed a collider
          // that makeCollision would dereference.
          if (!e.a || !e.b) break;
          Collision col = makeCollision(e, side == 0);
          Ref<Collider>& self = side == 0 ? e.a : e.b;
          Deliver(*self, [&](Component& comp) {
            if (e.type == Event::Enter)
              comp.OnCollisionEnter(col);
            else if (e.type == Event::Stay)
              comp.OnCollisionStay(col);
            else
              comp.OnCollisionExit(col);
          });
        }
      }
    }
  };
  // Ended contacts are reported first, so a component that counts contacts drops the old ones
  // before it hears of new ones.
  run(exits);
  run(enters);
  run(stays);
}

WorldImpl& ImplOf(const Component& c) { return c.world().Get<PhysicsWorld>().impl(); }
// Gives null in a world without a PhysicsWorld, so callers have to check the result.
WorldImpl* FindImplOf(const Component& c) {
  PhysicsWorld* pw = c.world().Find<PhysicsWorld>();
  return pw ? &pw->impl() : nullptr;
}

}  // namespace physics_detail

// --- the service ------------------------------------------------------------------

using physics_detail::FromBt;
using physics_detail::ToBt;

PhysicsWorld::PhysicsWorld(World& world)
    : impl_(std::make_unique<physics_detail::WorldImpl>(world)) {}

// Defined here because destroying the unique_ptr needs the complete WorldImpl type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::Simulate(float dt) { impl_->Step(dt); }
int PhysicsWorld::stepCount() const { return impl_->steps; }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->gravity = g;
  impl_->dyn->setGravity(ToBt(g));
  // Bodies with gravity switched off are held at zero, whatever the new world value is.
  for (auto* b : impl_->bodies)
    if (b->body && !b->rb->useGravity()) b->body->setGravity(btVector3(0, 0, 0));
}
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& m = impl_->layerMatrix;
  bool was = GetIgnoreLayerCollision(a, b);
  if (ignore) {
    // Both rows change together to keep the matrix symmetric: ignoring 2 and 5 clears bit 5 of row
    // 2 and bit 2 of row 5.
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  // Rebuilding proxies costs time, so a call that changes nothing stops here.
  if (was == ignore) return;
  // Existing pairs must be found again under the new matrix.
  for (auto* s : impl_->colliders)
    if (s->object && s->inWorld && (s->info.layer == a || s->info.layer == b))
      impl_->RefreshProxy(s->object.get());
  for (auto* bs : impl_->bodies)
    if (bs->body && bs->inWorld && (bs->info.layer == a || bs->info.layer == b))
      impl_->RefreshProxy(bs->body.get());
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // Layers out of range are reported as not ignored, which matches IgnoreLayerCollision leaving
  // them alone.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !impl_->LayersCollide(a, b);
}

void PhysicsWorld::SyncTransforms() {
  // New colliders get their objects first, then moved transforms are pushed in as for a query, so
  // pending move targets wait for the next step.
  impl_->SyncStructure();
  impl_->SyncPoses(true);
}

}  // namespace ronda
