/*
 * Builds clips from raw samples, floats, WAV data or packaged resources, and reads them back as
 * floats. Every route ends in Create, which checks the format, so a clip has at least one channel
 * and a positive frequency. A failed decode or load yields null instead of an empty clip.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include "engine/resources/resources.h"

namespace ronda {

namespace {

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  // Only the last extension goes, so "a/b.c.wav" becomes "b.c". A leading dot is kept, so the name
  // ".wav" does not become empty.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> pcm,
                                             int channels, int frequency) {
  if (channels < 1 || frequency < 1) return nullptr;
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  // Drops an incomplete last frame: 7 stereo samples become 6.
  pcm.resize(pcm.size() - pcm.size() % size_t(channels));
  clip->pcm_ = std::move(pcm);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFromFloat(std::string name, const float* samples,
                                                      size_t count, int channels, int frequency) {
  std::vector<int16_t> pcm(count);
  for (size_t i = 0; i < count; ++i) pcm[i] = FloatToPcm16(samples[i]);
  return Create(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromAudioData(std::string name, AudioData data) {
  return Create(std::move(name), std::move(data.samples), data.channels, data.sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::vector<uint8_t>& bytes) {
  AudioData data;
  if (!DecodeWav(bytes.data(), bytes.size(), data)) return nullptr;
  return FromAudioData(std::move(name), std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& path) {
  AudioData data;
  if (!ReadWav(path, data)) return nullptr;
  return FromAudioData(BaseName(path), std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourceName) {
  AudioData data;
  if (!Resources::LoadAudio(resourceName, data)) return nullptr;
  return FromAudioData(BaseName(resourceName), std::move(data));
}

// The offset is in frames but `count` is in single values. With 300 stereo samples, offset 100
// starts at sample 200, so asking for 200 values writes 100. A negative offset reads from the
// start, and one at or past the end writes nothing.
size_t AudioClip::GetData(float* out, size_t count, int offsetFrames) const {
  size_t start = size_t(std::max(offsetFrames, 0)) * size_t(channels_);
  if (start >= pcm_.size()) return 0;
  size_t n = std::min(count, pcm_.size() - start);
  for (size_t i = 0; i < n; ++i) out[i] = Pcm16ToFloat(pcm_[start + i]);
  return n;
}

}  // namespace ronda
