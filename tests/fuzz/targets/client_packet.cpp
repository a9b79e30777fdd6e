// The game client's decoder of what the room service sends: packets through
// RoomClient::ReceivePacket, the path Service() runs for every packet it
// receives. Input: chunks of [u16 length little-endian][packet]. The client
// has no link, so nothing goes out; a Welcome and a RoomJoined in the input
// put it in a room, which makes every message reachable. After each packet
// the game's own follow-ups run: a held queue is let go (as after a scene
// load) and a view id is taken (as when spawning a network object).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/kits/net/room_client.h"
#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

namespace {

struct Checks : net::RoomClientListener {
  net::RoomClient* client = nullptr;
  void OnPlayerEnteredRoom(const net::NetPlayer& p) override {
    FUZZ_CHECK(client->FindPlayer(p.actor) != nullptr);
  }
  void OnPlayerLeftRoom(const net::NetPlayer& p) override {
    FUZZ_CHECK(client->FindPlayer(p.actor) == nullptr);
  }
  void OnLeftRoom() override { FUZZ_CHECK(!client->InRoom() && client->players().empty()); }
  void OnJoinedRoom() override { FUZZ_CHECK(client->InRoom()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  net::RoomClient client;
  Checks checks;
  checks.client = &client;
  client.AddListener(&checks);
  size_t i = 0;
  while (i + 2 <= size) {
    size_t len = size_t(data[i]) | size_t(data[i + 1]) << 8;
    i += 2;
    len = std::min(len, size - i);
    client.ReceivePacket(data + i, len);
    i += len;
    if (!client.messageQueueRunning()) client.SetMessageQueueRunning(true);
    if (client.InRoom()) {
      int id = client.AllocateViewId();
      FUZZ_CHECK(id == 0 || wire::ViewOwner(id) == client.localActor());
      FUZZ_CHECK(id >= 0);
    }
    // the match clock shows this time: a number a float holds
    FUZZ_CHECK(std::isfinite(client.ServerTime()) && std::fabs(client.ServerTime()) < 1e10);
  }
  client.RemoveListener(&checks);
  return 0;
}
