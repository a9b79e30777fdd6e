// PNG and JPG codecs: exact PNG round trips, close JPG ones, bad data refused.
#include "engine/resources/image.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/atomic_file.h"
#include "tests/testkit/png_header.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Appends row by row with the channels interleaved, so byte c of pixel (x, y) sits at (y * w + x)
// * channels + c. The sums wrap modulo 256: the last byte of the 7 x 5 RGBA picture is 6 * 37 + 4
// * 11 + 3 * 70 = 476, stored as 220.
ImageData Gradient(int w, int h, int channels) {
  ImageData image{w, h, channels, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) image.pixels.push_back(uint8_t(x * 37 + y * 11 + c * 70));
  return image;
}

TEST(ImageData, PngRoundTripIsExact) {
  TestWorld tw;
  ImageData original = Gradient(7, 5, 4);  // odd sizes, varying alpha
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(original, png));
  ImageData decoded;
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), decoded));
  EXPECT_EQ(decoded.width, 7);
  EXPECT_EQ(decoded.height, 5);
  EXPECT_EQ(decoded.channels, 4);
  EXPECT_EQ(decoded.pixels, original.pixels);

  // Through a file, under a name whose extension says JPG: content decides.
  const std::string path = tw.dataDir() + "/Textures/car_0_3.jpg";
  ASSERT_TRUE(WritePng(path, original));
  ImageData fromFile;
  ASSERT_TRUE(LoadImageFile(path, fromFile));
  EXPECT_EQ(fromFile.pixels, original.pixels);
}

TEST(ImageData, FewerChannelsDecodeToOpaqueRgba) {
  struct Case {
    int channels;
    uint8_t r, g, b, a;  // expected first pixel of a one-pixel picture
  } cases[] = {{1, 9, 9, 9, 255}, {2, 9, 9, 9, 79}, {3, 9, 79, 149, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels);
    ImageData one{1, 1, c.channels, {}};
    // Channel i gets 9 + 70 * i, so the bytes are 9, 79 and 149. With one or two channels the 9 is
    // grey and must come back in r, g and b; the 79 of a two-channel picture is its alpha, not its
    // green.
    for (int i = 0; i < c.channels; ++i) one.pixels.push_back(uint8_t(9 + 70 * i));
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(one, png));
    ImageData decoded;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), decoded));
    EXPECT_EQ(decoded.pixels, (std::vector<uint8_t>{c.r, c.g, c.b, c.a}));
  }
}

TEST(ImageData, JpgRoundTripIsClose) {
  ImageData original{16, 16, 3, {}};
  for (int i = 0; i < 256; ++i) original.pixels.insert(original.pixels.end(), {200, 40, 90});
  std::vector<uint8_t> jpg;
  ASSERT_TRUE(EncodeJpg(original, jpg, 90));
  ASSERT_GT(jpg.size(), 3u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  ImageData decoded;
  ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), decoded));
  ASSERT_EQ(decoded.width, 16);
  ASSERT_EQ(decoded.height, 16);
  // The step is 4 although three channels went in, because decoding yields RGBA. JPG is lossy, so
  // the colours get a tolerance of 6; alpha is not stored in the file and must be exactly opaque.
  for (int i = 0; i < 256; ++i) {
    EXPECT_NEAR(decoded.pixels[i * 4 + 0], 200, 6);
    EXPECT_NEAR(decoded.pixels[i * 4 + 1], 40, 6);
    EXPECT_NEAR(decoded.pixels[i * 4 + 2], 90, 6);
    EXPECT_EQ(decoded.pixels[i * 4 + 3], 255);
  }
}

TEST(ImageData, BadDataIsRefusedWithAReason) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(Gradient(32, 32, 4), png));
  std::vector<uint8_t> hugePng = png;  // header claims 100000 x 100000
  // PNG keeps width and height as big-endian words at bytes 16 and 20, after the 8-byte signature
  // and the first chunk's length and type. 0x000186A0 is 100000.
  for (int i : {16, 20}) {
    hugePng[i] = 0x00, hugePng[i + 1] = 0x01, hugePng[i + 2] = 0x86, hugePng[i + 3] = 0xA0;
  }
  // Taking 20 bytes off the end removes the 12-byte closing chunk and 8 bytes of the chunk before
  // it, so the header is intact and only the later data is short.
  const std::vector<uint8_t> cases[] = {
      {},
      {'B', 'M', 0, 0, 0, 0},                               // BMP is not accepted
      {'G', 'I', 'F', '8', '9', 'a'},                       // nor GIF
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'},        // signature only
      std::vector<uint8_t>(png.begin(), png.begin() + 40),  // cut inside the header chunk
      std::vector<uint8_t>(png.begin(), png.end() - 20),    // pixel data cut off
      hugePng,
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},  // JPG with nothing after its marker
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ImageData out;
    std::string error;
    EXPECT_FALSE(DecodeImage(cases[i].data(), cases[i].size(), out, &error));
    EXPECT_FALSE(error.empty());
    // A refusal must not leave a half-filled picture behind.
    EXPECT_TRUE(out.empty());
  }
  ImageData out;
  std::string error;
  EXPECT_FALSE(LoadImageFile("/nonexistent/picture.png", out, &error));
  EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos);
}

TEST(ImageData, EncodersRefuseMalformedPictures) {
  // Each case breaks one rule and keeps the others: a zero width has a matching empty buffer, 2 x
  // 2 x 4 needs 16 bytes and gets 15, and five channels come with the full 2 * 2 * 5 = 20 bytes.
  const ImageData cases[] = {
      {0, 4, 4, {}},
      {2, 2, 4, std::vector<uint8_t>(15)},  // buffer one byte short
      {2, 2, 5, std::vector<uint8_t>(20)},
  };
  for (const auto& image : cases) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(EncodePng(image, bytes, &error));
    EXPECT_FALSE(error.empty());
    // The PNG call has already filled the error string, so only the return value says anything
    // about the JPG encoder.
    EXPECT_FALSE(EncodeJpg(image, bytes, 75, &error));
  }
}

TEST(ImageData, ThePixelLimitIsCheckedFromTheHeaderBeforeDecoding) {
  // The square claims 64 million pixels. The thin ones claim only 16385 and 100000, so a limit on
  // the pixel count near the square's would let them through; the length of a side has to be
  // checked too.
  struct Case {
    uint32_t w, h;
  } cases[] = {{8000, 8000}, {16385, 1}, {1, 100000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::vector<uint8_t> png = PngHeaderClaiming(c.w, c.h);
    ImageData out;
    std::string error;
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), out, &error));
    // The message must be about size. A complaint about missing pixel data would mean that the
    // decoder had gone past the header first.
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
  }
}

TEST(ImageData, KnownDecoderAttacksAreRefused) {
  // Files that crashed or overran earlier picture decoders.
  const std::string dir = std::string(RONDA_SOURCE_DIR) + "/tests/fuzz/reproducers/image/";
  for (const char* name : {"huffman-overrun.jpg"}) {
    SCOPED_TRACE(name);
    std::string bytes;
    // An unreadable file has to fail here: empty input is refused as well, so the checks below
    // would pass without testing the picture.
    ASSERT_TRUE(ReadFile(dir + name, bytes));
    ImageData out;
    std::string error;
    EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size(), out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace ronda
