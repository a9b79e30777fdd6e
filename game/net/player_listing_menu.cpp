/*
 * Runs the in-room tab, from joining a room to starting the match. Joining rebuilds the rows,
 * publishes the local player's team, ready state and car, and caches the room's settings in
 * roomStats, which the full-room and start checks compare against. Players who come and go change
 * the rows, and the master then opens or closes the room to match. Kicking and starting travel as
 * RPCs through the menu's view and are carried out in OnNetRpc on the receiving clients.
 */
#include "game/net/player_listing_menu.h"

#include <algorithm>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/core/scenes_manager.h"
#include "game/core/setting_keys.h"
#include "game/net/multiplayer_control.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_link.h"
#include "game/net/player_listing.h"
#include "game/net/room_listing_menu.h"
#include "game/ui/helper.h"

namespace ronda {

namespace {
int IntProp(const net::Props& p, const char* key, int fallback = 0) {
  auto it = p.find(key);
  if (it == p.end()) return fallback;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return fallback;
}
}  // namespace

void PlayerListingMenu::Awake() {
  view_ = gameObject().GetComponent<NetView>();
  // The fixed scene id gives this menu the same view on each client, so a call sent from one
  // reaches its counterpart on another.
  if (!view_) {
    view_ = gameObject().AddComponent<NetView>();
    view_->SetViewId(SceneViews::PlayerList);
  }
}

void PlayerListingMenu::OnEnable() { NetLink::Client().AddListener(this); }
void PlayerListingMenu::OnDisable() { NetLink::Client().RemoveListener(this); }

void PlayerListingMenu::AddPlayerListing(const net::NetPlayer& player) {
  GameObject* go = World::Current().Instantiate(playerListing, Vec3::zero, Quat::identity,
                                                content ? &content->transform() : nullptr);
  PlayerListing* row = go ? go->GetComponentInChildren<PlayerListing>(true) : nullptr;
  if (!row) return;
  row->SetPlayerInfo(player);
  listings.push_back(row);
}

// Everything under content is destroyed, whether or not it is in listings. The list holds raw
// pointers, so it must be emptied along with the rows.
void PlayerListingMenu::GetCurrentRoomPlayer() {
  if (content)
    for (Transform* child : content->transform().children()) Destroy(&child->gameObject());
  listings.clear();
  for (const net::NetPlayer& p : NetLink::Client().players()) AddPlayerListing(p);
}

void PlayerListingMenu::OnJoinedRoom() {
  // The rows are built before the local player's properties are sent, which is why the player's
  // own row is drawn again further down.
  GetCurrentRoomPlayer();
  static std::mt19937 rng{std::random_device{}()};
  int team = int(rng() & 1);
  policeTeam = team == Teams::POLICE;
  ready = false;
  // Holds the full set of the player's properties; the team and ready toggles later change one
  // entry and send the whole map again.
  myCustomProperties = {
      {PlayerKeys::Team, wire::Value(int32_t(team))},
      {PlayerKeys::Ready, wire::Value(int32_t(0))},
      {PlayerKeys::Car, wire::Value(int32_t(Settings::GetInt(SettingKeys::SelectedVehicle, 0)))}};
  NetLink::Client().SetLocalPlayerProps(myCustomProperties);
  // rows show the local player's own properties at once
  for (PlayerListing* row : listings)
    if (row->actor == NetLink::Client().localActor())
      if (const net::NetPlayer* me = NetLink::Client().localPlayer()) row->SetPlayerText(*me);
  ShowMasterObjects();
  UpdateRoomStatus();
}

void PlayerListingMenu::ShowMasterObjects() {
  bool master = NetLink::Client().IsMasterClient();
  for (auto& o : masterClientObjs)
    if (o) o->SetActive(master);
}

// Time appears only for chase and drift and laps only for race; another mode ends after the player
// limit. A race for 4 players over 3 laps thus shows the mode, (4) and (3), with no time.
std::string PlayerListingMenu::RoomStatusText(const std::string& name, int mode, int maxPlayers,
                                              int time, int laps) {
  std::string s =
      name + " ~ Mode (" + Helper::GetLocalizeString("ROOM_MODE_" + std::to_string(mode)) + ")";
  s += " ~ " + Helper::GetLocalizeString("ROOM_MAX_PLAYER") + " (" + std::to_string(maxPlayers) +
       ")";
  if (mode == int(MultiplayerMode::CHASE) || mode == int(MultiplayerMode::DRIFT))
    s += " ~ " + Helper::GetLocalizeString("TIME") + " (" + Helper::DisplayTime(float(time)) + ")";
  if (mode == int(MultiplayerMode::RACE))
    s += " ~ " + Helper::GetLocalizeString("ROOM_LAP") + " (" + std::to_string(laps) + ")";
  return s;
}

void PlayerListingMenu::UpdateRoomStatus() {
  const net::RoomClient& c = NetLink::Client();
  const net::Props& p = c.roomProps();
  // Missing properties fall back to mode 0, the client's own player limit, 180 for the time and 2
  // laps. The order must match the indexes used here, in UpdateRoomFlags and in CanStart.
  roomStats = {IntProp(p, RoomKeys::Mode), IntProp(p, RoomKeys::MaxPlayers, c.roomMaxPlayers()),
               IntProp(p, RoomKeys::Time, 180), IntProp(p, RoomKeys::Lap, 2)};
  if (roomStatus)
    roomStatus->SetText(
        RoomStatusText(c.roomName(), roomStats[0], roomStats[1], roomStats[2], roomStats[3]));
  // The mode doubles as an index into the mission titles, so exactly the title at that index is
  // shown and the others are hidden.
  if (roomListingMenu)
    for (size_t i = 0; i < roomListingMenu->missionTitles.size(); ++i)
      if (roomListingMenu->missionTitles[i])
        roomListingMenu->missionTitles[i]->SetActive(int(i) == roomStats[0]);
}

// Counts the rows, so callers must add or remove a row first.
void PlayerListingMenu::UpdateRoomFlags() {
  net::RoomClient& c = NetLink::Client();
  if (!c.IsMasterClient()) return;
  // a full room leaves the lobby's list; one with a free place comes back
  bool full = int(listings.size()) >= roomStats[1];
  // Open and full being equal means that the flag is out of date, so a request goes out only when
  // something has to change. With a limit of 2, the second row makes full true while the room is
  // open, and it closes; when one leaves, both are false and it opens again.
  if (c.roomOpen() == full) c.SetRoomFlags(!full, true);
}

void PlayerListingMenu::OnPlayerEnteredRoom(const net::NetPlayer& player) {
  AddPlayerListing(player);
  UpdateRoomFlags();
}

void PlayerListingMenu::OnPlayerLeftRoom(const net::NetPlayer& player) {
  auto it = std::find_if(listings.begin(), listings.end(),
                         [&](PlayerListing* r) { return r->actor == player.actor; });
  if (it != listings.end()) {
    // The row object is destroyed through the iterator, so this must come before the erase that
    // invalidates it.
    Destroy(&(*it)->gameObject());
    listings.erase(it);
  }
  UpdateRoomFlags();
}

void PlayerListingMenu::OnMasterClientSwitched(const net::NetPlayer&) { ShowMasterObjects(); }

void PlayerListingMenu::OnClickChangePlayerTeam() {
  policeTeam = !policeTeam;
  myCustomProperties[PlayerKeys::Team] = wire::Value(int32_t(policeTeam ? 1 : 0));
  NetLink::Client().SetLocalPlayerProps(myCustomProperties);
}

void PlayerListingMenu::OnClickChangePlayerReady() {
  ready = !ready;
  myCustomProperties[PlayerKeys::Ready] = wire::Value(int32_t(ready ? 1 : 0));
  NetLink::Client().SetLocalPlayerProps(myCustomProperties);
}

// The name comes from an input field inside the first master-only object. It must equal the
// nickname exactly, the local player is passed over, and only the first match in the player list
// is kicked.
void PlayerListingMenu::OnClickKickPlayer() {
  if (masterClientObjs.empty() || !masterClientObjs[0]) return;
  InputField* field = masterClientObjs[0]->GetComponentInChildren<InputField>(true);
  if (!field || field->text().empty()) return;
  const net::RoomClient& c = NetLink::Client();
  for (const net::NetPlayer& p : c.players()) {
    if (p.actor == c.localActor() || p.nickname != field->text()) continue;
    view_->RPCTo(p.actor, "KickPlayer");
    return;
  }
}

// The room must hold exactly the set number of players, so 3 of 4 is not enough, and each of them
// must be ready, the master included. A missing ready property counts as not ready and a missing
// team as neither side. Chase also needs at least one player on each team.
bool PlayerListingMenu::CanStart() const {
  const net::RoomClient& c = NetLink::Client();
  if (!c.IsMasterClient()) return false;
  if (int(c.players().size()) != roomStats[1]) return false;
  bool police = false, bad = false;
  for (const net::NetPlayer& p : c.players()) {
    if (IntProp(p.props, PlayerKeys::Ready) != 1) return false;
    int team = IntProp(p.props, PlayerKeys::Team, -1);
    police |= team == Teams::POLICE;
    bad |= team == Teams::BAD_GUY;
  }
  if (roomStats[0] == int(MultiplayerMode::CHASE) && !(police && bad)) return false;
  return true;
}

void PlayerListingMenu::OnClickStartGame(const std::string&) {
  if (!CanStart()) return;
  // Closing the room comes first, so that nobody joins while the match is loading. The call below
  // also reaches this client, which shows its loading screen the same way as the others.
  NetLink::Client().SetRoomFlags(false, false);
  view_->RPC("RCP_LoadingScene", net::RpcTarget::All);
  StartRoutine(LoadingSceneByMaster());
}

Routine PlayerListingMenu::LoadingSceneByMaster() {
  // The pause gives the loading screen call time to reach the other clients before the level load
  // is requested.
  co_await WaitForSeconds(2.0f);
  NetLink::Client().LoadLevel("city_1_scene");
}

bool PlayerListingMenu::OnNetRpc(const std::string& name, const NetArgs&, int) {
  // The kicked client leaves the room by itself; the sender only asks for it.
  if (name == "KickPlayer") {
    NetLink::Client().LeaveRoom();
    if (MultiplayerControl::current) MultiplayerControl::current->HasBeenKicked();
    return true;
  }
  if (name == "RCP_LoadingScene") {
    if (ScenesManager::Instance) ScenesManager::Instance->ShowFakeLoadingUI();
    return true;
  }
  return false;
}

}  // namespace ronda
