// Media import: pictures resampled and stored as JPG, sounds stored as 16-bit
// WAV with the header the siren loader reads, what a bad file leaves behind,
// the busy flag around the picker, and the loaders' fall-backs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/kits/gallery/gallery_picker.h"
#include "engine/render/texture.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/atomic_file.h"
#include "game/ui/helper.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

namespace fs = std::filesystem;

// Reads four bytes, lowest first, as WAV headers store numbers. Each byte is widened before its
// shift, because a plain uint8_t becomes a signed int and a top byte of 128 or more would not fit
// after moving 24 bits. There is no bounds check: at + 3 must lie inside the buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// The result of ReadFile is dropped, so a failed read shows up just in the returned bytes. Callers
// assert on the size before they index into them.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::string s;
  ReadFile(path, s);
  return {s.begin(), s.end()};
}

// Returns the full path so that a call can stand directly inside a case table. The view is built
// with an explicit length, so zero bytes in the data don't cut the file short.
std::string Write(const std::string& dir, const std::string& name,
                  const std::vector<uint8_t>& bytes) {
  std::string path = dir + "/" + name;
  WriteFileAtomic(path,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return path;
}

// Builds an opaque gradient, with red rising from left to right and green from top to bottom, so
// that a sample taken from the wrong column or row gives a different value. Four columns have the
// reds 0, 85, 170 and 255.
ImageData Picture(int w, int h) {
  ImageData img;
  img.width = w;
  img.height = h;
  img.pixels.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // The divisor is kept at 1 or more so that a picture one pixel wide doesn't divide by zero.
      p[0] = uint8_t(x * 255 / std::max(1, w - 1));
      p[1] = uint8_t(y * 255 / std::max(1, h - 1));
      p[2] = 90;
      p[3] = 255;
    }
  return img;
}

// Makes an encoded WAV in memory. The loop counts single samples, interleaved by channel, so two
// channels and 250 frames give 500 samples. Values stay within -10000 to 9999, and the first is
// -10000, which the header test relies on.
std::vector<uint8_t> Wav(int channels, int rate, int frames) {
  AudioData a;
  a.channels = channels;
  a.sampleRate = rate;
  for (int i = 0; i < frames * channels; ++i)
    a.samples.push_back(int16_t((i * 977) % 20000 - 10000));
  std::vector<uint8_t> out;
  EncodeWav(a, out);
  return out;
}

// The busy flag is static and outlives a test, so it is cleared on the way in and again on the way
// out. Otherwise a test that stopped halfway through an import would make the next test's import
// be ignored.
class MediaImport : public ::testing::Test {
 protected:
  MediaImport() : pickDir(tw.dataDir() + "/picked") {
    fs::create_directories(pickDir);
    Helper::isUploading = false;
  }
  ~MediaImport() override { Helper::isUploading = false; }
  // Must stay declared before pickDir: members are initialised in declaration order, and pickDir
  // is built from this world's data folder.
  TestWorld tw;
  std::string pickDir;
};

TEST_F(MediaImport, PicturesAreStoredAtTheAskedSizeWhateverTheySpan) {
  // 1000 x 600 as a livery (512 x 512) and as the profile photo (70 x 70).
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(Picture(1000, 600), png));
  std::string path = Write(pickDir, "wide.png", png);
  struct Case {
    const char* name;
    const char* folder;
    int w, h;
  } cases[] = {{"car_livery_4_3", "Textures", 512, 512}, {"profile_icon", "Images", 70, 70}};
  for (const Case& c : cases) {
    // The source is 5:3 and both targets are square, so the stored sizes checked below show that
    // the asked size wins over the source's proportions.
    ASSERT_TRUE(Helper::StorePickedImage(path, c.name, c.w, c.h, c.folder)) << c.name;
    std::string stored = Helper::ImportedPath(c.folder, c.name, ".jpg");
    std::vector<uint8_t> bytes = ReadBytes(stored);
    ASSERT_GE(bytes.size(), 3u);
    // FF D8 is the marker that opens a JPEG stream. The picked file was a PNG, so finding it here
    // shows the picture was encoded anew and not just copied.
    EXPECT_EQ(bytes[0], 0xFF) << "stored as JPG";
    EXPECT_EQ(bytes[1], 0xD8);
    ImageData back;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.width, c.w) << c.name;
    EXPECT_EQ(back.height, c.h) << c.name;
  }
}

// The extension says JPG but the bytes are PNG, so a decoder chosen by file name would fail here.
TEST_F(MediaImport, APngNamedJpgIsReadByItsContent) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(Picture(40, 30), png));
  std::string path = Write(pickDir, "looks_like.jpg", png);
  EXPECT_TRUE(Helper::StorePickedImage(path, "profile_icon", 70, 70, "Images"));
}

TEST_F(MediaImport, ABadPictureOrSoundWritesNothing) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(Picture(64, 64), png));
  std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
  std::vector<uint8_t> wav = Wav(1, 8000, 100);
  // Thirty bytes end inside the 44-byte header, before the data chunk begins.
  std::vector<uint8_t> cutWav(wav.begin(), wav.begin() + 30);
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  // The files are written while the table is being built, except for the two "none" paths, which
  // are left uncreated.
  struct Case {
    const char* what;
    std::string path;
    bool picture;
  } cases[] = {
      {"truncated PNG", Write(pickDir, "cut.png", truncated), true},
      {"text as a picture", Write(pickDir, "text.jpg", text), true},
      {"missing picture", pickDir + "/none.png", true},
      {"text as a sound", Write(pickDir, "text.wav", text), false},
      {"truncated WAV header", Write(pickDir, "cut.wav", cutWav), false},
      {"missing sound", pickDir + "/none.wav", false},
  };
  for (const Case& c : cases) {
    std::string why;
    bool ok = c.picture
                  ? Helper::StorePickedImage(c.path, "car_livery_0_3", 512, 512, "Textures", &why)
                  : Helper::StorePickedAudio(c.path, "car_sirine_2", "Audios", &why);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  // The picture cases share one target name and the sound cases another, so checking once after
  // the loop catches a file left by any of them.
  EXPECT_FALSE(fs::exists(Helper::ImportedPath("Textures", "car_livery_0_3", ".jpg")));
  EXPECT_FALSE(fs::exists(Helper::ImportedPath("Audios", "car_sirine_2", ".wav")));
}

TEST_F(MediaImport, AFileOverTheSizeLimitIsRefusedUnread) {
  std::string path = pickDir + "/huge.png";
  {
    // Seeking to the limit and writing one byte makes a file of exactly the limit plus one, the
    // smallest that is too large, without filling it. The inner block closes the stream, so the
    // full size is on disk before the import looks at it.
    std::ofstream out(path, std::ios::binary);
    out.seekp(std::streamoff(Helper::kMaxImportBytes));
    out.put('\0');
  }
  std::string why;
  EXPECT_FALSE(Helper::StorePickedImage(path, "profile_icon", 70, 70, "Images", &why));
  // The file isn't a valid picture either, so the exact message is what shows that its size was
  // the reason for refusal.
  EXPECT_EQ(why, "file too large");
}

TEST_F(MediaImport, SoundsAreStoredWithThePcmHeaderOfTheirChannels) {
  struct Case {
    int channels, rate, frames;
  } cases[] = {{1, 44100, 300}, {2, 22050, 250}};
  for (const Case& c : cases) {
    std::string path = Write(pickDir, "in.wav", Wav(c.channels, c.rate, c.frames));
    // Both rounds store under the same name, so the second must replace the first. A leftover
    // 644-byte file would fail the size check, which then expects 1044.
    ASSERT_TRUE(Helper::StorePickedAudio(path, "car_sirine_0", "Audios"));
    std::vector<uint8_t> b = ReadBytes(Helper::ImportedPath("Audios", "car_sirine_0", ".wav"));
    // Two bytes a sample: 300 mono frames make 600 bytes, and 250 stereo frames make 1000.
    const uint32_t data = uint32_t(c.frames * c.channels * 2);
    ASSERT_EQ(b.size(), 44u + data);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own field and the tag before it, eight bytes in all: 636 for
    // the 644-byte file.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);
    EXPECT_EQ(U16(b, 22), c.channels);
    EXPECT_EQ(U32(b, 24), uint32_t(c.rate));
    // Both cases come to 88200 here, since half the rate with twice the channels cancels out. The
    // channel, rate and block size fields are what tell them apart.
    EXPECT_EQ(U32(b, 28), uint32_t(c.rate * c.channels * 2))
        << "a stereo sound of rate r: 4 r bytes a second";
    EXPECT_EQ(U16(b, 32), c.channels * 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(b, 40), data);
    // Samples pass through value / 32768 and back as x 32767, fraction dropped.
    int16_t first = int16_t(U16(b, 44));
    // The first sample is -10000, which becomes about -9999.69 on the way back and is cut to
    // -9999, so comparing with the original value would fail.
    EXPECT_EQ(first, FloatToPcm16(Pcm16ToFloat(int16_t(-10000))));
    // The siren loader reads the stored file back as the same sound.
    AudioData parsed;
    ASSERT_TRUE(Helper::ParseSirenWav(b, parsed));
    EXPECT_EQ(parsed.channels, c.channels);
    EXPECT_EQ(parsed.sampleRate, c.rate);
    EXPECT_EQ(int(parsed.frames()), c.frames);
  }
}

TEST_F(MediaImport, TheSirenLoaderRefusesWhatItCannotPlay) {
  std::vector<uint8_t> good = Wav(1, 8000, 50);
  std::vector<uint8_t> compressed = good;
  compressed[20] = 3;  // IEEE float
  std::vector<uint8_t> notRiff = good;
  std::memcpy(notRiff.data(), "RIFX", 4);
  std::vector<uint8_t> overlong = good;
  // The size is stored lowest byte first, so these three bytes make it 16777215 while the file
  // holds 100 bytes of samples. The loader is expected to take what is there, 50 frames, and not
  // refuse the file.
  overlong[40] = 0xFF, overlong[41] = 0xFF, overlong[42] = 0xFF;  // data size past the end
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    size_t frames;
  } cases[] = {
      {"twelve bytes", std::vector<uint8_t>(good.begin(), good.begin() + 12), false, 0},
      {"not RIFF", notRiff, false, 0},
      {"compressed", compressed, false, 0},
      {"data size beyond the file", overlong, true, 50},
      {"plain PCM", good, true, 50},
  };
  for (const Case& c : cases) {
    AudioData out;
    EXPECT_EQ(Helper::ParseSirenWav(c.bytes, out), c.ok) << c.what;
    // Frames are compared just for accepted sounds; the test makes no demand on what a refused one
    // leaves in out.
    if (c.ok) {
      EXPECT_EQ(out.frames(), c.frames) << c.what;
    }
  }
}

TEST_F(MediaImport, ResamplingTakesTheBilinearSampleAtEachTargetPixel) {
  ImageData src = Picture(4, 2);
  // The sample point x / w sits on a source pixel's left edge: at the same size
  // each pixel is the mean of itself and its left neighbour (clamped at 0).
  ImageData same = Helper::ScaleTexture(src, 4, 2);
  EXPECT_EQ(same.pixels[0], src.pixels[0]);
  // With four bytes a pixel, index 8 is the red of pixel 2. Its neighbour has 85 and it has 170,
  // so the mean is 127.5, and the added 1 rounds it up to 128.
  EXPECT_EQ(same.pixels[8], (src.pixels[4] + src.pixels[8] + 1) / 2);
  ImageData half = Helper::ScaleTexture(src, 2, 1);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  // Target x = 1 samples source x = 1.5: halfway between source pixels 1 and 2.
  EXPECT_EQ(half.pixels[4], (src.pixels[4] + src.pixels[8] + 1) / 2);
  // A target with no width gives an empty image.
  EXPECT_TRUE(Helper::ScaleTexture(src, 0, 5).empty());
}

TEST_F(MediaImport, LiveryLoadersFallBackToThePackagedTexture) {
  // No file: the packaged texture of the name, here none; the custom loader has nothing.
  EXPECT_EQ(Helper::LoadCustomLivery("test_livery_3"), nullptr);
  EXPECT_EQ(Helper::LoadLivery("test_livery_3", false), nullptr);
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(Picture(8, 8), png));
  // PNG bytes are saved here as they are, without passing through the JPG conversion of a picked
  // image.
  ASSERT_TRUE(Helper::SaveCustomLivery(png, "Textures", "test_livery_3"));
  auto custom = Helper::LoadLivery("test_livery_3", false);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->width(), 8) << "the stored file, read whatever its extension";
  EXPECT_NE(Helper::LoadCustomLivery("test_livery_3"), nullptr);
  EXPECT_EQ(Helper::LoadLivery("test_livery_3", true), nullptr)
      << "resource asked: the file is not read";
  EXPECT_EQ(Helper::LoadLiveryFromBytes({1, 2, 3}), nullptr);
}

// The routine side: one import at a time, and what the caller hears.
class Importer : public Component {};

TEST_F(MediaImport, ASecondUploadWhileThePickerIsOpenIsIgnoredAndNeverCallsBack) {
  auto* owner = tw.world.CreateGameObject("Importer")->AddComponent<Importer>();
  // Lists, not single flags, so that a callback arriving twice or not at all shows as well as a
  // wrong answer.
  std::vector<bool> first, second;
  Helper::ImportImage(*owner, "profile_icon", 70, 70, "Images",
                      [&](bool ok) { first.push_back(ok); });
  // The picker is looked at after a frame has run, which gives the import routine its turn to open
  // it.
  tw.Frames(1);
  GalleryPicker& picker = tw.world.Get<GalleryPicker>();
  ASSERT_TRUE(picker.isOpen());
  EXPECT_TRUE(Helper::isUploading);
  Helper::ImportImage(*owner, "profile_icon", 70, 70, "Images",
                      [&](bool ok) { second.push_back(ok); });
  tw.Frames(1);
  // Still one request: the second call did not reach the picker.
  EXPECT_EQ(picker.requestCount(), 1);
  // The picture cannot be loaded: false, the flag is cleared, the next upload opens the picker
  // again.
  std::string bad = Write(pickDir, "bad.png", {1, 2, 3});
  picker.Pick(bad);
  tw.Frames(2);
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_TRUE(second.empty());
  EXPECT_FALSE(Helper::isUploading);
  EXPECT_FALSE(Helper::lastImportError.empty());
  Helper::ImportImage(*owner, "profile_icon", 70, 70, "Images",
                      [&](bool ok) { first.push_back(ok); });
  tw.Frames(1);
  EXPECT_EQ(picker.requestCount(), 2);
  picker.Cancel();
  tw.Frames(1);
  // The second false comes from the cancel: the caller is answered then too, and just the error
  // text tells it apart from a failure.
  EXPECT_EQ(first, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Helper::lastImportError.empty()) << "a cancel is no failure to report";
  EXPECT_FALSE(fs::exists(Helper::ImportedPath("Images", "profile_icon", ".jpg")));
}

// Two imports run one after the other under the same name, first with two bytes of text, then with
// a proper WAV. The second answer also depends on the failed import having cleared the busy flag;
// if it stayed set, the second call would be ignored and the list would hold a single false.
TEST_F(MediaImport, ASoundIsReportedOnlyOnceItIsStored) {
  auto* owner = tw.world.CreateGameObject("Importer")->AddComponent<Importer>();
  std::vector<bool> answers;
  Helper::ImportAudio(*owner, "car_sirine_4", "Audios", [&](bool ok) { answers.push_back(ok); });
  tw.Frames(1);
  tw.world.Get<GalleryPicker>().Pick(Write(pickDir, "text.wav", {'n', 'o'}));
  tw.Frames(1);
  Helper::ImportAudio(*owner, "car_sirine_4", "Audios", [&](bool ok) { answers.push_back(ok); });
  tw.Frames(1);
  tw.world.Get<GalleryPicker>().Pick(Write(pickDir, "good.wav", Wav(2, 16000, 64)));
  tw.Frames(1);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_TRUE(fs::exists(Helper::ImportedPath("Audios", "car_sirine_4", ".wav")));
}

}  // namespace
}  // namespace ronda
