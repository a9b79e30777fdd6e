#include "game/player/object_poolings.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace ronda {

int ObjectPoolings::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < objectLists.size(); ++i)
    if (objectLists[i] == name) return int(i);
  return -1;
}

void ObjectPoolings::Start() {
  pooledObjects.assign(objectLists.size(), {});
  for (size_t i = 0; i < objectLists.size(); ++i) {
    int count = i < amountToBuffer.size() ? amountToBuffer[i] : defaultBufferAmount;
    if (!world().HasTemplate(objectLists[i])) continue;
    for (int n = 0; n < count; ++n) {
      GameObject* go = world().Instantiate(objectLists[i]);
      if (!go) continue;
      go->SetName(objectLists[i]);
      ReturnObjectToPool(go);
    }
  }
}

GameObject* ObjectPoolings::GetObjectFromPool(const std::string& name, bool onlyPooled) {
  int i = IndexOf(name);
  if (i < 0) return nullptr;
  if (size_t(i) >= pooledObjects.size()) pooledObjects.resize(objectLists.size());
  auto& free = pooledObjects[size_t(i)];
  std::erase_if(free, [](const Ref<GameObject>& r) { return !r; });
  if (free.empty()) {
    if (onlyPooled || !world().HasTemplate(name)) return nullptr;
    GameObject* fresh = world().Instantiate(name);
    // Not named like its template, so it never joins the pool.
    if (fresh) fresh->SetName(name + " (extra)");
    return fresh;
  }
  GameObject* go = free.front().get();
  free.erase(free.begin());
  go->transform().SetParent(nullptr, true);
  go->SetActive(true);
  return go;
}

void ObjectPoolings::ReturnObjectToPool(GameObject* go) {
  if (!go) return;
  int i = IndexOf(go->name());
  if (i < 0) return;
  if (size_t(i) >= pooledObjects.size()) pooledObjects.resize(objectLists.size());
  auto& free = pooledObjects[size_t(i)];
  // Handing the same object back twice would later give it out twice.
  if (std::find(free.begin(), free.end(), Ref<GameObject>(go)) != free.end()) return;
  go->transform().SetParent(&transform(), true);
  free.push_back(go);
  go->SetActive(false);
}

void ObjectPoolings::SetActiveRecursively(GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

int ObjectPoolings::FreeCount(const std::string& name) const {
  int i = IndexOf(name);
  if (i < 0) return -1;
  if (size_t(i) >= pooledObjects.size()) return 0;
  int n = 0;
  for (const auto& r : pooledObjects[size_t(i)]) n += r ? 1 : 0;
  return n;
}

}  // namespace ronda
