/*
 * Keeps the lobby's rows in step with the server's room updates and holds the choices of the
 * create-room form. While enabled, the component listens to the network client: joining a lobby
 * empties the list, and later updates add, remove and renumber rows. Each Change method moves an
 * index within its range, disables the button at the end of that range, updates the text and
 * stores the choice in PhotonRoom when one exists. Reset puts all four choices back to their first
 * values.
 */
#include "game/net/room_listing_menu.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_link.h"
#include "game/net/photon_room.h"
#include "game/net/room_listing.h"
#include "game/ui/helper.h"

namespace ronda {

namespace {
void Interactable(const Ref<Button>& b, bool on) {
  if (b) b->SetInteractable(on);
}
void SetText(const Ref<Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}
std::string StripLines(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }),
          s.end());
  return s;
}
}  // namespace

void RoomListingMenu::OnEnable() { NetLink::Client().AddListener(this); }
void RoomListingMenu::OnDisable() { NetLink::Client().RemoveListener(this); }

// Line breaks are stripped from the finished string, so one inside a translated word cannot split
// the line.
std::string RoomListingMenu::LobbyStatusText(int rooms, int players, int ping) {
  return StripLines(Helper::GetLocalizeString("LOBBY") + " ~ " + Helper::GetLocalizeString("ROOM") +
                    "(" + std::to_string(rooms) + ") ~ " + Helper::GetLocalizeString("PLAYER") +
                    "(" + std::to_string(players) + ") ~ PING(" + std::to_string(ping) + ")");
}

void RoomListingMenu::OnLobbyStatisticsUpdate(int rooms, int players) {
  SetText(lobbyStatusTxt, LobbyStatusText(rooms, players, NetLink::Client().Ping()));
}

void RoomListingMenu::OnJoinedLobby() {
  // The rows and the pointers to them go together, as listings holds plain pointers and
  // OnRoomListUpdate would otherwise search destroyed rows.
  if (content)
    for (Transform* child : content->transform().children()) Destroy(&child->gameObject());
  listings.clear();
}

void RoomListingMenu::OnRoomListUpdate(const std::vector<net::RoomInfo>& roomList) {
  for (const net::RoomInfo& info : roomList) {
    // Rows are matched by name alone, so two rooms of one name would share a row.
    auto it = std::find_if(listings.begin(), listings.end(),
                           [&](RoomListing* r) { return r->RoomInfo().name == info.name; });
    if (info.removedFromList) {
      if (it != listings.end()) {
        Destroy(&(*it)->gameObject());
        listings.erase(it);
      }
    } else if (it == listings.end()) {
      GameObject* go = World::Current().Instantiate(roomListing, Vec3::zero, Quat::identity,
                                                    content ? &content->transform() : nullptr);
      RoomListing* row = go ? go->GetComponentInChildren<RoomListing>(true) : nullptr;
      if (!row) continue;
      row->SetRoomInfo(info);
      listings.push_back(row);
    }
    // an existing row keeps its first counts
  }
  // Renumbering covers the whole list because a removal shifts the later rows: with three rows,
  // removing the second turns the third into number 2.
  for (size_t i = 0; i < listings.size(); ++i) listings[i]->SetRoomNo(int(i) + 1);
}

void RoomListingMenu::ShowModeRows() {
  SetText(roomModeTxt, Helper::GetLocalizeString("ROOM_MODE_" + std::to_string(modeIndex)));
  // The position in missionTitles is the mode number, so the order of that vector matters.
  for (size_t i = 0; i < missionTitles.size(); ++i)
    if (missionTitles[i]) missionTitles[i]->SetActive(int(i) == modeIndex);
  if (lapContainer) lapContainer->SetActive(modeIndex == int(MultiplayerMode::RACE));
  if (timeContainer) timeContainer->SetActive(modeIndex == int(MultiplayerMode::CHASE));
}

void RoomListingMenu::ChangeRoomMode(int step) {
  int next = modeIndex + step;
  // Index 2 is stepped over in the direction of travel: 1 with step 1 lands on 3, and 3 with step
  // -1 lands on 1.
  if (next == 2) next += step;  // drift is never offered
  modeIndex = std::clamp(next, 0, 3);
  Interactable(modeButtons[0], modeIndex > 0);
  Interactable(modeButtons[1], modeIndex < 3);
  ShowModeRows();
  if (PhotonRoom::Instance) PhotonRoom::Instance->RoomMode = modeIndex;
}

void RoomListingMenu::ChangeTimeMode(int step) {
  // Clamping keeps the index valid for the array: at the last entry, 3, another step of 1 gives 4
  // and comes back to 3.
  timeIndex = std::clamp(timeIndex + step, 0, int(time.size()) - 1);
  Interactable(timeButtons[0], timeIndex > 0);
  Interactable(timeButtons[1], timeIndex < int(time.size()) - 1);
  SetText(roomTimeTxt, Helper::DisplayTime(float(time[size_t(timeIndex)])));
  if (PhotonRoom::Instance) PhotonRoom::Instance->RoomTime = time[size_t(timeIndex)];
}

void RoomListingMenu::ChangeMaxPlayer(int step) {
  maxPlayerIndex = std::clamp(maxPlayerIndex + step, 0, int(maxPlayers.size()) - 1);
  Interactable(playerButtons[0], maxPlayerIndex > 0);
  Interactable(playerButtons[1], maxPlayerIndex < int(maxPlayers.size()) - 1);
  SetText(roomPlayerTxt, std::to_string(maxPlayers[size_t(maxPlayerIndex)]));
  if (PhotonRoom::Instance)
    PhotonRoom::Instance->RoomMaxPlayer = maxPlayers[size_t(maxPlayerIndex)];
}

void RoomListingMenu::ChangeLap(int step) {
  maxLapIndex = std::clamp(maxLapIndex + step, 0, int(maxLaps.size()) - 1);
  Interactable(lapButtons[0], maxLapIndex > 0);
  Interactable(lapButtons[1], maxLapIndex < int(maxLaps.size()) - 1);
  SetText(roomLapTxt, std::to_string(maxLaps[size_t(maxLapIndex)]));
  if (PhotonRoom::Instance) PhotonRoom::Instance->RoomLapCount = maxLaps[size_t(maxLapIndex)];
}

void RoomListingMenu::Reset() {
  // The texts and values written below repeat entry 0 of time, maxPlayers and maxLaps (180 seconds
  // shown as 03:00, then 2 and 2), so a change to those entries has to be made here too.
  modeIndex = timeIndex = maxPlayerIndex = maxLapIndex = 0;
  SetText(roomModeTxt, Helper::GetLocalizeString("ROOM_MODE_0"));
  SetText(roomTimeTxt, "03:00");
  SetText(roomPlayerTxt, "2");
  SetText(roomLapTxt, "2");
  for (auto* pair : {&modeButtons, &timeButtons, &lapButtons, &playerButtons}) {
    Interactable((*pair)[0], false);
    Interactable((*pair)[1], true);
  }
  if (lapContainer) lapContainer->SetActive(false);
  if (timeContainer) timeContainer->SetActive(true);
  if (PhotonRoom::Instance) {
    PhotonRoom::Instance->RoomMode = 0;
    PhotonRoom::Instance->RoomTime = 180;
    PhotonRoom::Instance->RoomMaxPlayer = 2;
    PhotonRoom::Instance->RoomLapCount = 2;
  }
}

}  // namespace ronda
