/*
 * Turns the officer's animation events into sound: OnAnimationEvent matches the event's name
 * against three known ones and calls the matching method. Other names are ignored, and a source
 * that is not assigned simply stays silent.
 */
#include "game/player/player_audio.h"

#include "engine/audio/audio_source.h"
#include "game/player/player_manager.h"

namespace ronda {

void PlayerAudio::Awake() { playerManager = GetComponent<PlayerManager>(); }

void PlayerAudio::Step() {
  if (footstepAudioSource && !footstepAudioSource->isPlaying()) footstepAudioSource->Play();
}

void PlayerAudio::Jump() {
  if (jumpAudioSource) jumpAudioSource->Play();
}

void PlayerAudio::Shoot() {
  if (shootAudioSource) shootAudioSource->Play();
}

void PlayerAudio::OnAnimationEvent(const std::string& functionName) {
  if (functionName == "Step")
    Step();
  else if (functionName == "Jump")
    Jump();
  else if (functionName == "Shoot")
    Shoot();
}

}  // namespace ronda
