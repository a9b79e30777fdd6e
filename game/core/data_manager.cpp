/*
 * Keeps the player's progress and the rank and car tables, and applies purchases and rewards to
 * them. The purchase methods check the price, take it through AddPlayerMoney, record any unlock
 * and then report through the callback. Awake claims the single instance and Start fills the
 * shared data from tables, default settings and the save, so lookups find no rows before Start has
 * run.
 */
#include "game/core/data_manager.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "game/core/json_helper.h"
#include "game/core/save_manager.h"
#include "game/core/setting_keys.h"

namespace ronda {

void DataManager::AddPlayerMoney(int money) {
  // Adds in 64 bits so that a large reward cannot overflow int before the clamp. A balance of 100
  // with -300 ends at 0, not below.
  int64_t result = int64_t(PlayerDatas.money) + money;
  PlayerDatas.money = int(std::clamp<int64_t>(result, 0, kMaxMoney));
}

void DataManager::AddPlayerPoint(int point) {
  int64_t sum = int64_t(PlayerDatas.point) + point;
  PlayerDatas.point = int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  if (PlayerDatas.rank > kMaxRank - 1) return;
  const RankData* rank = RankOf(PlayerDatas.rank);
  // The threshold must be exceeded: with 100 needed, 100 points stay and 101 promote. The surplus
  // is dropped, and one call raises the rank by at most one.
  if (rank && PlayerDatas.point > rank->point) {
    PlayerDatas.rank += 1;
    PlayerDatas.point = 0;
  }
}

void DataManager::BuyVehicle(int vehicleIndex, const std::function<void(bool)>& callback) {
  const CarData* car = CarOf(vehicleIndex);
  // A bad index returns without calling the callback, so callback(false) means too little money.
  if (!car || vehicleIndex >= int(PlayerDatas.carUnlocks.size())) return;
  if (PlayerDatas.money < car->price) {
    if (callback) callback(false);
    return;
  }
  AddPlayerMoney(-car->price);
  PlayerDatas.carUnlocks[size_t(vehicleIndex)] = 1;
  // Called last, so the callback sees the new balance and the unlock.
  if (callback) callback(true);
}

void DataManager::BuyLivery(int vehicleIndex, int liveryIndex,
                            const std::function<void(bool)>& callback) {
  if (vehicleIndex < 0 || vehicleIndex >= PlayerData::kVehicleCount || liveryIndex < 0 ||
      liveryIndex >= PlayerData::kLiveryCount)
    return;
  if (PlayerDatas.money < kLiveryPrice) {
    if (callback) callback(false);
    return;
  }
  AddPlayerMoney(-kLiveryPrice);
  // operator[] creates an empty list for a vehicle that has none yet.
  std::vector<int>& liveries = PlayerDatas.liveryUnlocks[vehicleIndex];
  // Grows the list with zeros for liveries not owned: buying index 3 with a list of {1} gives {1,
  // 0, 0, 1}.
  if (liveries.size() <= size_t(liveryIndex)) liveries.resize(size_t(liveryIndex) + 1, 0);
  liveries[size_t(liveryIndex)] = 1;
  if (callback) callback(true);
}

void DataManager::BuySkinCreation(int vehicleIndex, const std::function<void(bool)>& callback) {
  (void)vehicleIndex;  // the painted skin goes to livery slot 3, which every vehicle owns
  if (PlayerDatas.money < kSkinCreationPrice) {
    if (callback) callback(false);
    return;
  }
  AddPlayerMoney(-kSkinCreationPrice);
  if (callback) callback(true);
}

void DataManager::RenamePlayer(const std::string& name) { PlayerDatas.name = name; }

const RankData* DataManager::RankOf(int rank) {
  if (rank < 0 || rank >= int(RankDatas.size())) return nullptr;
  // Points into the table, so it is valid only until LoadTables replaces the rows.
  return &RankDatas[size_t(rank)];
}

const CarData* DataManager::CarOf(int vehicleIndex) {
  if (vehicleIndex < 0 || vehicleIndex >= int(CarDatas.size())) return nullptr;
  return &CarDatas[size_t(vehicleIndex)];
}

void DataManager::LoadTables() {
  RankDatas = JsonHelper::LoadData<RankData>("RankData");
  CarDatas = JsonHelper::LoadData<CarData>("CarData");
}

void DataManager::SeedSettings() {
  static const std::pair<const char*, int> kDefaults[] = {
      {SettingKeys::SelectedVehicle, 0}, {SettingKeys::SteerMode, 0},
      {SettingKeys::SteerPos, 0},        {SettingKeys::SteerSensivity, 5},
      {SettingKeys::GraphicQuality, 1},  {SettingKeys::GraphicShadow, 1},
      {SettingKeys::GraphicTraffic, 1},  {SettingKeys::SFXVolume, 8},
      {SettingKeys::BGMVolume, 5},       {SettingKeys::DayNightSystem, 0},
      {SettingKeys::RainSystem, 1},      {SettingKeys::GameMode, 0},
      {SettingKeys::Multiplayer, 0},
  };

  KeyValueStore& store = World::Current().Get<KeyValueStore>();
  auto seed = [&](const std::string& key, int value) {
    // Writes missing keys only, so the player's own choices survive each start while newly added
    // settings still get a default.
    if (!store.HasKey(key)) store.SetInt(key, value);
  };
  for (const auto& [key, value] : kDefaults) seed(key, value);
  for (int i = 0; i < PlayerData::kVehicleCount; ++i) seed(SettingKeys::SelectedLivery(i), 0);
  for (int i = 0; i < 6; ++i) seed(SettingKeys::SelectedSiren(i), 0);
}

void DataManager::Initialize() {
  // The reset comes before the save is loaded; run afterwards, it would wipe whatever the load had
  // put in PlayerDatas.
  PlayerDatas = PlayerData();
  LoadTables();
  SeedSettings();
  SaveManager::LoadByDeSerialization();
}

void DataManager::RegisterDumpSection() {
  // The lambda captures nothing and reads PlayerDatas when called, so a dump shows the values of
  // that moment.
  Automation::RegisterDumpSection("player", [] {
    const PlayerData& p = PlayerDatas;
    nlohmann::json liveries = nlohmann::json::object();
    // JSON object keys must be strings, so the vehicle index is converted.
    for (const auto& [vehicle, owned] : p.liveryUnlocks) liveries[std::to_string(vehicle)] = owned;
    return nlohmann::json{
        {"name", p.name},   {"money", p.money},           {"rank", p.rank},
        {"point", p.point}, {"carUnlocks", p.carUnlocks}, {"liveryUnlocks", std::move(liveries)}};
  });
}

void DataManager::Awake() {
  // An object that fails to claim the instance stops here, and the check in Start keeps it from
  // resetting the shared data.
  if (!ClaimInstance()) return;
  RegisterDumpSection();
}

void DataManager::Start() {
  if (Instance == this) Initialize();
}

}  // namespace ronda
