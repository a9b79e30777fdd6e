#include "game/core/game_types.h"

#include "engine/storage/key_value_store.h"

namespace ronda {

bool OnlineState::IsOnline() {
  if (Settings::GetInt("Multiplayer", 0) != 1) return false;
  return connectedAndReady && connectedAndReady();
}

}  // namespace ronda
