#pragma once
// Writes and reads the save file "Data.text" in the user data folder.
#include <string>

#include "engine/core/singleton_component.h"

namespace ronda {

class SaveManager : public SingletonComponent<SaveManager> {
 public:

  /// AppPaths::DataDir() + "/Data.text".
  static std::string SavePath();

  /// Saves DataManager::PlayerDatas atomically; false (logged) when the write failed,
  /// and the previous file is then untouched.
  static bool SaveBySerialization();
  /// Reads the save into DataManager::PlayerDatas. No file: a default player is made
  /// current and saved. A file that is not a readable PlayerData is renamed aside to
  /// "Data.text.corrupt-<time>", logged, and a default player is made current and saved.
  static void LoadByDeSerialization();
  /// Where the last unreadable save was moved (empty when none this run).
  static const std::string& LastCorruptPath();

 protected:
};

}  // namespace ronda
