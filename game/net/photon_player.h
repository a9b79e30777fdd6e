#pragma once
// One per player in the match scene ("PhotonNetworkPlayer"). On its owner's
// client it spawns the player's vehicle, statistics row and name tag over the
// network and tells the others which objects are whose.
#include <vector>

#include "engine/core/object.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_view.h"

namespace ronda {

class GameObject;

class PhotonPlayer : public Component, public INetRpcHandler {
 public:
  Ref<GameObject> myVehicle, myPlayerPanel, myPlayerName;
  int mySlot = -1;
  int vehicleIndex = 0, vehicleTeam = 0, vehicleSlot = 0;
  MultiplayerMode mode = MultiplayerMode::CHASE;
  std::vector<int> policeSlots, badGuySlots;

  /// The local player's position within its team (by ascending player number).
  int GetFixedSlot(int team);
  /// [player number, vehicle, team, team position, vehicle view, row view, tag view, mode]
  std::vector<int32_t> SetupArray() const;
  bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) override;
  /// Attaches the objects named by a set-up array (every client).
  static void AttachObjects(const std::vector<int32_t>& datas);

 protected:
  void Awake() override;
  void Start() override;

 private:
  NetView* view_ = nullptr;
};

/// The position of `mySlot` among the sorted numbers of its team; 0 for other teams.
int TeamPosition(const std::vector<std::pair<int, int>>& numberAndTeam, int mySlot, int team);

}  // namespace ronda
