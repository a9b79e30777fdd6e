#pragma once
// A behaviour attached to a scene object. The world calls the lifecycle hooks:
// Awake once when the object is first active; OnEnable/OnDisable when the
// component or any parent object is switched on or off; Start once before the
// first Update; FixedUpdate per physics step; Update and LateUpdate per frame;
// OnDestroy when it goes away (at the end of the frame of Destroy()).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace ronda {

class GameObject;
class Transform;
class World;
class Collider;
class Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, awake and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  /// Starts a routine owned by this component; refused (none) on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Lifecycle and message hooks (override what the behaviour needs).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}
  virtual void OnCollisionStay(Collision& /*collision*/) {}
  virtual void OnCollisionExit(Collision& /*collision*/) {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool pendingBuild_ = false;  // created inside a build scope, Awake not yet run
  size_t worldIndex_ = 0;      // slot in the world's dispatch list
};

}  // namespace ronda

#include "engine/core/game_object.h"

namespace ronda {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
}  // namespace ronda
