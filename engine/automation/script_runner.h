#pragma once
// Automation scripts: timed commands that play the game through the same input
// and UI paths a player uses, then check its state.
//
//   # drive forward for two seconds, honk, check the result
//   axis Vertical 1 2
//   wait 2
//   press X
//   frames 1
//   dump out/state.json
//   expect /settings/GameMode == 1
//   log-expect Quit app
//
// clang-format off
// One command per line; '#' starts a comment; arguments with spaces go in
// double quotes. Commands:
//   wait <seconds>                  let frames run for this much real time
//   frames <n>                      let n frames run
//   press <key or button>           down next frame, up the frame after
//   hold <key or button> [seconds]  held for the time (or until release); does not wait
//   release <key or button>
//   pad <button> [seconds]          a game controller button (A, B, X, Y, DpadUp,
//                                   DpadDown, DpadLeft, DpadRight, Start, ...)
//                                   pressed as a pad presses it: every virtual
//                                   button it holds now, down next frame, up
//                                   after (or held for the time; does not wait)
//   axis <name> <value> [seconds]   sets a virtual axis (for the time); does not wait
//   tilt <x> <y> <z> [seconds]      device acceleration in gravity units
//   tap <UI object name>            a finger tap at the object's centre
//   drag <x0> <y0> <x1> <y1> [seconds]  a finger pressed at (x0, y0), moved evenly
//                                   to (x1, y1) and lifted; fractions of the screen
//                                   from the bottom left; waits until it is lifted
//   type <text>                     typed text for the focused text field
//   load <scene>                    loads the scene and waits until it is active
//   wait-for <object name> [seconds]  waits until an active object of that name exists (default 10 s)
//   teleport <object> <target>      puts the object at the target's position and rotation
//   dump <file>                     writes Automation::Dump as JSON
//   expect <JSON pointer> <op> <value>  op: == != < <= > >=, on a fresh dump
//   keep <name> <JSON pointer>      remembers the dump's value there; a value
//                                   "$name" in a later comparison stands for it
//   log-expect <text>               a log line containing the text was written
//   wait-until <seconds> <JSON pointer> <op> <value>  waits until the comparison
//                                   holds; failing it when the time runs out
//   tap-until <object> <seconds> <JSON pointer> <op> <value>  taps the object
//                                   (every few frames) until the comparison
//                                   holds; failing it when the time runs out
//   choose <yes> <no> <JSON pointer> <op> <value>  taps the UI object <yes> when the
//                                   comparison holds on a fresh dump, else <no>
//   screenshot <file>               through the renderer's hook
//   follow <driver> <target> <seconds> [gap]  drives the driver object after the
//                                   target on the "Horizontal"/"Vertical" axes,
//                                   along the target's trail, `gap` (6) m behind;
//                                   "Name*" follows the nearest "Name..." object,
//                                   then the next nearest once it is gone;
//                                   does not wait
//   aim <object> <seconds> [height] steers the look axes ("Mouse X"/"Mouse Y")
//                                   so the screen centre follows the object's
//                                   point `height` (1.2) above its origin, as a
//                                   player's mouse would; does not wait
//   steer <vehicle> <object> <seconds>  steers the "Horizontal" axis so the
//                                   vehicle's nose points at the object, as a
//                                   player's hands on the wheel would; does not wait
//   touch <UI object> [seconds]     a finger held on the object's centre (for the
//                                   time, or until untouch); does not wait
//   touch-drag <UI object> <x0> <y0> <x1> <y1> [seconds]  a finger put down at (x0, y0)
//                                   and moved to (x1, y1) in the next frame, in
//                                   half-sizes of the object from its centre
//                                   (1 0 is its right edge), then held like touch
//   untouch <UI object>             lifts the finger on the object
//   trace <file> <seconds> <JSON pointer>...  for the time, appends one line per
//                                   frame to the file: a JSON array of the values
//                                   (null where the dump has none); does not wait
//   drop <file>                     the file dropped on the game's window, as
//                                   a player drags it there from a file manager
// Keys are named as in KeyCodeFromName ("I", "Space", "Keypad1"); other names are
// virtual buttons ("Jump"); "key:" and "button:" force one. Unknown commands and
// malformed lines are reported by Load with their line number, before anything
// runs; failed expectations and commands that cannot act stop the run there.
// clang-format on
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/follow_driver.h"
#include "engine/core/math.h"

namespace ronda {

class World;

/// Process exit codes of a script run.
enum class ScriptExit {
  Passed = 0,
  ExpectationFailed = 1,  // expect or log-expect did not hold
  ScriptError = 2,        // unreadable script, bad line, missing object or scene, failed write
  Aborted = 3,            // the game quit or the frame limit was reached first
};

class ScriptRunner {
 public:
  ScriptRunner();
  ~ScriptRunner();

  /// Reads and checks a script file. False when it cannot be read or a line is
  /// malformed; the runner is then finished and failed with the line in message().
  bool Load(const std::string& path);
  /// The same for a script given as text; `name` stands for the file in messages.
  bool LoadText(const std::string& text, const std::string& name = "script");

  /// Runs commands until one waits; call once per frame before world.Step(dt).
  void Tick(World& world);
  /// Stops the run as Aborted (when it has not finished already).
  void Abort(const std::string& reason);

  bool finished() const { return finished_; }
  bool failed() const { return exit_ != ScriptExit::Passed; }
  /// Empty while running; then "passed" or "<name>:<line>: <what went wrong>".
  const std::string& message() const { return message_; }
  int exitCode() const { return int(exit_); }
  /// Line number of the command running or waiting (0 before the first).
  int line() const;

  /// Folder relative dump and screenshot paths are written under (default: the
  /// current folder).
  void SetOutputDir(const std::string& dir) { outputDir_ = dir; }

  struct Command {
    int line = 0;
    std::string op;
    std::vector<std::string> args;
    std::string rest;  // text after the first argument (expect value, log-expect text)
  };

 private:
  enum class Block { None, Time, Frames, Scene, Object, Until, Drag, TapUntil };
  bool Parse(const std::string& text);
  bool Execute(World& world, const Command& c);  // false: stopped
  bool Waiting(World& world);                    // true while the current wait holds
  void Fail(ScriptExit code, int line, const std::string& what);
  std::string OutputPath(const std::string& path) const;
  void SteerAim(World& world);
  void SteerWheel(World& world);
  /// Evaluates the comparison of `c` whose pointer is args[at]; false when it
  /// cannot be evaluated. `what` describes it for a failure.
  bool Holds(World& world, const Command& c, size_t at, std::string& what, bool& ok) const;

  /// The value a comparison's text stands for: a kept value for "$name".
  std::string ValueText(const std::string& text) const;

  std::string name_ = "script";
  std::vector<Command> commands_;
  size_t next_ = 0;
  Block block_ = Block::None;
  double untilTime_ = 0;
  int64_t untilFrame_ = 0;  // wide: a frame count may be up to INT_MAX
  std::string blockName_;
  int blockLine_ = 0;
  bool finished_ = false;
  ScriptExit exit_ = ScriptExit::Passed;
  std::string message_;
  std::string outputDir_;
  const Command* untilCommand_ = nullptr;
  FollowDriver follow_;                     // "follow" in force while active
  std::string aimTarget_;                   // "aim" in force while not empty
  std::string steerVehicle_, steerTarget_;  // "steer" in force while the target is not empty
  double steerUntil_ = 0;
  double aimUntil_ = 0;
  float aimHeight_ = 1.2f;
  struct DragState {
    Vector2 from{0, 0}, to{0, 0}, last{0, 0};
    double start = 0, seconds = 0;
    bool down = false;
  } drag_;
  bool StepDrag(World& world);  // true while the finger is still down
  // Fingers held by touch and touch-drag.
  struct Finger {
    int pointerId = 0;
    std::string object;
    float x = 0, y = 0;  // screen pixels where it is
    float toX = 0, toY = 0;
    bool moving = false;
    double liftAt = -1;  // unscaled time; < 0: held until untouch
  };
  std::vector<Finger> fingers_;
  int nextFinger_ = 0;
  void MoveFingers(World& world);
  // "trace" in force while the file is open
  void TraceFrame(World& world);
  std::shared_ptr<std::ofstream> trace_;
  std::vector<std::string> tracePointers_;
  double traceUntil_ = 0;
  std::map<std::string, std::string> kept_;  // "keep": name -> value as JSON text
};

/// Runs a script against a world until it ends: Tick, then Step(dt), once per
/// frame. A world that has not run a frame yet runs one first, so a scene load
/// asked for before is done when the script starts. `maxFrames` > 0 caps the
/// frames run. Returns the ScriptExit code; the outcome is logged.
int RunScriptHeadless(World& world, const std::string& scriptPath, float dt = 1.0f / 30.0f,
                      int maxFrames = 0);

}  // namespace ronda
