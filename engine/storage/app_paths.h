#pragma once
// Where user data lives: $XDG_DATA_HOME/ronda, else ~/.local/share/ronda,
// unless --data-dir or a test chose another folder.
#include <string>

namespace ronda {

struct AppPaths {
  /// The user data folder ("persistent data path"); created on first use.
  static const std::string& DataDir();
  /// Overrides the folder for this process (--data-dir, tests).
  static void SetDataDir(const std::string& dir);
  /// Folder of the read-only game resources (assets/Resources); RONDA_ASSETS overrides.
  static const std::string& ResourcesDir();
  static void SetResourcesDir(const std::string& dir);
};

}  // namespace ronda
