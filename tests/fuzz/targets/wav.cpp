// WAV files a player imports: refused with a reason, or decoded to whole frames
// that encode and decode back the same.
#include "engine/resources/wav.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AudioData audio;
  std::string error;
  if (!DecodeWav(data, size, audio, &error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(audio.channels > 0 && audio.sampleRate > 0);
  FUZZ_CHECK(audio.samples.size() % size_t(audio.channels) == 0);
  std::vector<uint8_t> encoded;
  FUZZ_CHECK(EncodeWav(audio, encoded, &error));
  AudioData back;
  FUZZ_CHECK(DecodeWav(encoded.data(), encoded.size(), back, &error));
  FUZZ_CHECK(back.samples == audio.samples && back.channels == audio.channels &&
             back.sampleRate == audio.sampleRate);
  return 0;
}
