// The game's side of a room, against a real ronda-server: a race's end is
// believed only from the winner's own client or the master (a third player
// forging "RPC_RaceGameIsEnd" is refused and logged by the match controller),
// and a network object that leaves takes only itself along.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/net_link.h"
#include "game/net/net_view.h"
#include "tests/server/server_fixture.h"
#include "tests/testkit/test_world.h"

namespace ronda::testing {
namespace {

using net::RpcTarget;
using net::Value;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST(RaceEndSenderTest, OnlyTheWinnerOrTheMasterMaySayWhoWon) {
  struct Case {
    int sender, named, master;
    bool trusted;
  };
  const Case cases[] = {
      {2, 2, 1, true},   // the winner's own client
      {1, 2, 1, true},   // the master, who keeps the race order
      {3, 2, 1, false},  // somebody else
      {0, 0, 0, false},  // nobody named
  };
  for (const Case& c : cases)
    EXPECT_EQ(MultiplayerGameManager::RaceEndTrusted(c.sender, c.named, c.master), c.trusted)
        << c.sender << " naming " << c.named;
}

TEST(RaceEndSenderTest, ForgedRaceEndOverTheServerIsRefusedAndLogged) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.Log();
  TestWorld tw;
  Settings::SetInt(SettingKeys::Multiplayer, 1);
  net::RoomClient& me = NetLink::Client();
  NetLink::EnsureRouting();
  OnlineState::connectedAndReady = [&] { return me.IsConnectedAndReady(); };
  auto pump = [&](std::vector<TestClient*> others, const std::function<bool()>& done) {
    double until = Seconds() + 15;
    while (Seconds() < until && !done()) {
      me.Service();
      for (auto* c : others) c->client.Service();
      tw.Frames(1);
    }
    return done();
  };

  net::ClientSettings s;
  s.port = server.port();
  s.version = NetLink::kGameVersion;
  ASSERT_TRUE(me.Connect(s, "host", "host-id"));
  ASSERT_TRUE(pump({}, [&] { return me.IsConnectedAndReady(); }));
  net::RoomOptions o;
  o.maxPlayers = 3;
  me.CreateRoom("Balap Palsu", o, false);
  ASSERT_TRUE(pump({}, [&] { return me.InRoom(); }));
  TestClient winner(server.port(), "winner"), forger(server.port(), "forger");
  ASSERT_TRUE(
      pump({&winner, &forger}, [&] { return winner.rec.connected && forger.rec.connected; }));
  winner->JoinRoom("Balap Palsu");
  forger->JoinRoom("Balap Palsu");
  ASSERT_TRUE(pump({&winner, &forger}, [&] { return me.players().size() == 3; }));

  GameObject* go = tw.world.CreateGameObject("MultiplayerGameManager");
  auto* match = go->AddComponent<MultiplayerGameManager>();
  tw.Frames(2);
  ASSERT_TRUE(go->activeSelf());  // online: the match controller runs
  match->mode = MultiplayerMode::RACE;
  match->state = GameState::PLAY;

  // the forger names the winner, as a lying third party would
  Log::ClearTail();
  forger->Rpc(SceneViews::MatchController, "RPC_RaceGameIsEnd", RpcTarget::Others,
              {Value(std::string("winner")), Value(int32_t(winner->localActor()))});
  ASSERT_TRUE(pump({&winner, &forger}, [&] { return Log::Contains("refused RPC_RaceGameIsEnd"); }));
  EXPECT_TRUE(Log::Contains("from actor " + std::to_string(forger->localActor())));
  EXPECT_EQ(match->state, GameState::PLAY);
  EXPECT_TRUE(match->winnerName.empty());

  // the winner's own word ends the race
  winner->Rpc(SceneViews::MatchController, "RPC_RaceGameIsEnd", RpcTarget::Others,
              {Value(std::string("winner")), Value(int32_t(winner->localActor()))});
  ASSERT_TRUE(pump({&winner, &forger}, [&] { return match->state != GameState::PLAY; }));
  EXPECT_EQ(match->winnerName, "winner");

  me.Disconnect();
  OnlineState::connectedAndReady = nullptr;
}

// Name tags and player rows are moved under the HUD once created; their
// owner leaving must not take the HUD with them.
TEST(NetObjectTest, ADestroyedNetworkObjectTakesOnlyItselfAlong) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.Log();
  TestWorld tw;
  tw.world.RegisterTemplate("PhotonPlayerName", [](World& w) {
    GameObject* go = w.CreateGameObject("PhotonPlayerName");
    go->AddComponent<NetView>();
    return go;
  });
  GameObject* hud = tw.world.CreateGameObject("HUD");
  tw.world.MakeCurrent();
  net::RoomClient& me = NetLink::Client();
  NetLink::EnsureRouting();
  TestClient other(server.port(), "other");
  auto pump = [&](const std::function<bool()>& done) {
    double until = Seconds() + 15;
    while (Seconds() < until && !done()) {
      me.Service();
      other.client.Service();
      tw.Frames(1);
    }
    return done();
  };
  net::ClientSettings s;
  s.port = server.port();
  s.version = NetLink::kGameVersion;
  ASSERT_TRUE(me.Connect(s, "me", "me-id"));
  ASSERT_TRUE(pump([&] { return me.IsConnectedAndReady() && other.rec.connected; }));
  net::RoomOptions o;
  o.maxPlayers = 2;
  me.CreateRoom("Label Nama", o, false);
  ASSERT_TRUE(pump([&] { return me.InRoom(); }));
  other->JoinRoom("Label Nama");
  ASSERT_TRUE(pump([&] { return me.players().size() == 2; }));

  int view = other->AllocateViewId();
  other->Instantiate(view, "PhotonPlayerName", {0, 0, 0}, {0, 0, 0, 1});
  ASSERT_TRUE(pump([&] { return NetLink::Find(view) != nullptr; }));
  Ref<GameObject> tag = &NetLink::Find(view)->gameObject();
  tag->transform().SetParent(&hud->transform(), false);
  Ref<GameObject> hudRef = hud;
  other->NetDestroy(view);
  ASSERT_TRUE(pump([&] { return !tag; }));
  tw.Frames(2);
  EXPECT_TRUE(hudRef);  // the HUD the tag hung under is still there
  me.Disconnect();
}

}  // namespace
}  // namespace ronda::testing
