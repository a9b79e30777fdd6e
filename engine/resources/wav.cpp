/*
 * Converts between WAV files and interleaved 16-bit samples. DecodeWav walks the RIFF chunks to
 * find the format and the sample data, checks them, and brings 8- to 64-bit input to 16 bits
 * through DecodeSample. EncodeWav does the reverse with a fixed 44-byte header and 16-bit PCM
 * only. ReadWav and WriteWav add the file access. Multi-byte header fields go through the U16/U32
 * and Put16/Put32 helpers, which fix the little-endian order.
 */
#include "engine/resources/wav.h"

#include <algorithm>
#include <cstring>

#include "engine/storage/atomic_file.h"

namespace ronda {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Says that the real format tag is in the sub-format GUID further on in the chunk.
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr uint32_t kMaxSampleRate = 768000;

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// Works byte by byte, so the pointer needs no alignment: 34 12 in the file gives 0x1234.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
// overflow a signed int.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
// A four-letter chunk tag (no terminating zero in the file).
void PutTag(uint8_t* p, const char (&tag)[5]) { std::copy(tag, tag + 4, p); }
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, uint16_t(v));
  Put16(p + 2, uint16_t(v >> 16));
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  uint32_t sampleRate = 0;
  int bits = 0;
};

// Expects a tag and bit depth that DecodeWav has already accepted; the default case stands for
// 32-bit PCM and would misread any other depth.
int16_t DecodeSample(const uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    if (f.bits == 32) {
      float v;
      // Copied because the sample may lie at an unaligned address.
      std::memcpy(&v, p, 4);  // little-endian host
      return FloatToPcm16(v);
    }
    double v;
    std::memcpy(&v, p, 8);
    return FloatToPcm16(float(v));
  }
  switch (f.bits) {
    case 8:
      // Moves the middle value 128 to 0 and widens the range: 0 gives -32768, 255 gives 32512.
      return int16_t((int(p[0]) - 128) * 256);  // 8-bit WAV is unsigned
    case 16:
      return int16_t(U16(p));
    case 24:
      return int16_t(U16(p + 1));  // the top 16 of 24 bits
    default:
      return int16_t(U16(p + 2));  // 32: the top 16 bits
  }
}

}  // namespace

// Clamps first, since converting an out-of-range float to an integer is undefined. The scale is
// the same on both sides and the fraction is cut off: -1 gives -32767, 0.5 gives 16383.
int16_t FloatToPcm16(float value) {
  if (!(value > -1.0f)) value = -1.0f;  // also catches NaN
  if (value > 1.0f) value = 1.0f;
  return int16_t(value * 32767.0f);
}

// `out` is written only after all checks have passed, so a failure leaves it unchanged.
bool DecodeWav(const void* data, size_t size, AudioData& out, std::string* error) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
      std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");

  // Walk the chunks; the RIFF size field is often wrong, so the real size bounds the walk.
  Format format;
  bool haveFormat = false;
  const uint8_t* samples = nullptr;
  uint64_t dataSize = 0;
  // Chunks start after the 12-byte RIFF/WAVE header. Positions are 64-bit, so adding a 32-bit
  // chunk size can't wrap round.
  uint64_t at = 12;
  // Stops once both chunks are found, whichever comes first; other chunks are skipped. Fewer than
  // 8 bytes left can't hold a chunk header and end the walk.
  while (at + 8 <= size && !(haveFormat && samples)) {
    const uint8_t* chunk = bytes + at;
    const uint64_t chunkSize = U32(chunk + 4);
    const uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || body + chunkSize > size) return Fail(error, "format chunk truncated");
      const uint8_t* f = bytes + body;
      format.tag = U16(f);
      format.channels = U16(f + 2);
      format.sampleRate = U32(f + 4);
      format.bits = U16(f + 14);
      if (format.tag == kFormatExtensible) {
        // The GUID starts at byte 24 and is 16 bytes long, hence 40.
        if (chunkSize < 40) return Fail(error, "extensible format chunk truncated");
        format.tag = U16(f + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (body + chunkSize > size)
        return Fail(error, "data chunk truncated: " + std::to_string(size - body) + " of " +
                               std::to_string(chunkSize) + " bytes");
      // Points into the caller's buffer, so nothing is copied until the format is known. It is set
      // for an empty data chunk too, which decodes to zero samples.
      samples = bytes + body;
      dataSize = chunkSize;
    }
    // A 5-byte chunk whose body starts at 20 ends at 25, so the next chunk is at 26.
    at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) return Fail(error, "no format chunk");
  if (!samples) return Fail(error, "no data chunk");

  const bool pcm = format.tag == kFormatPcm && (format.bits == 8 || format.bits == 16 ||
                                                format.bits == 24 || format.bits == 32);
  const bool flt = format.tag == kFormatFloat && (format.bits == 32 || format.bits == 64);
  if (format.tag != kFormatPcm && format.tag != kFormatFloat)
    return Fail(error, "compressed format " + std::to_string(format.tag) + " not supported");
  if (!pcm && !flt) return Fail(error, std::to_string(format.bits) + "-bit samples not supported");
  // Besides setting a limit, this keeps frameBytes below from being zero, which would divide by
  // zero.
  if (format.channels < 1 || format.channels > kMaxChannels)
    return Fail(error, "bad channel count " + std::to_string(format.channels));
  if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate)
    return Fail(error, "bad sample rate " + std::to_string(format.sampleRate));

  const size_t width = size_t(format.bits / 8);
  const size_t frameBytes = width * size_t(format.channels);
  // Counts samples over all channels. For 16-bit stereo a frame is 4 bytes, so 10 bytes hold 2
  // frames, giving 4 samples, and the last 2 bytes are dropped.
  const size_t count =
      size_t(dataSize / frameBytes) * size_t(format.channels);  // whole frames only
  out.sampleRate = int(format.sampleRate);
  out.channels = format.channels;
  out.samples.resize(count);
  if (format.tag == kFormatPcm && format.bits == 16 && count > 0)
    std::memcpy(out.samples.data(), samples, count * 2);  // the common case, little-endian host
  else
    for (size_t i = 0; i < count; ++i) out.samples[i] = DecodeSample(samples + i * width, format);
  return true;
}

bool ReadWav(const std::string& path, AudioData& out, std::string* error) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return Fail(error, "cannot read " + path);
  if (!DecodeWav(bytes.data(), bytes.size(), out, error)) {
    if (error) *error = path + ": " + *error;
    return false;
  }
  return true;
}

// A sound without samples is valid and gives just the 44-byte header.
bool EncodeWav(const AudioData& audio, std::vector<uint8_t>& out, std::string* error) {
  if (audio.channels < 1 || audio.channels > kMaxChannels)
    return Fail(error, "bad channel count " + std::to_string(audio.channels));
  if (audio.sampleRate <= 0 || uint32_t(audio.sampleRate) > kMaxSampleRate)
    return Fail(error, "bad sample rate " + std::to_string(audio.sampleRate));
  // Samples are interleaved, so the count must be a multiple of the channels: 5 samples in stereo
  // are refused.
  if (audio.samples.size() % size_t(audio.channels) != 0)
    return Fail(error, "partial frame at the end");
  // The RIFF size field holds 36 + dataBytes and must fit in 32 bits.
  if (audio.samples.size() * 2 > 0xFFFFFFFFull - 36) return Fail(error, "sound too long for WAV");
  const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
  const uint16_t channels = uint16_t(audio.channels);
  out.assign(44 + size_t(dataBytes), 0);
  uint8_t* h = out.data();
  PutTag(h, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the
  // samples.
  Put32(h + 4, 36 + dataBytes);
  PutTag(h + 8, "WAVE");
  PutTag(h + 12, "fmt ");
  Put32(h + 16, 16);
  Put16(h + 20, kFormatPcm);
  Put16(h + 22, channels);
  Put32(h + 24, uint32_t(audio.sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Put32(h + 28, uint32_t(audio.sampleRate) * channels * 2);
  Put16(h + 32, uint16_t(channels * 2));
  Put16(h + 34, 16);
  PutTag(h + 36, "data");
  Put32(h + 40, dataBytes);
  for (size_t i = 0; i < audio.samples.size(); ++i)
    Put16(h + 44 + 2 * i, uint16_t(audio.samples[i]));
  return true;
}

// Encodes in memory first, so a sound that is refused leaves an existing file alone.
bool WriteWav(const std::string& path, const AudioData& audio, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!EncodeWav(audio, bytes, error)) return false;
  return WriteFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace ronda
