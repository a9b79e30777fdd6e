#pragma once
// AudioSource plays clips on a scene object; AudioListener marks the ears.
//
// A source with playOnAwake plays whenever it is enabled and stops when it is
// disabled, so "plays while enabled" loops are just enabled/disabled. Play()
// on a disabled source or an inactive object does nothing. One-shots overlap
// each other and the main clip; Stop() ends them all.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace ronda {

class AudioEngine;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  /// Setting another clip while the source plays restarts it with the new clip.
  void SetClip(AudioClipPtr clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to 0..3
  /// 0 = heard the same everywhere (2D), 1 = positioned and attenuated (3D).
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  /// Full volume within minDistance; falls off as minDistance / distance up to maxDistance.
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float d);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float d);
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  /// Mixer group this source is routed to ("BGM", "SFX"; empty = "Master").
  const std::string& outputGroup() const { return group_; }
  void SetOutputGroup(std::string group) { group_ = std::move(group); }
  /// Interface sounds (button clicks, music) keep playing while the world's
  /// sounds are held (AudioEngine::HoldWorldSounds); every other source is a
  /// world sound.
  bool interfaceSound() const { return interfaceSound_; }
  void SetInterfaceSound(bool interface) { interfaceSound_ = interface; }

  /// Plays the clip from its start (restarting it if it already plays).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `clip` once on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  /// The main clip or a one-shot is sounding (paused counts as not playing; a
  /// voice held with the world's sounds still counts, so it is not restarted).
  bool isPlaying() const;
  /// Position of the main clip in seconds.
  float time() const;
  void SetTime(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Streaming sources pull their samples instead of playing a clip.
  virtual bool IsStream() const { return false; }
  bool CanPlay() const;

 private:
  friend class AudioEngine;
  struct Voice {
    AudioClipPtr clip;
    double position = 0;  // seconds into the clip
    float volumeScale = 1.0f;
    bool active = false;  // playing or paused
    bool paused = false;  // by Pause()
    bool held = false;    // with the world's sounds; resumes on release
    bool oneShot = false;
    uint32_t alSource = 0;  // 0 = not on the device
  };
  AudioEngine* Engine();

  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool interfaceSound_ = false;
  std::string group_;
  Voice main_;
  std::vector<Voice> oneShots_;
  AudioEngine* engine_ = nullptr;  // set while registered with the engine
};

/// The ears of the scene: the engine hears from the last enabled listener.
class AudioListener : public Component {
 public:
  ~AudioListener() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioEngine;
  AudioEngine* engine_ = nullptr;  // set while registered
};

}  // namespace ronda
