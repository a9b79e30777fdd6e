// The developer switch asks the room service's HTTP endpoint.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/game_object.h"
#include "game/core/developer_mode.h"
#include "tests/server/server_fixture.h"
#include "tests/testkit/test_world.h"

namespace ronda::testing {
namespace {

bool AskedAndAnswered(int devmode) {
  int port = 0;
  auto started = StartWithHttp({"--devmode", std::to_string(devmode)}, &port);
  ServerProcess& server = *started;
  EXPECT_TRUE(server.running()) << server.Log();
  TestWorld tw;
  auto* dm = tw.world.CreateGameObject("dev")->AddComponent<DeveloperMode>();
  dm->baseUrl = "http://127.0.0.1:" + std::to_string(port);
  tw.Frames(1);
  dm->ShowDeveloperMode(devmode != 1);  // start from the other state
  for (int i = 0; i < 20; ++i) dm->IncreaseCounter();
  for (int i = 0; i < 4000 && dm->shown() != (devmode == 1);
       ++i) {  // a loaded machine answers late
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
