/*
 * Builds a JSON snapshot of a World for scripts and keeps the process-wide registry behind it.
 * Subsystems add named callbacks, and Dump writes the built-in members first, then calls each
 * callback with the dumped world current. The registry also holds one screenshot callback. A mutex
 * guards both, and callbacks run on copies after the lock is released.
 */
#include "engine/automation/automation.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"

namespace ronda {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, Automation::DumpSection> sections;
  Automation::ScreenshotHook screenshot;
};

// Built on the first call, so static initialisers in other source files can register sections
// before main starts.
Registry& State() {
  static Registry r;
  return r;
}

bool Reserved(const std::string& name) {
  return name == "scene" || name == "frame" || name == "time" || name == "realtime" ||
         name == "settings";
}

}  // namespace

bool Automation::RegisterDumpSection(const std::string& name, DumpSection section) {
  // An empty function is refused here because calling it later would throw std::bad_function_call
  // in every dump.
  if (name.empty() || Reserved(name) || !section) {
    Log::Error("automation: cannot register a dump section named \"" + name + "\"");
    return false;
  }
  std::lock_guard lock(State().mutex);
  State().sections[name] = std::move(section);
  return true;
}

void Automation::UnregisterDumpSection(const std::string& name) {
  std::lock_guard lock(State().mutex);
  State().sections.erase(name);
}

nlohmann::json Automation::Dump(World& world) {
  // Remembered so that dumping a world other than the current one leaves the current one as it
  // was.
  World* previous = World::HasCurrent() ? &World::Current() : nullptr;
  world.MakeCurrent();
  nlohmann::json out = nlohmann::json::object();
  out["scene"] = world.activeScene().name();
  out["frame"] = world.time().frameCount;
  out["time"] = world.time().time;
  out["realtime"] = world.time().unscaledTime;
  nlohmann::json settings = nlohmann::json::object();
  for (const auto& [key, value] : world.Get<KeyValueStore>().All()) settings[key] = value;
  out["settings"] = std::move(settings);

  // Copy first: a section may register or remove sections.
  std::map<std::string, DumpSection> sections;
  {
    std::lock_guard lock(State().mutex);
    sections = State().sections;
  }
  for (const auto& [name, fn] : sections) {
    try {
      out[name] = fn();
    } catch (const std::exception& e) {
      out[name] = nlohmann::json{{"error", e.what()}};
    }
  }
  if (previous && previous != &world) previous->MakeCurrent();
  return out;
}

void Automation::SetScreenshotHook(ScreenshotHook hook) {
  std::lock_guard lock(State().mutex);
  State().screenshot = std::move(hook);
}

bool Automation::HasScreenshotHook() {
  std::lock_guard lock(State().mutex);
  return bool(State().screenshot);
}

bool Automation::Screenshot(const std::string& path, std::string& error) {
  // Called outside the lock: the mutex is not recursive, so a hook that itself calls
  // HasScreenshotHook would otherwise deadlock.
  ScreenshotHook hook;
  {
    std::lock_guard lock(State().mutex);
    hook = State().screenshot;
  }
  if (!hook) {
    error = "no renderer is attached to take screenshots (headless run)";
    return false;
  }
  return hook(path, error);
}

}  // namespace ronda
