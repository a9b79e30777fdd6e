/*
 * Freezes an offline world by zeroing its time scale and holding its sounds, then puts both back
 * on release.
 */
#include "game/core/game_pause.h"

#include "engine/audio/audio_engine.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "game/core/game_types.h"

namespace ronda {

bool GamePause::Hold() {
  if (held_ || OnlineState::IsOnline()) return false;
  held_ = true;
  // Saved before it is zeroed: a scale of 0.5 found here comes back as 0.5, not 1.
  timeScale_ = world_.time().timeScale;
  world_.time().timeScale = 0.0f;
  world_.Get<AudioEngine>().HoldWorldSounds(true);
  Log::Info("Game paused");
  return true;
}

void GamePause::Release() {
  if (!held_) return;
  RONDA_ASSERT(world_.time().timeScale == 0.0f, "the time scale changed while the game was paused");
  held_ = false;
  world_.time().timeScale = timeScale_;
  world_.Get<AudioEngine>().HoldWorldSounds(false);
  Log::Info("Game resumed");
}

}  // namespace ronda
