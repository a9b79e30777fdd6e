#pragma once
// Room creation with the form's settings, the room-wide load of the match
// scene and the wait for the other players there. Lives across scene loads
// (the first copy stays).
#include <string>

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/singleton_component.h"
#include "engine/kits/net/room_client.h"

namespace ronda {

class PhotonRoom : public SingletonComponent<PhotonRoom>, public net::RoomClientListener {
 public:
  std::string multiplayerScene = "city_1_scene";
  std::string currentScene;
  int RoomMode = 0, RoomTime = 180, RoomMaxPlayer = 2, RoomLapCount = 2;
  int tempItem = 0;

  void CreateRoom(int itemMode);
  /// The creation request for a name and password (what CreateRoom sends).
  net::RoomOptions Options(const std::string& password) const;
  void OnSceneLoaded(Scene& scene, LoadSceneMode mode);
  Routine SyncronizePlayer();

  void OnCreatedRoom() override;
  void OnCreateRoomFailed(int code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(int code, const std::string& message) override;
  void OnLoadScene(const std::string& scene) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ronda
