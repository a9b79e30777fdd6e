#pragma once
// A source whose samples come from a callback, for synthesised sound (engine
// noise). The callback fills `frames` frames of interleaved signed 16-bit
// samples at 44.1 kHz; it runs on the main thread, once or more per frame.
//
//   auto* s = go->AddComponent<StreamingAudioSource>();
//   s->SetFill([&](int16_t* out, int frames) { synth.Render(out, frames); });
//   // plays while enabled (playOnAwake), like a looping clip
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"

namespace ronda {

class StreamingAudioSource : public AudioSource {
 public:
  static constexpr int kFrequency = 44100;
  using Fill = std::function<void(int16_t* out, int frames)>;

  StreamingAudioSource();
  void SetFill(Fill fill) { fill_ = std::move(fill); }
  /// 1 (mono, the default) or 2 (stereo); change it before playing.
  int channels() const { return channels_; }
  void SetChannels(int channels) { channels_ = channels == 2 ? 2 : 1; }

  /// Frames taken from the callback since the source was made.
  int64_t framesPulled() const { return framesPulled_; }
  /// The samples of the last callback (interleaved).
  const std::vector<int16_t>& lastBlock() const { return lastBlock_; }

 protected:
  bool IsStream() const override { return true; }

 private:
  friend class AudioEngine;
  /// Calls the callback for `frames` frames into `out` (silence without one).
  void Pull(int16_t* out, int frames);
  Fill fill_;
  int channels_ = 1;
  int64_t framesPulled_ = 0;
  double pending_ = 0;  // fractional frames owed (no device)
  std::vector<int16_t> lastBlock_;
  std::vector<uint32_t> alBuffers_;  // stream queue on the device
};

}  // namespace ronda
