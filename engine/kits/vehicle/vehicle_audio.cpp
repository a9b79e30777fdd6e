/*
 * Turns the drivetrain's state into loop volumes and pitches each frame, and offers switches for
 * the separate body sounds. Update asks the host about occupancy and the engine, then either runs
 * the loops through RunKitSounds or silences them. RunKitSounds eases the simulated rpm toward the
 * real one, derives fractions of rpm, speed and load from 0 to 1, and passes the results to
 * DriveLoop. The Play methods work on their own sources; some start and stop playback, others
 * enable and disable the source.
 */
#include "engine/kits/vehicle/vehicle_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/wheel_collider.h"

namespace ronda {

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The starting transform itself isn't tested.
GameObject* FindDescendant(Transform& t, const std::string& name) {
  for (Transform* c : t.children()) {
    if (c->gameObject().name() == name) return &c->gameObject();
    if (GameObject* g = FindDescendant(*c, name)) return g;
  }
  return nullptr;
}

// Keeps a loop playing at a volume and pitch; silent loops are stopped.
void DriveLoop(AudioSource* s, float volume, float pitch) {
  // A source without a clip is left alone, so a loop can be muted by taking its clip away.
  if (!s || !s->clip()) return;
  if (volume > 0.01f) {
    // Volume and pitch are set before Play, so a loop starts at its current level and not at an
    // old one.
    s->SetVolume(volume);
    s->SetPitch(pitch);
    if (!s->isPlaying()) {
      s->SetLoop(true);
      s->Play();
    }
  } else if (s->isPlaying()) {
    s->Stop();
  }
}

void StopSource(AudioSource* s) {
  if (s && s->isPlaying()) s->Stop();
}

}  // namespace

void VehicleAudio::Awake() {
  vehicle_ = GetComponent<VehicleController>();
  // A host given through SetHost before this point is kept.
  if (!host_) host_ = gameObject().GetComponent<VehicleAudioHost>();
  if (!engineSoundObject) engineSoundObject = FindDescendant(transform(), "EngineSound");
  engineRpm_ = idleRpm;
}

// Looks again for whatever Awake didn't find, such as a component added later.
void VehicleAudio::OnEnable() {
  if (!vehicle_) vehicle_ = GetComponent<VehicleController>();
  if (!host_) host_ = gameObject().GetComponent<VehicleAudioHost>();
}

void VehicleAudio::Update() {
  bool occupied = host_ ? host_->AudioVehicleOccupied() : true;
  bool paused = vehicle_ && vehicle_->paused();
  if (!paused && occupied) {
    PlayEngineSound(host_ ? host_->AudioEngineOn() : true);
    RunKitSounds(Time::deltaTime());
  } else {
    // The simulated rpm isn't touched here, so after a pause it goes on from where it stood. Horn,
    // door and siren sources are not changed by this branch.
    StopKitSounds();
    StopSource(seinAudioSource);
    StopSource(starterAudioSource);
    StopSource(wiperAudioSource);
    // Disabled, not stopped, to match PlayReverseSound, which switches this source by its enabled
    // state.
    if (reverseAudioSource) reverseAudioSource->SetEnabled(false);
    PlayEngineSound(false);
  }
}

void VehicleAudio::RunKitSounds(float dt) {
  bool engineOn = host_ ? host_->AudioEngineOn() : true;
  float target = vehicle_ ? vehicle_->engineRpm() : idleRpm;
  if (!engineOn) target = 0;
  // Rates are in hundreds of rpm per second: 14 with a 0.02 s frame allows a rise of 28 rpm, so
  // 800 heading for 3000 becomes 828. The min and max below keep it from overshooting the target.
  float up = gearUpRate * 100.0f * dt;
  float down = gearDownRate * 100.0f * dt;
  engineRpm_ =
      target > engineRpm_ ? std::min(target, engineRpm_ + up) : std::max(target, engineRpm_ - down);
  gear_ = vehicle_ ? vehicle_->gear() : 0;

  // At least 1, so equal idle and maximum rpm can't divide by zero. With the defaults 3800 rpm
  // gives 3000 / 6000 = 0.5; below idle the fraction is clamped to 0.
  float span = std::max(maxRpm - idleRpm, 1.0f);
  float rpmFrac = Mathf::Clamp01((engineRpm_ - idleRpm) / span);
  float load = vehicle_ ? vehicle_->appliedThrottle() : 0.0f;
  float speed = vehicle_ ? std::fabs(vehicle_->speed()) : 0.0f;
  float maxSpeed = vehicle_ ? std::max(vehicle_->maxSpeedForward, 1.0f) : 50.0f;
  float speedFrac = Mathf::Clamp01(speed / maxSpeed);

  if (engineOn) {
    // Revs alone count for half: at full rpm without throttle the blend is 0.5, a volume of 0.35 +
    // 0.55 * 0.5 = 0.625, while the pitch is already at its maximum.
    DriveLoop(engineAudio, Mathf::Lerp(idleVolume, maxVolume, std::max(load, rpmFrac * 0.5f)),
              Mathf::Lerp(idlePitch, maxPitch, rpmFrac));
  } else {
    StopSource(engineAudio);
  }
  // Squaring the rpm fraction holds the turbo back until high revs: at full load, half revs give
  // 0.15 and full revs 0.6.
  DriveLoop(turboAudio, engineOn ? load * rpmFrac * rpmFrac * 0.6f : 0.0f, 0.8f + rpmFrac);
  // This and the wind follow speed alone, so a car rolling with its engine off still makes them.
  DriveLoop(transmissionAudio, speedFrac * 0.25f, 0.5f + speedFrac * 1.5f);
  DriveLoop(windAudio, speedFrac * speedFrac * 0.7f, 0.8f + speedFrac * 0.4f);

  float skid = 0;
  if (vehicle_) {
    for (const VehicleWheel& w : vehicle_->wheels) {
      WheelHit hit;
      if (!w.wheelCollider || !w.wheelCollider->GetGroundHit(hit)) continue;
      // Slip below 0.25 sideways or 0.5 forward is normal grip and makes no sound. The worst wheel
      // decides: 0.65 sideways leaves 0.4, which plays at a volume of 0.6.
      float s = std::max(std::fabs(hit.sidewaysSlip) - 0.25f, std::fabs(hit.forwardSlip) - 0.5f);
      skid = std::max(skid, s);
    }
  }
  DriveLoop(skidAudio, Mathf::Clamp01(skid * 1.5f), 0.9f + Mathf::Clamp01(skid) * 0.2f);
  StopSource(offroadAudio);
  StopSource(dragAudio);
}

void VehicleAudio::StopKitSounds() {
  for (AudioSource* s :
       {engineAudio, turboAudio, transmissionAudio, skidAudio, offroadAudio, dragAudio, windAudio})
    StopSource(s);
}

// Acts only on a change, because Update calls it every frame.
void VehicleAudio::PlayEngineSound(bool on) {
  if (engineSoundObject && engineSoundObject->activeSelf() != on) engineSoundObject->SetActive(on);
}

// Repeated calls with true let a running sound play on without restarting it.
void VehicleAudio::PlaySeinSound(bool on) {
  if (!seinAudioSource) return;
  if (on) {
    if (!seinAudioSource->isPlaying()) seinAudioSource->Play();
  } else {
    seinAudioSource->Stop();
  }
}

float VehicleAudio::GetSeinAudioLength() const {
  // Without a tick clip the signal still blinks at a plain half second.
  if (!seinAudioSource || !seinAudioSource->clip()) return 0.5f;
  return seinAudioSource->clip()->length();
}

void VehicleAudio::PlayHornSound(bool on) {
  if (hornAudioSource && hornAudioSource->enabled() != on) hornAudioSource->SetEnabled(on);
}

// Each call with true starts playback, with no check for a sound already running.
void VehicleAudio::PlayStarterSound(bool on) {
  if (!starterAudioSource) return;
  if (on)
    starterAudioSource->Play();
  else
    starterAudioSource->Stop();
}

// Without a clip the start still takes one second for callers that wait on this length.
float VehicleAudio::GetStarterAudioLength() const {
  if (!starterAudioSource || !starterAudioSource->clip()) return 1.0f;
  return starterAudioSource->clip()->length();
}

void VehicleAudio::PlayWiperSound(bool on) {
  if (!wiperAudioSource) return;
  if (on) {
    wiperAudioSource->SetLoop(true);
    if (!wiperAudioSource->isPlaying()) wiperAudioSource->Play();
  } else {
    wiperAudioSource->Stop();
  }
}

void VehicleAudio::PlayDoorSound() {
  if (doorAudioSource) doorAudioSource->Play();
}

void VehicleAudio::PlayReverseSound(bool on) {
  if (reverseAudioSource && reverseAudioSource->enabled() != on) reverseAudioSource->SetEnabled(on);
}

// An index outside the clip list changes nothing, even when switching off. The clip is set only if
// it differs, so holding the same tone doesn't reset the source.
void VehicleAudio::PlaySirineManualSound(bool on, int index) {
  if (!sirineManualAudioSource || index < 0 || index >= int(sirineAudioClips.size())) return;
  if (sirineManualAudioSource->clip() != sirineAudioClips[size_t(index)])
    sirineManualAudioSource->SetClip(sirineAudioClips[size_t(index)]);
  if (sirineManualAudioSource->enabled() != on) sirineManualAudioSource->SetEnabled(on);
}

// Unlike the manual siren, each valid call with true restarts the tone, even the same one. With
// false the clip is still set, but the source stays disabled.
void VehicleAudio::PlaySirineAutoSound(bool on, int index) {
  if (!sirineAutoAudioSource || index < 0 || index >= int(sirineAudioClips.size())) return;
  // Off first, so a new tone starts from its beginning.
  sirineAutoAudioSource->SetEnabled(false);
  sirineAutoAudioSource->SetClip(sirineAudioClips[size_t(index)]);
  if (on) sirineAutoAudioSource->SetEnabled(true);
}

void VehicleAudio::SetEngineClip(AudioClipPtr clip) {
  if (!engineAudio) return;
  // Must be read before Stop, which would make it false. A null clip leaves the source silent, and
  // DriveLoop then skips it; a real clip set while stopped is started by the next DriveLoop that
  // wants it heard.
  bool wasPlaying = engineAudio->isPlaying();
  engineAudio->Stop();
  engineAudio->SetClip(std::move(clip));
  if (wasPlaying && engineAudio->clip()) engineAudio->Play();
}

}  // namespace ronda
