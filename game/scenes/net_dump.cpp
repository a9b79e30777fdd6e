// What automation scripts see of online play: the connection, the lobby and
// room, and the running match with its rows, name tags and vehicles.
#include "game/scenes/net_dump.h"

#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/net/multiplayer_control.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/multiplayer_status_panel.h"
#include "game/net/net_link.h"
#include "game/net/photon_chat.h"
#include "game/net/photon_chat_manager.h"
#include "game/net/photon_connection.h"
#include "game/net/player_network_name.h"
#include "game/net/player_network_status.h"
#include "game/net/room_listing.h"
#include "game/net/vehicle_network_skin.h"
#include "game/net/vehicle_network_status.h"

namespace ronda {

namespace {

// A missing key and a value held as another type both come back as -1, so a reader of the dump
// cannot tell the two apart. get_if returns null on a type mismatch where std::get would throw.
int PropInt(const net::NetPlayer& p, const char* key) {
  auto it = p.props.find(key);
  if (it == p.props.end()) return -1;
  auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : -1;
}

// A chat box's text as its non-empty lines.
nlohmann::json Lines(const std::string& text) {
  nlohmann::json lines = nlohmann::json::array();
  // Steps from one line break to the next. For "a", two line breaks and "b" it takes 0 to 1, finds
  // nothing between the breaks at 2, then takes 3 to 4 and stops with at = 5.
  for (size_t at = 0; at <= text.size();) {
    // The clamp turns a failed find into the end of the text. Without it end + 1 would wrap round
    // to 0 and the loop would start over for ever.
    size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Works from the outside in: the client's own state, then what the current world holds, then the
// running match. Parts that do not exist leave their keys out instead of writing null, so a script
// has to test for team, chat, lobbyChat or match before reading them.
nlohmann::json Net() {
  const net::RoomClient& c = NetLink::Client();
  nlohmann::json j;
  j["online"] = PhotonConnection::IsOnline();
  j["ready"] = c.IsConnectedAndReady();
  static const char* kLink[] = {"disconnected", "connecting", "connected", "reconnecting"};
  // The state's number is the index here, so these names must keep the order of the state values,
  // and a new state needs its own entry or the read runs past the array.
  j["link"] = kLink[int(c.state())];
  j["serverTime"] = c.ServerTime();
  j["inLobby"] = c.InLobby();
  j["inRoom"] = c.InRoom();
  j["room"] = c.roomName();
  j["master"] = c.IsMasterClient();
  j["lobbyRooms"] = c.LobbyRooms();
  j["lobbyPlayers"] = c.LobbyPlayers();
  j["tab"] = MultiplayerControl::current ? MultiplayerControl::current->ShownTab() : -1;
  nlohmann::json players = nlohmann::json::array();
  // Starts at 1 and drops to 0 at the first player whose Ready is not 1, an unset one (-1)
  // included. With no players it stays 1, so read it together with playerCount.
  int allReady = 1;
  for (const net::NetPlayer& p : c.players()) {
    players.push_back({{"name", p.nickname},
                       {"number", p.number},
                       {"team", PropInt(p, PlayerKeys::Team)},
                       {"ready", PropInt(p, PlayerKeys::Ready)}});
    if (PropInt(p, PlayerKeys::Ready) != 1) allReady = 0;
  }
  j["players"] = players;
  j["playerCount"] = int(c.players().size());
  j["allReady"] = allReady;
  if (const net::NetPlayer* me = c.localPlayer()) {
    j["team"] = PropInt(*me, PlayerKeys::Team);
    j["localReady"] = PropInt(*me, PlayerKeys::Ready);
  }
  if (World::HasCurrent()) {
    World& w = World::Current();
    nlohmann::json rows = nlohmann::json::array();
    for (auto* r : w.FindObjectsOfType<RoomListing>())
      rows.push_back({{"name", r->RoomInfo().name}, {"locked", r->IsLocked()}});
    j["roomRows"] = rows;
    if (auto* chat = w.FindObjectOfType<PhotonChat>(true)) {
      j["chat"] = chat->textChat ? chat->textChat->text() : "";
      // Split from the value just stored, so chat and chatLines come from the same text.
      j["chatLines"] = Lines(j["chat"].get<std::string>());
      j["chatCooldown"] = chat->cooldown;
      j["chatPlaceholder"] = chat->placeholder ? chat->placeholder->text() : "";
    }
    if (auto* lc = w.FindObjectOfType<PhotonChatManager>(true)) {
      nlohmann::json lines = Lines(lc->chatDisplay ? lc->chatDisplay->text() : "");
      // The last line is asked for only when there is one, because back() on an empty array is
      // undefined.
      j["lobbyChat"] = {{"connected", lc->isConnected},
                        {"panel", lc->chatPanel && lc->chatPanel->activeInHierarchy()},
                        {"lines", lines},
                        {"lineCount", lines.size()},
                        {"lastLine", lines.empty() ? "" : lines.back()}};
    }
    if (auto* m = MultiplayerGameManager::Instance) {
      nlohmann::json match;
      match["state"] = int(m->state);
      match["mode"] = int(m->mode);
      match["track"] = m->trackIndex;
      match["laps"] = m->totalLap;
      match["rowsCollected"] = int(m->playerStatusLists.size());
      match["busted"] = m->busted;
      match["policeWin"] = m->isPoliceWin;
      match["winner"] = m->winnerName;
      match["money"] = m->money;
      match["bonus"] = m->bonus;
      match["point"] = m->point;
      match["success"] = m->isMissionSuccess;
      match["remaining"] = m->timerDecValue;
      if (MultiplayerStatusPanel::Instance)
        match["clock"] = MultiplayerStatusPanel::Instance->ClockText();
      nlohmann::json tags = nlohmann::json::array(), statRows = nlohmann::json::array(),
                     cars = nlohmann::json::array();
      for (auto* t : w.FindObjectsOfType<PlayerNetworkName>()) tags.push_back(t->RowText());
      for (auto* r : w.FindObjectsOfType<PlayerNetworkStatus>()) statRows.push_back(r->RowText());
      for (auto* v : w.FindObjectsOfType<VehicleNetworkStatus>()) {
        // The skin and the view can each be missing, so the flags below test the pointer first. A
        // false for mine, frozen or customLivery can therefore also mean that the component is not
        // there.
        auto* skin = v->gameObject().GetComponent<VehicleNetworkSkin>();
        NetView* view = v->view();
        cars.push_back({{"owner", v->playerName},
                        {"mine", view && view->IsMine()},
                        {"team", v->Team},
                        {"busted", v->isBusted},
                        {"bar", v->barValue},
                        {"lap", v->lapCount},
                        {"waypoints", v->waypointsPassed},
                        {"finished", v->state == VehicleNetworkStatus::kFinished},
                        {"position", v->position},
                        {"frozen", skin && skin->frozen},
                        {"customLivery", skin && skin->mySkinTexture != nullptr},
                        {"x", v->transform().position().x},
                        {"z", v->transform().position().z}});
        Vector3 at = v->transform().position();
        nlohmann::json where = {{"x", at.x}, {"z", at.z}};
        // Each car overwrites the keys of its side, so the last one found wins here too. A car
        // without a view is counted as another player's and ends up under otherCar.
        if (view && view->IsMine()) {
          match["myBar"] = v->barValue;
          match["myBusted"] = v->isBusted;
          match["myCar"] = where;
        } else {
          match["otherCar"] = where;  // another player's (the last one found)
        }
      }
      match["tags"] = tags;
      match["rows"] = statRows;
      match["cars"] = cars;
      match["carCount"] = int(cars.size());
      int custom = 0;
      // Counts from the finished rows, so the total agrees with the cars list. Inside this loop c
      // is a car's row and hides the client of the same name.
      for (auto& c : cars)
        if (c["customLivery"] == true) ++custom;
      match["customLiveries"] = custom;
      j["match"] = match;
    }
  }
  return j;
}

}  // namespace

// Hands over the function itself, not a result, so no connection state is read at this point.
void RegisterNetDumpSection() { Automation::RegisterDumpSection("net", Net); }

}  // namespace ronda
