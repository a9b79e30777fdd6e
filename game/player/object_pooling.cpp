#include "game/player/object_pooling.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace ronda {

void ObjectPooling::Awake() {
  if (instance && instance != this) {
    Destroy(&gameObject());
    return;
  }
  instance = this;
  containerObject = &gameObject();
}

void ObjectPooling::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int ObjectPooling::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < objectLists.size(); ++i)
    if (objectLists[i] == name) return int(i);
  return -1;
}

void ObjectPooling::Start() {
  pooledObjects.assign(objectLists.size(), {});
  for (size_t i = 0; i < objectLists.size(); ++i) {
    int count = i < amountToBuffer.size() ? amountToBuffer[i] : defaultBufferAmount;
    if (!world().HasTemplate(objectLists[i])) continue;
    for (int n = 0; n < count; ++n)
      if (GameObject* go = world().Instantiate(objectLists[i])) {
        go->SetName(objectLists[i]);
        ReturnObjectToPool(go);
      }
  }
}

GameObject* ObjectPooling::GetObjectFromPool(const std::string& name, bool onlyPooled) {
  int i = IndexOf(name);
  if (i < 0) return nullptr;
  if (size_t(i) >= pooledObjects.size()) pooledObjects.resize(objectLists.size());
  auto& free = pooledObjects[size_t(i)];
  std::erase_if(free, [](const Ref<GameObject>& r) { return !r; });
  if (free.empty()) {
    if (onlyPooled || !world().HasTemplate(name)) return nullptr;
    GameObject* fresh = world().Instantiate(name);
    if (fresh) fresh->SetName(name + " (extra)");
    return fresh;
  }
  GameObject* go = free.front().get();
  free.erase(free.begin());
  go->transform().SetParent(nullptr, true);
  go->SetActive(true);
  return go;
}

void ObjectPooling::ReturnObjectToPool(GameObject* go) {
  if (!go) return;
  int i = IndexOf(go->name());
  if (i < 0) return;
  if (size_t(i) >= pooledObjects.size()) pooledObjects.resize(objectLists.size());
  auto& free = pooledObjects[size_t(i)];
  if (std::find(free.begin(), free.end(), Ref<GameObject>(go)) != free.end()) return;
  go->SetActive(false);
  GameObject* container = containerObject ? containerObject.get() : &gameObject();
  go->transform().SetParent(&container->transform(), true);
  free.push_back(go);
}

}  // namespace ronda
