/*
 * Fills a pool with template copies at start, lends them by name and takes them back under a
 * container. The shared pool helpers do the filling and taking; this class supplies the lists and
 * the return step.
 */
#include "game/player/object_pooling.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/player/pool_lists.h"

namespace ronda {

void ObjectPooling::Awake() {
  // A pool that fails to claim the instance stops before setting its container.
  if (!ClaimInstance()) return;
  containerObject = &gameObject();
}

void ObjectPooling::Start() {
  FillPool(world(), objectLists, amountToBuffer, defaultBufferAmount, pooledObjects,
           [this](GameObject* go) { ReturnObjectToPool(go); });
}

GameObject* ObjectPooling::GetObjectFromPool(const std::string& name, bool onlyPooled) {
  return TakeFromPool(world(), objectLists, pooledObjects, name, onlyPooled);
}

void ObjectPooling::ReturnObjectToPool(GameObject* go) {
  auto* free = FreeListFor(objectLists, pooledObjects, go);
  // Without a free list for it the object stays untouched.
  if (!free) return;
  go->SetActive(false);
  // The container reference can be empty; the pool's own object then serves as parent.
  GameObject* container = containerObject ? containerObject.get() : &gameObject();
  go->transform().SetParent(&container->transform(), true);
  free->push_back(go);
}

}  // namespace ronda
