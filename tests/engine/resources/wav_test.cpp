// WAV files: the 16-bit writer's exact layout, the sample formats the reader
// takes, and damaged files that must be refused without crashing.
#include "engine/resources/wav.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, the order WAV uses: 0xFFFE becomes FE FF. Put32 builds on this by writing its
// low half first.
void Put16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) { Put16(b, uint16_t(v)), Put16(b, uint16_t(v >> 16)); }
// Copies exactly four characters without the terminator, so a shorter tag needs padding, as in
// "fmt " with its space.
void PutTag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }
// Copies the bytes because the offset need not be aligned for a 32-bit read. The value comes out
// in the host's byte order, so it matches the file on little-endian machines. The caller must make
// sure that four bytes exist at the offset.
uint32_t Get32(const Bytes& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}
uint16_t Get16(const Bytes& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, &b[at], 2);
  return v;
}

// A hand-made file: optional extra chunk before the data, any format fields.
Bytes MakeWav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data,
              bool extensible = false, bool listChunk = false) {
  Bytes fmt;
  // In the extensible form this field only announces the extension, and the real format tag moves
  // into the sub-format below.
  Put16(fmt, extensible ? 0xFFFE : tag);
  Put16(fmt, channels);
  Put32(fmt, rate);
  // Bytes per second, then bytes per frame: 44100 Hz, two channels and 16 bits give 176400 and 4.
  // The division drops fractions, so 12-bit mono gets a frame of 1 byte and 4-bit mono one of 0.
  Put32(fmt, rate * channels * bits / 8);
  Put16(fmt, uint16_t(channels * bits / 8));
  Put16(fmt, bits);
  if (extensible) {
    // The 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the GUID. With this
    // size field the format chunk grows from 16 to 40 bytes.
    Put16(fmt, 22);    // extension size
    Put16(fmt, bits);  // valid bits
    Put32(fmt, 3);     // channel mask
    Put16(fmt, tag);   // sub-format GUID, first two bytes
    fmt.insert(fmt.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38,
                           0x9B, 0x71});
  }
  Bytes b = {'R', 'I', 'F', 'F'};
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, uint32_t(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  // The stored size of 3 leaves out the pad byte. A reader that trusts it alone looks for the next
  // tag one byte too early and misses the data chunk.
  if (listChunk) {  // odd-sized, so the reader must skip its pad byte
    PutTag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  PutTag(b, "data");
  Put32(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // The RIFF size does not count its own tag and size field, hence the 8. It is known only once
  // all chunks are in place.
  uint32_t riff = uint32_t(b.size() - 8);
  std::memcpy(&b[4], &riff, 4);
  return b;
}

Bytes Floats(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    // Copies the bit pattern; a cast would turn 0.5 into the integer 0.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Put32(b, bits);
  }
  return b;
}

TEST(Wav, WriterLayoutAndRoundTrip) {
  TestWorld tw;
  AudioData sound{44100, 2, {0, -1, 32767, -32768, 1234, -4321}};
  Bytes bytes;
  ASSERT_TRUE(EncodeWav(sound, bytes));
  // A 44-byte header and six samples of two bytes each.
  ASSERT_EQ(bytes.size(), 44u + 12u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(Get32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Get32(bytes, 16), 16u);
  EXPECT_EQ(Get16(bytes, 20), 1);       // PCM
  EXPECT_EQ(Get16(bytes, 22), 2);       // channels
  EXPECT_EQ(Get32(bytes, 24), 44100u);  // rate
  EXPECT_EQ(Get32(bytes, 28), 44100u * 2 * 2);
  EXPECT_EQ(Get16(bytes, 32), 4);
  EXPECT_EQ(Get16(bytes, 34), 16);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(Get32(bytes, 40), 12u);

  AudioData decoded;
  ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), decoded));
  EXPECT_EQ(decoded.sampleRate, 44100);
  EXPECT_EQ(decoded.channels, 2);
  EXPECT_EQ(decoded.frames(), 3u);
  EXPECT_EQ(decoded.samples, sound.samples);

  const std::string path = tw.dataDir() + "/Audios/car_sirine_2.wav";
  ASSERT_TRUE(WriteWav(path, sound));
  AudioData fromFile;
  ASSERT_TRUE(ReadWav(path, fromFile));
  EXPECT_EQ(fromFile.samples, sound.samples);

  // Both buffers still hold the previous sound. The encoder and decoder must replace their
  // contents, or samples of the old one would show up here.
  AudioData silent{8000, 1, {}};  // an empty sound is still a valid file
  ASSERT_TRUE(EncodeWav(silent, bytes));
  ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), decoded));
  EXPECT_TRUE(decoded.samples.empty());
}

// Every format comes out as 16-bit. Unsigned 8-bit is centred on 128 and scaled by 256, so 255
// gives 127 * 256 = 32512. From 24-bit the lowest byte is dropped: 00 34 12 is 0x123400 and
// becomes 0x1234.
TEST(Wav, SampleFormats) {
  struct Case {
    const char* name;
    Bytes file;
    int channels;
    // Floats are limited to -1..1, multiplied by 32767 and cut towards zero: 0.5 gives 16383.5,
    // stored as 16383, and -1 gives -32767, not -32768. NaN ends at the lower limit. In the
    // partial-frame case five bytes hold one whole 4-byte frame, and the fifth byte is left out.
    std::vector<int16_t> samples;
  } cases[] = {
      {"8-bit mono (unsigned)", MakeWav(1, 1, 8000, 8, {0, 128, 255}), 1, {-32768, 0, 32512}},
      {"16-bit stereo",
       MakeWav(1, 2, 22050, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}),
       2,
       {1, -1, -32768, 32767}},
      {"24-bit mono",
       MakeWav(1, 1, 48000, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}),
       1,
       {0x1234, -1}},
      {"32-bit float stereo",
       MakeWav(3, 2, 44100, 32, Floats({0.0f, 1.0f, -1.0f, 0.5f})),
       2,
       {0, 32767, -32767, 16383}},
      {"float out of range and NaN clamp",
       MakeWav(3, 1, 44100, 32, Floats({3.0f, -7.0f, NAN})),
       1,
       {32767, -32767, -32767}},
      {"extensible float", MakeWav(3, 1, 44100, 32, Floats({0.25f}), true), 1, {8191}},
      {"extensible PCM with a padded LIST chunk",
       MakeWav(1, 1, 44100, 16, {0x10, 0x00}, true, true),
       1,
       {16}},
      {"trailing partial frame ignored", MakeWav(1, 2, 44100, 16, {1, 0, 2, 0, 3}), 2, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioData out;
    std::string error;
    ASSERT_TRUE(DecodeWav(c.file.data(), c.file.size(), out, &error)) << error;
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.samples, c.samples);
  }
}

TEST(Wav, UnsupportedOrDamagedFilesAreRefused) {
  Bytes good = MakeWav(1, 1, 44100, 16, Bytes(200, 7));
  // 36 is the 12-byte RIFF header, the 8-byte chunk header and the 16-byte plain format chunk.
  Bytes noData(good.begin(), good.begin() + 36);  // ends after the format chunk
  Bytes noFmt = good;
  // Only the tag changes. The chunk's size stays right, so a reader can step over it as unknown
  // and reach the data without ever having seen a format.
  std::memcpy(&noFmt[12], "junk", 4);
  Bytes riffNotWave = good;
  std::memcpy(&riffNotWave[8], "AVI ", 4);
  struct Case {
    const char* name;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a RIFF"},
      {"not RIFF", Bytes(64, 'x'), "not a RIFF"},
      {"RIFF but not WAVE", riffNotWave, "not a RIFF"},
      {"ADPCM", MakeWav(2, 1, 44100, 4, Bytes(10)), "compressed"},
      {"12-bit", MakeWav(1, 1, 44100, 12, Bytes(10)), "12-bit"},
      {"no channels", MakeWav(1, 0, 44100, 16, Bytes(10)), "channel"},
      {"rate 0", MakeWav(1, 1, 0, 16, Bytes(10)), "sample rate"},
      {"no data chunk", noData, "no data"},
      {"no format chunk", noFmt, "no format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioData out;
    std::string error;
    EXPECT_FALSE(DecodeWav(c.file.data(), c.file.size(), out, &error));
    // The reason is a fragment of the message, which ties each file to its own fault. Rewording
    // the reader's errors can break these cases.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  AudioData out;
  // Three samples cannot fill whole two-channel frames. The output goes into the sample file
  // above, which is no longer needed.
  EXPECT_FALSE(EncodeWav(AudioData{44100, 2, {1, 2, 3}}, good));  // partial frame
  EXPECT_FALSE(EncodeWav(AudioData{0, 1, {1}}, good));
  EXPECT_FALSE(ReadWav("/nonexistent.wav", out));
}

TEST(Wav, EveryTruncationIsRefused) {
  Bytes file;
  ASSERT_TRUE(EncodeWav(AudioData{16000, 2, std::vector<int16_t>(64, 5)}, file));
  // The second file adds the long format chunk and the padded LIST chunk, so the cuts also fall
  // inside those.
  Bytes withList = MakeWav(3, 1, 8000, 32, Floats({0.1f, 0.2f, 0.3f}), true, true);
  for (const Bytes* whole : {&file, &withList}) {
    // Stops one byte short of the whole file. Cuts inside the samples count too: there the data
    // chunk promises more bytes than are present, unlike the accepted partial frame, whose bytes
    // all exist.
    for (size_t n = 0; n < whole->size(); ++n) {
      AudioData out;
      std::string error;
      ASSERT_FALSE(DecodeWav(whole->data(), n, out, &error))
          << "accepted the first " << n << " bytes";
      ASSERT_FALSE(error.empty());
    }
  }
}

TEST(Wav, CorruptedBytesNeverCrash) {
  Bytes file = MakeWav(1, 2, 44100, 16, Bytes(64, 3), false, true);
  // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  for (int round = 0; round < 3000; ++round) {
    Bytes mutated = file;
    // Overwrites one to four bytes. A position may come up twice or get its old value back, so a
    // round can change less than that.
    for (int flips = 1 + int(rng() % 4); flips > 0; --flips)
      mutated[rng() % mutated.size()] = uint8_t(rng());
    AudioData out;
    // Damage may hit only sample values and leave a valid file, so success is allowed as long as
    // the result is consistent.
    if (DecodeWav(mutated.data(), mutated.size(), out)) {
      // Comes first because the next check divides by the channel count.
      ASSERT_GE(out.channels, 1);
      ASSERT_EQ(out.samples.size() % size_t(out.channels), 0u);
      // 8-bit sound packs the most, one sample per byte, so more samples than bytes would mean
      // reading beyond the input.
      ASSERT_LE(out.samples.size(), mutated.size());
    }
  }
}

}  // namespace
}  // namespace ronda
