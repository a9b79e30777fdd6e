// The room service's decoder and rules on packets from an untrusted client.
// Input: chunks of [u16 length little-endian][packet]; the first byte's low
// bit picks the channel of each chunk. Two clients are already in one room
// (the fuzzed one is the room's second player, not its master), so calls,
// streams, objects, properties, scene loads and chat are all reachable.
#include <cstddef>
#include <cstdint>
#include <set>

#include "server/room_service.h"
#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

namespace {

struct NullTransport : server::Transport {
  std::set<server::PeerId> closed;
  size_t sent = 0;
  void Send(server::PeerId, uint8_t, const wire::Bytes& packet) override { sent += packet.size(); }
  void Disconnect(server::PeerId peer) override { closed.insert(peer); }
};

void Feed(server::RoomService& s, server::PeerId peer, const wire::Bytes& b) {
  s.OnPacket(peer, 0, b.data(), b.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NullTransport t;
  double now = 0;
  server::ServerConfig cfg;
  server::RoomService s(
      cfg, t, [&now] { return now; }, nullptr);
  s.OnConnect(1);
  s.OnConnect(2);
  Feed(s, 1, wire::Encode(wire::Hello{"ronda", "1.0", "master", "m", ""}));
  Feed(s, 2, wire::Encode(wire::Hello{"ronda", "1.0", "fuzz", "f", ""}));
  wire::CreateRoom cr;
  cr.name = "room";
  cr.maxPlayers = 4;
  cr.props = {{"mode", wire::Value(int32_t(0))}};
  cr.lobbyKeys = {"pass", "mode"};
  Feed(s, 1, wire::Encode(cr));
  Feed(s, 2, wire::Encode(wire::JoinRoom{"room", ""}));
  FUZZ_CHECK(s.RoomCount() == 1 && s.PlayerCount() == 2);

  size_t i = 0;
  while (i + 2 <= size && !t.closed.count(2)) {
    size_t len = size_t(data[i]) | size_t(data[i + 1]) << 8;
    i += 2;
    len = std::min(len, size - i);
    uint8_t channel = len > 0 ? (data[i] & 1) : 0;
    s.OnPacket(2, channel, data + i, len);
    i += len;
    now += 0.01;
    s.Tick();
  }
  // whatever was sent, the master and the room are still there and one room only
  FUZZ_CHECK(!t.closed.count(1));
  FUZZ_CHECK(s.RoomCount() == 1);
  s.OnDisconnect(2, false);
  now += 100;  // past the grace time
  s.Tick();
  FUZZ_CHECK(s.PlayerCount() == 1);
  return 0;
}
