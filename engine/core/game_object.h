/*
 * Holds an object's components and answers typed queries over them and over the transform tree.
 * AddComponent builds a component and passes ownership to Attach, while the queries hand out plain
 * pointers that are valid only as long as the component lives. Matching uses dynamic_cast, so
 * asking for a base class also finds components derived from it. The constructor is private, so
 * outside code goes through Create.
 */
#pragma once
// A scene object: a name, tag, layer, a transform, and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ronda {

class Component;
class Scene;
class World;

class GameObject : public Object {
 public:
  /// Creates an object in the current world's active scene (or under `parent`).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }
  Scene& scene() const { return *scene_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  /// Sets the layer of this object and every object below it.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // The plain pointer is taken first because c is null once ownership has moved into Attach.
    T* p = c.get();
    Attach(std::move(c));
    return p;
  }
  template <class T>
  T* GetComponent() const {
    // Searched in storage order; Attach appends, so of several matches an earlier one wins over a
    // later one.
    for (const auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  /// Self first, then children depth first; inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search of its whole subtree, since what lies below it is
    // inactive in the hierarchy too.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* c : transform_.children())
      if (T* p = c->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& go = t->gameObject();
      // Skips this object but keeps climbing, because a parent above can still be active: a
      // switched-off child under an active root still finds the root's component.
      if (!includeInactive && !go.activeInHierarchy_) continue;
      if (T* p = go.GetComponent<T>()) return p;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene-wide lookups in the current world (active objects unless asked).
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(World& world, Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void OnParentChanged(bool wasActive);
  void RefreshActive();
  // Appends to one vector passed down the recursion, so no list is built and joined per level.
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (Transform* c : transform_.children())
      c->gameObject().CollectInChildren(out, includeInactive);
  }

  World& world_;
  // A pointer, so unlike world_ it can be changed after construction.
  Scene* scene_;
  Transform transform_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached combination of activeSelf_ and the parent's state, against which RefreshActive detects
  // a change. It starts true, so refreshing a new active object under an active parent does
  // nothing.
  bool activeInHierarchy_ = true;
  // Each component has its own allocation, so pointers handed out survive growth of the vector.
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ronda
