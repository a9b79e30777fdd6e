#pragma once
// The scene's effect pool. At start it makes `amountToBuffer[i]` copies of
// each template (or `defaultBufferAmount` past the end of that list), each
// named exactly like its template, and keeps them inactive under its own
// object. A kind is known by its template's name ("bullet_effect").
//
// Ownership: the pool owns its free objects; a taken object belongs to the
// scene until it is handed back with ReturnObjectToPool (pooled effects do
// that themselves, see PoolParticle).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;

class ObjectPoolings : public SingletonComponent<ObjectPoolings> {
 public:
  std::vector<std::string> objectLists;                     // template names
  std::vector<std::vector<Ref<GameObject>>> pooledObjects;  // free objects per template
  std::vector<int> amountToBuffer;
  int defaultBufferAmount = 3;

  /// A free object of the named kind, activated and unparented; none when the
  /// name is unknown, or when none is free and `onlyPooled` is set. Without
  /// `onlyPooled` an exhausted kind gives a fresh copy that never joins the pool.
  GameObject* GetObjectFromPool(const std::string& name, bool onlyPooled);
  /// Takes an object back: parented to the pool, inactive, free again. An
  /// object of no known kind is left alone; one already free is not added twice.
  void ReturnObjectToPool(GameObject* go);
  static void SetActiveRecursively(GameObject* go, bool active);
  /// Free objects of a kind (-1 for an unknown name).
  int FreeCount(const std::string& name) const;

 protected:
  void Start() override;
};

}  // namespace ronda
