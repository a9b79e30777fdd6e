#pragma once
// A component type with one live copy (CRTP): the first copy to wake takes
// `T::Instance`; a later copy destroys its own game object and does nothing
// more. `Instance` is cleared when the copy holding it is destroyed, so it
// never points at a dead component. Types with extra wake-up work override
// Awake() and start with `if (!ClaimInstance()) return;`; an own OnDestroy()
// calls SingletonComponent<T>::OnDestroy().
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace ronda {

template <class T>
class SingletonComponent : public Component {
 public:
  static inline T* Instance = nullptr;

  void Awake() override { ClaimInstance(); }
  void OnDestroy() override {
    if (Instance == Self()) Instance = nullptr;
  }

 protected:
  /// True when this copy is (now) the instance; false when another copy holds it
  /// and this one's game object is on its way out.
  bool ClaimInstance() {
    if (Instance && Instance != Self()) {
      Destroy(&gameObject());
      return false;
    }
    Instance = Self();
    return true;
  }

 private:
  T* Self() { return static_cast<T*>(this); }
};

}  // namespace ronda
