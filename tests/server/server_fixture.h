#pragma once
// A real ronda-server process on a loopback port and real clients for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/kits/net/room_client.h"

namespace ronda::testing {

/// Starts build/app/ronda-server with `args` (plus --port 0) and reads its log.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args = {});
  ~ServerProcess();
  int port() const { return port_; }
  int httpPort() const { return httpPort_; }
  bool running() const { return pid_ > 0; }
  /// Everything the server logged so far.
  std::string Log();
  /// Whether the log holds `text` (waiting up to a second for it to arrive).
  bool LogHas(const std::string& text);
  /// Sends SIGTERM and waits; the exit status.
  int Stop();

 private:
  int pid_ = -1;
  int fd_ = -1;
  int port_ = 0, httpPort_ = 0;
  std::thread reader_;
  std::mutex mu_;
  std::string log_;
};

/// A loopback TCP port that was free a moment ago (0 when none could be had).
int FreeTcpPort();
/// A server asked to put its HTTP endpoint on a free port (written to `asked`);
/// tries again when the port was taken in between. Never null; check running().
std::unique_ptr<ServerProcess> StartWithHttp(std::vector<std::string> args = {},
                                             int* asked = nullptr);

/// A RoomClient that records what it heard.
struct Recorder : net::RoomClientListener {
  bool connected = false, inLobby = false, created = false, joined = false, left = false;
  int disconnects = 0;
  std::vector<net::RoomInfo> rooms;  // last state per room name
  int statsRooms = -1, statsPlayers = -1;
  std::vector<int> joinFailures, createFailures, refusals;
  struct Call {
    int sender, viewId;
    std::string name;
    std::vector<net::Value> args;
  };
  std::vector<Call> calls;
  std::vector<int> entered, leftPlayers, masters, destroyed;
  std::vector<std::pair<int, std::string>> instantiated;
  std::vector<std::pair<int, net::Bytes>> streams;
  std::vector<std::string> scenes, chats;
  std::vector<std::pair<int, net::Props>> propUpdates;

  void OnConnectedToMaster() override { connected = true; }
  void OnDisconnected(const std::string&) override {
    connected = false;
    ++disconnects;
  }
  void OnJoinedLobby() override { inLobby = true; }
  void OnRoomListUpdate(const std::vector<net::RoomInfo>& list) override;
  void OnLobbyStatisticsUpdate(int r, int p) override {
    statsRooms = r;
    statsPlayers = p;
  }
  void OnCreatedRoom() override { created = true; }
  void OnCreateRoomFailed(int code, const std::string&) override { createFailures.push_back(code); }
  void OnJoinedRoom() override {
    joined = true;
    left = false;
  }
  void OnJoinRoomFailed(int code, const std::string&) override { joinFailures.push_back(code); }
  void OnLeftRoom() override {
    left = true;
    joined = false;
  }
  void OnPlayerEnteredRoom(const net::NetPlayer& p) override { entered.push_back(p.actor); }
  void OnPlayerLeftRoom(const net::NetPlayer& p) override { leftPlayers.push_back(p.actor); }
  void OnMasterClientSwitched(const net::NetPlayer& p) override { masters.push_back(p.actor); }
  void OnPlayerPropertiesUpdate(const net::NetPlayer& p, const net::Props& c) override {
    propUpdates.emplace_back(p.actor, c);
  }
  void OnRpc(int sender, int viewId, const std::string& name,
             const std::vector<net::Value>& args) override {
    calls.push_back({sender, viewId, name, args});
  }
  void OnInstantiate(int, int viewId, const std::string& t, const std::array<float, 3>&,
                     const std::array<float, 4>&) override {
    instantiated.emplace_back(viewId, t);
  }
  void OnNetDestroy(int viewId) override { destroyed.push_back(viewId); }
  void OnStream(int, int viewId, const net::Bytes& d) override { streams.emplace_back(viewId, d); }
  void OnLoadScene(const std::string& s) override { scenes.push_back(s); }
  void OnChatMessage(const std::string& ch, const std::string& sender, const std::string& text,
                     bool priv) override {
    chats.push_back((priv ? "(P)" : ch + "|") + sender + ":" + text);
  }
  void OnOperationRefused(int, int code, const std::string&) override { refusals.push_back(code); }

  int CallCount(const std::string& name) const;
  const net::RoomInfo* Room(const std::string& name) const;
};

struct TestClient {
  net::RoomClient client;
  Recorder rec;
  explicit TestClient(int port, const std::string& nick = "player",
                      const std::string& version = "1.0", bool chatOnly = false);
  net::RoomClient* operator->() { return &client; }
};

/// Services every client until `done` holds or `seconds` pass; whether it held.
bool PumpUntil(std::vector<TestClient*> clients, const std::function<bool()>& done,
               double seconds = 10);
/// Services the clients for a while (to show that nothing arrives).
void PumpFor(std::vector<TestClient*> clients, double seconds);

/// Connects, joins "myLobby".
bool ConnectToLobby(TestClient& c, std::vector<TestClient*> others = {});

}  // namespace ronda::testing
