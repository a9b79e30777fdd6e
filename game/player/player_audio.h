#pragma once
// The officer's footstep, jump and shot sounds; the animation clips call
// Step, Jump and Shoot through their events.
#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace ronda {

class AudioSource;
class PlayerManager;

class PlayerAudio : public Component, public IAnimationEventReceiver {
 public:
  AudioSource* footstepAudioSource = nullptr;
  AudioSource* jumpAudioSource = nullptr;
  AudioSource* shootAudioSource = nullptr;
  PlayerManager* playerManager = nullptr;

  /// Plays the footstep unless one is still playing (faster steps are dropped).
  void Step();
  /// Restart their source every time.
  void Jump();
  void Shoot();

  void OnAnimationEvent(const std::string& functionName) override;

 protected:
  void Awake() override;
};

}  // namespace ronda
