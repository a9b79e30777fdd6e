// The room service end to end: a real ronda-server process, real clients on loopback.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "tests/server/server_fixture.h"

namespace ronda::testing {
namespace {

using net::Props;
using net::RpcTarget;
using net::Value;
using wire::ErrorCode;

// Builds the options for the rooms in these tests: four integer properties, plus two lobby keys
// that pick what the room list may show. The password goes into its own field and is not copied
// into the properties.
net::RoomOptions Options(int maxPlayers, const std::string& password = "") {
  net::RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.password = password;
  o.props = {{"mode", Value(int32_t(0))},
             {"lap", Value(int32_t(2))},
             {"time", Value(int32_t(180))},
             {"maxpl", Value(int32_t(maxPlayers))}};
  // No property named pass is set above, so of the four that are, mode is the one the lobby list
  // should carry.
  o.lobbyKeys = {"pass", "mode"};
  return o;
}

// GoogleTest builds a new fixture for each test, so each one gets its own server process and the
// same room and player names can be used again. A server that did not start fails SetUp, and the
// test body is then skipped.
class RoomServiceTest : public ::testing::Test {
 protected:
  ServerProcess server;
  void SetUp() override { ASSERT_TRUE(server.running()) << server.Log(); }

  // creates `room` with `a` and joins `b` into it
  void TwoInRoom(TestClient& a, TestClient& b, const std::string& room = "room1", int max = 2) {
    // a creates the room, so it becomes the master with number 0, and b gets number 1. Tests that
    // let a third player in pass a max of 3, since the default of 2 leaves the room full.
    ASSERT_TRUE(ConnectToLobby(a, {&b}));
    ASSERT_TRUE(ConnectToLobby(b, {&a}));
    a->CreateRoom(room, Options(max), false);
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.joined; }));
    b->JoinRoom(room);
    // Waiting for b's join alone is not enough: a must have heard of b too, or a test that looks b
    // up on a's side could run too early.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.joined && !a.rec.entered.empty(); }));
  }
};

TEST_F(RoomServiceTest, LobbyListsRoomsWithLockedFlagAndStatistics) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  ASSERT_TRUE(ConnectToLobby(a, {&b}));
  ASSERT_TRUE(ConnectToLobby(b, {&a}));
  a->CreateRoom("open room", Options(2), false);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.created && b.rec.Room("open room"); }));
  // alice's lobby-chat link is the same player, not a fourth one
  TestClient chat(server.port(), "alice", "1.0", true);
  ASSERT_TRUE(PumpUntil({&a, &b, &chat}, [&] { return chat.rec.connected; }));
  TestClient c(server.port(), "carol");
  ASSERT_TRUE(ConnectToLobby(c, {&a, &b, &chat}));
  c->CreateRoom("secret", Options(3, "Kunci"), false);
  ASSERT_TRUE(PumpUntil({&a, &b, &c, &chat}, [&] { return b.rec.Room("secret") != nullptr; }));
  const net::RoomInfo* open = b.rec.Room("open room");
  const net::RoomInfo* locked = b.rec.Room("secret");
  EXPECT_FALSE(open->isLocked);
  EXPECT_TRUE(locked->isLocked);
  EXPECT_EQ(open->playerCount, 1);
  EXPECT_EQ(open->maxPlayers, 2);
  // only the lobby keys travel, and never the password
  EXPECT_EQ(locked->props.count("mode"), 1u);
  EXPECT_EQ(locked->props.count("lap"), 0u);
  EXPECT_EQ(locked->props.count("pass"), 0u);
  // Four links are open under three names, so the count to wait for is 3.
  ASSERT_TRUE(PumpUntil({&a, &b, &c, &chat},
                        [&] { return b.rec.statsRooms == 2 && b.rec.statsPlayers == 3; }));
  // The count might pass through 3 on its way up, so pump on and look again: a chat link counted
  // as a player would make it 4.
  PumpFor({&a, &b, &c, &chat}, 0.3);
  EXPECT_EQ(b.rec.statsPlayers, 3);
  // a room that empties leaves every list
  a->LeaveRoom();
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return !b.rec.Room("open room"); }));
}

TEST_F(RoomServiceTest, PasswordCheckedByTheServer) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  ASSERT_TRUE(ConnectToLobby(a, {&b}));
  ASSERT_TRUE(ConnectToLobby(b, {&a}));
  a->CreateRoom("secret", Options(2, "Kunci"), false);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.joined; }));
  struct Case {
    std::string typed;
    bool joins;
  };
  // The right password comes last because b.rec.joined is not reset between rounds. The wrong ones
  // are empty, differ in letter case or carry a trailing space, so the comparison has to be exact.
  for (const Case& c :
       {Case{"", false}, Case{"kunci", false}, Case{"Kunci ", false}, Case{"Kunci", true}}) {
    // Without this the wait below would end at once on the refusal left from the round before.
    b.rec.joinFailures.clear();
    b->JoinRoom("secret", c.typed);
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.joined || !b.rec.joinFailures.empty(); }))
        << c.typed;
    EXPECT_EQ(b.rec.joined, c.joins) << "typed '" << c.typed << "'";
    if (!c.joins) {
      EXPECT_EQ(b.rec.joinFailures[0], int(ErrorCode::WrongPassword));
    }
  }
  EXPECT_TRUE(server.LogHas("wrong password for room 'secret'"));
}

TEST_F(RoomServiceTest, JoinRefusedWhenFullClosedOrMissing) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob"), c(server.port(), "carol");
  TwoInRoom(a, b);
  ASSERT_TRUE(ConnectToLobby(c, {&a, &b}));
  // Both joins go out without waiting in between, and the answers are expected in the order sent:
  // index 0 for the full room, index 1 for the missing one.
  c->JoinRoom("room1");
  c->JoinRoom("nowhere");
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.rec.joinFailures.size() == 2; }));
  EXPECT_EQ(c.rec.joinFailures[0], int(ErrorCode::RoomFull));
  EXPECT_EQ(c.rec.joinFailures[1], int(ErrorCode::RoomNotFound));
  // a second create of the same name fails; join-or-create joins instead
  c->CreateRoom("room1", Options(2), false);
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return !c.rec.createFailures.empty(); }));
  EXPECT_EQ(c.rec.createFailures[0], int(ErrorCode::RoomExists));
}

TEST_F(RoomServiceTest, PlayerPropertiesReachEveryone) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b);
  EXPECT_EQ(a->players().size(), 2u);
  // The number counts from 0 in a fresh room and is not the actor number, which starts at 1: alice
  // is number 0 and actor 1, bob number 1 and actor 2.
  EXPECT_EQ(b->localPlayer()->number, 1);
  EXPECT_EQ(a->localPlayer()->number, 0);
  EXPECT_TRUE(a->IsMasterClient());
  b->SetLocalPlayerProps({{"Team", Value(int32_t(1))}, {"Ready", Value(int32_t(1))}});
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !a.rec.propUpdates.empty(); }));
  EXPECT_EQ(a.rec.propUpdates[0].first, b->localActor());
  // std::get throws if the value holds another type, so the reader has to ask for the same int32_t
  // that bob stored.
  EXPECT_EQ(std::get<int32_t>(a->FindPlayer(b->localActor())->props.at("Team")), 1);
}

TEST_F(RoomServiceTest, CallTargetsAndBufferedCallsOfALeaver) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b, "room1", 3);
  // View 1 lies below the players' own ranges, which start at kViewIdsPerActor for actor 1, so
  // both players can call on it without owning it.
  a->Rpc(1, "ToAll", RpcTarget::All, {Value(int32_t(7))});
  a->Rpc(1, "ToOthers", RpcTarget::Others, {});
  b->Rpc(1, "ToMaster", RpcTarget::MasterClient, {});
  a->Rpc(1, "ToBob", RpcTarget::Player, {}, b->localActor());
  b->Rpc(1, "BufferedByBob", RpcTarget::AllBuffered, {Value(std::string("x"))});
  a->Rpc(1, "BufferedByAlice", RpcTarget::AllBuffered, {});
  // each sender's last call reached both: alice's and bob's streams arrive in no set order
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return a.rec.CallCount("BufferedByAlice") == 1 && a.rec.CallCount("BufferedByBob") == 1 &&
           b.rec.CallCount("BufferedByAlice") == 1 && b.rec.CallCount("BufferedByBob") == 1;
  }));
  // The zero counts below can be checked at once because each sender's buffered call went out
  // last: when it has arrived, the sender's earlier calls have had their turn. A ToOthers echoed
  // to alice, for example, would have come before BufferedByAlice.
  EXPECT_EQ(a.rec.CallCount("ToAll"), 1);
  EXPECT_EQ(b.rec.CallCount("ToAll"), 1);
  EXPECT_EQ(a.rec.CallCount("ToOthers"), 0);
  EXPECT_EQ(b.rec.CallCount("ToOthers"), 1);
  EXPECT_EQ(a.rec.CallCount("ToMaster"), 1);
  EXPECT_EQ(b.rec.CallCount("ToMaster"), 0);
  EXPECT_EQ(b.rec.CallCount("ToBob"), 1);
  for (auto& c : b.rec.calls) {
    if (c.name == "ToAll") {
      EXPECT_EQ(c.sender, a->localActor());
    }
  }
  // bob leaves: his buffered call is gone for a late joiner, alice's stays
  b->LeaveRoom();
  // Alice hearing of the departure shows that the server has dealt with it, so carol cannot join
  // while bob still counts as present.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !a.rec.leftPlayers.empty(); }));
  TestClient c(server.port(), "carol");
  ASSERT_TRUE(ConnectToLobby(c, {&a, &b}));
  c->JoinRoom("room1");
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.rec.CallCount("BufferedByAlice") == 1; }));
  // Alice's call says nothing about when a leftover call of bob's would come, so allow it some
  // time before checking that there is none.
  PumpFor({&a, &b, &c}, 0.1);
  EXPECT_EQ(c.rec.CallCount("BufferedByBob"), 0);
}

TEST_F(RoomServiceTest, NetworkObjectsGoWithTheirOwner) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b, "room1", 3);
  int v = b->AllocateViewId();
  // The owner can be worked out from the id itself, with no lookup: the ids of an actor start at
  // its number times kViewIdsPerActor.
  EXPECT_EQ(wire::ViewOwner(v), b->localActor());
  b->Instantiate(v, "Car/Police", {1, 2, 3}, {0, 0, 0, 1});
  b->Rpc(v, "RPC_SirineSetup", RpcTarget::AllBuffered, {Value(true)});
  ASSERT_TRUE(PumpUntil(
      {&a, &b}, [&] { return !a.rec.instantiated.empty() && a.rec.CallCount("RPC_SirineSetup"); }));
  EXPECT_EQ(a.rec.instantiated[0].second, "Car/Police");
  // a late joiner gets the object and its buffered call
  TestClient c(server.port(), "carol");
  ASSERT_TRUE(ConnectToLobby(c, {&a, &b}));
  c->JoinRoom("room1");
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] {
    return c.rec.CallCount("RPC_SirineSetup") == 1 && !c.rec.instantiated.empty();
  }));
  b->LeaveRoom();
  // Bob sends no destroy of his own; leaving is enough. Carol must hear it too, although she knows
  // the car just from the replay she got on joining.
  ASSERT_TRUE(PumpUntil({&a, &b, &c},
                        [&] { return !a.rec.destroyed.empty() && !c.rec.destroyed.empty(); }));
  EXPECT_EQ(a.rec.destroyed[0], v);
}

TEST_F(RoomServiceTest, StreamsRelayedOnlyForOwnViews) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b);
  int mine = a->AllocateViewId();
  a->SendStream(mine, net::Bytes(96, 7));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !b.rec.streams.empty(); }));
  // A recorded stream is a pair of view id and payload, so this checks the id and the next line
  // the size, 96 bytes as sent.
  EXPECT_EQ(b.rec.streams[0].first, mine);
  EXPECT_EQ(b.rec.streams[0].second.size(), 96u);
  EXPECT_TRUE(a.rec.streams.empty());
  // forged: alice streams for bob's view
  int bobs = b->localActor() * wire::kViewIdsPerActor + 1;
  b.rec.streams.clear();
  a->SendStream(bobs, net::Bytes(96, 1));
  // The refusal goes to alice, the sender, and shows that the server has judged the packet, which
  // is why bob's empty list is checked after it.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !a.rec.refusals.empty(); }));
  EXPECT_EQ(a.rec.refusals[0], int(ErrorCode::NotOwner));
  EXPECT_TRUE(b.rec.streams.empty());
  EXPECT_TRUE(server.LogHas("streamed for view " + std::to_string(bobs) + " it does not own"));
}

TEST_F(RoomServiceTest, ForgedCallsRefusedAndLogged) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b, "room1", 3);
  // The id is computed rather than allocated, and no object is created under it: ownership follows
  // from the number alone.
  int alicesCar = a->localActor() * wire::kViewIdsPerActor + 1;
  struct Case {
    std::string name;
    int viewId;
    RpcTarget target;
    ErrorCode code;
    std::string logged;
  };
  // The first six rows are refused because bob is not the master, and they use low view ids as
  // well as alice's own. The last is a call any owner may make, refused because the view is
  // alice's. A new master-only call needs a row here with the text the server logs.
  std::vector<Case> cases = {
      {"KickPlayer", 2, RpcTarget::Player, ErrorCode::NotMaster,
       "is not the master and sent 'KickPlayer'"},
      {"RPC_ChaseGameIsEnd", 3, RpcTarget::All, ErrorCode::NotMaster, "sent 'RPC_ChaseGameIsEnd'"},
      {"CorrectedTimeAndPosition", alicesCar, RpcTarget::All, ErrorCode::NotMaster,
       "sent 'CorrectedTimeAndPosition'"},
      {"RPC_StartCountdownTimer", 3, RpcTarget::AllBuffered, ErrorCode::NotMaster,
       "sent 'RPC_StartCountdownTimer'"},
      {"ChangeNetworkedStartHour", 4, RpcTarget::AllBuffered, ErrorCode::NotMaster,
       "sent 'ChangeNetworkedStartHour'"},
      {"RPC_ChangeNetworkedRainSystem", 4, RpcTarget::All, ErrorCode::NotMaster,
       "sent 'RPC_ChangeNetworkedRainSystem'"},
      {"RPC_SirineSetup", alicesCar, RpcTarget::All, ErrorCode::NotOwner,
       "for view " + std::to_string(alicesCar)},
  };
  for (auto& c : cases) {
    // Both lists are cleared for each case, so the refusal at index 0 and the call count belong to
    // this call and not to an earlier one.
    b.rec.refusals.clear();
    a.rec.calls.clear();
    b->Rpc(c.viewId, c.name, c.target, {}, a->localActor());
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !b.rec.refusals.empty(); })) << c.name;
    EXPECT_EQ(b.rec.refusals[0], int(c.code)) << c.name;
    // A refusal does not by itself prove that the call was held back, so give a stray copy time to
    // reach alice.
    PumpFor({&a, &b}, 0.05);
    EXPECT_EQ(a.rec.CallCount(c.name), 0) << c.name;
    EXPECT_TRUE(server.LogHas(c.logged)) << c.logged;
  }
  // the master may do all of it
  a->Rpc(2, "KickPlayer", RpcTarget::Player, {}, b->localActor());
  a->Rpc(alicesCar + 0, "CorrectedTimeAndPosition", RpcTarget::All, {Value(int32_t(1))});
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return b.rec.CallCount("KickPlayer") == 1 && b.rec.CallCount("CorrectedTimeAndPosition") == 1;
  }));
  // a non-master cannot close the room or load a scene either
  b.rec.refusals.clear();
  // Each of the two requests must bring its own refusal, hence the wait for 2; alice's view of the
  // room then has to be unchanged.
  b->SetRoomFlags(false, false);
  b->LoadLevel("city_1_scene");
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.refusals.size() == 2; }));
  EXPECT_TRUE(a.rec.scenes.empty());
  EXPECT_TRUE(a->roomOpen());
}

TEST_F(RoomServiceTest, MasterGoesToLowestRemainingNumber) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob"), c(server.port(), "carol");
  TwoInRoom(a, b, "room1", 3);
  ASSERT_TRUE(ConnectToLobby(c, {&a, &b}));
  c->JoinRoom("room1");
  // The one entry in bob's list is carol: his own arrival is not recorded there, and alice was in
  // the room before him.
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.rec.joined && b.rec.entered.size() == 1; }));
  // bob (number 1) leaves, then alice (0): carol is number 2 and alone; before that,
  // after alice leaves with bob and carol present, bob becomes master
  a->LeaveRoom();
  // Bob and carol must both have heard of the change, since each one's idea of the master is
  // checked below.
  ASSERT_TRUE(
      PumpUntil({&a, &b, &c}, [&] { return !b.rec.masters.empty() && !c.rec.masters.empty(); }));
  EXPECT_EQ(b.rec.masters[0], b->localActor());
  EXPECT_TRUE(b->IsMasterClient());
  EXPECT_FALSE(c->IsMasterClient());
  // a newcomer takes the freed number 0 but the master stays
  TestClient d(server.port(), "dave");
  ASSERT_TRUE(ConnectToLobby(d, {&a, &b, &c}));
  d->JoinRoom("room1");
  ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] { return d.rec.joined; }));
  // Numbers are reused but the master is not chosen again on a join: dave gets 0, lower than bob's
  // 1, and bob stays master. The room holds 3, so dave fits in because alice has left.
  EXPECT_EQ(d->localPlayer()->number, 0);
  EXPECT_EQ(d->masterActor(), b->localActor());
}

TEST_F(RoomServiceTest, SceneLoadHoldsCallsUntilResumed) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b);
  a->SetRoomFlags(false, false);
  a->LoadLevel("city_1_scene");
  // Sent right after the scene load, so it reaches clients that are still loading; a call run then
  // would look for objects the new scene has not made yet.
  a->Rpc(5, "RPC_ConfirmLoad", RpcTarget::All, {});
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !b.rec.scenes.empty(); }));
  PumpFor({&a, &b}, 0.1);
  EXPECT_EQ(b.rec.scenes[0], "city_1_scene");
  EXPECT_EQ(b.rec.CallCount("RPC_ConfirmLoad"), 0);  // held
  EXPECT_FALSE(b->roomOpen());
  b->SetMessageQueueRunning(true);
  // No pump comes between the two lines, so the held call has to be delivered inside
  // SetMessageQueueRunning itself.
  EXPECT_EQ(b.rec.CallCount("RPC_ConfirmLoad"), 1);
  // The caller is held as well: starting a load stops alice's own queue, and her copy of a call to
  // All waits until she resumes, whatever bob does.
  EXPECT_EQ(a.rec.CallCount("RPC_ConfirmLoad"), 0);
  a->SetMessageQueueRunning(true);
  EXPECT_EQ(a.rec.CallCount("RPC_ConfirmLoad"), 1);
}

TEST_F(RoomServiceTest, ServerClockAgreesAcrossClients) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.connected && b.rec.connected; }));
  // Connecting is not enough for a close match, so let the clients run a little before their
  // clocks are compared to within 20 ms.
  PumpFor({&a, &b}, 0.3);
  EXPECT_NEAR(a->ServerTime(), b->ServerTime(), 0.02);
  // against the time that really passed: a loaded machine may pump longer than asked
  auto start = std::chrono::steady_clock::now();
  double t0 = a->ServerTime();
  PumpFor({&a, &b}, 0.2);
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // If the pump asked for 0.2 s takes 0.35 s, the clock should have moved on by 0.35 s, give or
  // take 0.05 s; comparing with 0.2 would fail on a slow machine.
  EXPECT_NEAR(a->ServerTime() - t0, elapsed, 0.05);
}

TEST_F(RoomServiceTest, ChatSenderNamedByTheServer) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob"), c(server.port(), "carol");
  ASSERT_TRUE(PumpUntil({&a, &b, &c},
                        [&] { return a.rec.connected && b.rec.connected && c.rec.connected; }));
  a->ChatSubscribe("world");
  b->ChatSubscribe("world");
  c->ChatSubscribe("other");
  // Nothing is awaited that confirms a subscription, so allow time for it to take effect before
  // the first line is published.
  PumpFor({&a, &b, &c}, 0.1);
  a->ChatPublish("world", "halo <b>semua</b>");
  b->ChatPrivate("alice", "psst");
  ASSERT_TRUE(
      PumpUntil({&a, &b, &c}, [&] { return b.rec.chats.size() == 1 && a.rec.chats.size() == 2; }));
  // Channel lines are recorded as channel, bar, sender, colon and text, private ones with (P) in
  // front. The sender is checked against the nick of the link, and the markup must come through
  // unchanged.
  EXPECT_EQ(b.rec.chats[0], "world|alice:halo <b>semua</b>");
  EXPECT_EQ(a.rec.chats[1], "(P)bob:psst");
  EXPECT_TRUE(c.rec.chats.empty());
}

TEST_F(RoomServiceTest, BadHelloRefused) {
  struct Case {
    std::string nick, version;
    bool ok;
  };
  for (auto& c : {Case{"", "1.0", false}, Case{std::string(40, 'x'), "1.0", false},
                  Case{"ok", "1.0", true}}) {
    TestClient t(server.port(), c.nick, c.version);
    // Either outcome ends the wait, so a nick that is wrongly accepted or refused shows up in the
    // check below and not as a timeout. The refused nicks are an empty one and one of 40
    // characters.
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.rec.connected || !t.rec.refusals.empty(); }));
    EXPECT_EQ(t.rec.connected, c.ok) << c.nick;
  }
}

// Raw ENet peer for packets the client kit would never send.
struct RawPeer {
  // A null address makes this a client host that accepts no connections; it has room for one peer,
  // and the two zeros leave bandwidth unlimited.
  ENetHost* host = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
  ENetPeer* peer = nullptr;
  bool disconnected = false;
  explicit RawPeer(int port) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = uint16_t(port);
    peer = enet_host_connect(host, &a, wire::kChannelCount, 0);
    // ENet drops what is sent before the link is up, so wait for it (a loaded machine is slow)
    ENetEvent ev;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop watches the peer's state and not the connect event, and servicing the host is what
    // moves that state on. After 30 seconds it gives up without reporting it.
    while (peer->state != ENET_PEER_STATE_CONNECTED && std::chrono::steady_clock::now() < until)
      if (enet_host_service(host, &ev, 10) > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE)
        enet_packet_destroy(ev.packet);
  }
  // Destroying the host frees the peer with it, so peer must not be used afterwards.
  ~RawPeer() { enet_host_destroy(host); }
  void Send(const wire::Bytes& b, uint8_t ch = 0) {
    // This puts the packet in ENet's queue and does not send it; it leaves when the host is next
    // serviced, which WaitDisconnect does.
    enet_peer_send(peer, ch, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
  }
  // Services the link until it goes down or the time runs out, so it also carries out what Send
  // queued. False means the link was still up at the end.
  bool WaitDisconnect(double seconds) {
    ENetEvent ev;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (enet_host_service(host, &ev, 10) > 0) {
        if (ev.type == ENET_EVENT_TYPE_DISCONNECT) return true;
        // A received packet belongs to the caller, so it has to be destroyed even though its
        // contents do not matter here.
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
      }
    }
    return false;
  }
};

TEST_F(RoomServiceTest, MalformedPacketsDisconnectAndAreLogged) {
  wire::Bytes hello = wire::Encode(wire::Hello{"ronda", "1.0", "mallory", "m", ""});
  wire::Bytes badLength = hello;
  // The edits below rely on the frame layout: version in byte 1, type in byte 2, payload length in
  // bytes 4 to 7 with the low byte first, payload from byte 8. Adding 3 to byte 4 turns a length
  // of 20 into 23, more than the packet holds.
  badLength[4] += 3;  // payload length beyond the packet
  wire::Bytes badVersion = hello;
  badVersion[1] = 99;
  // The header still states the full length, so the payload comes up two bytes short.
  wire::Bytes truncated(hello.begin(), hello.end() - 2);
  wire::Bytes trailing = hello;
  // The hello itself is whole; the extra byte is read as the start of a second frame, too small to
  // hold a header.
  trailing.push_back(0);
  wire::Bytes unknownType = hello;
  // On a new link the server first asks whether the message is a hello, so the log speaks of a
  // message before hello and not of an unknown type.
  unknownType[2] = 0xEE;
  wire::Bytes garbage = {1, 2, 3};
  struct Case {
    const char* what;
    wire::Bytes packet;
    const char* logged;
  };
  std::vector<Case> cases = {
      {"length", badLength, "short frame"},          {"version", badVersion, "protocol version"},
      {"truncated", truncated, "short frame"},       {"trailing", trailing, "short frame"},
      {"type", unknownType, "message before hello"}, {"garbage", garbage, "short frame"},
  };
  // Each case costs the sender its link, so each one needs a new peer.
  for (auto& c : cases) {
    RawPeer raw(server.port());
    raw.Send(c.packet);
    EXPECT_TRUE(raw.WaitDisconnect(10)) << c.what;
    EXPECT_TRUE(server.LogHas(c.logged)) << c.what;
  }
  // a good hello then a message with a field that lies about its length
  RawPeer raw(server.port());
  // The good hello gets the link past the check for a first message, so that the next packet is
  // judged on its fields.
  raw.Send(hello);
  wire::Bytes lobby = wire::Encode(wire::JoinLobby{"myLobby"});
  lobby[8] = 0xFF;  // string length 255 in a short payload
  raw.Send(lobby);
  EXPECT_TRUE(raw.WaitDisconnect(10));
  EXPECT_TRUE(server.LogHas("bad fields in message type"));
  // the service still serves others
  TestClient ok(server.port(), "fine");
  EXPECT_TRUE(ConnectToLobby(ok));
}

// The service loop either relays as traffic comes or gathers it per pass; a
// burst must come out whole, in order and with the reliable call behind it
// either way. A gathering time long enough to stall play is refused.
TEST(RelayPassTest, BurstsArriveWholeAndInOrderWhetherGatheredOrNot) {
  for (std::string gather : {"0", "0.02"}) {
    // Names the setting in the failures of this round, since both rounds run the same checks.
    SCOPED_TRACE("gather_seconds=" + gather);
    ServerProcess server({"--set", "gather_seconds=" + gather, "--set", "gather_above_cpu_pct=0"});
    ASSERT_TRUE(server.running()) << server.Log();
    TestClient a(server.port(), "alice"), b(server.port(), "bob");
    ASSERT_TRUE(ConnectToLobby(a, {&b}));
    ASSERT_TRUE(ConnectToLobby(b, {&a}));
    a->CreateRoom("burst", Options(2), false);
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.joined; }));
    b->JoinRoom("burst");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.joined && !a.rec.entered.empty(); }));
    int car = a->AllocateViewId();
    // Each stream is filled with its own index, so the first byte of what arrives tells its place:
    // the third one sent has to arrive third and hold 2.
    for (uint8_t i = 0; i < 40; ++i) a->SendStream(car, net::Bytes(96, i));
    a->Rpc(car, "RPC_SirineSetup", RpcTarget::Others, {Value(true)});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.CallCount("RPC_SirineSetup") == 1; }));
    // The call may overtake streams that are still on their way, so its arrival does not mean that
    // all 40 are in.
    PumpFor({&a, &b}, 0.1);
    ASSERT_EQ(b.rec.streams.size(), 40u);
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(b.rec.streams[i].second[0], uint8_t(i));
  }
  // Half a second is over what the server accepts, and it has to refuse to start rather than run
  // with another value.
  ServerProcess stalling({"--set", "gather_seconds=0.5"});
  EXPECT_FALSE(stalling.running());
}

TEST_F(RoomServiceTest, OversizedMessagesRefusedButLiveryAllowed) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b);
  int car = a->AllocateViewId();
  a->Rpc(car, "RPC_SendNonCustomVehicleSkin", RpcTarget::All, {Value(std::string(20000, 'x'))});
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !a.rec.refusals.empty(); }));
  EXPECT_EQ(a.rec.refusals[0], int(ErrorCode::TooLarge));
  // The server logs a size that starts with 2, from the 20,000 characters and some overhead;
  // matching one digit keeps the test free of the exact encoding.
  EXPECT_TRUE(server.LogHas("sent a 2"));
  // a livery of 300 KB passes
  a->Rpc(car, "RPC_SendCustomVehicleSkin", RpcTarget::All, {Value(net::Bytes(300000, 5))});
  ASSERT_TRUE(
      PumpUntil({&a, &b}, [&] { return b.rec.CallCount("RPC_SendCustomVehicleSkin") == 1; }));
  // The livery is the latest call bob has recorded, so back() finds it; its size shows that it
  // arrived uncut.
  EXPECT_EQ(std::get<net::Bytes>(b.rec.calls.back().args[0]).size(), 300000u);
  // but not one over the livery cap
  a.rec.refusals.clear();
  a->Rpc(car, "RPC_SendCustomVehicleSkin", RpcTarget::All, {Value(net::Bytes(1100000, 5))});
  // No event marks a call that does not arrive, so pump for a fixed time; the count stays at 1
  // because of the livery that passed before.
  PumpFor({&a, &b}, 0.3);
  EXPECT_EQ(b.rec.CallCount("RPC_SendCustomVehicleSkin"), 1);
}

TEST_F(RoomServiceTest, DroppedLinkRejoinsTheSameRoom) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b);
  // Kept from before the drop, to show later that bob came back as the same actor and not as a
  // newcomer.
  int bobActor = b->localActor();
  b->DropLinkForTest();
  // With the link just gone, the client must still report itself in the room and ready, so that
  // game code does not take a short break for a departure.
  EXPECT_TRUE(b->InRoom());
  EXPECT_TRUE(b->IsConnectedAndReady());
  ASSERT_TRUE(PumpUntil(
      {&a, &b}, [&] { return b->state() == net::RoomClient::State::Connected; }, 8));
  // One call each way shows that the new link carries traffic in both directions, and a count of
  // exactly 1 that nothing is delivered twice.
  a->Rpc(1, "AfterReturn", RpcTarget::All, {});
  b->Rpc(1, "FromBob", RpcTarget::Others, {});
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return b.rec.CallCount("AfterReturn") == 1 && a.rec.CallCount("FromBob") == 1;
  }));
  EXPECT_EQ(b->localActor(), bobActor);
  EXPECT_EQ(b->roomName(), "room1");
  // The others must not notice the break: alice hears of no departure, and bob's own client
  // reports none.
  EXPECT_TRUE(a.rec.leftPlayers.empty());
  EXPECT_FALSE(b.rec.left);
  EXPECT_TRUE(server.LogHas("link back"));
}

TEST_F(RoomServiceTest, SigtermTellsRooms) {
  TestClient a(server.port(), "alice"), b(server.port(), "bob");
  TwoInRoom(a, b);
  // The clients are not pumped while the server stops, so what it told them on its way out is read
  // in the waits that follow.
  EXPECT_EQ(server.Stop(), 0);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.left && b.rec.left; }));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.disconnects && b.rec.disconnects; }));
}

// Sends one plain request over a new connection and returns the whole answer, headers included. A
// failed connect or write gives an empty string, which the callers' searches then do not match.
std::string HttpGet(int port, const std::string& path) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return "";
  }
  // The path goes out exactly as given, with no tidying of dots. HTTP/1.0 without keep-alive means
  // the server closes the connection after its answer.
  std::string req = "GET " + path + " HTTP/1.0\r\n\r\n";
  if (write(fd, req.data(), req.size()) < 0) {
    close(fd);
    return "";
  }
  std::string out;
  char buf[4096];
  // That close makes read return 0, which ends the loop; an answer longer than the 4096-byte
  // buffer is gathered over several reads.
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(fd);
  return out;
}

TEST(ServerHttpTest, DeveloperSwitchHealthAndMetrics) {
  int port = 0;
  auto server = StartWithHttp({"--devmode", "1"}, &port);
  ServerProcess& withHttp = *server;
  ASSERT_TRUE(withHttp.running()) << withHttp.Log();
  ASSERT_EQ(withHttp.httpPort(), port);
  std::string dev = HttpGet(port, "/project/brimora/devmode.txt");
  EXPECT_NE(dev.find("200 OK"), std::string::npos);
  // The body starts 4 characters after the start of the blank line that ends the headers. It must
  // be exactly 1, so an added line break would fail here.
  EXPECT_EQ(dev.substr(dev.find("\r\n\r\n") + 4), "1");
  EXPECT_NE(HttpGet(port, "/health").find("ok"), std::string::npos);
  TestClient c(withHttp.port(), "m");
  // The metrics are read after this client is in, which is where the player count of 1 comes from.
  ASSERT_TRUE(ConnectToLobby(c));
  std::string metrics = HttpGet(port, "/metrics");
  EXPECT_NE(metrics.find("ronda_players 1"), std::string::npos) << metrics;
  EXPECT_NE(metrics.find("# TYPE ronda_messages_in_total counter"), std::string::npos);
  // HttpGet leaves the dots in the path, so the server itself has to turn the request down.
  EXPECT_NE(HttpGet(port, "/../etc/passwd").find("404"), std::string::npos);
}

}  // namespace
}  // namespace ronda::testing
