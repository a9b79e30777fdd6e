// The developer switch asks the room service's HTTP endpoint.
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "engine/core/game_object.h"
#include "game/core/developer_mode.h"
#include "tests/server/server_fixture.h"
#include "tests/testkit/test_world.h"

namespace ronda::testing {
namespace {

bool AskedAndAnswered(int devmode) {
  int port = 21000 + int(getpid() % 20000) + devmode;
  ServerProcess server({"--http-port", std::to_string(port), "--devmode", std::to_string(devmode)});
  EXPECT_TRUE(server.running()) << server.Log();
  TestWorld tw;
  auto* dm = tw.world.CreateGameObject("dev")->AddComponent<DeveloperMode>();
  dm->baseUrl = "http://127.0.0.1:" + std::to_string(port);
  tw.Frames(1);
  dm->ShowDeveloperMode(devmode != 1);  // start from the other state
  for (int i = 0; i < 20; ++i) dm->IncreaseCounter();
  for (int i = 0; i < 400 && dm->shown() != (devmode == 1); ++i) {
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return dm->shown();
}

TEST(DeveloperSwitchTest, BodyOneTurnsItOnAndZeroOff) {
  EXPECT_TRUE(AskedAndAnswered(1));
  EXPECT_FALSE(AskedAndAnswered(0));
}

}  // namespace
}  // namespace ronda::testing
