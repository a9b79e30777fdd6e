#include "game/core/save_manager.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/atomic_file.h"
#include "game/core/data_manager.h"
#include "game/core/nrbf.h"
#include "game/ui/storage_notice.h"

namespace ronda {
namespace {

std::string g_lastCorrupt;
bool g_pending = false;  // the last save failed
bool g_blocked = false;  // the file could not be read: do not write over it

// "Data.text.corrupt-20240131-235959", with "-2", "-3"... if that name is taken.
std::string CorruptName(const std::string& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".corrupt-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

std::string SaveManager::SavePath() { return AppPaths::DataDir() + "/Data.text"; }

const std::string& SaveManager::LastCorruptPath() { return g_lastCorrupt; }

bool SaveManager::SavePending() { return g_pending; }
bool SaveManager::SavingBlocked() { return g_blocked; }

bool SaveManager::SaveBySerialization() {
  if (g_blocked) {
    // The file there may hold progress we could not read: never write over it.
    Log::Warning("Progress not saved: the save file could not be read this session");
    return false;
  }
  std::string error;
  if (nrbf::SavePlayerDataFile(SavePath(), DataManager::CreateSaveGame(), &error)) {
    g_pending = false;
    return true;
  }
  Log::Error("Saving progress failed: " + error);
  if (!g_pending) StorageNotice::Warn(StorageNotice::kSaveFailed);
  g_pending = true;
  return false;
}

bool SaveManager::RetryPendingSave() {
  if (!g_pending || g_blocked) return !g_pending;
  return SaveBySerialization();
}

void SaveManager::LoadByDeSerialization() {
  const std::string path = SavePath();
  g_pending = false;
  g_blocked = false;
  RemoveStaleTemporaries(path);
  PlayerData data;
  std::string error;
  nrbf::LoadStatus status = nrbf::LoadStatus::Ok;
  if (nrbf::LoadPlayerDataFile(path, data, &error, &status)) {
    NormalisePlayerData(data);
    DataManager::LoadSaveGame(std::move(data));
    return;
  }
  if (status == nrbf::LoadStatus::Missing) {
    DataManager::LoadSaveGame(PlayerData());
    SaveBySerialization();
    return;
  }
  if (status == nrbf::LoadStatus::ReadFailed) {
    // Not the file's fault: it stays as it is and is not overwritten.
    g_blocked = true;
    DataManager::LoadSaveGame(PlayerData());
    Log::Error("Save file " + path + " could not be read (" + error +
               "); playing with a new player and not saving this session");
    StorageNotice::Warn(StorageNotice::kSaveUnreadable);
    return;
  }
  // The file is kept for support; the player starts again rather than with no
  // progress object at all.
  std::error_code ec;
  const std::string aside = CorruptName(path);
  std::filesystem::rename(path, aside, ec);
  DataManager::LoadSaveGame(PlayerData());
  if (ec) {
    // Copying a file that may be huge is no help: it stays where it is.
    g_blocked = true;
    Log::Error("Save file " + path + " is unreadable (" + error +
               ") and could not be moved aside (" + ec.message() +
               "); playing with a new player without saving over it");
    StorageNotice::Warn(StorageNotice::kSaveUnreadable);
    return;
  }
  g_lastCorrupt = aside;
  Log::Error("Save file " + path + " is unreadable (" + error + "); moved to " + aside +
             " and a new player was created");
  SaveBySerialization();
}

}  // namespace ronda
