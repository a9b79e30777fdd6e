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
  /// and the previous file is then untouched. A failed save stays pending: the
  /// player is warned and RetryPendingSave() tries again.
  static bool SaveBySerialization();
  /// Reads the save into DataManager::PlayerDatas, after removing temporary files
  /// that interrupted saves left. No file: a default player is made current and
  /// saved. A file whose content is not a readable PlayerData (or is over 1 MB) is
  /// renamed aside to "Data.text.corrupt-<time>", logged, and a default player is
  /// made current and saved. A file that cannot be read (no permission, I/O error)
  /// is left as it is: the game plays on with a default player, never saves over
  /// it this session, and the player is told.
  static void LoadByDeSerialization();
  /// Where the last unreadable save was moved (empty when none this run).
  static const std::string& LastCorruptPath();

  /// A save failed and has not been retried successfully yet.
  static bool SavePending();
  /// The save file could not be read this session, so saving is off.
  static bool SavingBlocked();
  /// Saves again when a save is pending; true when nothing is pending afterwards.
  static bool RetryPendingSave();
};

}  // namespace ronda
