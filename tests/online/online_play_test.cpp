// Two real game processes play a match through a real ronda-server on
// loopback, each driven by its automation script (player input only).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/server/server_fixture.h"

extern char** environ;

namespace ronda::testing {
namespace {

namespace fs = std::filesystem;

struct Game {
  pid_t pid = -1;
  fs::path dir;
};

Game StartGame(const std::string& script, int port, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string bin = std::string(RONDA_BINARY_DIR) + "/app/ronda";
  std::string scriptPath = std::string(RONDA_SOURCE_DIR) + "/tests/scripts/online/" + script;
  {
    // @FIXTURES@ stands for the play-throughs' media folder (a picture to import)
    std::ifstream in(scriptPath);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const std::string key = "@FIXTURES@";
    std::string media = std::string(RONDA_SOURCE_DIR) + "/tests/scripts/fixtures/media";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
      text.replace(at, key.size(), media);
    scriptPath = (dir / script).string();
    std::ofstream(scriptPath) << text;
  }
  std::string data = (dir / "data").string();
  std::vector<std::string> args = {bin,        "--headless", "--data-dir", data,
                                   "--frames", "200000",     "--script",   scriptPath};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"RONDA_SERVER=127.0.0.1:" + std::to_string(port),
                                  "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "RONDA_SERVER=", 13) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  std::string log = (dir / "game.log").string();
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  Game g;
  g.dir = dir;
  if (posix_spawn(&g.pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) g.pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return g;
}

int Wait(Game& g, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(g.pid, &status, WNOHANG) == g.pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(50000);
  }
  kill(g.pid, SIGKILL);
  waitpid(g.pid, nullptr, 0);
  return -2;
}

std::string Tail(const fs::path& log) {
  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  return s.size() > 3000 ? s.substr(s.size() - 3000) : s;
}

struct Match {
  const char* name;
  const char* host;
  const char* guest;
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
  int g = Wait(guest, 150);
  int h = Wait(host, 30);
  EXPECT_EQ(h, 0) << "host:\n" << Tail(host.dir / "game.log");
  EXPECT_EQ(g, 0) << "guest:\n" << Tail(guest.dir / "game.log");
  EXPECT_EQ(server.Log().find("malformed"), std::string::npos) << server.Log();
}

INSTANTIATE_TEST_SUITE_P(Matches, OnlinePlayTest,
                         ::testing::Values(Match{"chase", "chase_host.txt", "chase_guest.txt"},
                                           Match{"race", "race_host.txt", "race_guest.txt"},
                                           Match{"kick", "kick_host.txt", "kick_guest.txt"},
                                           Match{"master_leaves", "master_leaves_host.txt",
                                                 "master_leaves_guest.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ronda::testing
