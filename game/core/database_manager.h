#pragma once
// The item database: equipment and weapon definitions looked up by text id
// ("EQ-POLANTAS-VEST", "WP-PISTOL-HS9").
#include <memory>
#include <string>
#include <vector>

#include "engine/core/singleton_component.h"

namespace ronda {

enum class ItemType { Food = 0, Equipment = 1, Weapon = 2 };

/// An item definition. `prefab` names the template instantiated when the item is
/// worn or held.
struct ItemObject {
  std::string id;
  std::string name;
  std::string description;
  std::string prefab;
  ItemType type = ItemType::Food;
};

struct FoodObject : ItemObject {
  FoodObject() { type = ItemType::Food; }
};

struct EquipObject : ItemObject {
  EquipObject() { type = ItemType::Equipment; }
};

struct WeaponObject : ItemObject {
  WeaponObject() { type = ItemType::Weapon; }
  std::string impactObject;  // template of the impact effect
  float fireRate = 1;        // shots per second
  float damage = 0;
  std::string soundClip;
};

struct ItemDatabaseObject {
  std::vector<WeaponObject> weaponObjectLists;
  std::vector<EquipObject> equipObjectLists;
  /// The game's own items: the four uniform pieces and the pistol.
  static ItemDatabaseObject Default();
};

class DatabaseManager : public SingletonComponent<DatabaseManager> {
 public:
  ItemDatabaseObject itemDatabase = ItemDatabaseObject::Default();

  /// First entry with exactly this id, or none.
  const EquipObject* GetEquipByID(const std::string& id) const;
  const WeaponObject* GetWeaponByID(const std::string& id) const;

 protected:
  /// First instance survives scene loads; a later one destroys its own object.
  void Awake() override;
};

}  // namespace ronda
