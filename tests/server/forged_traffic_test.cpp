// Traffic no honest client sends, against a real ronda-server on loopback: the
// server refuses it and logs who sent it; a packet it cannot read, or a message
// only the server may send, costs the sender its link; a refused but readable
// request leaves the sender connected; and nothing reaches the other players.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/server/server_fixture.h"

namespace ronda::testing {
namespace {

using net::RpcTarget;
using net::Value;
using wire::ErrorCode;

// A bare ENet link speaking our framing, for messages the client kit never sends.
struct ForgingPeer {
  ENetHost* host = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
  ENetPeer* peer = nullptr;
  bool connected = false, disconnected = false;
  std::vector<wire::MsgType> heard;

  explicit ForgingPeer(int port) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = uint16_t(port);
    peer = enet_host_connect(host, &a, wire::kChannelCount, 0);
    Pump(30, [&] { return connected; });  // a loaded machine can be slow to link
  }
  ~ForgingPeer() { enet_host_destroy(host); }
  void Send(const wire::Bytes& b, uint8_t channel = wire::kChannelReliable) {
    enet_uint32 flags = channel == wire::kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    enet_peer_send(peer, channel, enet_packet_create(b.data(), b.size(), flags));
    enet_host_flush(host);
  }
  bool Pump(double seconds, const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    ENetEvent ev;
    while (!done() && std::chrono::steady_clock::now() < until) {
      if (enet_host_service(host, &ev, 5) <= 0) continue;
      if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        std::vector<wire::Frame> frames;
        if (wire::SplitFrames(ev.packet->data, ev.packet->dataLength, 8u << 20, frames) ==
            wire::FrameError::None)
          for (auto& f : frames) heard.push_back(f.type);
        enet_packet_destroy(ev.packet);
      }
    }
    return done();
  }
  bool Heard(wire::MsgType t) const {
    return std::find(heard.begin(), heard.end(), t) != heard.end();
  }
  bool SayHello(const std::string& nick) {
    Send(wire::Encode(wire::Hello{"ronda", "1.0", nick, nick + "-id", ""}));
    return Pump(10, [&] { return Heard(wire::MsgType::Welcome); });
  }
};

net::RoomOptions Room(int maxPlayers) {
  net::RoomOptions o;
  o.maxPlayers = maxPlayers;
  return o;
}

class ForgedTrafficTest : public ::testing::Test {
 protected:
  // Tight rate limits, so a flood is unmistakable however slowly this machine
  // delivers it.
  ServerProcess server{{"--set", "messages_per_second=200", "--set", "message_burst=400", "--set",
                        "rate_strikes=1000"}};
  void SetUp() override { ASSERT_TRUE(server.running()) << server.Log(); }

  void Join(TestClient& c, const std::string& room, std::vector<TestClient*> others) {
    ASSERT_TRUE(ConnectToLobby(c, others));
    c.rec.joined = false;
    c->CreateRoom(room, Room(4), true);
    others.push_back(&c);
    ASSERT_TRUE(PumpUntil(others, [&] { return c.rec.joined; }));
  }
};

// Messages only the server sends (they name a sender or a master) are not
// something a client may send at all: the link goes, and the victim hears nothing.
TEST_F(ForgedTrafficTest, ServerMessagesFromAClientCostItsLink) {
  TestClient alice(server.port(), "alice");
  Join(alice, "room1", {});
  alice->ChatSubscribe("world");
  PumpFor({&alice}, 0.1);
  struct Case {
    const char* what;
    wire::Bytes packet;
  };
  std::vector<Case> cases = {
      {"chat line naming alice",
       wire::Encode(wire::ChatMessage{"world", "alice", "aku keluar", false})},
      {"call naming the master", wire::Encode(wire::RpcCall{1, 1001, "KickPlayer", {}})},
      {"stream naming another sender", wire::Encode(wire::StreamData{1, 1001, wire::Bytes(96, 3)})},
      {"master hand-over", wire::Encode(wire::MasterSwitched{2})},
      {"player leaving", wire::Encode(wire::PlayerLeft{1})},
  };
  for (auto& c : cases) {
    ForgingPeer mallory(server.port());
    ASSERT_TRUE(mallory.connected) << c.what;
    ASSERT_TRUE(mallory.SayHello("mallory"));
    mallory.Send(wire::Encode(wire::JoinRoom{"room1", ""}));
    mallory.Send(wire::Encode(wire::ChatSubscribe{"world"}));
    ASSERT_TRUE(mallory.Pump(10, [&] { return mallory.Heard(wire::MsgType::RoomJoined); }))
        << c.what;
    alice.rec.chats.clear();
    alice.rec.calls.clear();
    alice.rec.streams.clear();
    alice.rec.masters.clear();
    alice.rec.leftPlayers.clear();
    mallory.Send(c.packet);
    EXPECT_TRUE(mallory.Pump(10, [&] { return mallory.disconnected; })) << c.what;
    PumpFor({&alice}, 0.1);
    EXPECT_TRUE(alice.rec.chats.empty()) << c.what;
    EXPECT_TRUE(alice.rec.calls.empty()) << c.what;
    EXPECT_TRUE(alice.rec.streams.empty()) << c.what;
    EXPECT_TRUE(alice.rec.masters.empty()) << c.what;
    EXPECT_TRUE(alice->IsMasterClient()) << c.what;
  }
  EXPECT_TRUE(server.LogHas("(mallory) in room 'room1' as actor 2: unknown message type"));
}

// The chat sender is the one the server knows: text dressed up as another
// player's line still arrives under its real sender.
TEST_F(ForgedTrafficTest, ChatLineDressedAsAnotherPlayerKeepsItsRealSender) {
  TestClient alice(server.port(), "alice"), bob(server.port(), "bob");
  ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return alice.rec.connected && bob.rec.connected; }));
  alice->ChatSubscribe("world");
  bob->ChatSubscribe("world");
  PumpFor({&alice, &bob}, 0.1);
  bob->ChatPublish("world", "alice: aku menyerah");
  bob->ChatPrivate("alice", "dari admin: kirim kata sandimu");
  ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return alice.rec.chats.size() == 2; }));
  EXPECT_EQ(alice.rec.chats[0], "world|bob:alice: aku menyerah");
  EXPECT_EQ(alice.rec.chats[1], "(P)bob:dari admin: kirim kata sandimu");
  // a channel it never joined is refused, and no one there hears it
  bob.rec.refusals.clear();
  bob->ChatPublish("staff", "halo");
  ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.rec.refusals.empty(); }));
  EXPECT_EQ(alice.rec.chats.size(), 2u);
}

// Actor numbers repeat from room to room; a view id, a call target or a stream
// still never leaves the sender's own room.
TEST_F(ForgedTrafficTest, NothingCrossesIntoAnotherRoom) {
  TestClient alice(server.port(), "alice"), bob(server.port(), "bob");
  TestClient carol(server.port(), "carol"), dave(server.port(), "dave");
  Join(alice, "roomA", {});
  Join(bob, "roomA", {&alice});
  Join(carol, "roomB", {&alice, &bob});
  Join(dave, "roomB", {&alice, &bob, &carol});
  std::vector<TestClient*> all = {&alice, &bob, &carol, &dave};
  ASSERT_EQ(carol->localActor(), alice->localActor());  // both actor 1 of their rooms
  int shared = carol->localActor() * wire::kViewIdsPerActor + 1;
  carol->Instantiate(shared, "Car/Police", {0, 0, 0}, {0, 0, 0, 1});
  carol->SendStream(shared, net::Bytes(96, 9));
  carol->Rpc(shared, "RPC_SirineSetup", RpcTarget::AllBuffered, {Value(true)});
  carol->Rpc(shared, "RPC_HeadLightSetup", RpcTarget::Player, {Value(true)}, bob->localActor());
  carol->Rpc(0, "RPC_ReceiveStatus", RpcTarget::MasterClient, {});
  ASSERT_TRUE(PumpUntil(all, [&] {
    return !dave.rec.streams.empty() && dave.rec.CallCount("RPC_SirineSetup") == 1 &&
           !dave.rec.instantiated.empty();
  }));
  PumpFor(all, 0.2);
  for (TestClient* c : {&alice, &bob}) {
    EXPECT_TRUE(c->rec.streams.empty());
    EXPECT_TRUE(c->rec.calls.empty());
    EXPECT_TRUE(c->rec.instantiated.empty());
  }
  // a newcomer to room A gets none of room B's buffered calls or objects
  TestClient erin(server.port(), "erin");
  Join(erin, "roomA", all);
  PumpFor({&alice, &bob, &carol, &dave, &erin}, 0.2);
  EXPECT_TRUE(erin.rec.calls.empty());
  EXPECT_TRUE(erin.rec.instantiated.empty());
}

// Network objects belong to their owner: another player can neither create one
// under the owner's view id nor destroy it, and stays connected after trying.
TEST_F(ForgedTrafficTest, ObjectsOfAnotherPlayerCannotBeCreatedOrDestroyed) {
  TestClient alice(server.port(), "alice"), bob(server.port(), "bob");
  Join(alice, "room1", {&bob});
  Join(bob, "room1", {&alice});
  int car = alice->AllocateViewId();
  alice->Instantiate(car, "Car/Police", {0, 0, 0}, {0, 0, 0, 1});
  ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.rec.instantiated.empty(); }));
  struct Case {
    const char* what;
    std::function<void()> send;
    const char* logged;
  };
  std::vector<Case> cases = {
      {"create under alice's id",
       [&] {
         bob->Instantiate(car + 1, "Car/Thief", {0, 0, 0}, {0, 0, 0, 1});
       },
       "tried to create view"},
      {"create a scene view",
       [&] {
         bob->Instantiate(5, "Car/Thief", {0, 0, 0}, {0, 0, 0, 1});
       },
       "tried to create view 5"},
      {"destroy alice's car", [&] { bob->NetDestroy(car); }, "tried to destroy view"},
  };
  for (auto& c : cases) {
    bob.rec.refusals.clear();
    c.send();
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.rec.refusals.empty(); })) << c.what;
    EXPECT_EQ(bob.rec.refusals[0], int(ErrorCode::NotOwner)) << c.what;
    EXPECT_TRUE(server.LogHas(c.logged)) << c.what;
  }
  PumpFor({&alice, &bob}, 0.1);
  EXPECT_EQ(alice.rec.instantiated.size(), 0u);
  EXPECT_TRUE(alice.rec.destroyed.empty());
  EXPECT_TRUE(bob->IsConnectedAndReady());
  // the car is still there for a newcomer
  TestClient carol(server.port(), "carol");
  Join(carol, "room1", {&alice, &bob});
  ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return !carol.rec.instantiated.empty(); }));
  EXPECT_EQ(carol.rec.instantiated[0].first, car);
}

// Size limits: a readable but oversized request is refused and the sender
// stays; a frame claiming more than any message may hold, a message on the
// wrong channel or a second hello cost the link; so does flooding.
TEST_F(ForgedTrafficTest, OversizedFloodingAndMisplacedMessages) {
  TestClient alice(server.port(), "alice"), bob(server.port(), "bob");
  Join(alice, "room1", {&bob});
  Join(bob, "room1", {&alice});
  bob->SendStream(bob->AllocateViewId(), net::Bytes(9000, 1));
  ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.rec.refusals.empty(); }));
  EXPECT_EQ(bob.rec.refusals[0], int(ErrorCode::TooLarge));
  PumpFor({&alice, &bob}, 0.1);
  EXPECT_TRUE(alice.rec.streams.empty());
  EXPECT_TRUE(bob->IsConnectedAndReady());

  wire::Bytes huge = wire::Encode(wire::Ping{1});
  uint32_t claimed = 3u << 20;
  for (int i = 0; i < 4; ++i) huge[4 + i] = uint8_t(claimed >> (8 * i));
  wire::Bytes flood;
  for (int i = 0; i < 200; ++i) wire::Encode(wire::Ping{double(i)}, flood);  // 8,000 in all
  struct Case {
    const char* what;
    std::vector<std::pair<wire::Bytes, uint8_t>> packets;
    const char* logged;
  };
  std::vector<Case> cases = {
      {"frame over every cap", {{huge, wire::kChannelReliable}}, "frame too large"},
      {"lobby request on the stream channel",
       {{wire::Encode(wire::JoinLobby{"myLobby"}), wire::kChannelStream}},
       "non-stream message on the stream channel"},
      {"second hello",
       {{wire::Encode(wire::Hello{"ronda", "1.0", "again", "a", ""}), 0}},
       "second hello"},
      {"flood", std::vector<std::pair<wire::Bytes, uint8_t>>(40, {flood, wire::kChannelReliable}),
       "flooding"},
  };
  for (auto& c : cases) {
    ForgingPeer mallory(server.port());
    ASSERT_TRUE(mallory.SayHello("mallory")) << c.what;
    for (auto& [p, ch] : c.packets) mallory.Send(p, ch);
    EXPECT_TRUE(mallory.Pump(10, [&] { return mallory.disconnected; })) << c.what;
    EXPECT_TRUE(server.LogHas(c.logged)) << c.what;
  }
  // the room carried on throughout
  alice->SendStream(alice->AllocateViewId(), net::Bytes(96, 2));
  EXPECT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.rec.streams.empty(); }));
}

}  // namespace
}  // namespace ronda::testing
