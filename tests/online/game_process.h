#pragma once
// A real game process (`ronda --headless --script`) pointed at a room server,
// with its own data folder, log and output folder.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace ronda::testing {

struct Game {
  pid_t pid = -1;
  std::filesystem::path dir;  // the game's working folder: its log, dumps and traces
};

/// Starts the script tests/scripts/online/`script` against 127.0.0.1:`port`
/// in a fresh `dir`; "@FIXTURES@" in the script stands for the media fixtures.
Game StartGame(const std::string& script, int port, const std::filesystem::path& dir);
/// Waits up to `seconds` for the game to end, calling `tick` every 50 ms; its
/// exit code, -1 for a signal, -2 when it had to be killed.
int Wait(Game& g, int seconds, const std::function<void()>& tick = {});
/// The end of the game's log.
std::string Tail(const std::filesystem::path& log);

}  // namespace ronda::testing
