#pragma once
// The bookkeeping both effect pools share: kinds known by template name, a
// list of free objects per kind, copies made at start and handed out or
// taken back. The pools differ only in where free objects wait.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace ronda {

class GameObject;
class World;

/// Free objects per kind, parallel to the list of template names.
using FreeLists = std::vector<std::vector<Ref<GameObject>>>;

/// Index of the kind named `name`, -1 when unknown.
int PoolKindOf(const std::vector<std::string>& kinds, const std::string& name);
/// Makes `amounts[i]` copies of each kind (`defaultAmount` past the list's end),
/// named like their template, and hands each to `giveBack`.
void FillPool(World& world, const std::vector<std::string>& kinds, const std::vector<int>& amounts,
              int defaultAmount, FreeLists& free, const std::function<void(GameObject*)>& giveBack);
/// A free object of the named kind, activated and unparented; without one, a
/// fresh copy that never joins the pool (none with `onlyPooled`).
GameObject* TakeFromPool(World& world, const std::vector<std::string>& kinds, FreeLists& free,
                         const std::string& name, bool onlyPooled);
/// The free list `go` goes back into; none for an unknown kind or an object
/// that is free already (it would later be handed out twice).
std::vector<Ref<GameObject>>* FreeListFor(const std::vector<std::string>& kinds, FreeLists& free,
                                          GameObject* go);

}  // namespace ronda
