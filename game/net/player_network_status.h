#pragma once
// A player's row in the match's player list: name with team prefix and colour,
// the busted mark of a chase, the race position. Tagged "PhotonNetworkStatus"
// so the match controller finds it; removes itself once its vehicle is gone.
#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_view.h"

namespace ronda {

class GameObject;
class Image;
class Text;
class VehicleNetworkStatus;

class PlayerNetworkStatus : public Component {
 public:
  Ref<Text> playerStats;
  Ref<Image> image;
  int mySlot = 0, team = 0, order = 0;
  MultiplayerMode mode = MultiplayerMode::CHASE;
  Ref<GameObject> targetObject;
  Ref<VehicleNetworkStatus> vehicleStatus;
  bool updateOnce = false;
  int tempPosition = -1;

  void Initialize(const std::vector<int32_t>& datas);
  bool IsBusted() const;
  int RacePosition() const;
  /// The row's owner, kept from initialisation (it outlives the owner's leaving).
  const std::string& OwnerNickname() const { return ownerName_; }
  /// The owner's actor number (0 for a row without a view).
  int OwnerActor() const { return view_ ? view_->ownerActor : 0; }
  std::string RowText() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::string Prefix() const;
  NetView* view_ = nullptr;
  std::string ownerName_;
  bool initialized_ = false;
};

}  // namespace ronda
