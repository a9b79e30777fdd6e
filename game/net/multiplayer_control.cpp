/*
 * Turns menu actions into tab switches and calls on the networking and listing objects. An action
 * enters through DoMultiplayerTask or DoTask, whose switch picks one small method; that method
 * forwards to PhotonConnection, PhotonRoom or one of the two listing menus and does nothing when
 * its target is absent. Tabs are chosen by action rather than by index, with TabOf as the single
 * mapping between them. Awake publishes the object through two static pointers, which OnDestroy
 * takes back.
 */
#include "game/net/multiplayer_control.h"

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/input_field.h"
#include "game/core/setting_keys.h"
#include "game/net/menu_modes.h"
#include "game/net/photon_connection.h"
#include "game/net/photon_room.h"
#include "game/net/player_listing_menu.h"
#include "game/net/room_listing_menu.h"
#include "game/ui/itembar.h"
#include "game/ui/ui_manager.h"

namespace ronda {

using namespace MultiplayerModes;

// Counts the lead bytes of the UTF-8 text, so no decoding is needed. For example "a" (1 byte)
// gives 1, "é" (C3 A9) gives 1 and an emoji starting with F0 gives 2, together 4 units for 7
// bytes.
int Utf16Length(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    n += c >= 0xF0 ? 2 : 1;            // four-byte sequences are surrogate pairs
  }
  return n;
}

void MultiplayerControl::Awake() {
  current = this;
  MultiplayerMenu::current = this;
}
void MultiplayerControl::OnDestroy() {
  // Each pointer is cleared only if it still names this object, because a newer panel may have
  // registered itself before this one is destroyed.
  if (current == this) current = nullptr;
  if (MultiplayerMenu::current == this) MultiplayerMenu::current = nullptr;
}

void MultiplayerControl::Disconnect(bool warn) {
  DisconnectedFromServer(MULTIPLAYER_DISCONNECT, warn);
}
void MultiplayerControl::DoMultiplayerTask(Itembar& item) { DoTask(ModeValue(item.mode)); }

// Several actions share a tab: connecting, cancelling room creation and leaving a room all map to
// the lobby. An action without a case maps to tab 0, so ShowTab with an unrelated action shows the
// offline tab.
int MultiplayerControl::TabOf(int mode) {
  switch (mode) {
    case MULTIPLAYER_CONNECT:
      return 1;
    case MULTIPLAYER_DISCONNECT:
      return 0;
    case MULTIPLAYER_LOBBY_CREATE:
      return 2;
    case MULTIPLAYER_ROOM_CANCEL:
      return 1;
    case MULTIPLAYER_ROOM_CREATE:
      return 3;
    case MULTIPLAYER_INROOM_CANCEL:
      return 1;
    default:
      return 0;
  }
}

// Visits the whole list, so showing one tab also hides the others. If the list is shorter than the
// wanted index, every panel ends up hidden and ShownTab then returns -1.
void MultiplayerControl::ShowTab(int itemMode) {
  int tab = TabOf(itemMode);
  for (size_t i = 0; i < multiplayerPanelList.size(); ++i)
    UIManager::ShowPanel(multiplayerPanelList[i].get(), int(i) == tab);
}

int MultiplayerControl::ShownTab() const {
  for (size_t i = 0; i < multiplayerPanelList.size(); ++i)
    if (UIManager::IsShown(multiplayerPanelList[i].get())) return int(i);
  return -1;
}

// Borrows the disconnect action for its tab 0 only; the connection itself is not touched.
void MultiplayerControl::ResetTab() { ShowTab(MULTIPLAYER_DISCONNECT); }
// Borrows the in-room cancel action to reach the lobby tab. Unlike that action in DoTask, this
// does not call LeaveRoom.
void MultiplayerControl::HasBeenKicked() { ShowTab(MULTIPLAYER_INROOM_CANCEL); }

void MultiplayerControl::ConnectedToServer(int itemMode) {
  if (PhotonConnection::Instance) PhotonConnection::Instance->ConnectedToServer(itemMode);
}
void MultiplayerControl::DisconnectedFromServer(int itemMode, bool showWarn) {
  // DisconnectFromServer returns a routine, which this component has to start and run.
  if (PhotonConnection::Instance)
    StartRoutine(PhotonConnection::Instance->DisconnectFromServer(itemMode, showWarn));
}
void MultiplayerControl::CreateJoinRoom(int itemMode) {
  if (PhotonRoom::Instance) PhotonRoom::Instance->CreateRoom(itemMode);
}
void MultiplayerControl::LeaveRoom() {
  if (PhotonConnection::Instance) PhotonConnection::Instance->LeaveRoom();
}
void MultiplayerControl::StartGame() {
  if (playerListingMenu) playerListingMenu->OnClickStartGame("city_1_scene");
}
void MultiplayerControl::ChangeTeam() {
  if (playerListingMenu) playerListingMenu->OnClickChangePlayerTeam();
}
void MultiplayerControl::ChangeReady() {
  if (playerListingMenu) playerListingMenu->OnClickChangePlayerReady();
}
void MultiplayerControl::KickPlayer() {
  if (playerListingMenu) playerListingMenu->OnClickKickPlayer();
}

// Gives 0 both for an empty field and when the menu or its field is not set.
int MultiplayerControl::GetRoomNameLength() const {
  return roomListingMenu && roomListingMenu->roomNameField
             ? Utf16Length(roomListingMenu->roomNameField->text())
             : 0;
}
// A field that is not set leaves its entry empty, so callers cannot tell it from a blank one. The
// order is the reverse of the method's name.
std::array<std::string, 2> MultiplayerControl::GetRoomNameAndPassword() const {
  std::array<std::string, 2> out;
  if (roomListingMenu && roomListingMenu->passField) out[0] = roomListingMenu->passField->text();
  if (roomListingMenu && roomListingMenu->roomNameField)
    out[1] = roomListingMenu->roomNameField->text();
  return out;
}

void MultiplayerControl::ChangeMode(int step) {
  if (roomListingMenu) roomListingMenu->ChangeRoomMode(step);
}
void MultiplayerControl::ChangeTime(int step) {
  if (roomListingMenu) roomListingMenu->ChangeTimeMode(step);
}
void MultiplayerControl::ChangeMaxPlayer(int step) {
  if (roomListingMenu) roomListingMenu->ChangeMaxPlayer(step);
}
void MultiplayerControl::ChangeLap(int step) {
  if (roomListingMenu) roomListingMenu->ChangeLap(step);
}
void MultiplayerControl::ResetRoom() {
  if (roomListingMenu) roomListingMenu->Reset();
}

// True means that the action belongs to this panel, not that it had an effect: a case still
// returns true when its target object is absent.
bool MultiplayerControl::DoTask(int m) {
  switch (m) {
    case MENU_MULTIPLAYER:
      Settings::SetInt(SettingKeys::Multiplayer, 1);
      ResetTab();
      return true;
    case MULTIPLAYER_CONNECT:
      // No tab is switched here, nor for MULTIPLAYER_ROOM_CREATE; the action is passed along so
      // that the receiver knows which one was asked for.
      ConnectedToServer(m);
      return true;
    case MULTIPLAYER_DISCONNECT:
      DisconnectedFromServer(m, true);
      return true;
    case MULTIPLAYER_LOBBY_CREATE:
      ShowTab(m);
      ResetRoom();
      return true;
    case MULTIPLAYER_ROOM_CANCEL:
      ShowTab(m);
      return true;
    case MULTIPLAYER_ROOM_CREATE:
      CreateJoinRoom(m);
      return true;
    case MULTIPLAYER_INROOM_CANCEL:
      ShowTab(m);
      LeaveRoom();
      return true;
    case MULTIPLAYER_INROOM_TEAM:
      ChangeTeam();
      return true;
    case MULTIPLAYER_INROOM_READY:
      ChangeReady();
      return true;
    case MULTIPLAYER_INROOM_START:
      StartGame();
      return true;
    case MULTIPLAYER_INROOM_KICK:
      KickPlayer();
      return true;
    case MULTIPLAYER_ROOM_MODE_PREV:
      ChangeMode(-1);
      return true;
    case MULTIPLAYER_ROOM_MODE_NEXT:
      ChangeMode(+1);
      return true;
    case MULTIPLAYER_ROOM_TIME_PREV:
      ChangeTime(-1);
      return true;
    case MULTIPLAYER_ROOM_TIME_NEXT:
      ChangeTime(+1);
      return true;
    case MULTIPLAYER_ROOM_LIMIT_PREV:
      ChangeMaxPlayer(-1);
      return true;
    case MULTIPLAYER_ROOM_LIMIT_NEXT:
      ChangeMaxPlayer(+1);
      return true;
    case MULTIPLAYER_ROOM_LAP_PREV:
      ChangeLap(-1);
      return true;
    case MULTIPLAYER_ROOM_LAP_NEXT:
      ChangeLap(+1);
      return true;
    default:
      return false;
  }
}

}  // namespace ronda
