/*
 * Requires both the stored multiplayer flag and an installed connection callback that reports
 * ready.
 */
#include "game/core/game_types.h"

#include "engine/storage/key_value_store.h"
#include "game/core/setting_keys.h"

namespace ronda {

bool OnlineState::IsOnline() {
  if (Settings::GetInt(SettingKeys::Multiplayer, 0) != 1) return false;
  return connectedAndReady && connectedAndReady();
}

}  // namespace ronda
