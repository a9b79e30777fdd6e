/*
 * Holds the settings and voices of a source and decides whether a call may start sound; the engine
 * does the playing. Starting goes through Engine(), while stop, pause and seek use engine_
 * directly, which is null when the source has no voices. Listeners register themselves on enable,
 * and streams supply samples through Pull().
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/audio/streaming_audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ronda {

AudioSource::~AudioSource() {
  if (engine_) engine_->Unregister(this);
}

AudioEngine* AudioSource::Engine() {
  if (engine_) return engine_;
  return &world().Get<AudioEngine>();
}

bool AudioSource::CanPlay() const {
  return enabled() && gameObject().activeInHierarchy() && !IsDestroying() &&
         !gameObject().IsDestroying();
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Assigning the same clip again must not restart it. A paused voice keeps its own clip, and the
  // new one is used from the next Play().
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (!IsStream() && main_.active && !main_.paused) Play();
}

void AudioSource::SetVolume(float volume) {
  // NaN passes through std::clamp unchanged, so it is replaced first.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
}
// A distance above 0 keeps the engine's minDistance / distance falloff from becoming silent
// everywhere.
void AudioSource::SetMinDistance(float d) { minDistance_ = std::max(d, 0.01f); }
void AudioSource::SetMaxDistance(float d) { maxDistance_ = std::max(d, 0.01f); }

void AudioSource::Play() {
  if (!CanPlay()) return;
  if (!IsStream() && !clip_) return;
  Engine()->StartVoice(*this, false, 1.0f, clip_);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !CanPlay()) return;
  // Negative scales become 0; values above 1 are allowed and amplify.
  Engine()->StartVoice(*this, true, std::max(volumeScale, 0.0f), clip);
}

void AudioSource::Stop() {
  if (engine_) engine_->StopAll(*this, true);
}

void AudioSource::Pause() {
  if (engine_) engine_->SetPaused(*this, true);
}

void AudioSource::UnPause() {
  if (engine_) engine_->SetPaused(*this, false);
}

bool AudioSource::isPlaying() const {
  if (main_.active && !main_.paused) return true;
  for (const Voice& v : oneShots_)
    if (v.active && !v.paused) return true;
  return false;
}

float AudioSource::time() const { return float(main_.position); }

void AudioSource::SetTime(float seconds) {
  if (engine_ && main_.active) {
    engine_->Seek(*this, seconds);
    return;
  }
  // With no active voice only the value reported by time() changes; Play() still begins at 0.
  float len = clip_ ? clip_->length() : 0.0f;
  main_.position = std::clamp(double(seconds), 0.0, std::max(0.0, double(len)));
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && (clip_ || IsStream())) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // Unlike OnDisable(), this ends the voices without recording Stop events.
  if (engine_) engine_->StopAll(*this, false);
}

// --- listener -----------------------------------------------------------------

AudioListener::~AudioListener() {
  if (engine_) engine_->ListenerEnabled(this, false);
}

void AudioListener::OnEnable() { world().Get<AudioEngine>().ListenerEnabled(this, true); }

void AudioListener::OnDisable() {
  if (engine_) engine_->ListenerEnabled(this, false);
}

// --- streaming ----------------------------------------------------------------

StreamingAudioSource::StreamingAudioSource() { SetLoop(true); }

void StreamingAudioSource::Pull(int16_t* out, int frames) {
  // Counts samples, not frames: 1024 stereo frames need room for 2048 values in out.
  size_t n = size_t(frames) * size_t(channels_);
  if (fill_) {
    fill_(out, frames);
  } else {
    // Without a callback the block is silence, so the device queue still gets filled.
    std::fill(out, out + n, int16_t(0));
  }
  // The engine derives the stream's position from this count.
  framesPulled_ += frames;
  lastBlock_.assign(out, out + n);
}

}  // namespace ronda
