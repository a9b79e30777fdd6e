#pragma once
// A second pool of the same design as ObjectPoolings, keeping its free objects
// under `containerObject`. One per scene (a second one destroys its object).
// Nothing in the game takes from it; it is there for content that wants a
// pool of its own.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;

class ObjectPooling : public SingletonComponent<ObjectPooling> {
 public:
  std::vector<std::string> objectLists;  // template names
  std::vector<int> amountToBuffer;
  int defaultBufferAmount = 3;
  Ref<GameObject> containerObject;  // parent of free objects (its own object)
  std::vector<std::vector<Ref<GameObject>>> pooledObjects;

  GameObject* GetObjectFromPool(const std::string& name, bool onlyPooled);
  void ReturnObjectToPool(GameObject* go);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace ronda
