#pragma once
// The game's client of the room service (ronda-server): connection, lobby,
// rooms, player properties, remote calls, network objects, observed streams,
// server clock, room-wide scene loads and chat.
//
// Threading: everything, callbacks included, runs on the thread that calls
// Service() (the game's main thread, once per frame). Outgoing reliable
// messages are gathered and sent as one packet per Service() or Flush().
// A dropped link is taken back within the server's grace time: the client
// reconnects with its session token and stays in its room.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/wire/messages.h"

namespace ronda::net {

using wire::Bytes;
using wire::Props;
using wire::RpcTarget;
using wire::Value;

struct NetPlayer {
  int actor = 0;
  int number = -1;  // the player number: distinct in the room, from 0
  std::string nickname, userId;
  Props props;
};

struct RoomInfo {
  std::string name;
  bool removedFromList = false;
  int playerCount = 0, maxPlayers = 0;
  bool isOpen = true;
  bool isLocked = false;  // the room needs a password (the server checks it)
  Props props;            // the lobby-listed properties
};

struct RoomOptions {
  int maxPlayers = 0;
  bool isVisible = true, isOpen = true;
  Props props;
  std::vector<std::string> lobbyKeys;
  std::string password;  // empty = open room
};

/// What the client tells the game. Every method has an empty default.
class RoomClientListener {
 public:
  virtual ~RoomClientListener() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(const std::string& /*cause*/) {}
  virtual void OnJoinedLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void OnLobbyStatisticsUpdate(int /*rooms*/, int /*players*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const NetPlayer& /*player*/) {}
  virtual void OnPlayerLeftRoom(const NetPlayer& /*player*/) {}
  virtual void OnMasterClientSwitched(const NetPlayer& /*newMaster*/) {}
  virtual void OnPlayerPropertiesUpdate(const NetPlayer& /*player*/, const Props& /*changed*/) {}
  virtual void OnRoomFlagsChanged(bool /*open*/, bool /*visible*/) {}
  virtual void OnRpc(int /*sender*/, int /*viewId*/, const std::string& /*name*/,
                     const std::vector<Value>& /*args*/) {}
  virtual void OnInstantiate(int /*owner*/, int /*viewId*/, const std::string& /*templateName*/,
                             const std::array<float, 3>& /*pos*/,
                             const std::array<float, 4>& /*rot*/) {}
  virtual void OnNetDestroy(int /*viewId*/) {}
  virtual void OnStream(int /*sender*/, int /*viewId*/, const Bytes& /*data*/) {}
  /// The master asked the room to load a scene; incoming messages are held
  /// until SetMessageQueueRunning(true).
  virtual void OnLoadScene(const std::string& /*scene*/) {}
  virtual void OnChatSubscribed(const std::string& /*channel*/) {}
  virtual void OnChatMessage(const std::string& /*channel*/, const std::string& /*sender*/,
                             const std::string& /*text*/, bool /*isPrivate*/) {}
  /// The server refused an operation (not master, not owner, too large, ...).
  virtual void OnOperationRefused(int /*op*/, int /*code*/, const std::string& /*message*/) {}
};

struct ClientSettings {
  std::string host = "127.0.0.1";
  int port = 5056;
  std::string appId = "ronda";
  std::string version;
  double connectTimeout = 5;
  bool chatOnly = false;  // this link only chats: the server does not count it as a player
};

class RoomClient {
 public:
  enum class State { Disconnected, Connecting, Connected, Reconnecting };

  RoomClient();
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  void AddListener(RoomClientListener* l);
  void RemoveListener(RoomClientListener* l);

  // --- connection
  bool Connect(const ClientSettings& settings, const std::string& nickname,
               const std::string& userId);
  void Disconnect();
  /// Pumps the network and runs callbacks; call once per frame.
  void Service();
  void Flush();
  /// Decodes one packet the room service sent and acts on its messages, in
  /// order (Service() calls it for every packet received). A malformed packet
  /// is dropped whole; a message that does not decode is skipped.
  void ReceivePacket(const uint8_t* data, size_t size);
  State state() const { return state_; }
  bool IsConnected() const { return state_ != State::Disconnected; }
  /// Connected and authenticated (also while a dropped link is being taken back).
  bool IsConnectedAndReady() const { return ready_; }
  bool InLobby() const { return inLobby_ && !InRoom(); }
  bool InRoom() const { return !roomName_.empty(); }
  int Ping() const;  // round trip in milliseconds
  /// The server's clock in seconds (same value on every client, up to the delay).
  double ServerTime() const;
  const ClientSettings& settings() const { return settings_; }
  const std::string& nickname() const { return nickname_; }
  const std::string& userId() const { return userId_; }
  /// Test seam: drop the link without telling the server (as a lost network).
  void DropLinkForTest();

  // --- lobby
  void JoinLobby(const std::string& name);
  int LobbyRooms() const { return lobbyRooms_; }
  int LobbyPlayers() const { return lobbyPlayers_; }

  // --- rooms
  void CreateRoom(const std::string& name, const RoomOptions& options, bool joinIfExists);
  void JoinRoom(const std::string& name, const std::string& password = "");
  void LeaveRoom();
  void SetRoomFlags(bool open, bool visible);
  const std::string& roomName() const { return roomName_; }
  const Props& roomProps() const { return roomProps_; }
  int roomMaxPlayers() const { return roomMaxPlayers_; }
  bool roomOpen() const { return roomOpen_; }
  bool roomVisible() const { return roomVisible_; }
  const std::vector<NetPlayer>& players() const { return players_; }
  const NetPlayer* localPlayer() const;
  const NetPlayer* FindPlayer(int actor) const;
  int localActor() const { return actor_; }
  int masterActor() const { return master_; }
  bool IsMasterClient() const { return InRoom() && actor_ == master_; }
  void SetLocalPlayerProps(const Props& props);

  // --- calls, objects, streams
  void Rpc(int viewId, const std::string& name, RpcTarget target, const std::vector<Value>& args,
           int targetActor = 0);
  /// A new view id owned by the local player (scene views are below 1000);
  /// 0 when the player has none left or its actor number cannot own ids.
  int AllocateViewId();
  void Instantiate(int viewId, const std::string& templateName, const std::array<float, 3>& pos,
                   const std::array<float, 4>& rot);
  void NetDestroy(int viewId);
  void SendStream(int viewId, const Bytes& data);
  /// Master only: every client of the room loads `scene`; incoming messages
  /// are held here too until SetMessageQueueRunning(true).
  void LoadLevel(const std::string& scene);
  void SetMessageQueueRunning(bool running);
  bool messageQueueRunning() const { return queueRunning_; }

  // --- chat
  void ChatSubscribe(const std::string& channel);
  void ChatPublish(const std::string& channel, const std::string& text);
  void ChatPrivate(const std::string& to, const std::string& text);

 private:
  struct Impl;
  void Dispatch(wire::MsgType type, const uint8_t* p, size_t n);
  void HandleMessage(wire::MsgType type, const uint8_t* p, size_t n);
  template <class M>
  void Queue(const M& m);
  template <class F>
  void Each(F&& f);
  void LinkLost(const std::string& cause);
  void SendHello();
  void ResetRoom();

  std::unique_ptr<Impl> impl_;
  std::vector<RoomClientListener*> listeners_;
  ClientSettings settings_;
  std::string nickname_, userId_, token_;
  State state_ = State::Disconnected;
  bool ready_ = false;
  bool inLobby_ = false;
  std::string lobbyName_;
  int lobbyRooms_ = 0, lobbyPlayers_ = 0;
  std::string roomName_;
  Props roomProps_;
  int roomMaxPlayers_ = 0;
  bool roomOpen_ = true, roomVisible_ = true;
  std::vector<NetPlayer> players_;
  int actor_ = 0, master_ = 0;
  int nextView_ = 1;
  bool queueRunning_ = true;
  std::vector<std::pair<wire::MsgType, Bytes>> held_;
  double clockOffset_ = 0;
  double graceSeconds_ = 0;
  double reconnectUntil_ = 0, nextReconnect_ = 0;
  double nextPing_ = 0;
  double connectDeadline_ = 0;
  std::string pendingJoin_, pendingPassword_;  // after a redirect
  bool redirected_ = false;                    // open the link to settings_ at Service()
};

}  // namespace ronda::net
