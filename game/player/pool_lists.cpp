/*
 * Moves objects between the free lists, with the object's name as the only link back to its kind.
 * FillPool names each copy after its template, TakeFromPool hands out the front of a list, and
 * FreeListFor finds the list for a return but leaves the insertion to its caller. An object must
 * therefore keep its name while it is out.
 */
#include "game/player/pool_lists.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace ronda {

int PoolKindOf(const std::vector<std::string>& kinds, const std::string& name) {
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i] == name) return int(i);
  return -1;
}

void FillPool(World& world, const std::vector<std::string>& kinds, const std::vector<int>& amounts,
              int defaultAmount, FreeLists& free,
              const std::function<void(GameObject*)>& giveBack) {
  free.assign(kinds.size(), {});
  for (size_t i = 0; i < kinds.size(); ++i) {
    // With amounts {3} and two kinds, the first gets 3 copies and the second defaultAmount.
    int count = i < amounts.size() ? amounts[i] : defaultAmount;
    if (!world.HasTemplate(kinds[i])) continue;
    for (int n = 0; n < count; ++n) {
      GameObject* go = world.Instantiate(kinds[i]);
      if (!go) continue;
      go->SetName(kinds[i]);
      giveBack(go);
    }
  }
}

GameObject* TakeFromPool(World& world, const std::vector<std::string>& kinds, FreeLists& free,
                         const std::string& name, bool onlyPooled) {
  int i = PoolKindOf(kinds, name);
  if (i < 0) return nullptr;
  // The lists can be shorter than kinds when FillPool has not run or kinds has grown since.
  if (size_t(i) >= free.size()) free.resize(kinds.size());
  auto& list = free[size_t(i)];
  // Pooled objects may have been destroyed while they waited; dropping their dead references first
  // means front() below is a live one.
  std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
  if (list.empty()) {
    if (onlyPooled || !world.HasTemplate(name)) return nullptr;
    GameObject* fresh = world.Instantiate(name);
    // Not named like its template, so it never joins the pool.
    if (fresh) fresh->SetName(name + " (extra)");
    return fresh;
  }
  GameObject* go = list.front().get();
  list.erase(list.begin());
  go->transform().SetParent(nullptr, true);
  go->SetActive(true);
  return go;
}

std::vector<Ref<GameObject>>* FreeListFor(const std::vector<std::string>& kinds, FreeLists& free,
                                          GameObject* go) {
  if (!go) return nullptr;
  int i = PoolKindOf(kinds, go->name());
  if (i < 0) return nullptr;
  if (size_t(i) >= free.size()) free.resize(kinds.size());
  auto& list = free[size_t(i)];
  if (std::find(list.begin(), list.end(), Ref<GameObject>(go)) != list.end()) return nullptr;
  return &list;
}

}  // namespace ronda
