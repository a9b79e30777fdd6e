#pragma once
// The tab switcher of the garage's multiplayer panel and the entry points the
// menu dispatcher calls with the pressed item's action (see menu_modes.h).
// Tabs: 0 connect (offline), 1 lobby, 2 create room, 3 in room.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ui/multiplayer_menu.h"

namespace ronda {

class GameObject;
class RoomListingMenu;
class PlayerListingMenu;

class MultiplayerControl : public Component, public MultiplayerMenu {
 public:
  static inline MultiplayerControl* current = nullptr;
  std::vector<Ref<GameObject>> multiplayerPanelList;
  RoomListingMenu* roomListingMenu = nullptr;
  PlayerListingMenu* playerListingMenu = nullptr;

  void ResetTab();
  void ShowTab(int itemMode);
  void HasBeenKicked();
  void ConnectedToServer(int itemMode);
  void DisconnectedFromServer(int itemMode, bool showWarn);
  void CreateJoinRoom(int itemMode);
  void LeaveRoom();
  void StartGame();
  void ChangeTeam();
  void ChangeReady();
  void KickPlayer();
  /// Length of the room-name field in UTF-16 units.
  int GetRoomNameLength() const;
  /// [0] password field text, [1] room-name field text.
  std::array<std::string, 2> GetRoomNameAndPassword() const;
  void ChangeMode(int step);
  void ChangeTime(int step);
  void ChangeMaxPlayer(int step);
  void ChangeLap(int step);
  void ResetRoom();
  /// The shown tab (0..3), -1 when none.
  int ShownTab() const;

  /// Runs a menu action of this panel; false when the action is not one of it.
  bool DoTask(int itemMode);
  // MultiplayerMenu (the garage's dispatcher)
  void ResetTabs() override { ResetTab(); }
  void Disconnect(bool warn) override;
  void DoMultiplayerTask(Itembar& item) override;

  /// The tab an action shows.
  static int TabOf(int itemMode);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

/// Length of UTF-8 text in UTF-16 code units.
int Utf16Length(const std::string& utf8);

}  // namespace ronda
