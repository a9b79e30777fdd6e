#pragma once
// The audio service of a world: the OpenAL device, the mixer, and a record of
// what plays. Without a device (tests, CI, --headless, ALSOFT_DRIVERS=null, no
// sound card) every call works the same: clips advance with the frame clock and
// end on time, streams are pulled at 44.1 kHz, and the record is kept.
//
//   auto& audio = world.Get<AudioEngine>();
//   audio.mixer().SetFloat("SFXVol", AudioMixer::VolumeToDecibels(8));
//   EXPECT_TRUE(audio.IsPlaying("car_sirine_2"));
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace ronda {

class AudioSource;
class AudioListener;
class AlDevice;
class StreamingAudioSource;

/// One sound heard now (paused and held voices are not heard).
struct PlayingSound {
  std::string object;  // name of the source's scene object
  const AudioSource* source = nullptr;
  std::string clip;  // clip name; empty for a stream
  bool oneShot = false;
  bool loop = false;
  bool stream = false;
  float volume = 1.0f;  // source volume × one-shot scale
  float pitch = 1.0f;
  float time = 0.0f;  // seconds into the clip
  std::string group;  // mixer group ("" = Master)
  /// What reaches the ears: volume × mixer gain × distance, 0 when muted.
  float gain = 1.0f;
};

enum class AudioEventType { Play, PlayOneShot, Stop, Pause, UnPause, End };

/// One change of what plays, in order (the last few thousand are kept).
struct AudioEvent {
  int frame = 0;
  AudioEventType type = AudioEventType::Play;
  std::string object;
  std::string clip;
};

class AudioEngine : public WorldSystem {
 public:
  /// Opens the device unless device use is off (see SetDeviceAllowed) or the
  /// environment says ALSOFT_DRIVERS=null.
  explicit AudioEngine(World& world);
  AudioEngine(World& world, bool openDevice);
  ~AudioEngine() override;

  /// Off for the rest of the process: engines made later open no device (--headless).
  static void SetDeviceAllowed(bool allowed);
  bool hasDevice() const { return device_ != nullptr; }

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }

  // --- what plays -------------------------------------------------------------
  std::vector<PlayingSound> Playing() const;
  /// A clip of this name sounds on some source (main or one-shot).
  bool IsPlaying(const std::string& clipName) const;
  /// How many voices play this clip now.
  int CountPlaying(const std::string& clipName) const;
  /// Sounds on the sources of the object with this name.
  std::vector<PlayingSound> PlayingOn(const std::string& objectName) const;
  const std::vector<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  /// Number of events of `type` for `clipName` since the last ClearEvents().
  int CountEvents(AudioEventType type, const std::string& clipName) const;

  /// Holds every world sound (sources not marked as interface sounds) where it
  /// is, and resumes them on release; sounds a world source starts meanwhile
  /// wait too. Pause()/UnPause() of a source are kept apart from the hold.
  void HoldWorldSounds(bool hold);
  bool worldSoundsHeld() const { return holdWorld_; }

  /// Position of the ears (the active listener's, or the origin).
  Vector3 ListenerPosition() const;

  void BeginFrame() override;
  void LateFrame() override;

 private:
  friend class AudioSource;
  friend class AudioListener;

  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  void StartVoice(AudioSource& s, bool oneShot, float volumeScale,
                  const std::shared_ptr<class AudioClip>& clip);
  void StopAll(AudioSource& s, bool record);
  void SetPaused(AudioSource& s, bool paused);
  void SetHeld(AudioSource& s, bool held);
  void Seek(AudioSource& s, float seconds);
  void Record(AudioEventType type, const AudioSource& s, const std::string& clip);
  float Gain(const AudioSource& s, float volumeScale) const;
  void ReleaseDeviceVoice(AudioSource& s, bool mainVoice, size_t oneShotIndex);
  void ApplyDeviceParams(AudioSource& s);
  void PumpStream(StreamingAudioSource& s, float dt);
  void StartStreamOnDevice(StreamingAudioSource& s);
  void ListenerEnabled(AudioListener* l, bool enabled);

  World& world_;
  AudioMixer mixer_;
  std::shared_ptr<AlDevice> device_;
  std::vector<AudioSource*> sources_;  // sources with a voice
  std::vector<AudioListener*> listeners_;
  std::vector<AudioEvent> events_;
  bool holdWorld_ = false;
};

}  // namespace ronda
