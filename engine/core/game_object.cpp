/*
 * Keeps each object's effective active state in step with its own switch, its destroy mark and its
 * parent's state, and turns changes into enable, disable and routine-stop calls on the world.
 * SetActive and OnParentChanged both lead to RefreshActive, which walks down the transform tree.
 * Creation and lookups are handed to the current world.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace ronda {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(world), scene_(&scene), transform_(*this) {
  SetName(std::move(name));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Current().CreateGameObject(std::move(name), parent);
}

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::OnParentChanged(bool wasActive) {
  if (wasActive != (activeSelf_ && (!transform_.parent() ||
                                    transform_.parent()->gameObject().activeInHierarchy())))
    RefreshActive();
}

// Reads the parent's cached flag, so a parent must store its own new state before its children are
// refreshed. An object whose result is unchanged returns early, which skips its whole subtree.
void GameObject::RefreshActive() {
  bool now = activeSelf_ && !IsDestroying() &&
             (!transform_.parent() || transform_.parent()->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: callbacks may add components or children.
  if (now) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->pendingBuild_) continue;
      world_.Awaken(c);
      // The flag is read again for each component because a callback may have deactivated the
      // object since the loop began.
      if (c->enabled_ && activeInHierarchy_) world_.CallEnable(c);
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) world_.CallDisable(components_[i].get());
    world_.StopRoutines(*this);
  }
  auto kids = transform_.children();
  for (Transform* t : kids) t->gameObject().RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner pointer is set and the component stored before Register, so the world receives one
  // that already belongs to its object.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  world_.Register(raw);
}

GameObject* GameObject::Find(const std::string& name) { return World::Current().Find(name); }
GameObject* GameObject::FindWithTag(const std::string& tag) {
  return World::Current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  return World::Current().FindGameObjectsWithTag(tag);
}

}  // namespace ronda
