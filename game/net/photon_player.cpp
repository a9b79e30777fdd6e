/*
 * Sets up one player's objects for a match. On the owning client, Start reads number, car and team
 * from the room service, picks a spawn point, creates the vehicle, statistics row and name tag it
 * does not hold yet, and packs their view ids into an array of eight numbers. AttachObjects uses
 * that array locally, and an RPC carries it to the other clients, where OnNetRpc stores the first
 * four entries and calls AttachObjects as well. The order of the array is the contract between
 * these methods, so a change to it must be made in all of them.
 */
#include "game/net/photon_player.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/multiplayer_status_panel.h"
#include "game/net/net_link.h"
#include "game/net/player_network_name.h"
#include "game/net/player_network_status.h"
#include "game/net/vehicle_network_status.h"
#include "game/net/weather_network.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {
// The fallback covers both a missing key and a value stored as some type other than int32_t.
int PropInt(const net::NetPlayer& p, const char* key, int fallback) {
  auto it = p.props.find(key);
  if (it == p.props.end()) return fallback;
  auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}
// Gives 0 when the object or its view is missing, so the array keeps its length and positions even
// if a spawn failed.
int ViewOf(const Ref<GameObject>& go) {
  NetView* v = go ? go->GetComponent<NetView>() : nullptr;
  return v ? v->viewId : 0;
}
Transform* HudRoot() {
  if (UIManager::Instance)
    if (auto* rt = UIManager::Instance->gameObject().GetComponentInChildren<RectTransform>(true))
      return &rt->transform();
  return nullptr;
}
void ToStats(GameObject* row) {
  if (!row || !MultiplayerStatusPanel::Instance ||
      !MultiplayerStatusPanel::Instance->containerPlayerStats)
    return;
  row->transform().SetParent(&MultiplayerStatusPanel::Instance->containerPlayerStats->transform(),
                             false);
  row->transform().SetLocalScale(Vec3::one);
}
void ToHud(GameObject* tag) {
  if (Transform* hud = HudRoot()) {
    tag->transform().SetParent(hud, false);
    tag->transform().SetAsFirstSibling();  // under the HUD's panels
  }
}
}  // namespace

// The result is a zero-based index into the team's ascending numbers. With (5, police), (2,
// police), (3, bad) and mySlot 5, the police list becomes {2, 5} and the result is 1. A number
// that is not in the chosen list gives 0.
int TeamPosition(const std::vector<std::pair<int, int>>& numberAndTeam, int mySlot, int team) {
  std::vector<int> police, bad;
  for (auto& [number, t] : numberAndTeam) {
    if (t == Teams::POLICE)
      police.push_back(number);
    else if (t == Teams::BAD_GUY)
      bad.push_back(number);
  }
  std::sort(police.begin(), police.end());
  std::sort(bad.begin(), bad.end());
  const auto& list = team == Teams::BAD_GUY ? bad : police;
  // The line above falls back to the police list for an unknown team, so this check must come
  // before the search to give such teams 0.
  if (team != Teams::BAD_GUY && team != Teams::POLICE) return 0;
  auto it = std::find(list.begin(), list.end(), mySlot);
  return it == list.end() ? 0 : int(it - list.begin());
}

void PhotonPlayer::Awake() { view_ = gameObject().GetComponent<NetView>(); }

// Searches for mySlot, so that field must be set before the call. Sorting by player number makes
// the result independent of the order in which the client lists its players. A player without a
// team property counts as -1 and lands in neither list. The two slot lists are rebuilt from
// scratch on each call.
int PhotonPlayer::GetFixedSlot(int team) {
  std::vector<std::pair<int, int>> all;
  policeSlots.clear();
  badGuySlots.clear();
  for (const net::NetPlayer& p : NetLink::Client().players()) {
    int t = PropInt(p, PlayerKeys::Team, -1);
    all.emplace_back(p.number, t);
    if (t == Teams::POLICE) policeSlots.push_back(p.number);
    if (t == Teams::BAD_GUY) badGuySlots.push_back(p.number);
  }
  std::sort(policeSlots.begin(), policeSlots.end());
  std::sort(badGuySlots.begin(), badGuySlots.end());
  return TeamPosition(all, mySlot, team);
}

// View ids stand in for the objects because a pointer means nothing on another client; the
// receiver turns them back into objects with NetLink::Find.
std::vector<int32_t> PhotonPlayer::SetupArray() const {
  return {mySlot,
          vehicleIndex,
          vehicleTeam,
          vehicleSlot,
          ViewOf(myVehicle),
          ViewOf(myPlayerPanel),
          ViewOf(myPlayerName),
          int(mode)};
}

void PhotonPlayer::Start() {
  // Copies owned by other clients stop here and get their values through RPC_SetPhotonPlayer
  // instead.
  if (!view_ || !view_->IsMine()) return;
  const net::NetPlayer* me = NetLink::Client().localPlayer();
  MultiplayerGameManager* mgm = MultiplayerGameManager::Instance;
  if (!me || !mgm) return;
  mySlot = me->number;
  vehicleIndex = PropInt(*me, PlayerKeys::Car, 0);
  vehicleTeam = PropInt(*me, PlayerKeys::Team, Teams::POLICE);
  vehicleSlot = GetFixedSlot(vehicleTeam);
  mode = mgm->mode;
  if (!myVehicle) {
    // Chase places a vehicle by its position within its team, race by player number, and the other
    // modes use the police spawns by player number. Police player 3 in a team {1, 3} therefore
    // asks for spot 1 in a chase but for spot 3 in a race.
    Transform* spawn =
        mode == MultiplayerMode::CHASE  ? mgm->GetVehicleSpawn(vehicleTeam, vehicleSlot)
        : mode == MultiplayerMode::RACE ? mgm->GetRaceVehicleSpawn(mySlot)
                                        : mgm->GetVehicleSpawn(Teams::POLICE, mySlot);
    Vector3 pos = spawn ? spawn->position() : transform().position();
    Quaternion rot = spawn ? spawn->rotation() : Quat::identity;
    myVehicle = NetLink::Instantiate("Car/" + mgm->GetVehicleName(vehicleIndex), pos, rot);
    // the local player's own vehicle, apart from the copies of the others
    if (myVehicle) myVehicle->SetName("MyNetworkVehicle");
  }
  if (!myPlayerPanel)
    myPlayerPanel =
        NetLink::Instantiate("PhotonPlayerStats", transform().position(), Quat::identity);
  if (!myPlayerName)
    myPlayerName = NetLink::Instantiate("PhotonPlayerName", transform().position(), Quat::identity);
  // Must follow the three spawns, since their view ids go into the array and would be 0 before.
  std::vector<int32_t> datas = SetupArray();
  // The RPC below goes to the others only, so this client attaches its own objects directly.
  AttachObjects(datas);
  if (WeatherNetwork::Instance) WeatherNetwork::Instance->InitializeNetworkedWeather();
  view_->RPC("RPC_SetPhotonPlayer", net::RpcTarget::Others, {wire::Value(datas)});
}

// Each view is looked up on its own, so one that cannot be found skips its object and leaves the
// rest attached.
void PhotonPlayer::AttachObjects(const std::vector<int32_t>& d) {
  if (d.size() < 8) return;
  if (NetView* v = NetLink::Find(d[4]))
    if (auto* status = v->gameObject().GetComponent<VehicleNetworkStatus>()) status->Team = d[2];
  if (NetView* v = NetLink::Find(d[5])) {
    ToStats(&v->gameObject());
    if (auto* row = v->gameObject().GetComponent<PlayerNetworkStatus>()) row->Initialize(d);
  }
  if (NetView* v = NetLink::Find(d[6])) {
    ToHud(&v->gameObject());
    if (auto* tag = v->gameObject().GetComponent<PlayerNetworkName>()) tag->Initialize(d);
  }
}

bool PhotonPlayer::OnNetRpc(const std::string& name, const NetArgs& args, int) {
  if (name != "RPC_SetPhotonPlayer") return false;
  std::vector<int32_t> d = ArgInts(args, 0);
  // A call with too few numbers is dropped before any field changes, yet still reported as handled
  // because the name matched.
  if (d.size() < 8) return true;
  mySlot = d[0];
  vehicleIndex = d[1];
  vehicleTeam = d[2];
  vehicleSlot = d[3];
  // another player's vehicle, apart from the local player's own
  if (NetView* v = NetLink::Find(d[4]))
    if (!v->IsMine()) v->gameObject().SetName("OtherNetworkVehicle");
  AttachObjects(d);
  return true;
}

}  // namespace ronda
