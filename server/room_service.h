#pragma once
// The room service's rules, apart from the transport: sessions, the lobby and
// its room list, rooms with their players, remote calls, network objects,
// streams, master hand-over, scene loads and chat. The ENet loop (server_host)
// feeds it packets and carries out what it sends. Single-threaded: every call
// comes from the one service loop.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/wire/messages.h"
#include "server/server_config.h"

namespace ronda::server {

using PeerId = uint32_t;

/// What the service needs from the network layer.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual void Send(PeerId peer, uint8_t channel, const wire::Bytes& packet) = 0;
  /// The same packet to several peers (a room's relay); a transport may share
  /// one copy of it between them.
  virtual void SendMany(const PeerId* peers, size_t count, uint8_t channel,
                        const wire::Bytes& packet) {
    for (size_t i = 0; i < count; ++i) Send(peers[i], channel, packet);
  }
  /// Closes the link (after queued packets are sent).
  virtual void Disconnect(PeerId peer) = 0;
};

/// A room as the shared directory of several processes lists it.
struct DirectoryRoom {
  wire::RoomListEntry entry;
  std::string serverId, host;
  int port = 0;
};

/// The lobby shared with other processes (Redis); absent when this process is alone.
class Directory {
 public:
  virtual ~Directory() = default;
  /// Publishes this process's listed rooms and player count.
  virtual void Publish(const std::vector<wire::RoomListEntry>& rooms, int players) = 0;
  /// Rooms held by other processes, and the players online over all of them.
  virtual std::vector<DirectoryRoom> RemoteRooms() = 0;
  virtual int TotalPlayers(int localPlayers) = 0;
};

struct ServiceCounters {
  uint64_t messagesIn = 0, messagesOut = 0, bytesIn = 0, bytesOut = 0;
  uint64_t malformed = 0, refused = 0, rateDropped = 0;
  uint64_t relayedStreams = 0;
};

class RoomService {
 public:
  using Clock = std::function<double()>;  // seconds, steady
  using LogFn = std::function<void(const std::string&)>;

  RoomService(ServerConfig cfg, Transport& transport, Clock clock, LogFn log);
  ~RoomService();

  void OnConnect(PeerId peer);
  void OnPacket(PeerId peer, uint8_t channel, const uint8_t* data, size_t size);
  /// `deliberate`: the client said goodbye; otherwise the link dropped and the
  /// player keeps its room place for the grace time.
  void OnDisconnect(PeerId peer, bool deliberate);
  /// Grace expiry, lobby pushes, directory refresh; call often.
  void Tick();
  /// Tells every client and every room that the service stops.
  void Shutdown(const std::string& reason);

  void SetDirectory(Directory* dir) { directory_ = dir; }

  int RoomCount() const { return int(rooms_.size()); }
  int PlayerCount() const;
  const ServiceCounters& counters() const { return counters_; }
  double Now() const { return clock_(); }
  const ServerConfig& config() const { return cfg_; }

 private:
  struct Session;
  struct Room;
  struct Member;

  void HandleFrame(Session& s, uint8_t channel, const wire::Frame& f);
  template <class M>
  bool Decode(Session& s, const wire::Frame& f, M& m);
  void Malformed(Session& s, const std::string& why);
  void Refuse(Session& s, wire::ErrorCode code, const std::string& why);
  void Fail(Session& s, wire::MsgType op, wire::ErrorCode code, const std::string& why);
  bool RateOk(Session& s, size_t bytes);

  void OnHello(Session& s, wire::Hello& m);
  void OnJoinLobby(Session& s, wire::JoinLobby& m);
  void OnCreateRoom(Session& s, wire::CreateRoom& m);
  void OnJoinRoom(Session& s, const std::string& name, const std::string& password);
  void OnSetPlayerProps(Session& s, wire::SetPlayerProps& m);
  void OnSetRoomFlags(Session& s, wire::SetRoomFlags& m);
  void OnRpc(Session& s, wire::Rpc& m);
  void OnInstantiate(Session& s, wire::Instantiate& m);
  void OnDestroy(Session& s, wire::Destroy& m);
  void OnStream(Session& s, wire::Stream& m);
  void OnLoadScene(Session& s, wire::LoadScene& m);
  void OnChatPublish(Session& s, wire::ChatPublish& m);
  void OnChatPrivate(Session& s, wire::ChatPrivate& m);

  void EnterRoom(Session& s, Room& r, bool created);
  void LeaveRoom(Session& s);
  void RemoveMember(Room& r, int actor);
  void DropSession(Session& s);
  Member* FindMember(Room& r, int actor);
  Member* Master(Room& r);
  wire::PlayerInfo InfoOf(const Member& m) const;
  wire::RoomListEntry ListingOf(const Room& r) const;
  void MarkListing(const Room& r);
  void PushLobby();

  void SendTo(Session& s, const wire::Bytes& packet, uint8_t channel = wire::kChannelReliable);
  template <class M>
  void SendMsg(Session& s, const M& m);
  void SendRoom(Room& r, const wire::Bytes& packet, int exceptActor = 0,
                uint8_t channel = wire::kChannelReliable);
  void Log(const std::string& line) {
    if (log_) log_(line);
  }
  std::string Who(const Session& s) const;

  ServerConfig cfg_;
  Transport& transport_;
  Clock clock_;
  LogFn log_;
  Directory* directory_ = nullptr;

  std::unordered_map<PeerId, std::unique_ptr<Session>> byPeer_;
  std::vector<std::unique_ptr<Session>> parked_;  // dropped, within grace
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::set<std::string> listingChanged_;
  std::map<std::string, std::set<Session*>> chat_;
  double nextLobbyPush_ = 0, nextDirectory_ = 0;
  int lastStatsRooms_ = -1, lastStatsPlayers_ = -1;
  std::vector<DirectoryRoom> remote_;
  ServiceCounters counters_;
  uint64_t tokenSeed_;
  // reused on every packet and relay, so the hot path does not allocate
  std::vector<wire::Frame> frames_;
  std::vector<PeerId> fanout_;
};

}  // namespace ronda::server
