/*
 * Keeps the scene's reusable effects: Start fills the free lists through the shared helpers,
 * GetObjectFromPool takes from them, and ReturnObjectToPool puts objects back.
 */
#include "game/player/object_poolings.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/player/pool_lists.h"

namespace ronda {

void ObjectPoolings::Start() {
  FillPool(world(), objectLists, amountToBuffer, defaultBufferAmount, pooledObjects,
           [this](GameObject* go) { ReturnObjectToPool(go); });
}

GameObject* ObjectPoolings::GetObjectFromPool(const std::string& name, bool onlyPooled) {
  return TakeFromPool(world(), objectLists, pooledObjects, name, onlyPooled);
}

void ObjectPoolings::ReturnObjectToPool(GameObject* go) {
  auto* free = FreeListFor(objectLists, pooledObjects, go);
  if (!free) return;
  go->transform().SetParent(&transform(), true);
  // Listed before it is switched off, so whatever the deactivation sets off finds the object
  // already free.
  free->push_back(go);
  go->SetActive(false);
}

void ObjectPoolings::SetActiveRecursively(GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

int ObjectPoolings::FreeCount(const std::string& name) const {
  int i = PoolKindOf(objectLists, name);
  if (i < 0) return -1;
  // A known name whose lists are not filled yet counts as 0, not -1.
  if (size_t(i) >= pooledObjects.size()) return 0;
  int n = 0;
  // Empty references are skipped: three entries with one empty give 2.
  for (const auto& r : pooledObjects[size_t(i)]) n += r ? 1 : 0;
  return n;
}

}  // namespace ronda
