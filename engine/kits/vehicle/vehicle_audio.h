#pragma once
// The car audio component of the vehicle kit: a simulated engine speed and
// gear that follow the car's drivetrain (rising at most at the gear-up rate),
// and the engine, turbo, transmission, skid, off-road, body-drag and wind
// loops driven from it. It also plays the body sounds the game switches (turn
// signal tick, horn, starter, wiper, door, reverse beeper, manual and
// automatic sirens) and switches the engine-sound object (the synthesiser's
// object) on and off.
//
// Who decides whether the car is occupied and its engine runs: a component on
// the car implementing VehicleAudioHost (the game's light-and-siren
// component). Without one the car counts as occupied with its engine running.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace ronda {

class AudioSource;
class GameObject;
class VehicleController;

/// What the car audio asks of the vehicle it sits on.
class VehicleAudioHost {
 public:
  virtual ~VehicleAudioHost() = default;
  virtual bool AudioVehicleOccupied() const = 0;
  virtual bool AudioEngineOn() const = 0;
};

class VehicleAudio : public Component {
 public:
  // --- engine simulation (tuning) --------------------------------------------
  float idleRpm = 800.0f;
  float maxRpm = 6800.0f;
  /// How fast the simulated engine speed may climb, hundreds of rpm per second;
  /// a quick car revs through its gears quicker (the shop's acceleration rating).
  float gearUpRate = 14.0f;
  /// How fast it may fall, hundreds of rpm per second.
  float gearDownRate = 30.0f;
  float idlePitch = 0.6f, maxPitch = 2.0f;
  float idleVolume = 0.35f, maxVolume = 0.9f;

  // --- kit sources (any may be null) ----------------------------------------
  AudioSource* engineAudio = nullptr;
  AudioSource* turboAudio = nullptr;
  AudioSource* transmissionAudio = nullptr;
  AudioSource* skidAudio = nullptr;
  AudioSource* offroadAudio = nullptr;
  AudioSource* dragAudio = nullptr;
  AudioSource* windAudio = nullptr;

  // --- game additions --------------------------------------------------------
  /// The engine-sound object (found among the car's children by name
  /// "EngineSound" when not set).
  GameObject* engineSoundObject = nullptr;
  AudioSource* seinAudioSource = nullptr;
  AudioSource* hornAudioSource = nullptr;
  AudioSource* starterAudioSource = nullptr;
  AudioSource* wiperAudioSource = nullptr;
  AudioSource* doorAudioSource = nullptr;
  AudioSource* reverseAudioSource = nullptr;
  AudioSource* sirineAutoAudioSource = nullptr;
  AudioSource* sirineManualAudioSource = nullptr;
  /// The six siren tones.
  std::vector<AudioClipPtr> sirineAudioClips;

  // --- state -----------------------------------------------------------------
  /// Simulated engine speed, rpm.
  float engineRpm() const { return engineRpm_; }
  /// Simulated gear: -1 reverse, 0 neutral, 1.. forward.
  int simulatedGear() const { return gear_; }
  VehicleController* vehicle() const { return vehicle_; }
  VehicleAudioHost* host() const { return host_; }
  void SetHost(VehicleAudioHost* host) { host_ = host; }

  // --- operations the game calls ---------------------------------------------
  void PlayEngineSound(bool on);
  void PlaySeinSound(bool on);
  float GetSeinAudioLength() const;
  void PlayHornSound(bool on);
  void PlayStarterSound(bool on);
  float GetStarterAudioLength() const;
  void PlayWiperSound(bool on);
  void PlayDoorSound();
  void PlayReverseSound(bool on);
  void PlaySirineManualSound(bool on, int index);
  void PlaySirineAutoSound(bool on, int index);
  /// Replaces the clip of the kit's own engine loop (the mobile engine-sound
  /// bridge silences it this way).
  void SetEngineClip(AudioClipPtr clip);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void RunKitSounds(float dt);
  void StopKitSounds();

  VehicleController* vehicle_ = nullptr;
  VehicleAudioHost* host_ = nullptr;
  float engineRpm_ = 800.0f;
  int gear_ = 0;
};

}  // namespace ronda
