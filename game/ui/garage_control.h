#pragma once
// The garage tabs: home, liveries (four slots per vehicle; slot 3 holds the
// player's own picture or painted skin) and sirens (six tones, each the
// built-in sound or an imported WAV, with a reset).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ui/itembar_mode.h"

namespace ronda {

class Itembar;
class Texture;

class GarageControl : public Component {
 public:
  static inline GarageControl* current = nullptr;
  static constexpr int kCustomLivery = 3;
  static constexpr int kSirens = 6;

  std::vector<Ref<Itembar>> garageMenuList, garagePanelList, garageLiveryList, garageSirenList;
  Ref<Itembar> liveryBuy, liveryUse;
  std::vector<int> keys;
  std::vector<std::string> values;
  std::map<int, std::string> liveryNameList;
  int liveryIndex = -1;
  int sirenIndex = -1;

  /// "<base name of the vehicle>_<slot>".
  std::string LiveryName(int vehicle, int slot) const;

  void ResetTab();
  void ShowTab(const Itembar& item);
  void SetItemColor(const Itembar& item);
  void SetItemColor(ItembarMode mode);
  void ResetSelectedLivery();
  void UpdateLiveryStats();
  void BuyLivery();
  void UseLivery();
  void UploadLivery();
  void LoadLivery();
  void LoadLivery(int vehicleIndex);
  void LoadSirine();
  /// Imports a WAV for siren `slot` (the slot of the upload button pressed).
  void UploadSirine(int slot);
  void ResetSirine();
  void ResetSelectedSirine();
  /// The texture put on a garage vehicle last (for the dump).
  const std::string& appliedLivery() const { return applied_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply(int vehicleIndex, std::shared_ptr<Texture> texture, const std::string& what);
  std::vector<AudioClipPtr> builtIn_;
  std::string applied_;
};

}  // namespace ronda
