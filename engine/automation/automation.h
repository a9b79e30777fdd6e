#pragma once
// What automation scripts can see and do beyond input: the state dump other
// subsystems add sections to, and the screenshot hook a renderer provides.
//
//   Automation::RegisterDumpSection("progress", [] {
//     return nlohmann::json{{"money", SaveData::Current().money}};
//   });
//   // a script can then say:  expect /progress/money >= 1000
//
// Sections are process-wide and called with the dumped world current, so they
// should read state through World::Current() or singletons rather than
// capturing an object that may be destroyed.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ronda {

class World;

struct Automation {
  using DumpSection = std::function<nlohmann::json()>;
  /// Writes a screenshot of the current frame to `path`; false with `error` set on failure.
  using ScreenshotHook = std::function<bool(const std::string& path, std::string& error)>;

  /// Adds (or replaces) the top-level dump member `name`. The names "scene",
  /// "frame", "time", "realtime" and "settings" are the dump's own and refused.
  static bool RegisterDumpSection(const std::string& name, DumpSection section);
  static void UnregisterDumpSection(const std::string& name);

  /// The run's state: {"scene", "frame", "time" (game seconds), "realtime",
  /// "settings": every stored setting, then each registered section}. A section
  /// that throws is dumped as {"error": message}.
  static nlohmann::json Dump(World& world);

  /// The renderer registers this; an empty hook removes it.
  static void SetScreenshotHook(ScreenshotHook hook);
  static bool HasScreenshotHook();
  /// Fails with a clear message when no renderer registered a hook.
  static bool Screenshot(const std::string& path, std::string& error);
};

}  // namespace ronda
