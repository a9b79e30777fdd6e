#pragma once
// The in-room tab: one row per player, the local player's team and ready
// toggles, and the master's kick and start. Carries the scene view for the
// "KickPlayer" and "RCP_LoadingScene" calls (the server lets only the master
// send them).
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/kits/net/room_client.h"
#include "game/net/net_view.h"

namespace ronda {

class GameObject;
class PlayerListing;
class RoomListingMenu;
class Text;
class RectTransform;
class Transform;

class PlayerListingMenu : public Component, public net::RoomClientListener, public INetRpcHandler {
 public:
  Ref<RectTransform> content;
  std::string playerListing = "UI/PlayerListing";  // the row template
  std::vector<PlayerListing*> listings;
  std::vector<Ref<GameObject>> masterClientObjs;
  Ref<Text> roomStatus;
  net::Props myCustomProperties;
  bool ready = false, policeTeam = false;
  std::array<int, 4> roomStats{};  // mode, max players, time, laps
  RoomListingMenu* roomListingMenu = nullptr;

  void GetCurrentRoomPlayer();
  void AddPlayerListing(const net::NetPlayer& player);
  void UpdateRoomStatus();
  void OnClickChangePlayerReady();
  void OnClickChangePlayerTeam();
  void OnClickKickPlayer();
  void OnClickStartGame(const std::string& sceneName);
  /// Whether the start action would go ahead now.
  bool CanStart() const;
  Routine LoadingSceneByMaster();
  /// The room description for the room's properties.
  static std::string RoomStatusText(const std::string& name, int mode, int maxPlayers, int time,
                                    int laps);

  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const net::NetPlayer& player) override;
  void OnPlayerLeftRoom(const net::NetPlayer& player) override;
  void OnMasterClientSwitched(const net::NetPlayer& newMaster) override;
  bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowMasterObjects();
  void UpdateRoomFlags();
  NetView* view_ = nullptr;
};

}  // namespace ronda
