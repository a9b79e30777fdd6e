#include "game/core/save_manager.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/app_paths.h"
#include "game/core/data_manager.h"
#include "game/core/nrbf.h"

namespace ronda {
namespace {

std::string g_lastCorrupt;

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

bool SaveManager::SaveBySerialization() {
  std::string error;
  if (nrbf::SavePlayerDataFile(SavePath(), DataManager::CreateSaveGame(), &error)) return true;
  Log::Error("Saving progress failed: " + error);
  return false;
}

void SaveManager::LoadByDeSerialization() {
  const std::string path = SavePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    DataManager::LoadSaveGame(PlayerData());
    SaveBySerialization();
    return;
  }
  PlayerData data;
  std::string error;
  if (nrbf::LoadPlayerDataFile(path, data, &error)) {
    NormalisePlayerData(data);
    DataManager::LoadSaveGame(std::move(data));
    return;
  }
  // The file is kept for support; the player starts again rather than with no
  // progress object at all.
  const std::string aside = CorruptName(path);
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    ec.clear();
    std::filesystem::copy_file(path, aside, ec);
  }
  DataManager::LoadSaveGame(PlayerData());
  if (ec) {
    Log::Error("Save file " + path + " is unreadable (" + error + ") and could not be moved aside (" +
               ec.message() + "); playing with a new player without saving over it");
    return;
  }
  g_lastCorrupt = aside;
  Log::Error("Save file " + path + " is unreadable (" + error + "); moved to " + aside +
             " and a new player was created");
  SaveBySerialization();
}

}  // namespace ronda
