#pragma once
// The lobby tab and the create-room form: the room list (rows made from the
// row template under `content`), the lobby statistics line, and the steppers
// for mode, time, player limit and laps.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/kits/net/room_client.h"

namespace ronda {

class Button;
class GameObject;
class InputField;
class RoomListing;
class Text;
class RectTransform;
class Transform;

class RoomListingMenu : public Component, public net::RoomClientListener {
 public:
  Ref<RectTransform> content;
  std::string roomListing = "UI/RoomListing";  // the row template
  Ref<Text> lobbyStatusTxt;
  std::vector<RoomListing*> listings;

  Ref<InputField> roomNameField, passField;
  Ref<Text> roomModeTxt, roomTimeTxt, roomPlayerTxt, roomLapTxt;
  std::vector<Ref<GameObject>> missionTitles;
  Ref<GameObject> lapContainer, timeContainer;
  std::array<Ref<Button>, 2> modeButtons, timeButtons, lapButtons, playerButtons;

  int modeIndex = 0;
  std::array<int, 4> time = {180, 240, 300, 360};
  int timeIndex = 0;
  std::array<int, 5> maxPlayers = {2, 3, 4, 5, 6};
  int maxPlayerIndex = 0;
  std::array<int, 4> maxLaps = {2, 3, 4, 5};
  int maxLapIndex = 0;

  void OnJoinedLobby() override;
  void OnRoomListUpdate(const std::vector<net::RoomInfo>& roomList) override;
  void OnLobbyStatisticsUpdate(int rooms, int players) override;
  void ChangeRoomMode(int step);
  void ChangeTimeMode(int step);
  void ChangeMaxPlayer(int step);
  void ChangeLap(int step);
  void Reset();
  /// The statistics line for the counts and a ping.
  static std::string LobbyStatusText(int rooms, int players, int ping);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowModeRows();
};

}  // namespace ronda
