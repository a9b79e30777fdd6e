// ronda: the game executable. Opens a window (or runs headless), builds the
// world, registers the game's scenes and runs the frame loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/game/showcase.h"
#include "engine/core/core.h"
#include "engine/storage/app_paths.h"

namespace ronda {
// The game library defines this to register its scenes and templates; until it
// does, the app runs with the engine's own showcase only.
__attribute__((weak)) void RegisterGameScenes() {}
}  // namespace ronda

namespace {

using namespace ronda;

struct Options {
  std::string dataDir;
  std::string scene;
  std::string windowed;
  int frames = 0;
  std::string screenshot;
  bool headless = false;
  std::string script;
  bool night = false;
};

float FrameSeconds(const World& world) {
  int fps = world.time().targetFrameRate;
  return 1.0f / float(fps > 0 ? fps : 30);
}

std::string StartScene(const World& world, const Options& opt) {
  if (!opt.scene.empty()) return opt.scene;
  if (world.HasScene("start")) return "start";
  return "showcase";
}

int RunHeadless(World& world, const Options& opt) {
  if (!opt.script.empty()) {
    std::fprintf(stderr, "ronda: --script needs the automation runner, which this build lacks\n");
    return 2;
  }
  int frame = 0;
  while (!world.quitRequested() && (opt.frames <= 0 || frame < opt.frames)) {
    world.Step(FrameSeconds(world));
    ++frame;
  }
  if (!opt.screenshot.empty()) Log::Warning("ronda: --screenshot needs a window; none written");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Ronda, a police-duty driving game"};
  Options opt;
  cli.add_option("--data-dir", opt.dataDir, "Folder for settings, save file and log");
  cli.add_option("--scene", opt.scene, "Scene to start in (default: the start scene)");
  cli.add_option("--windowed", opt.windowed, "Window size WxH instead of full screen");
  cli.add_option("--frames", opt.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame");
  cli.add_flag("--headless", opt.headless, "No window and no audio device");
  cli.add_option("--script", opt.script, "Run an automation script");
  cli.add_flag("--night", opt.night, "Start at night");
  CLI11_PARSE(cli, argc, argv);

  if (opt.headless) setenv("ALSOFT_DRIVERS", "null", 0);
  if (!opt.dataDir.empty()) AppPaths::SetDataDir(opt.dataDir);
  const std::string logPath = AppPaths::DataDir() + "/log.txt";
  if (!Log::OpenFile(logPath)) std::fprintf(stderr, "ronda: cannot write the log %s\n", logPath.c_str());

  World world;
  world.MakeCurrent();
  RegisterShowcaseScene();
  RegisterGameScenes();
  const std::string scene = StartScene(world, opt);
  if (!world.HasScene(scene)) {
    std::fprintf(stderr, "ronda: no scene named \"%s\"\n", scene.c_str());
    return 2;
  }
  Log::Info("Starting scene " + scene);
  world.LoadScene(scene);
  return RunHeadless(world, opt);
}
