/*
 * Runs the game as a child process and collects its result. StartGame prepares a clean folder, a
 * filled-in copy of the script and the child's arguments and environment, then spawns it; the
 * returned Game carries the pid that Wait polls and the folder whose log Tail can read.
 */
#include "tests/online/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace ronda::testing {

namespace fs = std::filesystem;

Game StartGame(const std::string& script, int port, const fs::path& dir) {
  // Wipes the previous run's output, so an old dump cannot be taken for a new one.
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
  // These pointers reach into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"RONDA_SERVER=127.0.0.1:" + std::to_string(port),
                                  "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
  // An inherited RONDA_SERVER is left out so that the test's own port applies.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "RONDA_SERVER=", 13) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  std::string log = (dir / "game.log").string();
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Has to follow the open above, so that stderr joins stdout in the log.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  Game g;
  g.dir = dir;
  if (posix_spawn(&g.pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) g.pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return g;
}

// Needs the pid of a started game: waitpid takes -1 as any child.
int Wait(Game& g, int seconds, const std::function<void()>& tick) {
  // Twenty polls a second; time spent in tick comes on top.
  for (int i = 0; i < seconds * 20; ++i) {
    if (tick) tick();
    int status = 0;
    if (waitpid(g.pid, &status, WNOHANG) == g.pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(50000);
  }
  kill(g.pid, SIGKILL);
  // Reaps the killed child so that no zombie remains.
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

}  // namespace ronda::testing
