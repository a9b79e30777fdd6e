// Two real game processes play a match through a real ronda-server on
// loopback, each driven by its automation script (player input only).
#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace ronda::testing
