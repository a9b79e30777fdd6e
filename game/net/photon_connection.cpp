/*
 * Keeps one connection manager alive across scenes and services the shared client every frame.
 * Connecting leads through the master callback into the lobby, and the stages are reported through
 * onWarning. Awake also installs two hooks for other code: one tells whether the link is ready,
 * the other disconnects and returns to the garage. The disconnect routines wait across frames
 * while Update goes on servicing the client.
 */
#include "game/net/photon_connection.h"

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data_manager.h"
#include "game/core/game_types.h"
#include "game/core/scenes_manager.h"
#include "game/core/setting_keys.h"
#include "game/net/menu_modes.h"
#include "game/net/multiplayer_control.h"
#include "game/net/net_link.h"

namespace ronda {

bool PhotonConnection::IsOnline() {
  // A ready connection alone does not count as online; the stored Multiplayer setting must be 1 as
  // well.
  return Settings::GetInt(SettingKeys::Multiplayer, 0) == 1 &&
         NetLink::Client().IsConnectedAndReady();
}

void PhotonConnection::Warn(WarningMode mode) {
  Log::Info("multiplayer: warning " + std::to_string(int(mode)));
  if (onWarning) onWarning(mode);
}

std::string PhotonConnection::NewUserId() {
  static std::mt19937_64 rng{std::random_device{}()};
  const char* hex = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 32; ++i) {
    // Dashes before digits 8, 12, 16 and 20 give the 8-4-4-4-12 layout of a UUID.
    if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
    int d = int(rng() & 15);
    if (i == 12) d = 4;            // version 4
    // Keeps two random bits under a fixed top bit: a draw of 7 gives 8 | 3 = 11, written b, so the
    // digit is 8, 9, a or b.
    if (i == 16) d = 8 | (d & 3);  // variant
    s += hex[d];
  }
  return s;
}

void PhotonConnection::Awake() {
  // A duplicate that cannot claim the instance stops here and installs nothing.
  if (!ClaimInstance()) return;
  DontDestroyOnLoad(&gameObject());
  NetLink::EnsureRouting();
  NetLink::Client().AddListener(this);
  OnlineState::connectedAndReady = [] { return NetLink::Client().IsConnectedAndReady(); };
  ScenesManager::disconnectAndLoadGarage = [] {
    if (Instance) Instance->StartRoutine(Instance->DisconnectFromPhoton());
  };
}

void PhotonConnection::OnDestroy() {
  // The destruction of such a duplicate must leave the live instance's listener and hook in place.
  if (Instance == this) {
    NetLink::Client().RemoveListener(this);
    ScenesManager::disconnectAndLoadGarage = nullptr;
  }
  SingletonComponent<PhotonConnection>::OnDestroy();
}

void PhotonConnection::Update() {
  NetLink::Client().Service();
  // Online the match clock is the server's, in real seconds, while countdowns
  // run on game time: a loop faster than real time (headless runs) is held
  // back to it so the two agree.
  auto now = std::chrono::steady_clock::now();
  if (NetLink::Client().IsConnected() && lastFrame_.time_since_epoch().count() != 0) {
    auto frame = std::chrono::duration<double>(Time::unscaledDeltaTime());
    auto spent = now - lastFrame_;
    // A frame worth 20 ms of game time that took 5 ms sleeps for 15 ms. Steps of 0.2 s or longer
    // are not waited for, which bounds the sleep.
    if (spent < frame && frame.count() < 0.2) std::this_thread::sleep_for(frame - spent);
    // Read again so that the sleep is not counted as time spent in the next frame.
    now = std::chrono::steady_clock::now();
  }
  lastFrame_ = now;
}

void PhotonConnection::ConnectedToServer(int itemMode) {
  net::RoomClient& c = NetLink::Client();
  if (!c.IsConnected()) {
    // a fresh user id on every connect: the service sees a new user each time
    c.Connect(NetLink::Settings(), DataManager::PlayerDatas.name, NewUserId());
  } else if (c.InRoom()) {
    // An existing connection is reused: only the room is left, and no new user id is drawn.
    c.LeaveRoom();
  }
  ShowWarningPanel(itemMode);
}

void PhotonConnection::ShowWarningPanel(int itemMode) {
  if (MultiplayerControl::current) MultiplayerControl::current->ShowTab(itemMode);
}

Routine PhotonConnection::DisconnectFromServer(int itemMode, bool showWarn) {
  NetLink::Client().Disconnect();
  while (NetLink::Client().IsConnected()) co_await NextFrame{};
  if (showWarn) ShowWarningPanel(itemMode);
}

Routine PhotonConnection::DisconnectFromPhoton() {
  NetLink::Client().Disconnect();
  while (NetLink::Client().IsConnected()) co_await NextFrame{};
  // Loaded only once the link is down, so the garage does not start with a live connection.
  World::Current().LoadScene(SceneNames::Garage);
}

void PhotonConnection::LeaveRoom() {
  if (NetLink::Client().InRoom()) NetLink::Client().LeaveRoom();
}

void PhotonConnection::OnConnectedToMaster() {
  Warn(WarningMode::PHOTON_CONNECTED);
  if (!NetLink::Client().InLobby()) NetLink::Client().JoinLobby("myLobby");
}

void PhotonConnection::OnJoinedLobby() { Warn(WarningMode::PHOTON_INLOBBY); }

void PhotonConnection::OnDisconnected(const std::string& cause) {
  Log::Info("multiplayer: disconnected (" + cause + ")");
  Warn(WarningMode::PHOTON_DISCONNECTED);
}

}  // namespace ronda
