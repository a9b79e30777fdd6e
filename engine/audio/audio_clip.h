#pragma once
// A sound held in memory as interleaved signed 16-bit samples.
//
//   auto clip = AudioClip::Create("beep", pcm, 1, 44100);
//   auto siren = AudioClip::Load("Audios/car_sirine_0");   // packaged resource
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/wav.h"

namespace ronda {

class AlBuffer;

class AudioClip {
 public:
  /// A clip of interleaved 16-bit frames (pcm.size() must be a multiple of channels).
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> pcm, int channels,
                                           int frequency);
  /// A clip from samples in -1..1 (clamped), `count` values interleaved.
  static std::shared_ptr<AudioClip> CreateFromFloat(std::string name, const float* samples,
                                                    size_t count, int channels, int frequency);
  static std::shared_ptr<AudioClip> FromAudioData(std::string name, AudioData data);
  /// Decodes a WAV file held in memory; null when it is not a supported WAV.
  static std::shared_ptr<AudioClip> FromWav(std::string name, const std::vector<uint8_t>& bytes);
  /// A WAV file on disk, named after the file (without folder and extension).
  static std::shared_ptr<AudioClip> FromWavFile(const std::string& path);
  /// A packaged sound by resource name ("Audios/car_sirine_0"), named after its
  /// last part ("car_sirine_0"); null when missing or undecodable.
  static std::shared_ptr<AudioClip> Load(const std::string& resourceName);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Seconds.
  float length() const { return frequency_ > 0 ? float(samples()) / float(frequency_) : 0.0f; }
  /// Frames (one sample per channel each).
  int samples() const { return channels_ > 0 ? int(pcm_.size() / size_t(channels_)) : 0; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  const std::vector<int16_t>& pcm() const { return pcm_; }
  /// The samples as a sound file's content (for writing a WAV).
  AudioData ToAudioData() const { return {frequency_, channels_, pcm_}; }
  /// Copies samples as -1..1 floats starting at frame `offsetFrames` into `out`
  /// (interleaved, `count` values); returns the number written.
  size_t GetData(float* out, size_t count, int offsetFrames = 0) const;

  /// The device buffer, made on first use by the audio engine.
  std::shared_ptr<AlBuffer>& deviceBuffer() { return buffer_; }

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<int16_t> pcm_;
  int channels_ = 1;
  int frequency_ = 44100;
  std::shared_ptr<AlBuffer> buffer_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace ronda
