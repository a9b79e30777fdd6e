// Two real game processes play a match through a real ronda-server on
// loopback, each driven by its automation script (player input only).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/online/game_process.h"
#include "tests/server/server_fixture.h"

namespace ronda::testing {
namespace {

namespace fs = std::filesystem;

struct Match {
  const char* name;
  const char* host;
  const char* guest;
  int seconds = 150;  // the guest's whole run, at most
};

class OnlinePlayTest : public ::testing::TestWithParam<Match> {};

TEST_P(OnlinePlayTest, TwoGamesPlayTheMatchToItsEnd) {
  const Match& m = GetParam();
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.Log();
  fs::path root = fs::path(RONDA_BINARY_DIR) / "tests" / "online" / m.name;
  Game host = StartGame(m.host, server.port(), root / "host");
  ASSERT_GT(host.pid, 0);
  usleep(500000);  // the host's room first
  Game guest = StartGame(m.guest, server.port(), root / "guest");
  ASSERT_GT(guest.pid, 0);
  int g = Wait(guest, m.seconds);
  int h = Wait(host, 30);
  EXPECT_EQ(h, 0) << "host:\n" << Tail(host.dir / "game.log");
  EXPECT_EQ(g, 0) << "guest:\n" << Tail(guest.dir / "game.log");
  EXPECT_EQ(server.Log().find("malformed"), std::string::npos) << server.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Matches, OnlinePlayTest,
    ::testing::Values(Match{"chase", "chase_host.txt", "chase_guest.txt"},
                      Match{"race", "race_host.txt", "race_guest.txt"},
                      Match{"kick", "kick_host.txt", "kick_guest.txt"},
                      Match{"master_leaves", "master_leaves_host.txt", "master_leaves_guest.txt"},
                      Match{"lobby_chat", "lobby_chat_host.txt", "lobby_chat_guest.txt"},
                      // the shortest match clock is three real minutes
                      Match{"badguy_wins", "badguy_wins_host.txt", "badguy_wins_guest.txt", 330}),
    [](const auto& info) { return std::string(info.param.name); });

// Three games: the master quits mid-chase; the two left play on, one of them
// (and only one) becomes master, and the police officer busts the bad guy.
TEST(OnlineTrioTest, MasterQuitsAndTheOtherTwoPlayOn) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.Log();
  fs::path root = fs::path(RONDA_BINARY_DIR) / "tests" / "online" / "trio";
  Game master = StartGame("trio_master.txt", server.port(), root / "master");
  ASSERT_GT(master.pid, 0);
  usleep(500000);  // the master's room first
  Game police = StartGame("trio_police.txt", server.port(), root / "police");
  Game bad = StartGame("trio_badguy.txt", server.port(), root / "badguy");
  ASSERT_GT(police.pid, 0);
  ASSERT_GT(bad.pid, 0);
  int p = Wait(police, 150);
  int b = Wait(bad, 30);
  int m = Wait(master, 30);
  EXPECT_EQ(m, 0) << "master:\n" << Tail(master.dir / "game.log");
  EXPECT_EQ(p, 0) << "police:\n" << Tail(police.dir / "game.log");
  EXPECT_EQ(b, 0) << "bad guy:\n" << Tail(bad.dir / "game.log");
  int masters = 0;
  for (const Game* g : {&police, &bad}) {
    std::ifstream in(g->dir / "after_leave.json");
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object()) << g->dir;
    if (j["net"]["master"] == true) ++masters;
  }
  EXPECT_EQ(masters, 1);  // the room has exactly one master again
}

}  // namespace
}  // namespace ronda::testing
