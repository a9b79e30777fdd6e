/*
 * Builds a new player's progress, answers ownership questions by exact comparison with 1, and
 * brings loaded values into range before the game uses them.
 */
#include "game/core/player_data.h"

#include <algorithm>

namespace ronda {

PlayerData::PlayerData() : carUnlocks(kVehicleCount, 0) {
  carUnlocks[0] = 1;
  carUnlocks[5] = 1;
  for (int v = 0; v < kVehicleCount; ++v) liveryUnlocks.emplace(v, std::vector<int>{1, 0, 0, 1});
}

bool PlayerData::OwnsVehicle(int v) const {
  return v >= 0 && v < int(carUnlocks.size()) && carUnlocks[size_t(v)] == 1;
}

bool PlayerData::OwnsLivery(int v, int l) const {
  auto it = liveryUnlocks.find(v);
  return it != liveryUnlocks.end() && l >= 0 && l < int(it->second.size()) &&
         it->second[size_t(l)] == 1;
}

void NormalisePlayerData(PlayerData& data) {
  data.money = std::clamp(data.money, 0, 999999999);
  data.rank = std::clamp(data.rank, 0, 16);
  data.point = std::max(data.point, 0);
  if (data.carUnlocks.size() < size_t(PlayerData::kVehicleCount))
    data.carUnlocks.resize(PlayerData::kVehicleCount, 0);
  for (int v = 0; v < PlayerData::kVehicleCount; ++v) {
    // Indexing inserts an empty list when the vehicle has no entry, and the resize then fills it
    // with zeros. Lists already longer than four, and keys past 29, stay as they are.
    std::vector<int>& liveries = data.liveryUnlocks[v];
    if (liveries.size() < size_t(PlayerData::kLiveryCount))
      liveries.resize(PlayerData::kLiveryCount, 0);
  }
}

}  // namespace ronda
