#pragma once
// The officer's uniform (hat, belt, vest), the motorbike helmet and the pistol
// in his hand, as item templates from the item database. Worn pieces sit
// under equipBase, the pistol under gunBase, the helmet under helmBase.
#include <string>

#include "engine/core/component.h"

namespace ronda {

class PlayerManager;
class Transform;
class VehicleEvents;

class PlayerEquipments : public Component {
 public:
  bool usePolantasSet = false;  // the uniform always comes back
  Transform* equipBase = nullptr;
  Transform* gunBase = nullptr;
  Transform* helmBase = nullptr;
  bool equipPolantas = false;
  PlayerManager* playerManager = nullptr;
  bool equipPistolHS9 = false;
  std::string weaponId;

  bool EquipPolantas() const { return equipPolantas; }
  void SetEquipPolantas(bool on) { equipPolantas = on; }
  bool EquipPistolHS9() const { return equipPistolHS9; }
  const std::string& WeaponId() const { return weaponId; }

  /// Puts a piece on (under equipBase) or takes every worn piece off.
  void SetEquipByID(const std::string& id, bool isEquip);
  /// Puts a weapon in the hand or empties the hand.
  void SetWeaponByID(const std::string& id, bool isEquip);
  /// On a motorbike the helmet replaces the hat while riding.
  void EquipHelmet(VehicleEvents* vehicle, bool enable);
  /// Flips the uniform: hat, belt and vest on, or every piece off.
  void ToggleUniform();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace ronda
