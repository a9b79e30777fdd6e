/*
 * Tracks what sounds as voices on the sources and mirrors them onto OpenAL when a device is open.
 * StartVoice() lists the source in sources_ and fills in a voice; BeginFrame() moves voices on,
 * ends finished ones and drops idle sources; LateFrame() then sends listener and source settings
 * to the device and feeds the streams. The voice flags are the state that counts, and alSource is
 * an optional device handle: where it is 0, the frame clock drives the voice instead. Pause and
 * hold are separate flags, and a voice runs only while both are clear.
 */
#include "engine/audio/audio_engine.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/al_device.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/streaming_audio_source.h"
#include "engine/core/game_object.h"

namespace ronda {

namespace {

bool g_deviceAllowed = true;
constexpr size_t kMaxEvents = 4096;
constexpr int kStreamBuffers = 6;  // about 140 ms queued: covers a slow frame at 30 fps
constexpr int kStreamFrames = 1024;
// Caps one request to a stream when the clock drives it, so a very long frame is split up instead
// of needing one huge block.
constexpr int kMaxPullFrames = 4096;

bool DeviceWanted() {
  if (!g_deviceAllowed) return false;
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // Only the exact value "null" turns the device off; an unset variable or another driver list
  // leaves it on.
  return !(drivers && std::strcmp(drivers, "null") == 0);
}

// OpenAL is right-handed (-Z forward); the scene is left-handed (+Z forward).
void ToAl(const Vector3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // Mirroring z turns one handedness into the other: scene forward (0, 0, 1) becomes (0, 0, -1).
  // Sources and listener must both pass through here, or left and right would swap.
  out[2] = -v.z;
}

// Inverse-distance falloff, flat inside minDistance and beyond maxDistance. With 1 and 500, a
// distance of 0.5 gives 1, 4 gives 0.25, and 1000 is clamped to 500 and gives 0.002. A maxDistance
// below minDistance is raised to it, since std::clamp needs lo <= hi; the gain is then 1 at any
// distance.
float DistanceGain(float distance, float minDistance, float maxDistance) {
  float lo = minDistance, hi = std::max(maxDistance, minDistance);
  float d = std::clamp(distance, lo, hi);
  return lo / std::max(d, 1e-4f);
}

}  // namespace

AudioEngine::AudioEngine(World& world) : AudioEngine(world, DeviceWanted()) {}

AudioEngine::AudioEngine(World& world, bool openDevice) : world_(world) {
  // Without a device the pointer stays null, and the device code below tests it before use.
  if (openDevice) device_ = AlDevice::Acquire();
}

// Voices are released while device_ is still alive, since members go only after this body.
// Clearing the back pointers keeps sources and listeners that outlive the engine from calling into
// it in their own destructors.
AudioEngine::~AudioEngine() {
  for (AudioSource* s : sources_) {
    StopAll(*s, false);
    s->engine_ = nullptr;
  }
  sources_.clear();
  for (AudioListener* l : listeners_) l->engine_ = nullptr;
  listeners_.clear();
}

void AudioEngine::SetDeviceAllowed(bool allowed) { g_deviceAllowed = allowed; }

// --- registration ---------------------------------------------------------------

void AudioEngine::Register(AudioSource* s) {
  // engine_ doubles as the "is in sources_" mark, so a source that starts several sounds is listed
  // once. Code that removes a source from the list must clear it too.
  if (s->engine_ == this) return;
  s->engine_ = this;
  sources_.push_back(s);
}

void AudioEngine::Unregister(AudioSource* s) {
  // Runs from the source's destructor, so the device voices must go before the pointer leaves the
  // list.
  StopAll(*s, false);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
  s->engine_ = nullptr;
}

void AudioEngine::ListenerEnabled(AudioListener* l, bool enabled) {
  // Removing first prevents duplicates and moves a listener enabled again to the back, which is
  // the one heard. When that one is disabled, the listener enabled before it takes over.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
  if (enabled) listeners_.push_back(l);
  l->engine_ = enabled ? this : nullptr;
}

Vector3 AudioEngine::ListenerPosition() const {
  return listeners_.empty() ? Vec3::zero : listeners_.back()->transform().position();
}

// --- voices -----------------------------------------------------------------------

void AudioEngine::Record(AudioEventType type, const AudioSource& s, const std::string& clip) {
  // At 4096 entries the oldest 2048 are dropped in one go, so the shift is paid once per 2048
  // events and not on each one. Indexes into events() do not stay valid across this.
  if (events_.size() >= kMaxEvents)
    events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  events_.push_back({world_.time().frameCount, type, s.gameObject().name(), clip});
}

float AudioEngine::Gain(const AudioSource& s, float volumeScale) const {
  if (s.mute_) return 0.0f;
  float g = s.volume_ * volumeScale * mixer_.GroupGain(s.group_);
  if (s.spatialBlend_ > 0.0f) {
    float d = Vec3::Distance(ListenerPosition(), s.transform().position());
    float dg = DistanceGain(d, s.minDistance_, s.maxDistance_);
    // Blends between no attenuation and full attenuation: with a distance gain of 0.25, a blend of
    // 0.5 gives 1 + (0.25 - 1) × 0.5 = 0.625.
    g *= 1.0f + (dg - 1.0f) * s.spatialBlend_;
  }
  return g;
}

void AudioEngine::StartVoice(AudioSource& s, bool oneShot, float volumeScale,
                             const std::shared_ptr<AudioClip>& clip) {
  // Must come first: BeginFrame() unlists idle sources, and a voice on an unlisted source would
  // not be advanced, ended or reported.
  Register(&s);
  AudioSource::Voice v;
  v.clip = clip;
  v.volumeScale = volumeScale;
  v.active = true;
  v.oneShot = oneShot;
  // HoldWorldSounds() reaches only sources already listed, so a voice started during a hold has to
  // pick up the flag here.
  v.held = holdWorld_ && !s.interfaceSound_;
  std::string name = clip ? clip->name() : std::string();
  if (!oneShot) {
    // The old device source must be given back before main_ is overwritten, because its id is
    // stored nowhere else. A restart records a new Play but no Stop.
    if (s.main_.active) ReleaseDeviceVoice(s, true, 0);
    s.main_ = v;
    Record(AudioEventType::Play, s, name);
  } else {
    s.oneShots_.push_back(v);
    Record(AudioEventType::PlayOneShot, s, name);
  }
  if (!device_) return;

  if (!oneShot && s.IsStream()) {
    StartStreamOnDevice(static_cast<StreamingAudioSource&>(s));
    return;
  }
  // Taken only now because push_back() above may move the one-shots in memory.
  AudioSource::Voice& voice = oneShot ? s.oneShots_.back() : s.main_;
  std::shared_ptr<AlBuffer>& buffer = clip->deviceBuffer();
  // The buffer is cached in the clip and shared by its voices, so samples are uploaded once. One
  // made for a different device cannot be used here and is replaced.
  if (!buffer || buffer->device() != device_.get()) {
    const auto& pcm = clip->pcm();
    buffer = AlBuffer::Make(device_, pcm.data(), pcm.size(), clip->channels(), clip->frequency());
  }
  if (!buffer) return;  // kept as a silent, tracked voice
  uint32_t src = device_->NewSource();
  if (!src) return;
  voice.alSource = src;
  alSourcei(src, AL_BUFFER, ALint(buffer->id()));
  ApplyDeviceParams(s);
  alSourcePlay(src);
  // Pausing affects only a playing OpenAL source, so a held voice is started first and then paused
  // at once.
  if (voice.held) alSourcePause(src);
}

void AudioEngine::StartStreamOnDevice(StreamingAudioSource& s) {
  uint32_t src = device_->NewSource();
  // With no source to be had, the stream stays active and PumpStream() drives it by the clock.
  if (!src) return;
  s.main_.alSource = src;
  s.alBuffers_.assign(kStreamBuffers, 0);
  alGenBuffers(kStreamBuffers, reinterpret_cast<ALuint*>(s.alBuffers_.data()));
  std::vector<int16_t> block(size_t(kStreamFrames) * size_t(s.channels_));
  ALenum format = s.channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // The whole queue is filled before playback starts, so the source has sound to play until
  // PumpStream() first refills it.
  for (uint32_t b : s.alBuffers_) {
    s.Pull(block.data(), kStreamFrames);
    alBufferData(b, format, block.data(), ALsizei(block.size() * 2),
                 StreamingAudioSource::kFrequency);
    ALuint id = b;
    alSourceQueueBuffers(src, 1, &id);
  }
  ApplyDeviceParams(s);
  alSourcePlay(src);
  if (s.main_.held) alSourcePause(src);
}

void AudioEngine::ReleaseDeviceVoice(AudioSource& s, bool mainVoice, size_t index) {
  AudioSource::Voice& v = mainVoice ? s.main_ : s.oneShots_[index];
  // Clearing the handle makes a second release harmless, and voices that never reached the device
  // end here too.
  if (!v.alSource || !device_) {
    v.alSource = 0;
    return;
  }
  device_->MakeCurrent();
  alSourceStop(v.alSource);
  // Detaching empties the queue. OpenAL refuses to delete a buffer still attached to a source, so
  // this must come before alDeleteBuffers().
  alSourcei(v.alSource, AL_BUFFER, 0);
  if (mainVoice && s.IsStream()) {
    auto& st = static_cast<StreamingAudioSource&>(s);
    if (!st.alBuffers_.empty())
      alDeleteBuffers(ALsizei(st.alBuffers_.size()),
                      reinterpret_cast<ALuint*>(st.alBuffers_.data()));
    st.alBuffers_.clear();
  }
  device_->FreeSource(v.alSource);
  v.alSource = 0;
}

void AudioEngine::StopAll(AudioSource& s, bool record) {
  if (s.main_.active) {
    if (record)
      Record(AudioEventType::Stop, s, s.main_.clip ? s.main_.clip->name() : std::string());
    ReleaseDeviceVoice(s, true, 0);
  }
  // Resets the flags and position as well, so a stopped source is neither paused nor held.
  s.main_ = AudioSource::Voice{};
  for (size_t i = 0; i < s.oneShots_.size(); ++i) {
    if (record) Record(AudioEventType::Stop, s, s.oneShots_[i].clip->name());
    ReleaseDeviceVoice(s, false, i);
  }
  s.oneShots_.clear();
}

void AudioEngine::SetPaused(AudioSource& s, bool paused) {
  bool changed = false;
  auto apply = [&](AudioSource::Voice& v) {
    if (!v.active || v.paused == paused) return;
    v.paused = paused;
    changed = true;
    // A held voice is already silent on the device, so only its flag changes; SetHeld() looks at
    // that flag on release.
    if (v.alSource && device_ && !v.held) {
      device_->MakeCurrent();
      if (paused)
        alSourcePause(v.alSource);
      else
        alSourcePlay(v.alSource);
    }
  };
  apply(s.main_);
  for (auto& v : s.oneShots_) apply(v);
  // One event covers the whole source however many voices changed. It carries the main clip's
  // name, or an empty one if only one-shots were there.
  if (changed) {
    const AudioClip* c = s.main_.clip ? s.main_.clip.get() : nullptr;
    Record(paused ? AudioEventType::Pause : AudioEventType::UnPause, s,
           c ? c->name() : std::string());
  }
}

void AudioEngine::SetHeld(AudioSource& s, bool held) {
  auto apply = [&](AudioSource::Voice& v) {
    if (!v.active || v.held == held) return;
    v.held = held;
    // Mirror of the test in SetPaused(): releasing the hold must not start a voice the game paused
    // itself. UnPause() will start it later.
    if (v.alSource && device_ && !v.paused) {
      device_->MakeCurrent();
      if (held)
        alSourcePause(v.alSource);
      else
        alSourcePlay(v.alSource);
    }
  };
  apply(s.main_);
  for (auto& v : s.oneShots_) apply(v);
}

void AudioEngine::HoldWorldSounds(bool hold) {
  if (holdWorld_ == hold) return;
  holdWorld_ = hold;
  for (AudioSource* s : sources_)
    if (!s->interfaceSound_) SetHeld(*s, hold);
}

void AudioEngine::Seek(AudioSource& s, float seconds) {
  AudioSource::Voice& v = s.main_;
  if (!v.clip) return;
  double len = v.clip->length();
  // Stops just short of the end, so a 2 s clip can be sought to 1.999999 at most and the voice is
  // not already over when the clock next checks it.
  v.position = std::clamp(double(seconds), 0.0, std::max(0.0, len - 1e-6));
  if (v.alSource && device_) {
    device_->MakeCurrent();
    alSourcef(v.alSource, AL_SEC_OFFSET, float(v.position));
  }
}

void AudioEngine::ApplyDeviceParams(AudioSource& s) {
  if (!device_) return;
  device_->MakeCurrent();
  float pos[3] = {0, 0, 0};
  // A source with no blend is placed at the origin relative to the listener, so it stays centred
  // wherever the listener goes.
  bool spatial = s.spatialBlend_ > 0.0f;
  if (spatial) ToAl(s.transform().position(), pos);
  // OpenAL does not accept a pitch of 0, which SetPitch() allows, so the device gets a tiny
  // positive value.
  float pitch = std::max(s.pitch_, 0.001f);
  auto apply = [&](AudioSource::Voice& v, bool loop) {
    if (!v.alSource) return;
    alSourcef(v.alSource, AL_GAIN, Gain(s, v.volumeScale));
    alSourcef(v.alSource, AL_PITCH, pitch);
    alSourcei(v.alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcei(v.alSource, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(v.alSource, AL_POSITION, pos);
  };
  // A looping source never reports its queued buffers as processed, so a stream with AL_LOOPING
  // set would get no refills.
  apply(s.main_, s.loop_ && !s.IsStream());
  for (auto& v : s.oneShots_) apply(v, false);
}

// --- frame hooks ----------------------------------------------------------------

void AudioEngine::BeginFrame() {
  float dt = world_.time().unscaledDeltaTime;
  if (device_) device_->MakeCurrent();
  // Returns true when the voice has ended.
  auto advance = [&](AudioSource& s, AudioSource::Voice& v, bool loop) {
    // A stream's main voice has no end of its own and lasts until it is stopped. Paused and held
    // voices must be skipped, or the clock would carry them on.
    if (!v.active || v.paused || v.held || (!v.oneShot && s.IsStream())) return false;
    if (v.alSource && device_) {
      ALint state = AL_STOPPED;
      alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
      // Looping is left to OpenAL here, so a stopped state means the clip has played out.
      if (state == AL_STOPPED) return true;
      ALfloat offset = 0;
      alGetSourcef(v.alSource, AL_SEC_OFFSET, &offset);
      v.position = offset;
      return false;
    }
    double len = v.clip ? v.clip->length() : 0.0;
    v.position += double(dt) * double(s.pitch_);
    if (v.position < len) return false;
    if (loop && len > 0) {
      // Keeps the overshoot so loops do not drift: a 2 s clip that reaches 2.03 goes on from 0.03.
      v.position = std::fmod(v.position, len);
      return false;
    }
    return true;
  };

  // Compacts the list in place. keep never passes i, so no entry is overwritten before it has been
  // visited.
  size_t keep = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource& s = *sources_[i];
    if (advance(s, s.main_, s.loop_)) {
      // Recorded before the reset, which drops the clip and its name.
      Record(AudioEventType::End, s, s.main_.clip ? s.main_.clip->name() : std::string());
      ReleaseDeviceVoice(s, true, 0);
      s.main_ = AudioSource::Voice{};
    }
    for (size_t k = 0; k < s.oneShots_.size();) {
      if (advance(s, s.oneShots_[k], false)) {
        Record(AudioEventType::End, s, s.oneShots_[k].clip->name());
        ReleaseDeviceVoice(s, false, k);
        // The next one-shot moves into slot k, so k advances only when nothing was erased.
        s.oneShots_.erase(s.oneShots_.begin() + long(k));
      } else {
        ++k;
      }
    }
    bool busy = s.main_.active || !s.oneShots_.empty();
    if (busy) {
      sources_[keep++] = &s;
    } else {
      s.engine_ = nullptr;  // idle sources leave the list; Play() brings them back
    }
  }
  sources_.resize(keep);
}

void AudioEngine::LateFrame() {
  float dt = world_.time().unscaledDeltaTime;
  if (device_) {
    device_->MakeCurrent();
    if (!listeners_.empty()) {
      const Transform& t = listeners_.back()->transform();
      float pos[3], ori[6];
      ToAl(t.position(), pos);
      ToAl(t.forward(), ori);
      ToAl(t.up(), ori + 3);
      alListenerfv(AL_POSITION, pos);
      alListenerfv(AL_ORIENTATION, ori);
    }
  }
  std::vector<AudioSource*> list = sources_;  // a fill callback must not change the scene
  for (AudioSource* s : list) {
    // Skips a source that has left the engine since the list was copied.
    if (s->engine_ != this) continue;
    if (device_) ApplyDeviceParams(*s);
    if (s->IsStream() && s->main_.active && !s->main_.paused && !s->main_.held)
      PumpStream(static_cast<StreamingAudioSource&>(*s), dt);
  }
}

void AudioEngine::PumpStream(StreamingAudioSource& s, float dt) {
  uint32_t src = s.main_.alSource;
  if (src && device_) {
    ALint processed = 0;
    alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
    std::vector<int16_t> block(size_t(kStreamFrames) * size_t(s.channels_));
    ALenum format = s.channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // Each played block is taken off, refilled and queued again at the back, so the same buffers
    // circulate and the queue keeps its length.
    for (; processed > 0; --processed) {
      ALuint b = 0;
      alSourceUnqueueBuffers(src, 1, &b);
      s.Pull(block.data(), kStreamFrames);
      alBufferData(b, format, block.data(), ALsizei(block.size() * 2),
                   StreamingAudioSource::kFrequency);
      alSourceQueueBuffers(src, 1, &b);
    }
    ALint state = AL_PLAYING;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(src);  // ran dry after a long frame
  } else {
    // The fraction of a frame is carried over so the rate stays exact. At 44.1 kHz and pitch 1, a
    // dt of 0.016 s is 705.6 frames: 705 are pulled now and 0.6 is added to the next call.
    s.pending_ += double(dt) * StreamingAudioSource::kFrequency * double(s.pitch_);
    int frames = int(s.pending_);
    s.pending_ -= frames;
    std::vector<int16_t> block;
    while (frames > 0) {
      int n = std::min(frames, kMaxPullFrames);
      block.resize(size_t(n) * size_t(s.channels_));
      s.Pull(block.data(), n);
      frames -= n;
    }
  }
  // Counts what was pulled, so on a device it includes blocks still waiting in the queue.
  s.main_.position = double(s.framesPulled_) / StreamingAudioSource::kFrequency;
}

// --- queries --------------------------------------------------------------------

std::vector<PlayingSound> AudioEngine::Playing() const {
  std::vector<PlayingSound> out;
  for (const AudioSource* s : sources_) {
    auto add = [&](const AudioSource::Voice& v) {
      // Muted voices are still listed, with a gain of 0, so IsPlaying() is true for them.
      if (!v.active || v.paused || v.held) return;
      PlayingSound p;
      p.object = s->gameObject().name();
      p.source = s;
      p.clip = v.clip ? v.clip->name() : std::string();
      p.oneShot = v.oneShot;
      p.loop = !v.oneShot && s->loop_;
      p.stream = !v.oneShot && s->IsStream();
      p.volume = s->volume_ * v.volumeScale;
      p.pitch = s->pitch_;
      p.time = float(v.position);
      p.group = s->group_;
      p.gain = Gain(*s, v.volumeScale);
      out.push_back(std::move(p));
    };
    add(s->main_);
    for (const auto& v : s->oneShots_) add(v);
  }
  return out;
}

bool AudioEngine::IsPlaying(const std::string& clipName) const {
  return CountPlaying(clipName) > 0;
}

int AudioEngine::CountPlaying(const std::string& clipName) const {
  int n = 0;
  for (const PlayingSound& p : Playing())
    if (p.clip == clipName) ++n;
  return n;
}

std::vector<PlayingSound> AudioEngine::PlayingOn(const std::string& objectName) const {
  std::vector<PlayingSound> out;
  for (PlayingSound& p : Playing())
    if (p.object == objectName) out.push_back(std::move(p));
  return out;
}

int AudioEngine::CountEvents(AudioEventType type, const std::string& clipName) const {
  int n = 0;
  // Counts only what events_ still holds; entries dropped by Record() are gone.
  for (const AudioEvent& e : events_)
    if (e.type == type && e.clip == clipName) ++n;
  return n;
}

}  // namespace ronda
