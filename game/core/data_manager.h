#pragma once
// The player's progress and the game tables, held in statics so they survive
// scene changes. None of the operations saves: callers save after a change.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/singleton_component.h"
#include "game/core/player_data.h"

namespace ronda {

class DataManager : public SingletonComponent<DataManager> {
 public:
  static inline PlayerData PlayerDatas;
  static inline std::vector<CarData> CarDatas;
  static inline std::vector<RankData> RankDatas;

  static constexpr int kMaxMoney = 999999999;
  static constexpr int kMaxRank = 16;
  static constexpr int kLiveryPrice = 20000;
  static constexpr int kSkinCreationPrice = 5000;

  /// Adds (or subtracts when negative); the result stays within 0..999,999,999.
  static void AddPlayerMoney(int money);
  /// Adds experience; above the current rank's threshold (ranks 0..15) the rank
  /// rises by one and the points restart at 0.
  static void AddPlayerPoint(int point);
  /// Calls back false and changes nothing when the money is short.
  static void BuyVehicle(int vehicleIndex, const std::function<void(bool)>& callback);
  static void BuyLivery(int vehicleIndex, int liveryIndex,
                        const std::function<void(bool)>& callback);
  static void BuySkinCreation(int vehicleIndex, const std::function<void(bool)>& callback);
  static void RenamePlayer(const std::string& name);
  /// The graph to save.
  static PlayerData& CreateSaveGame() { return PlayerDatas; }
  static void LoadSaveGame(PlayerData data) { PlayerDatas = std::move(data); }

  /// The rank table entry of `rank`, or none.
  static const RankData* RankOf(int rank);
  /// The vehicle table entry of `vehicleIndex`, or none.
  static const CarData* CarOf(int vehicleIndex);

  /// Loads "RankData" and "CarData".
  static void LoadTables();
  /// Writes the stored settings this manager owns when they are missing.
  static void SeedSettings();
  /// The start-up sequence: default player, tables, seeding, save file.
  static void Initialize();
  /// Adds the automation dump section "player" (the six saved members); done
  /// when the manager wakes.
  static void RegisterDumpSection();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace ronda
