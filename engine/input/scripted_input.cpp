/*
 * Feeds scripted presses, holds, axis values and tilt into InputManager under the Script source
 * and undoes the timed ones later. A call applies its change at once and, for a duration of zero
 * or more, adds a timer. EndFrame advances the timers and releases finished holds, but parks
 * finished axes and tilts in a second list that BeginFrame resets. A new call for the same control
 * first drops its old timer, so a stale reset cannot cut the new one short.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

namespace ronda {
namespace {

constexpr double kTimeEpsilon = 1e-5;

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

}  // namespace

ScriptedInput::ScriptedInput(World& world) : world_(world), input_(world.Get<InputManager>()) {}

// Tries "key:" first, then "button:", which skips the key lookup, then a bare name as key before
// button. So "key:esc" is the Escape key, while "button:Space" is a virtual button. A button name
// is not checked against any list; it just must not be empty or an axis. On failure `out` stays
// untouched.
bool ScriptedInput::Resolve(std::string_view name, Target& out, std::string* error) const {
  auto fail = [&](std::string msg) {
    if (error) *error = std::move(msg);
    return false;
  };
  if (StartsWith(name, "key:")) {
    auto k = KeyCodeFromName(name.substr(4));
    if (!k) return fail("unknown key '" + std::string(name.substr(4)) + "'");
    out = {true, *k, {}};
    return true;
  }
  if (StartsWith(name, "button:"))
    name = name.substr(7);
  else if (auto k = KeyCodeFromName(name)) {
    out = {true, *k, {}};
    return true;
  }
  if (name.empty()) return fail("no key or button named");
  if (input_.IsAxis(name)) return fail("'" + std::string(name) + "' is an axis; use axis");
  out = {false, KeyCode::None, std::string(name)};
  return true;
}

void ScriptedInput::Set(const Target& t, bool held) {
  if (t.isKey)
    input_.SetKey(t.key, held, InputSource::Script);
  else
    input_.SetVirtualButton(t.button, held, InputSource::Script);
}

// `target` is read for Hold timers alone and may be null for the other kinds; `axis` matters for
// Axis timers alone. Tilt has a single value, so its timers all go.
void ScriptedInput::DropTimers(TimerKind kind, const Target* target, std::string_view axis) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& tm) {
                                 if (tm.kind != kind) return false;
                                 if (kind == TimerKind::Hold)
                                   return tm.target.isKey == target->isKey &&
                                          tm.target.key == target->key &&
                                          tm.target.button == target->button;
                                 if (kind == TimerKind::Axis) return tm.axis == axis;
                                 return true;
                               }),
                timers_.end());
}

bool ScriptedInput::Press(std::string_view name, std::string* error) {
  Target t;
  if (!Resolve(name, t, error)) return false;
  // An earlier timed hold of this control would otherwise send its own release later.
  DropTimers(TimerKind::Hold, &t, {});
  Set(t, true);
  Set(t, false);
  return true;
}

bool ScriptedInput::Hold(std::string_view name, float seconds, std::string* error) {
  Target t;
  if (!Resolve(name, t, error)) return false;
  DropTimers(TimerKind::Hold, &t, {});
  Set(t, true);
  // Zero seconds still gets a timer, which ends after one counted frame; a negative duration gets
  // none and lasts until released.
  if (seconds >= 0) {
    Timer tm{TimerKind::Hold, t, {}, seconds, 0.0, world_.time().frameCount};
    timers_.push_back(std::move(tm));
  }
  return true;
}

bool ScriptedInput::Release(std::string_view name, std::string* error) {
  Target t;
  if (!Resolve(name, t, error)) return false;
  DropTimers(TimerKind::Hold, &t, {});
  Set(t, false);
  return true;
}

void ScriptedInput::SetAxis(std::string_view name, float value, float seconds) {
  DropTimers(TimerKind::Axis, nullptr, name);
  // A reset already parked by EndFrame would zero the new value at the next BeginFrame.
  std::erase_if(expired_,
                [&](const Timer& tm) { return tm.kind == TimerKind::Axis && tm.axis == name; });
  input_.SetVirtualAxis(name, value, InputSource::Script);
  if (seconds >= 0) {
    Timer tm{TimerKind::Axis, {}, std::string(name), seconds, 0.0, world_.time().frameCount};
    timers_.push_back(std::move(tm));
  }
}

void ScriptedInput::SetTilt(Vector3 g, float seconds) {
  DropTimers(TimerKind::Tilt, nullptr, {});
  std::erase_if(expired_, [](const Timer& tm) { return tm.kind == TimerKind::Tilt; });
  input_.SetAcceleration(g, InputSource::Script);
  if (seconds >= 0)
    timers_.push_back(Timer{TimerKind::Tilt, {}, {}, seconds, 0.0, world_.time().frameCount});
}

void ScriptedInput::ClearTilt() {
  DropTimers(TimerKind::Tilt, nullptr, {});
  std::erase_if(expired_, [](const Timer& tm) { return tm.kind == TimerKind::Tilt; });
  input_.ClearAcceleration(InputSource::Script);
}

void ScriptedInput::ReleaseAll() {
  // Both lists are emptied so that no old timer undoes something set after this call.
  timers_.clear();
  expired_.clear();
  input_.ReleaseAll(InputSource::Script);
}

void ScriptedInput::EndFrame() {
  const TimeState& time = world_.time();
  std::vector<Timer> running;
  for (Timer& tm : timers_) {
    // Time counts from the first frame that saw the change.
    if (time.frameCount > tm.createdFrame) tm.elapsed += time.unscaledDeltaTime;
    // Example: a 2 s hold made in frame 10 at 30 frames per second counts from frame 11 and ends
    // in frame 70, after 60 steps. The epsilon absorbs rounding in the sum, which could otherwise
    // add a 61st frame.
    if (time.frameCount <= tm.createdFrame || tm.elapsed + kTimeEpsilon < tm.seconds) {
      running.push_back(std::move(tm));
      continue;
    }
    // A release waits in the input queue for the next frame; axis values are
    // immediate, so they are put back when the next frame begins.
    if (tm.kind == TimerKind::Hold)
      Set(tm.target, false);
    else
      expired_.push_back(std::move(tm));
  }
  timers_ = std::move(running);
}

void ScriptedInput::BeginFrame() {
  for (const Timer& tm : expired_) {
    // Holds are released directly in EndFrame, so an entry here that is not an axis is a tilt.
    if (tm.kind == TimerKind::Axis)
      input_.SetVirtualAxis(tm.axis, 0.0f, InputSource::Script);
    else
      input_.ClearAcceleration(InputSource::Script);
  }
  expired_.clear();
}

}  // namespace ronda
