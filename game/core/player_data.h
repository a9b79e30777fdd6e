#pragma once
// The player's saved progress and the two read-only table records.
#include <map>
#include <string>
#include <vector>

namespace ronda {

/// The saved object: exactly these six members, in this order, go into "Data.text".
struct PlayerData {
  static constexpr int kVehicleCount = 30;
  static constexpr int kLiveryCount = 4;

  std::string name = "guest";
  int money = 10000;
  int rank = 0;
  int point = 0;                                  // experience toward the next rank
  std::vector<int> carUnlocks;                    // by vehicle index, 1 = owned
  std::map<int, std::vector<int>> liveryUnlocks;  // vehicle index -> 4 liveries, 1 = owned

  /// A new player: vehicles 0 and 5 owned, liveries 0 and 3 owned on every vehicle.
  PlayerData();

  /// True when vehicle `v` is owned (out of range: false).
  bool OwnsVehicle(int v) const;
  /// True when livery `l` of vehicle `v` is owned (missing entries: false).
  bool OwnsLivery(int v, int l) const;

  bool operator==(const PlayerData&) const = default;
};

/// Makes a loaded player safe for the game: money within 0..999,999,999, rank
/// within 0..16, point not negative, 30 vehicle entries and an entry of at least
/// 4 liveries for each vehicle 0..29 (missing ones are added as not owned).
/// A file written by the game is left unchanged.
void NormalisePlayerData(PlayerData& data);

/// One rank: `point` is the experience needed to leave it.
struct RankData {
  int index = 0;
  std::string name;
  int point = 0;
};

/// One shop vehicle.
struct CarData {
  std::string name;
  int price = 0;
  int unlock = 0;
};

}  // namespace ronda
