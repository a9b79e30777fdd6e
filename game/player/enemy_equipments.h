#pragma once
// An enemy's pistol: put in the hand (under gunBase) when the enemy starts.
#include <string>

#include "engine/core/component.h"

namespace ronda {

class Transform;

class EnemyEquipments : public Component {
 public:
  Transform* gunBase = nullptr;
  bool equipPistolHS9 = false;
  std::string weaponId;

  bool EquipPistolHS9() const { return equipPistolHS9; }
  const std::string& WeaponId() const { return weaponId; }

 protected:
  void Start() override;
};

}  // namespace ronda
