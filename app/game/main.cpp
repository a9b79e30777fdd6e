// ronda: the game executable. Opens a window (or runs headless), builds the
// world, registers the game's scenes and runs the frame loop.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/game/bare_scene.h"
#include "app/game/showcase.h"
#include "engine/audio/audio_engine.h"
#include "engine/automation/automation.h"
#include "engine/automation/script_runner.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/kits/gallery/file_drop.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/sdl_ui_input.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/window.h"
#include "engine/resources/resources.h"
#include "engine/storage/app_paths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/scenes/register.h"

namespace {

using namespace ronda;
using Clock = std::chrono::steady_clock;

// The command line as main() parsed it. An empty string means the flag was not given, frames = 0
// means no limit, and hour = -1 lies outside the 0 to 24 that --hour accepts, so it can stand for
// "not set".
struct Options {
  std::string dataDir;
  std::string scene;
  std::string windowed;
  int frames = 0;
  std::string screenshot;
  bool headless = false;
  std::string script;
  bool night = false;
  float hour = -1;            // --hour: the city's clock starts here
  bool rain = false;          // --rain: the city's first weather change (5 s) brings rain
  bool bench = false;         // --bench: no frame cap; frame rate and memory reported at the end
  int width = 0, height = 0;  // from --windowed
};

// Seconds per frame at the rate the game asks for. A target of zero or below falls back to 30, so
// the division holds: 60 gives 1/60 s, -1 gives 1/30 s.
float FrameSeconds(const World& world) {
  int fps = world.time().targetFrameRate;
  return 1.0f / float(fps > 0 ? fps : 30);
}

// The first match wins: the --scene name, then a registered "start" scene, then the showcase. The
// name is not checked here; main() looks it up before loading.
std::string StartScene(const World& world, const Options& opt) {
  if (!opt.scene.empty()) return opt.scene;
  if (world.HasScene("start")) return "start";
  return "showcase";
}

// Wants a number, an x or X, and a number, with both sides from 64 to 16384. "1280x720" fills all
// three fields; "1280" fills only one and "32x720" is too narrow. On failure w and h keep their
// old values.
bool ParseSize(const std::string& s, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0;
  if (std::sscanf(s.c_str(), "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 64 ||
      b < 64 || a > 16384 || b > 16384)
    return false;
  w = a;
  h = b;
  return true;
}

// Steps the world without window, renderer or waiting, so it runs as fast as the machine allows
// while game time still advances by the target frame time.
int RunHeadless(World& world, const Options& opt) {
  if (!opt.screenshot.empty())
    Log::Warning("--screenshot needs a window; none is written when headless");
  // With a script, RunScriptHeadless takes the place of the loop below and its result becomes the
  // exit code.
  if (!opt.script.empty())
    return RunScriptHeadless(world, opt.script, FrameSeconds(world), opt.frames);
  int frame = 0;
  // Without a frame limit only a quit request ends this loop.
  while (!world.quitRequested() && (opt.frames <= 0 || frame < opt.frames)) {
    world.Step(FrameSeconds(world));
    ++frame;
  }
  return 0;
}

// Applies a resolution game code asked for. In a window the player sized
// (--windowed) the window stays and the 3D frame is drawn at the lower
// resolution and scaled up; full screen follows the request.
void ApplyResolution(Graphics& g, Window& window, bool windowed) {
  // Taken by reference so that clearing pending reaches the stored request; with a copy, the same
  // request would be applied again after each frame.
  Graphics::ResolutionRequest& r = g.resolutionRequest();
  if (!r.pending) return;
  r.pending = false;
  if (!windowed) {
    window.SetFullScreen(r.fullScreen);
    if (!r.fullScreen) window.SetSize(r.width, r.height);
  }
  int w = window.width(), h = window.height();
  // The tighter of the two ratios, capped at 1 so the 3D frame is never drawn larger than the
  // window: a 1280x720 request in a 1920x1080 window gives 0.667, a 2560x1440 request gives 1. The
  // inner std::max keeps a zero-sized window from dividing by zero.
  float scale =
      std::min(1.0f, std::min(float(r.width) / std::max(w, 1), float(r.height) / std::max(h, 1)));
  g.SetRenderScale(scale);
  Log::Info("Resolution " + std::to_string(r.width) + "x" + std::to_string(r.height) +
            (r.fullScreen ? " full screen" : "") + ": 3D drawn at " +
            std::to_string(int(scale * 100)) + "% of " + std::to_string(w) + "x" +
            std::to_string(h));
}

// The vsync and screen-sleep switches game code set, applied when they change.
struct DisplayState {
  int vSync = -1;
  // ApplyDisplaySwitches compares this with 0 or 1, so the starting -1 matches neither and the
  // first call sets the switch.
  int maySleep = -1;
};
void ApplyDisplaySwitches(const Graphics& g, DisplayState& state) {
  if (g.vSyncCount() != state.vSync) {
    state.vSync = g.vSyncCount();
    SDL_GL_SetSwapInterval(state.vSync);
  }
  int maySleep = g.screenMaySleep() ? 1 : 0;
  if (maySleep != state.maySleep) {
    state.maySleep = maySleep;
    // An enabled screen saver is SDL's way of letting the display sleep.
    maySleep ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
  }
}

// Starts window, renderer, UI and input in that order, connects them to the world, runs the frame
// loop and prints the reports. Returns 3 when display, SDL, window or renderer cannot start, 4
// when the final screenshot fails, the script's code for a scripted run, and otherwise 0.
int RunWindowed(World& world, const Options& opt, const std::string& program) {
  std::string why;
  // Asked before SDL starts, so a machine without a screen gets two ways to run the game instead
  // of a bare SDL error.
  if (!Window::DisplayAvailable(&why)) {
    std::fprintf(stderr,
                 "ronda: %s.\n"
                 "To run without a screen, give it a virtual one:\n  %s\n"
                 "or run without graphics:\n  %s --headless --frames 300\n",
                 why.c_str(), Window::XvfbHint(program + " --windowed 1280x720").c_str(),
                 program.c_str());
    return 3;
  }
  // Makes SDL report touches as mouse events too.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "ronda: cannot start SDL: %s\n", SDL_GetError());
    return 3;
  }
  // The result is not checked: a device without sensors still plays, just without tilt.
  SDL_InitSubSystem(SDL_INIT_SENSOR);  // tilt, where the device has one
  WindowOptions wo;
  // ParseSize accepts nothing below 64 and width otherwise stays 0, so width > 0 means that
  // --windowed was given.
  const bool windowed = opt.width > 0;
  wo.width = windowed ? opt.width : 1280;
  wo.height = windowed ? opt.height : 720;
  wo.fullScreen = !windowed;
  Window window;
  std::string error;
  if (!window.Open(wo, &error)) {
    std::fprintf(stderr, "ronda: %s\nWithout a usable display, try:\n  %s\n", error.c_str(),
                 Window::XvfbHint(program + " --windowed 1280x720").c_str());
    SDL_Quit();
    return 3;
  }
  GlRenderer renderer;
  if (!renderer.Init(&error)) {
    std::fprintf(stderr, "ronda: the graphics driver cannot run the renderer: %s\n", error.c_str());
    return 3;
  }
  // Filled in only after Init has succeeded, since both values come from the running renderer.
  Graphics::Device() = {renderer.rendererName(), renderer.softwareRenderer()};
  Log::Info("Renderer: " + renderer.rendererName() +
            (renderer.softwareRenderer() ? " (software: no HDR target, bloom or MSAA)" : ""));
  UiRenderer ui;
  // Unlike the renderer, a UI that fails to start only causes a warning and the run goes on.
  if (!ui.InitGl(window.gles(), &error)) Log::Warning("UI: " + error);
  // The lambda refers to renderer, which is declared before ui and is therefore destroyed after
  // it.
  ui.SetTextureResolver([&renderer](Texture* t) { return renderer.TextureHandle(t); });

  Graphics& graphics = world.Get<Graphics>();
  graphics.SetBackend(&renderer);
  float uiTime = 0;
  // uiTime is captured by reference, so each drawing sees the time the loop has reached, not the 0
  // it starts from.
  renderer.SetOverlay([&](int w, int h) {
    ui.Build(world, w, h, uiTime);
    ui.Draw();
  });
  SdlInput sdlInput(world.Get<InputManager>());
  sdlInput.OpenDevices();
  SdlUiInput uiInput(world.Get<EventSystem>());

  // A script's "screenshot" draws the current state again and reads it back.
  Automation::SetScreenshotHook([&](const std::string& path, std::string& err) {
    renderer.RenderFrame(world);
    return window.SaveScreenshot(path, &err);
  });

  ScriptRunner runner;
  const bool scripted = !opt.script.empty();
  // A script that cannot be loaded ends the run before the first frame, with the runner's own exit
  // code.
  if (scripted && !runner.Load(opt.script)) {
    std::fprintf(stderr, "ronda: %s\n", runner.message().c_str());
    return runner.exitCode();
  }

  DisplayState display;
  int frame = 0;
  double busy = 0;  // seconds spent making frames (not waiting)
  // --bench: frames after the warm-up (scene loading, first uploads) are timed.
  const int warmup = opt.bench ? std::min(60, std::max(opt.frames / 4, 1)) : 0;
  // Set in the loop when frame reaches warmup: --frames 300 gives min(60, 75) = 60, --frames 100
  // gives 25, and no limit gives 1.
  Clock::time_point benchStart;
  auto last = Clock::now();
  const auto start = last;
  bool open = true;
  int exitCode = 0;
  // A closed window, a quit request or a used-up frame limit ends the loop here; a finished script
  // breaks out further down.
  while (open && !world.quitRequested() && (opt.frames <= 0 || frame < opt.frames)) {
    const auto frameStart = Clock::now();
    int winW = 0, winH = 0;
    // Window units and drawable pixels differ on high-density screens. Mouse events come in window
    // units, so uiInput gets both sizes. They are set before polling so that this frame's events
    // are read against them.
    window.WindowSize(winW, winH);
    const int pw = window.width(), ph = window.height();
    sdlInput.SetWindowSize(winW, winH);
    uiInput.SetSizes(winW, winH, pw, ph);
    open = window.PollEvents([&](const SDL_Event& e) {
      if (e.type == SDL_DROPFILE) {
        // SDL allocates the path and leaves freeing it to the receiver, so the free must follow
        // the last use.
        if (e.drop.file) {
          DropFileOnWindow(world, e.drop.file);
          SDL_free(e.drop.file);
        }
        return;
      }
      // Keys typed into a text field are the field's alone: "w" in a chat line
      // must not drive the car, nor Escape ask to quit.
      const bool fieldKey = uiInput.TakesKey(e);
      // fieldKey was worked out before this call, so a key that makes the field lose focus still
      // counts as the field's.
      uiInput.HandleEvent(e);
      if (!fieldKey) sdlInput.HandleEvent(e);
    });
    // Every system gets the size read at the top of the frame, so layout, input and drawing agree
    // within one step. A resize polled just above arrives with the next frame.
    graphics.SetScreenSize(pw, ph);
    world.Get<UISystem>().SetScreenSize(float(pw), float(ph));
    world.Get<InputManager>().SetScreenSize(Vector2(float(pw), float(ph)));
    renderer.SetWindowSize(pw, ph);

    // The first frame loads the start scene; the script begins after it.
    if (scripted && frame > 0) {
      // Runs ahead of this frame's Step; the break below leaves before stepping, so frame counts
      // completed steps only.
      runner.Tick(world);
      if (runner.finished()) {
        exitCode = runner.exitCode();
        break;
      }
    }
    // Runs with a frame budget step by the target frame time, so their frames
    // (and screenshots) do not depend on the machine's speed.
    float dt = FrameSeconds(world);
    if (opt.frames <= 0 && !scripted) {
      // Free runs use the real time between two frame starts, sleep included. On frame 0 last was
      // set just before the loop, so the gap would be close to zero and the target frame time
      // replaces it.
      dt = std::chrono::duration<float>(frameStart - last).count();
      if (frame == 0) dt = FrameSeconds(world);
    }
    last = frameStart;
    uiTime += dt;
    world.Step(dt);
    ++frame;
    // The step is already counted, so with --frames 300 this turns true after the 300th. A run
    // that ends sooner writes no screenshot.
    const bool lastFrame = opt.frames > 0 && frame >= opt.frames;
    if (lastFrame && !opt.screenshot.empty()) {
      // Saved before Swap, because OpenGL leaves the back buffer's contents undefined afterwards.
      if (window.SaveScreenshot(opt.screenshot, &error))
        Log::Info("Screenshot written to " + opt.screenshot);
      else {
        std::fprintf(stderr, "ronda: screenshot %s: %s\n", opt.screenshot.c_str(), error.c_str());
        exitCode = 4;
      }
    }
    window.Swap();
    // Both calls come after the swap, so a new size, scale or swap interval falls between two
    // frames.
    ApplyResolution(graphics, window, windowed);
    ApplyDisplaySwitches(graphics, display);
    // Includes any time Swap blocks, but not the sleep below.
    const double work = std::chrono::duration<double>(Clock::now() - frameStart).count();
    busy += work;
    graphics.ReportFrameTime(float(work));
    // The clock starts once the warm-up's last frame is done, which is why the report divides by
    // frame - warmup.
    if (opt.bench && frame == warmup) benchStart = Clock::now();

    // Hold the frame rate the game asked for; vsync is off.
    int target = world.time().targetFrameRate;
    // The wake-up time counts from the frame's start, so work is already taken off: at 60 the
    // frame lasts 16666 microseconds, and 5 ms of work leaves about 11.7 ms of sleep. A late frame
    // does not wait.
    if (target > 0 && !opt.bench)
      std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1000000 / target));
  }
  // The loop ended before the script did, so the runner is told why and its exit code is read
  // afresh, replacing even a failed screenshot's 4.
  if (scripted && !runner.finished()) {
    runner.Abort(world.quitRequested() ? "the game quit"
                                       : "the window closed or the frame limit was reached");
    exitCode = runner.exitCode();
  }
  if (scripted) Log::Info("Script " + opt.script + ": " + runner.message());
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (frame > 0) {
    char line[200];
    // "Shown" divides by wall time and "possible" by work alone: 300 frames in 5 s with 1.5 s of
    // work give 60 fps shown, 5 ms per frame and 200 fps possible.
    std::snprintf(line, sizeof line,
                  "%d frames in %.2f s (%.1f fps shown); %.2f ms of work per frame (%.0f fps "
                  "possible) at %dx%d",
                  frame, wall, frame / wall, busy * 1000 / frame, frame / std::max(busy, 1e-9),
                  window.width(), window.height());
    Log::Info(line);
  }
  // At or below warmup there are no timed frames to report.
  if (opt.bench && frame > warmup) {
    const double t = std::chrono::duration<double>(Clock::now() - benchStart).count();
    long rssKb = 0;
    // Linux lists the resident memory here in kB. Where the file cannot be opened, rssKb stays 0
    // and rss_mb prints as 0.
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
      char l[256];
      while (std::fgets(l, sizeof l, f))
        if (std::sscanf(l, "VmRSS: %ld", &rssKb) == 1) break;
      std::fclose(f);
    }
    std::printf("BENCH fps=%.1f frames=%d scale=%.2f rss_mb=%.0f renderer=\"%s\"\n",
                (frame - warmup) / std::max(t, 1e-9), frame - warmup, graphics.renderScale(),
                rssKb / 1024.0, renderer.rendererName().c_str());
    std::fflush(stdout);
  }
  // The hook refers to renderer and window, and the backend points to renderer. All are locals
  // here while world belongs to main() and lives on, so both links are cut before returning.
  Automation::SetScreenshotHook(nullptr);
  graphics.SetBackend(nullptr);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Ronda, a police-duty driving game"};
  Options opt;
  cli.add_option("--data-dir", opt.dataDir, "Folder for settings, save file and log");
  cli.add_option("--scene", opt.scene, "Scene to start in (default: the start scene)");
  cli.add_option("--windowed", opt.windowed, "Window size WxH instead of full screen");
  cli.add_option("--frames", opt.frames, "Quit after this many frames")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame");
  cli.add_flag("--headless", opt.headless, "No window and no audio device");
  cli.add_option("--script", opt.script,
                 "Run an automation script; the exit code tells whether it passed");
  cli.add_flag("--night", opt.night, "Start at night");
  cli.add_option("--hour", opt.hour, "Start the city's clock at this hour (0 to 24)")
      ->check(CLI::Range(0.0, 24.0));
  cli.add_flag("--rain", opt.rain, "Start the city's rain at once (it blends in over 5 s)");
  cli.add_flag("--bench", opt.bench,
               "Run uncapped and report frames per second and memory at the end");
  // The macro itself returns from main on bad arguments, and on --help as well.
  CLI11_PARSE(cli, argc, argv);
  if (!opt.windowed.empty() && !ParseSize(opt.windowed, opt.width, opt.height)) {
    std::fprintf(stderr, "ronda: --windowed wants a size like 1280x720, not \"%s\"\n",
                 opt.windowed.c_str());
    return 2;
  }

  if (opt.headless) AudioEngine::SetDeviceAllowed(false);
  // Must precede DataDir() below, or the log would not follow --data-dir.
  if (!opt.dataDir.empty()) AppPaths::SetDataDir(opt.dataDir);
  const std::string logPath = AppPaths::DataDir() + "/log.txt";
  if (!Log::OpenFile(logPath))
    std::fprintf(stderr, "ronda: cannot write the log %s\n", logPath.c_str());
#ifdef RONDA_GENERATED_ASSETS
  Resources::AddSearchPath(RONDA_GENERATED_ASSETS);
#endif
  // These functions return references to stored settings. They are filled before LoadScene because
  // scene builders read them, as BuildShowcase does for the night.
  Graphics::StartAtNight() = opt.night;
  Graphics::StartHour() = opt.hour;
  Graphics::StartInRain() = opt.rain;

  World world;
  world.MakeCurrent();
  // Registration comes before StartScene, which asks whether a "start" scene exists.
  RegisterShowcaseScene();
  RegisterBareScene();
  RegisterGameScenes();
  const std::string scene = StartScene(world, opt);
  if (!world.HasScene(scene)) {
    std::fprintf(stderr, "ronda: no scene named \"%s\"\n", scene.c_str());
    return 2;
  }
  Log::Info("Starting scene " + scene);
  world.LoadScene(scene);
  int code = opt.headless ? RunHeadless(world, opt) : RunWindowed(world, opt, argv[0]);
  // SDL permits this call even if it was never started or has already quit, so the headless path
  // needs no branch.
  SDL_Quit();
  return code;
}
