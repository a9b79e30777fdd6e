#pragma once
// WAV sound files: read PCM (8/16/24/32-bit) and IEEE float (32/64-bit) in
// plain or extensible form; write 16-bit PCM with the plain 44-byte header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ronda {

struct AudioData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved, channels per frame

  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

/// A sample in -1..1 as signed 16-bit: clamped, times 32767, fraction dropped.
int16_t FloatToPcm16(float value);
/// The reverse scale (÷ 32768), as sound APIs expect.
inline float Pcm16ToFloat(int16_t sample) { return float(sample) / 32768.0f; }

/// False (with a reason) on anything not a complete, supported WAV file.
bool DecodeWav(const void* data, size_t size, AudioData& out, std::string* error = nullptr);
bool ReadWav(const std::string& path, AudioData& out, std::string* error = nullptr);

/// False when the sound is malformed (no channels or rate, a partial frame).
bool EncodeWav(const AudioData& audio, std::vector<uint8_t>& out, std::string* error = nullptr);
/// Encode and replace the file atomically.
bool WriteWav(const std::string& path, const AudioData& audio, std::string* error = nullptr);

}  // namespace ronda
