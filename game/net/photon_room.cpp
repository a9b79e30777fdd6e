/*
 * Creates rooms from the form's input and this object's settings, then takes the players into the
 * match. CreateRoom remembers the requested tab in tempItem, and the callbacks for a created or
 * joined room open it once the service answers. OnLoadScene starts the scene change, and when the
 * match scene has loaded, OnSceneLoaded lets network messages flow again and starts the wait that
 * ends in the game manager's Initialize.
 */
#include "game/net/photon_room.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/scenes_manager.h"
#include "game/net/multiplayer_control.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_link.h"
#include "game/net/photon_connection.h"
#include "game/ui/helper.h"

namespace ronda {

void PhotonRoom::Awake() {
  // A second copy stops here, so it never marks its own object to survive scene loads.
  if (!ClaimInstance()) return;
  DontDestroyOnLoad(&gameObject());
}

void PhotonRoom::OnEnable() {
  // Keeps a second copy from registering, which would handle each room event and each scene load
  // twice.
  if (Instance != this) return;
  NetLink::Client().AddListener(this);
  world().sceneLoaded.Add(this, &PhotonRoom::OnSceneLoaded);
}

void PhotonRoom::OnDisable() {
  NetLink::Client().RemoveListener(this);
  world().sceneLoaded.Remove(this, &PhotonRoom::OnSceneLoaded);
}

net::RoomOptions PhotonRoom::Options(const std::string& password) const {
  net::RoomOptions o;
  o.maxPlayers = RoomMaxPlayer;
  o.isVisible = o.isOpen = true;
  // the password goes to the server alone; the lobby learns only that the room is locked
  o.password = password;
  o.props = {{RoomKeys::Mode, wire::Value(int32_t(RoomMode))},
             {RoomKeys::Lap, wire::Value(int32_t(RoomLapCount))},
             {RoomKeys::Time, wire::Value(int32_t(RoomTime))},
             {RoomKeys::MaxPlayers, wire::Value(int32_t(RoomMaxPlayer))}};
  o.lobbyKeys = {RoomKeys::Pass, RoomKeys::Mode};
  return o;
}

// Both checks come before tempItem changes, so a refused attempt leaves the remembered tab as it
// was. A name of three characters is refused, one of four passes.
void PhotonRoom::CreateRoom(int itemMode) {
  MultiplayerControl* mc = MultiplayerControl::current;
  if (!mc || mc->GetRoomNameLength() < 4) {
    PhotonConnection::Warn(WarningMode::CREATE_ROOM_NAME);
    return;
  }
  net::RoomClient& c = NetLink::Client();
  if (!c.IsConnectedAndReady()) {
    PhotonConnection::Warn(WarningMode::PHOTON_DISCONNECTED);
    return;
  }
  // The pair holds the password at index 0 and the room name at index 1, the reverse of what the
  // method's name suggests.
  auto np = mc->GetRoomNameAndPassword();
  tempItem = itemMode;
  c.CreateRoom(np[1], Options(np[0]), true);
}

void PhotonRoom::OnCreatedRoom() {
  Log::Info("Room successfully created");
  if (MultiplayerControl::current) MultiplayerControl::current->ShowTab(tempItem);
  PhotonConnection::Warn(WarningMode::CREATE_ROOM_OK);
}

void PhotonRoom::OnCreateRoomFailed(int, const std::string& message) {
  Log::Info("Failed to create room reason: " + message);
  PhotonConnection::Warn(WarningMode::CREATE_ROOM_FAILED);
}

void PhotonRoom::OnJoinedRoom() {
  if (!NetLink::Client().IsMasterClient() || NetLink::Client().players().size() > 1)
    Log::Info("Join Room successfully");
  // A tempItem of 0, its starting value, means no tab was asked for, so the current one stays.
  if (MultiplayerControl::current && tempItem) MultiplayerControl::current->ShowTab(tempItem);
}

void PhotonRoom::OnJoinRoomFailed(int, const std::string& message) {
  Log::Info("Failed to join room reason: " + message);
}

void PhotonRoom::OnLoadScene(const std::string& scene) {
  // the room loads the match scene together; incoming calls wait for it
  if (ScenesManager::Instance)
    ScenesManager::Instance->LoadScene(scene);
  else
    World::Current().LoadScene(scene);
}

void PhotonRoom::OnSceneLoaded(Scene& scene, LoadSceneMode) {
  currentScene = scene.name();
  // Each scene load reaches this point, but only the match scene in an online game resumes the
  // queue. Resuming it after the load means that waiting calls find the scene's objects in place.
  if (currentScene == multiplayerScene && PhotonConnection::IsOnline()) {
    NetLink::Client().SetMessageQueueRunning(true);
    StartRoutine(SyncronizePlayer());
  }
}

Routine PhotonRoom::SyncronizePlayer() {
  if (ScenesManager::Instance)
    ScenesManager::Instance->SetWaitingUI(Helper::GetLocalizeString("WAITING_PLAYER") + "..", true);
  // Counts down once a second, so the wait lasts about ten seconds at most. If the manager is seen
  // in INITIALIZE on the third tick, the counter drops from 7 to 1, the fourth tick brings it to
  // 0, and the wait ends after about four seconds. Initialize is called in both cases.
  int counter = 10;
  for (;;) {
    co_await WaitForSeconds(1.0f);
    counter -= 1;
    if (counter <= 0) break;
    // the countdown already runs: one more second, then on
    if (MultiplayerGameManager::Instance &&
        MultiplayerGameManager::Instance->state == GameState::INITIALIZE)
      counter = 1;
  }
  if (MultiplayerGameManager::Instance) MultiplayerGameManager::Instance->Initialize();
}

}  // namespace ronda
