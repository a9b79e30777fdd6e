#pragma once
// Connecting to the room service and leaving it, and the one online test the
// whole game branches on. Lives across scene loads (the first copy stays) and
// pumps the network once per frame, so every callback runs on the main thread.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/singleton_component.h"
#include "engine/kits/net/room_client.h"
#include "game/ui/warning_control.h"

namespace ronda {

class PhotonConnection : public SingletonComponent<PhotonConnection>,
                         public net::RoomClientListener {
 public:
  /// "Multiplayer" is 1 and the service reports itself connected and ready.
  static bool IsOnline();
  /// Connect, or leave the current room; then show the item's tab.
  void ConnectedToServer(int itemMode);
  void ShowWarningPanel(int itemMode);
  Routine DisconnectFromServer(int itemMode, bool showWarn);
  /// Disconnects, then loads the garage.
  Routine DisconnectFromPhoton();
  void LeaveRoom();

  /// Shows a warning pop-up (installed by the menu; logged otherwise).
  static inline std::function<void(WarningMode)> onWarning;
  static void Warn(WarningMode mode);
  /// A new random user id in the 36-character GUID form.
  static std::string NewUserId();

  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnDisconnected(const std::string& cause) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace ronda
