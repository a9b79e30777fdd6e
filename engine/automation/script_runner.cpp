/*
 * Runs a line-based automation script against a World. Parse checks the lines up front and turns
 * them into commands_, so Execute can read arguments without checking them again. Tick, called
 * once per frame before the world steps, first updates the effects that last over frames (trace,
 * aim, steering, fingers, following), then lets Waiting settle the current block and runs commands
 * until one blocks, fails or the list ends. Commands act through ScriptedInput, EventSystem and
 * InputManager and read game state from Automation::Dump. Fail records the result and stops the
 * run; RunScriptHeadless supplies a frame loop around Tick.
 */
#include "engine/automation/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/automation/automation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/gamepad_buttons.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/kits/gallery/file_drop.h"
#include "engine/storage/atomic_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace ronda {
namespace {

// Slack for time built up from frame steps: with a deadline of 2.0, a clock at 1.9999995 counts as
// having reached it instead of costing one more frame.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kDefaultWaitFor = 10.0f;

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// Takes off one outer pair of quotes and leaves the inside alone, so text with a single quote mark
// at one end stays as written.
std::string Unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Splits on blanks, keeping "double quoted" runs together; `ends` gets where each
// token ends in the line. False on an unclosed quote.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::vector<size_t>& ends) {
  // A closing quote ends its token even without a blank after it, and "" yields an empty token. A
  // quote in the middle of a bare word is an ordinary character.
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string tok;
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      tok = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') tok.push_back(line[i++]);
    }
    out.push_back(std::move(tok));
    ends.push_back(i);
  }
  return true;
}

// The whole text must be a number: "1.5s" fails because parsing stops before the end. from_chars
// also reads "inf" and "nan", which the finite check turns away.
bool ParseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">="};

bool ValidOp(const std::string& op) {
  for (const char* o : kOps)
    if (op == o) return true;
  return false;
}

// A script value: JSON when it reads as JSON (3, -1.5, true, null, "text"),
// otherwise the bare text as a string.
nlohmann::json ParseValue(const std::string& text) {
  // With exceptions off, text that is not JSON comes back as a discarded value. So 3 is a number,
  // "3" in quotes is a string, and a bare Garage becomes the string "Garage".
  nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
  if (v.is_discarded()) return nlohmann::json(text);
  return v;
}

std::string Show(const nlohmann::json& v) { return v.dump(); }

// Compares `actual op expected`; false with `why` when they cannot be compared.
bool Compare(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected,
             bool& result, std::string& why) {
  auto asNumber = [](const nlohmann::json& j, double& d) {
    if (j.is_number())
      d = j.get<double>();
    else if (j.is_boolean())
      d = j.get<bool>() ? 1.0 : 0.0;
    else
      return false;
    return true;
  };
  double a = 0, b = 0;
  // One real number is enough to compare as numbers, with a boolean on the other side taken as 1
  // or 0: true == 1 holds. Two booleans skip this and can be tested for equality but not ordered.
  bool numeric =
      (actual.is_number() || expected.is_number()) && asNumber(actual, a) && asNumber(expected, b);
  int cmp = 0;
  if (numeric) {
    cmp = a < b ? -1 : (a > b ? 1 : 0);
  } else if (actual.is_string() && expected.is_string()) {
    // Strings are ordered character by character, not by numeric value, so "10" comes before "9".
    int c = actual.get_ref<const std::string&>().compare(expected.get_ref<const std::string&>());
    cmp = c < 0 ? -1 : (c > 0 ? 1 : 0);
  } else if (op == "==" || op == "!=") {
    // Values of unlike types are simply unequal here: the string "3" == 3 gives false and != gives
    // true, without an error. Only the ordering operators refuse such a pair.
    result = (actual == expected) == (op == "==");
    return true;
  } else {
    why = "cannot order " + std::string(actual.type_name()) + " against " + expected.type_name();
    return false;
  }
  if (op == "==")
    result = cmp == 0;
  else if (op == "!=")
    result = cmp != 0;
  else if (op == "<")
    result = cmp < 0;
  else if (op == "<=")
    result = cmp <= 0;
  else if (op == ">")
    result = cmp > 0;
  else
    result = cmp >= 0;
  return true;
}

// The walk starts at the child itself, so an object counts as below itself. A tap on a button's
// label therefore counts as a hit on the button.
bool IsBelow(const GameObject& child, const GameObject& ancestor) {
  for (const Transform* t = &child.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// Matches in the active scene come before those in the persistent scene, and callers that take the
// first entry rely on that order. The pointers are not owned and should not be kept across frames,
// since the objects may be destroyed.
std::vector<GameObject*> ObjectsNamed(World& world, const std::string& name, bool activeOnly) {
  std::vector<GameObject*> out;
  for (Scene* scene : {&world.activeScene(), &world.persistentScene()})
    for (const auto& go : scene->objects())
      if (go->name() == name && !go->IsDestroying() && (!activeOnly || go->activeInHierarchy()))
        out.push_back(go.get());
  return out;
}

// Taps the first object of that name a finger could reach: its centre must hit
// the object itself (not a panel over it). Objects outside any screen-space
// canvas fall back to clicking their Button.
bool TapByName(World& world, const std::string& name, std::string& error) {
  std::vector<GameObject*> candidates = ObjectsNamed(world, name, true);
  if (candidates.empty()) {
    error = "no active object named \"" + name + "\"";
    return false;
  }
  auto& es = world.Get<EventSystem>();
  world.Get<UISystem>().UpdateLayouts();  // as Tap does, so the check sees the same rectangles
  // Holds the reason the first on-screen candidate was out of reach, for the error message if no
  // later candidate works either.
  std::string covered;
  for (GameObject* go : candidates) {
    Vector2 centre;
    if (!EventSystem::ScreenCenterOf(*go, centre)) continue;
    RaycastResult hit = es.Raycast(centre);
    if (hit.isValid() && IsBelow(*hit.gameObject, *go)) {
      // The search stops at the first reachable candidate: if its tap does not land, the command
      // fails and no further object of that name is tried.
      if (es.Tap(*go)) return true;
      error = "the tap on \"" + name + "\" did not land on it";
      return false;
    }
    if (covered.empty())
      covered =
          hit.isValid() ? "covered by \"" + hit.gameObject->name() + "\"" : "not taking touches";
  }
  // Second pass, for candidates without a screen centre. Those that have one were already judged
  // above and must not be clicked here, or a covered button could be pressed through the panel
  // over it.
  for (GameObject* go : candidates) {
    Vector2 centre;
    if (EventSystem::ScreenCenterOf(*go, centre)) continue;
    if (auto* button = go->GetComponent<Button>(); button && button->IsInteractable()) {
      button->onClick.Invoke();
      return true;
    }
  }
  error = "\"" + name + "\" cannot be tapped" + (covered.empty() ? "" : " (" + covered + ")");
  return false;
}

constexpr int kFirstFinger = 5000;  // away from real fingers and taps

// The first active object of that name whose centre a finger would hit, and its
// screen rectangle.
bool ReachableByName(World& world, const std::string& name, GameObject*& found, Rect& screen,
                     std::string& error) {
  std::vector<GameObject*> candidates = ObjectsNamed(world, name, true);
  if (candidates.empty()) {
    error = "no active object named \"" + name + "\"";
    return false;
  }
  auto& es = world.Get<EventSystem>();
  world.Get<UISystem>().UpdateLayouts();
  for (GameObject* go : candidates) {
    // Needs a RectTransform as well as a screen centre, because the caller places fingers relative
    // to the rectangle. Unlike TapByName, there is no fallback for objects outside a screen-space
    // canvas.
    auto* rt = RectTransform::Of(*go);
    Vector2 centre;
    if (!rt || !EventSystem::ScreenCenterOf(*go, centre)) continue;
    RaycastResult hit = es.Raycast(centre);
    if (hit.isValid() && IsBelow(*hit.gameObject, *go)) {
      found = go;
      screen = rt->GetScreenRect();
      return true;
    }
  }
  error = "\"" + name + "\" cannot be touched (covered or not taking touches)";
  return false;
}

// Prefers an active object but accepts an inactive one, so a disabled marker can still serve as a
// destination.
GameObject* FindForTeleport(World& world, const std::string& name) {
  auto active = ObjectsNamed(world, name, true);
  if (!active.empty()) return active.front();
  auto any = ObjectsNamed(world, name, false);
  return any.empty() ? nullptr : any.front();
}

// Bounds on the argument count, not counting the command itself. A maxArgs of -1 means no upper
// limit, for commands whose last part is free text or a list.
struct Spec {
  const char* op;
  int minArgs, maxArgs;
};
const Spec kSpecs[] = {
    {"wait", 1, 1},        {"frames", 1, 1},      {"press", 1, 1},      {"hold", 1, 2},
    {"release", 1, 1},     {"axis", 2, 3},        {"tilt", 3, 4},       {"tap", 1, 1},
    {"load", 1, 1},        {"wait-for", 1, 2},    {"teleport", 2, 2},   {"dump", 1, 1},
    {"expect", 3, -1},     {"log-expect", 1, -1}, {"screenshot", 1, 1}, {"aim", 2, 3},
    {"wait-until", 4, -1}, {"drag", 4, 5},        {"type", 1, -1},      {"touch", 1, 2},
    {"touch-drag", 5, 6},  {"untouch", 1, 1},     {"follow", 3, 4},     {"tap-until", 5, -1},
    {"choose", 5, -1},     {"steer", 3, 3},       {"trace", 3, -1},     {"pad", 1, 2},
    {"keep", 2, 2},        {"drop", 1, 1},
};

// Frames a "tap-until" leaves between taps, so each tap's effect shows first.
constexpr int kTapUntilFrames = 10;

// The finger a scripted drag uses, apart from taps and real fingers.
constexpr int kDragFinger = 900;

// Look-axis gain of "aim": axis units per degree off target (small, so the
// damped follow camera does not overshoot).
constexpr float kAimGain = 0.03f;
// Steering gain of "steer": wheel lock per degree the target lies off the nose.
constexpr float kSteerGain = 0.04f;

// The difference of two headings can reach 360 either way. From a heading of 170 to one of -170
// the raw difference is -340, which becomes 20: the short way round.
float WrapDegrees(float d) {
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

}  // namespace

ScriptRunner::ScriptRunner() = default;
ScriptRunner::~ScriptRunner() = default;

// next_ has already moved past a blocking command, so the line of a block is kept apart in
// blockLine_. After the last command this stays on that command's line, and it is 0 for an empty
// script.
int ScriptRunner::line() const {
  if (block_ != Block::None) return blockLine_;
  if (next_ < commands_.size()) return commands_[next_].line;
  return commands_.empty() ? 0 : commands_.back().line;
}

// Ends the run: Tick does nothing once finished_ is set. A line of 0 means the problem belongs to
// no line and is left out of the message, which otherwise reads name:line: what.
void ScriptRunner::Fail(ScriptExit code, int line, const std::string& what) {
  finished_ = true;
  exit_ = code;
  message_ = name_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what;
  block_ = Block::None;
  Log::Error("script " + message_);
}

void ScriptRunner::Abort(const std::string& reason) {
  // A result already reached stands; aborting afterwards must not turn a pass or an earlier
  // failure into Aborted.
  if (finished_) return;
  Fail(ScriptExit::Aborted, line(), reason);
}

bool ScriptRunner::Load(const std::string& path) {
  name_ = path;
  std::string text;
  std::string why;
  // Reads at most 1 MiB (1 << 20 bytes). name_ is set before this because Fail puts it in the
  // message.
  if (ReadFileBounded(path, text, size_t(1) << 20, &why) != ReadStatus::Ok) {
    commands_.clear();
    Fail(ScriptExit::ScriptError, 0, "cannot read the script: " + why);
    return false;
  }
  return Parse(text);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name) {
  name_ = name;
  return Parse(text);
}

// Validates the whole script before anything runs, so a mistake on the last line stops the first
// command too. Resetting block_ also matters for memory: untilCommand_ points into commands_, and
// Waiting reads it only in the two blocks that set it.
bool ScriptRunner::Parse(const std::string& text) {
  commands_.clear();
  next_ = 0;
  block_ = Block::None;
  finished_ = false;
  exit_ = ScriptExit::Passed;
  message_.clear();

  kept_.clear();
  std::set<std::string> keptNames;  // kept by the lines read so far
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // '#' starts a comment unless it sits inside quotes.
    bool quoted = false;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '"') quoted = !quoted;
      if (raw[i] == '#' && !quoted) {
        raw.resize(i);
        break;
      }
    }
    std::vector<std::string> tokens;
    std::vector<size_t> ends;
    // Drops the commands already read along with reporting the error, so no half-parsed script is
    // left behind.
    auto bad = [&](const std::string& what) {
      Fail(ScriptExit::ScriptError, lineNo, what);
      commands_.clear();
      return false;
    };
    if (!Tokenize(raw, tokens, ends)) return bad("unclosed quote");
    if (tokens.empty()) continue;

    Command c;
    c.line = lineNo;
    c.op = tokens[0];
    c.args.assign(tokens.begin() + 1, tokens.end());
    // The raw text after the command, which keeps runs of blanks that the tokens lose: type a  b
    // keeps both spaces. ends[0] is where the command word stops.
    if (tokens.size() > 1) c.rest = Unquote(Trim(std::string_view(raw).substr(ends[0])));

    const Spec* spec = nullptr;
    for (const Spec& s : kSpecs)
      if (c.op == s.op) spec = &s;
    if (!spec) return bad("unknown command \"" + c.op + "\"");
    int n = int(c.args.size());
    if (n < spec->minArgs || (spec->maxArgs >= 0 && n > spec->maxArgs))
      return bad("wrong number of arguments for " + c.op);

    float f = 0;
    int k = 0;
    // Negative times are refused because -1 is what Execute itself uses for a duration left out.
    auto seconds = [&](size_t i) { return ParseFloat(c.args[i], f) && f >= 0; };
    if ((c.op == "wait" || c.op == "hold" || c.op == "wait-for" || c.op == "pad") &&
        c.args.size() == 2 && !seconds(1))
      return bad("\"" + c.args[1] + "\" is not a number of seconds");
    if (c.op == "wait" && !seconds(0))
      return bad("\"" + c.args[0] + "\" is not a number of seconds");
    if (c.op == "frames" && !(ParseInt(c.args[0], k) && k >= 0))
      return bad("\"" + c.args[0] + "\" is not a frame count");
    if (c.op == "axis") {
      if (!ParseFloat(c.args[1], f)) return bad("\"" + c.args[1] + "\" is not a number");
      if (c.args.size() == 3 && !seconds(2))
        return bad("\"" + c.args[2] + "\" is not a number of seconds");
    }
    if (c.op == "follow") {
      if (!seconds(2)) return bad("\"" + c.args[2] + "\" is not a number of seconds");
      if (c.args.size() == 4 && !ParseFloat(c.args[3], f))
        return bad("\"" + c.args[3] + "\" is not a number");
    }
    if (c.op == "trace") {
      if (!seconds(1)) return bad("\"" + c.args[1] + "\" is not a number of seconds");
      // The json_pointer constructor throws on malformed text, such as a path without its leading
      // slash. Building one here as a trial lets TraceFrame and Execute build it again without a
      // try block.
      for (size_t i = 2; i < c.args.size(); ++i) try {
          nlohmann::json::json_pointer p(c.args[i]);
        } catch (const std::exception&) {
          return bad("\"" + c.args[i] + "\" is not a JSON pointer (like /settings/GameMode)");
        }
    }
    PadButton pad;
    if (c.op == "pad" && !PadButtonFromName(c.args[0], pad))
      return bad("\"" + c.args[0] + "\" is no pad button (A, B, X, Y, DpadUp, Start, ...)");
    if (c.op == "steer" && !seconds(2))
      return bad("\"" + c.args[2] + "\" is not a number of seconds");
    if (c.op == "aim") {
      if (!seconds(1)) return bad("\"" + c.args[1] + "\" is not a number of seconds");
      if (c.args.size() == 3 && !ParseFloat(c.args[2], f))
        return bad("\"" + c.args[2] + "\" is not a number");
    }
    if (c.op == "touch" && c.args.size() == 2 && !seconds(1))
      return bad("\"" + c.args[1] + "\" is not a number of seconds");
    if (c.op == "touch-drag") {
      for (size_t i = 1; i < 5; ++i)
        if (!ParseFloat(c.args[i], f)) return bad("\"" + c.args[i] + "\" is not a number");
      if (c.args.size() == 6 && !seconds(5))
        return bad("\"" + c.args[5] + "\" is not a number of seconds");
    }
    if (c.op == "tilt") {
      for (size_t i = 0; i < 3; ++i)
        if (!ParseFloat(c.args[i], f)) return bad("\"" + c.args[i] + "\" is not a number");
      if (c.args.size() == 4 && !seconds(3))
        return bad("\"" + c.args[3] + "\" is not a number of seconds");
    }
    if (c.op == "drag") {
      for (size_t i = 0; i < 4; ++i)
        if (!ParseFloat(c.args[i], f)) return bad("\"" + c.args[i] + "\" is not a number");
      if (c.args.size() == 5 && !seconds(4))
        return bad("\"" + c.args[4] + "\" is not a number of seconds");
    }
    if (c.op == "expect" || c.op == "wait-until" || c.op == "tap-until" || c.op == "choose") {
      // Index of the pointer among the arguments. "expect" starts with it, "wait-until" has the
      // seconds before it, "tap-until" a name and the seconds, and "choose" two names. The
      // operator follows at at + 1; in ends it sits at at + 2, because ends also counts the
      // command word.
      size_t at = c.op == "wait-until" ? 1 : (c.op == "tap-until" || c.op == "choose") ? 2 : 0;
      if (c.op != "choose" && at && !seconds(at - 1))
        return bad("\"" + c.args[at - 1] + "\" is not a number of seconds");
      try {
        nlohmann::json::json_pointer p(c.args[at]);
      } catch (const std::exception&) {
        return bad("\"" + c.args[at] + "\" is not a JSON pointer (like /settings/GameMode)");
      }
      if (!ValidOp(c.args[at + 1])) return bad("unknown comparison \"" + c.args[at + 1] + "\"");
      // The value is everything after the operator, so unquoted text may hold spaces.
      c.rest = Trim(std::string_view(raw).substr(ends[at + 2]));
      // ValueText passes an unknown $name through as plain text, so a misspelt name would be
      // compared literally at run time. The order of lines matters: the "keep" must come first. A
      // lone "$" is ordinary text.
      if (c.rest.size() > 1 && c.rest[0] == '$' && !keptNames.count(c.rest.substr(1)))
        return bad("no value kept as \"" + c.rest.substr(1) + "\" before this line");
    }
    if (c.op == "keep") {
      try {
        nlohmann::json::json_pointer p(c.args[1]);
      } catch (const std::exception&) {
        return bad("\"" + c.args[1] + "\" is not a JSON pointer (like /settings/GameMode)");
      }
      keptNames.insert(c.args[0]);
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

// An absolute path is used as given; a relative one goes below outputDir_ when that is set.
std::string ScriptRunner::OutputPath(const std::string& path) const {
  std::filesystem::path p(path);
  if (p.is_relative() && !outputDir_.empty()) p = std::filesystem::path(outputDir_) / p;
  return p.string();
}

// Kept values are stored as JSON text, so ParseValue gives them back with their type: a kept
// string carries its quotes and does not turn into a number.
std::string ScriptRunner::ValueText(const std::string& text) const {
  if (text.size() > 1 && text[0] == '$')
    if (auto it = kept_.find(text.substr(1)); it != kept_.end()) return it->second;
  return text;
}

// The return value says whether the comparison could be made, and ok says how it came out. A
// missing member or an unorderable pair returns false with ok false. what grows into the text for
// a failure message, such as /progress/money >= $start (100): actual 50.
bool ScriptRunner::Holds(World& world, const Command& c, size_t at, std::string& what,
                         bool& ok) const {
  nlohmann::json dump = Automation::Dump(world);
  nlohmann::json::json_pointer pointer(c.args[at]);
  what = c.args[at] + " " + c.args[at + 1] + " " + c.rest;
  if (ValueText(c.rest) != c.rest) what += " (" + ValueText(c.rest) + ")";
  ok = false;
  if (!dump.contains(pointer)) {
    what += ": the dump has no value there";
    return false;
  }
  const nlohmann::json& actual = dump.at(pointer);
  std::string why;
  if (!Compare(actual, c.args[at + 1], ParseValue(ValueText(c.rest)), ok, why)) {
    what += ": " + why + " (actual " + Show(actual) + ")";
    return false;
  }
  if (!ok) what += ": actual " + Show(actual);
  return true;
}

// True means this tick must run no commands, either because the block still holds or because it
// has just failed the script. Leaving the switch with break is what clears the block and lets the
// next command run.
bool ScriptRunner::Waiting(World& world) {
  const TimeState& t = world.time();
  switch (block_) {
    case Block::None:
      return false;
    case Block::Until: {
      std::string what;
      bool ok = false;
      // The return value is ignored on purpose: a member that is not in the dump yet counts as not
      // true yet. The condition is tested before the deadline, so a value that comes true in the
      // very last tick still passes.
      Holds(world, *untilCommand_, 1, what, ok);
      if (ok) break;
      if (t.unscaledTime + kTimeEpsilon < untilTime_) return true;
      Fail(ScriptExit::ExpectationFailed, blockLine_, "wait-until " + what);
      return true;
    }
    case Block::TapUntil: {
      std::string what;
      bool ok = false;
      Holds(world, *untilCommand_, 2, what, ok);
      if (ok) break;
      // The deadline comes before the tap, so nothing is pressed once time is up. A tap that
      // cannot be made fails the script at once instead of being retried until the deadline.
      if (t.unscaledTime + kTimeEpsilon >= untilTime_) {
        Fail(ScriptExit::ExpectationFailed, blockLine_, "tap-until " + what);
        return true;
      }
      // tap again once the last tap has had a few frames to act
      if (t.frameCount >= untilFrame_) {
        std::string why;
        if (!TapByName(world, untilCommand_->args[0], why)) {
          Fail(ScriptExit::ScriptError, blockLine_, why);
          return true;
        }
        // With a gap of 10, a tap in frame 100 is followed by the next in frame 110 at the
        // earliest. The condition itself is still checked in every tick between them.
        untilFrame_ = t.frameCount + kTapUntilFrames;
      }
      return true;
    }
    case Block::Time:
      if (t.unscaledTime + kTimeEpsilon < untilTime_) return true;
      break;
    case Block::Frames:
      if (t.frameCount < untilFrame_) return true;
      break;
    case Block::Scene:
      // The active scene's name is judged once, in the first tick after the load was requested
      // that has a newer frame; any other name there fails the script.
      if (t.frameCount < untilFrame_) return true;
      if (world.activeScene().name() != blockName_) {
        Fail(ScriptExit::ScriptError, blockLine_, "scene \"" + blockName_ + "\" did not load");
        return true;
      }
      break;
    case Block::Drag:
      if (StepDrag(world)) return true;
      break;
    case Block::Object:
      if (ObjectsNamed(world, blockName_, true).empty()) {
        if (t.unscaledTime + kTimeEpsilon < untilTime_) return true;
        Fail(ScriptExit::ScriptError, blockLine_,
             "no active object named \"" + blockName_ + "\" appeared");
        return true;
      }
      break;
  }
  block_ = Block::None;
  return false;
}

// Starts one command. False means Fail has already recorded the result; true means it is done or
// has set a block for Waiting to finish. An operation that lasts without blocking, such as
// "follow" or "aim", only stores its state here, and Tick carries it on while later commands run.
bool ScriptRunner::Execute(World& world, const Command& c) {
  const TimeState& t = world.time();
  auto error = [&](const std::string& what) {
    Fail(ScriptExit::ScriptError, c.line, c.op + ": " + what);
    return false;
  };
  auto block = [&](Block kind) {
    block_ = kind;
    blockLine_ = c.line;
    return true;
  };
  // The result of ParseFloat can be ignored because Parse has checked each argument read through
  // this.
  auto number = [&](size_t i) {
    float f = 0;
    ParseFloat(c.args[i], f);
    return f;
  };
  auto& input = world.Get<ScriptedInput>();
  std::string why;

  if (c.op == "wait") {
    untilTime_ = t.unscaledTime + number(0);
    return block(Block::Time);
  }
  if (c.op == "frames") {
    int n = 0;
    ParseInt(c.args[0], n);
    // Even "frames 0" ends the current tick: the block is set here and is looked at again in the
    // next one.
    untilFrame_ = int64_t(t.frameCount) + n;
    return block(Block::Frames);
  }
  if (c.op == "press") return input.Press(c.args[0], &why) || error(why);
  if (c.op == "hold") {
    float seconds = c.args.size() > 1 ? number(1) : -1.0f;
    return input.Hold(c.args[0], seconds, &why) || error(why);
  }
  if (c.op == "release") return input.Release(c.args[0], &why) || error(why);
  if (c.op == "pad") {
    PadButton button = PadButton::A;
    PadButtonFromName(c.args[0], button);
    InputManager& in = world.Get<InputManager>();
    // One pad button can map to several held names, depending on whether menus own the pad, so
    // each is sent. Without seconds they are pressed once; with seconds they are held.
    for (const std::string& held : PadHoldsNow(PadButtonHolds(button), in.menusOwnPad())) {
      if (c.args.size() < 2) {
        in.PressVirtualButton(held, InputSource::Gamepad);
      } else if (!input.Hold("button:" + held, number(1), &why)) {
        return error(why);
      }
    }
    return true;
  }
  if (c.op == "axis") {
    input.SetAxis(c.args[0], number(1), c.args.size() > 2 ? number(2) : -1.0f);
    return true;
  }
  if (c.op == "follow") {
    // The end time is absolute, and the gap is 6 when left out. "follow" and "steer" both drive
    // "Horizontal"; when both run, Tick calls follow_ after SteerWheel, so its value is set last.
    follow_.Start(c.args[0], c.args[1], t.unscaledTime + number(2),
                  c.args.size() > 3 ? number(3) : 6.0f);
    return true;
  }
  if (c.op == "steer") {
    steerVehicle_ = c.args[0];
    steerTarget_ = c.args[1];
    steerUntil_ = t.unscaledTime + number(2);
    return true;
  }
  if (c.op == "aim") {
    aimTarget_ = c.args[0];
    aimUntil_ = t.unscaledTime + number(1);
    // Height above the target's origin to look at, 1.2 when not given.
    aimHeight_ = c.args.size() > 2 ? number(2) : 1.2f;
    return true;
  }
  if (c.op == "tilt") {
    input.SetTilt(Vector3(number(0), number(1), number(2)), c.args.size() > 3 ? number(3) : -1.0f);
    return true;
  }
  if (c.op == "tap") return TapByName(world, c.args[0], why) || error(why);
  if (c.op == "choose") {
    // What a player decides from what the screen shows: one control or the other.
    std::string what;
    bool ok = false;
    // Unlike "wait-until", a comparison that cannot be made fails the script, since a missing
    // value says nothing about which control to take.
    if (!Holds(world, c, 2, what, ok)) {
      Fail(ScriptExit::ExpectationFailed, c.line, "choose " + what);
      return false;
    }
    return TapByName(world, ok ? c.args[0] : c.args[1], why) || error(why);
  }
  if (c.op == "touch" || c.op == "touch-drag") {
    bool drag = c.op == "touch-drag";
    GameObject* go = nullptr;
    Rect r;
    if (!ReachableByName(world, c.args[0], go, r, why)) return error(why);
    // "untouch" finds a finger by its object name, so two on the same name could not be told
    // apart.
    for (const Finger& f : fingers_)
      if (f.object == c.args[0]) return error("a finger is already on \"" + c.args[0] + "\"");
    Finger f;
    f.pointerId = kFirstFinger + nextFinger_++;
    f.object = c.args[0];
    Vector2 centre = r.center(), half(r.width * 0.5f, r.height * 0.5f);
    // Positions are in half sizes from the centre, where -1 and 1 are the edges. With a centre at
    // x 500 and a width of 200, 0.5 gives 500 + 0.5 * 100 = 550. A plain touch uses the centre for
    // both ends.
    f.x = centre.x + (drag ? number(1) : 0.0f) * half.x;
    f.y = centre.y + (drag ? number(2) : 0.0f) * half.y;
    f.toX = centre.x + (drag ? number(3) : 0.0f) * half.x;
    f.toY = centre.y + (drag ? number(4) : 0.0f) * half.y;
    f.moving = drag;
    size_t secondsArg = drag ? 5 : 1;
    // The time runs from the press. -1 keeps the finger down until an "untouch" names the object.
    f.liftAt = c.args.size() > secondsArg ? t.unscaledTime + number(secondsArg) : -1.0;
    world.Get<EventSystem>().PointerDown(f.pointerId, {f.x, f.y});
    fingers_.push_back(f);
    return true;
  }
  if (c.op == "untouch") {
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i].object == c.args[0]) {
        world.Get<EventSystem>().PointerUp(fingers_[i].pointerId, {fingers_[i].x, fingers_[i].y});
        fingers_.erase(fingers_.begin() + long(i));
        return true;
      }
    return error("no finger on \"" + c.args[0] + "\"");
  }
  if (c.op == "load") {
    if (!world.HasScene(c.args[0])) return error("no scene named \"" + c.args[0] + "\"");
    world.LoadScene(c.args[0]);
    blockName_ = c.args[0];
    // The block waits for a later frame, giving the world a step in which to switch scenes before
    // Waiting checks the name.
    untilFrame_ = int64_t(t.frameCount) + 1;
    return block(Block::Scene);
  }
  if (c.op == "wait-for") {
    blockName_ = c.args[0];
    untilTime_ = t.unscaledTime + (c.args.size() > 1 ? number(1) : kDefaultWaitFor);
    return block(Block::Object);
  }
  if (c.op == "drag") {
    Vector2 screen = world.Get<InputManager>().screenSize();
    drag_ = {};
    // Script coordinates are fractions of the screen: on a 1000 by 500 screen, 0.5 0.2 starts at
    // (500, 100).
    drag_.from = Vector2(number(0), number(1)) * screen;
    drag_.to = Vector2(number(2), number(3)) * screen;
    drag_.seconds = c.args.size() > 4 ? number(4) : 0.25;
    drag_.start = t.unscaledTime;
    drag_.last = drag_.from;
    // The drag goes to both the InputManager and the EventSystem, so game code that reads touches
    // and the UI see the same finger. StepDrag has to keep the two in step until the release.
    world.Get<InputManager>().TouchDown(kDragFinger, drag_.from);
    world.Get<EventSystem>().PointerDown(kDragFinger, drag_.from);
    drag_.down = true;
    return block(Block::Drag);
  }
  if (c.op == "type") {
    world.Get<EventSystem>().TextInput(c.rest);
    return true;
  }
  if (c.op == "teleport") {
    GameObject* what = FindForTeleport(world, c.args[0]);
    if (!what) return error("no object named \"" + c.args[0] + "\"");
    GameObject* where = FindForTeleport(world, c.args[1]);
    if (!where) return error("no object named \"" + c.args[1] + "\"");
    // The object takes over the position and rotation of the destination; its scale stays its own.
    what->transform().SetPositionAndRotation(where->transform().position(),
                                             where->transform().rotation());
    return true;
  }
  if (c.op == "dump") {
    std::string path = OutputPath(c.args[0]);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error code is not looked at, because a missing folder shows up as a failed write just
    // below, with a message.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!WriteFileAtomic(path, Automation::Dump(world).dump(2) + "\n", &why))
      return error("cannot write " + path + (why.empty() ? "" : ": " + why));
    return true;
  }
  if (c.op == "trace") {
    std::string path = OutputPath(c.args[0]);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // An existing file is emptied, and a new "trace" takes the place of one still running. The
    // first row comes in the next tick, since TraceFrame runs before the commands.
    trace_ = std::make_shared<std::ofstream>(path, std::ios::trunc);
    if (!*trace_) {
      trace_.reset();
      return error("cannot write " + path);
    }
    tracePointers_.assign(c.args.begin() + 2, c.args.end());
    traceUntil_ = t.unscaledTime + number(1);
    return true;
  }
  if (c.op == "wait-until") {
    untilTime_ = t.unscaledTime + number(0);
    // Points into commands_, which stays unchanged while the script runs; adding or removing
    // commands during a run would leave it dangling.
    untilCommand_ = &c;
    return block(Block::Until);
  }
  if (c.op == "tap-until") {
    untilTime_ = t.unscaledTime + number(1);
    untilFrame_ = t.frameCount;  // the first check taps at once unless it already holds
    untilCommand_ = &c;
    return block(Block::TapUntil);
  }
  if (c.op == "expect") {
    // Checks once, against the state as it is now. After an input command in the same tick the
    // world has not stepped yet, so a script must wait a frame before it expects the effect.
    nlohmann::json dump = Automation::Dump(world);
    nlohmann::json::json_pointer pointer(c.args[0]);
    std::string what = "expect " + c.args[0] + " " + c.args[1] + " " + c.rest;
    if (ValueText(c.rest) != c.rest) what += " (" + ValueText(c.rest) + ")";
    if (!dump.contains(pointer)) {
      Fail(ScriptExit::ExpectationFailed, c.line, what + ": the dump has no value there");
      return false;
    }
    const nlohmann::json& actual = dump.at(pointer);
    bool ok = false;
    if (!Compare(actual, c.args[1], ParseValue(ValueText(c.rest)), ok, why)) {
      Fail(ScriptExit::ExpectationFailed, c.line,
           what + ": " + why + " (actual " + Show(actual) + ")");
      return false;
    }
    if (!ok) {
      Fail(ScriptExit::ExpectationFailed, c.line, what + ": actual " + Show(actual));
      return false;
    }
    return true;
  }
  if (c.op == "keep") {
    nlohmann::json dump = Automation::Dump(world);
    nlohmann::json::json_pointer pointer(c.args[1]);
    if (!dump.contains(pointer)) {
      Fail(ScriptExit::ExpectationFailed, c.line,
           "keep " + c.args[1] + ": the dump has no value there");
      return false;
    }
    // Stored as JSON text for ValueText to put in place of $name. Keeping the same name again
    // replaces the earlier value.
    kept_[c.args[0]] = dump.at(pointer).dump();
    return true;
  }
  if (c.op == "drop") {
    DropFileOnWindow(world, c.args[0]);
    return true;
  }
  if (c.op == "log-expect") {
    if (Log::Contains(c.rest)) return true;
    Fail(ScriptExit::ExpectationFailed, c.line,
         "log-expect: no log line contains \"" + c.rest + "\"");
    return false;
  }
  if (c.op == "screenshot") {
    std::string path = OutputPath(c.args[0]);
    return Automation::Screenshot(path, why) || error(why.empty() ? "failed" : why);
  }
  return error("unknown command");  // Parse lets none through
}

// Turns the wheel towards the target once per tick and leaves the pedal alone. When time is up or
// either object is gone, the axis is set to 0 once and the empty target name switches this off.
void ScriptRunner::SteerWheel(World& world) {
  if (steerTarget_.empty()) return;
  auto& input = world.Get<ScriptedInput>();
  auto vehicles = ObjectsNamed(world, steerVehicle_, true);
  auto targets = ObjectsNamed(world, steerTarget_, true);
  if (world.time().unscaledTime + kTimeEpsilon >= steerUntil_ || vehicles.empty() ||
      targets.empty()) {
    steerTarget_.clear();
    input.SetAxis("Horizontal", 0);
    return;
  }
  Transform& v = vehicles.front()->transform();
  Vector3 f = v.forward();
  Vector3 d = targets.front()->transform().position() - v.position();
  // Within 0.01 units on the ground plane the direction means nothing, so the axis keeps its last
  // value.
  if (d.x * d.x + d.z * d.z < 1e-4f) return;
  // Headings are measured from +z towards +x, so a positive yaw means the target lies to the
  // right. With a gain of 0.04, 10 degrees off gives 0.4 and full lock is reached at 25.
  float yaw = WrapDegrees(glm::degrees(std::atan2(d.x, d.z) - std::atan2(f.x, f.z)));
  // Positive "Horizontal" steers right.
  input.SetAxis("Horizontal", std::clamp(yaw * kSteerGain, -1.0f, 1.0f));
}

void ScriptRunner::SteerAim(World& world) {
  if (aimTarget_.empty()) return;
  auto& input = world.Get<ScriptedInput>();
  GameObject* cam = world.FindWithTag("MainCamera");
  auto targets = ObjectsNamed(world, aimTarget_, true);
  if (world.time().unscaledTime + kTimeEpsilon >= aimUntil_ || !cam || targets.empty()) {
    aimTarget_.clear();
    input.SetAxis("Mouse X", 0);
    input.SetAxis("Mouse Y", 0);
    return;
  }
  Vector3 f = cam->transform().forward();
  Vector3 d = targets.front()->transform().position() + Vector3(0, aimHeight_, 0) -
              cam->transform().position();
  // normalize would divide by zero for a target at the camera itself.
  if (glm::dot(d, d) < 1e-6f) return;
  d = glm::normalize(d);
  float yaw = WrapDegrees(glm::degrees(std::atan2(d.x, d.z) - std::atan2(f.x, f.z)));
  // Positive when the camera looks higher than the target, hence the minus sign below. A level
  // camera and a target 20 degrees up give -20, and so "Mouse Y" 0.6. The clamps keep rounding
  // just past 1 from making asin return NaN.
  float pitch = glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)) -
                             std::asin(std::clamp(d.y, -1.0f, 1.0f)));
  // Positive "Mouse X" turns right; positive "Mouse Y" looks up.
  input.SetAxis("Mouse X", std::clamp(yaw * kAimGain, -1.0f, 1.0f));
  input.SetAxis("Mouse Y", std::clamp(-pitch * kAimGain, -1.0f, 1.0f));
}

bool ScriptRunner::StepDrag(World& world) {
  if (!drag_.down) return false;
  auto& input = world.Get<InputManager>();
  auto& es = world.Get<EventSystem>();
  double elapsed = world.time().unscaledTime - drag_.start;
  // Share of the way covered: 0.1 s into a 0.25 s drag gives 0.4. A drag of 0 seconds jumps to the
  // end in its first step, which also avoids dividing by zero.
  float k = drag_.seconds > 0 ? float(std::min(1.0, elapsed / drag_.seconds)) : 1.0f;
  Vector2 p = drag_.from + (drag_.to - drag_.from) * k;
  if (p != drag_.last) {
    // A finger on a desktop also moves the pointer, as SDL reports it.
    input.AddMouseDelta(p - drag_.last);
    input.TouchMove(kDragFinger, p);
    es.PointerMove(kDragFinger, p);
    drag_.last = p;
  }
  // The release comes after the move to the end point, so the finger lifts exactly at drag_.to,
  // however long the last frame took.
  if (k < 1.0f) return true;
  input.TouchUp(kDragFinger, p);
  es.PointerUp(kDragFinger, p);
  drag_.down = false;
  return false;
}

void ScriptRunner::MoveFingers(World& world) {
  auto& es = world.Get<EventSystem>();
  double now = world.time().unscaledTime;
  for (size_t i = 0; i < fingers_.size();) {
    Finger& f = fingers_[i];
    if (f.moving) {
      // A dragged finger makes its whole move in one jump, in the tick after the press. The lift
      // is checked in a later tick at the earliest, so press, move and release arrive in separate
      // frames.
      f.moving = false;
      f.x = f.toX;
      f.y = f.toY;
      es.PointerMove(f.pointerId, {f.x, f.y});
      ++i;
      continue;
    }
    if (f.liftAt >= 0 && now + kTimeEpsilon >= f.liftAt) {
      es.PointerUp(f.pointerId, {f.x, f.y});
      // The index is not advanced, because the next finger has moved into this place.
      fingers_.erase(fingers_.begin() + long(i));
      continue;
    }
    ++i;
  }
}

void ScriptRunner::TraceFrame(World& world) {
  if (!trace_) return;
  if (world.time().unscaledTime + kTimeEpsilon >= traceUntil_) {
    trace_.reset();
    return;
  }
  nlohmann::json dump = Automation::Dump(world);
  nlohmann::json line = nlohmann::json::array();
  for (const std::string& p : tracePointers_) {
    nlohmann::json::json_pointer pointer(p);
    // A missing member is written as null so that each value keeps its column: two pointers, the
    // second absent, give a row like [12.5,null].
    line.push_back(dump.contains(pointer) ? dump.at(pointer) : nlohmann::json());
  }
  *trace_ << line.dump() << "\n";
  // Flushed per row so the rows written so far survive if the game ends abruptly.
  trace_->flush();
}

// The order matters: the trace records the state before this tick's input changes, and fingers
// move before new ones are pressed, so a press and its move fall in different ticks.
void ScriptRunner::Tick(World& world) {
  if (finished_) return;
  world.MakeCurrent();
  TraceFrame(world);
  SteerAim(world);
  SteerWheel(world);
  MoveFingers(world);
  follow_.Steer(world);
  if (Waiting(world)) return;
  // Commands that do not block run together in one tick, with no world step between them. next_
  // advances before Execute, so a blocking command is not started again when its block ends.
  while (!finished_ && next_ < commands_.size()) {
    const Command& c = commands_[next_++];
    if (!Execute(world, c)) return;
    if (block_ != Block::None) return;
  }
  // Reached only when no block is left, so a final "wait" is sat out first. A "follow", "aim" or
  // "trace" still running does not keep the script open.
  if (!finished_) {
    finished_ = true;
    message_ = "passed";
    Log::Info("script " + name_ + " passed");
  }
}

int RunScriptHeadless(World& world, const std::string& scriptPath, float dt, int maxFrames) {
  ScriptRunner runner;
  if (!runner.Load(scriptPath)) return runner.exitCode();
  world.MakeCurrent();
  int frames = 0;
  // A world that has not run yet gets one step first, so the first commands meet a world that has
  // been through a frame.
  if (world.time().frameCount == 0) {
    world.Step(dt);
    ++frames;
  }
  for (;;) {
    runner.Tick(world);
    // Looked at before the quit request, so a script whose last command makes the game quit still
    // passes.
    if (runner.finished()) break;
    if (world.quitRequested()) {
      runner.Abort("the game quit before the script ended");
      break;
    }
    // Counts the steps made here, including the initial one; 0 or less means no limit.
    if (maxFrames > 0 && frames >= maxFrames) {
      runner.Abort("stopped after " + std::to_string(maxFrames) + " frames");
      break;
    }
    world.Step(dt);
    ++frames;
  }
  return runner.exitCode();
}

}  // namespace ronda
