/*
 * Checks the generated images, sounds and fonts against the manifest and against sizes, lengths
 * and shapes written down here. The fixture replaces the resource search paths with the generated
 * folder, so the tests load by resource name. The sound tests turn samples into numbers such as
 * RMS loudness or zero crossings and compare those with limits. The last test runs the generator
 * as a separate program and compares its output byte by byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/resources/resources.h"
#include "engine/storage/app_paths.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

namespace fs = std::filesystem;

// Gives one resource name per line. Trailing spaces and carriage returns are cut first, so a line
// of blanks counts as empty and is skipped like the lines starting with #.
std::vector<std::string> Manifest() {
  std::ifstream in(std::string(RONDA_SOURCE_DIR) + "/tools/asset_manifest.txt");
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line);
  }
  return names;
}

class GeneratedAssets : public ::testing::Test {
 protected:
  // The member world has already set the resources folder when this runs. Clearing before adding
  // leaves the generated folder as the only path on the search list.
  void SetUp() override {
    Resources::ClearSearchPaths();
    Resources::AddSearchPath(RONDA_GENERATED_ASSETS);
  }
  void TearDown() override { Resources::ClearSearchPaths(); }
  TestWorld tw;  // points the resources folder at the source tree
};

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

TEST_F(GeneratedAssets, EveryManifestNameExistsAndDecodes) {
  std::vector<std::string> names = Manifest();
  ASSERT_GT(names.size(), 300u);
  for (const std::string& name : names) {
    // Adds the name to each failure message inside this pass of the loop.
    SCOPED_TRACE(name);
    if (StartsWith(name, "Audios/")) {
      AudioData a;
      ASSERT_TRUE(Resources::LoadAudio(name, a));
      EXPECT_EQ(a.sampleRate, 44100);
      EXPECT_GT(a.frames(), 0u);
    } else if (StartsWith(name, "Fonts/")) {
      std::string path = Resources::FindFile(name, {".ttf"});
      ASSERT_FALSE(path.empty());
      std::ifstream f(path, std::ios::binary);
      // The zeroed buffer makes a file that is too short fail the check below, since its second
      // byte has to be 1.
      unsigned char magic[4] = {};
      f.read(reinterpret_cast<char*>(magic), 4);
      EXPECT_TRUE(magic[0] == 0 && magic[1] == 1 && magic[2] == 0 && magic[3] == 0)
          << "a TrueType file";
    } else {
      ImageData img;
      ASSERT_TRUE(Resources::LoadImage(name, img));
      EXPECT_FALSE(img.empty());
    }
  }
}

TEST_F(GeneratedAssets, SetsHaveTheSizesTheGameIndexes) {
  std::vector<std::string> names = Manifest();
  auto has = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
  };
  for (int v = 0; v < 30; ++v)
    for (int s = 0; s < 3; ++s)
      EXPECT_TRUE(has("Textures/car_livery_" + std::to_string(v) + "_" + std::to_string(s)));
  for (int i = 0; i < 108; ++i) EXPECT_TRUE(has("Textures/Stickers/sticker_" + std::to_string(i)));
  // The sticker indexes must end at 107, so one image too many fails as well.
  EXPECT_FALSE(has("Textures/Stickers/sticker_108"));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(has("Textures/Items/item_" + std::to_string(i)));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(has("Textures/Drivers/driver_" + std::to_string(i)));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(has("Audios/car_sirine_" + std::to_string(i)));

  struct Size {
    const char* name;
    int w, h;
  };
  const Size sizes[] = {{"Textures/lightbar_strip", 2048, 128},  // 16 frames in one row
                        {"Textures/car_livery_0_0", 512, 512},
                        {"Textures/car_livery_29_2", 512, 512},
                        {"Textures/Stickers/sticker_107", 256, 256},
                        {"Textures/UI/rich_sprites", 512, 128},
                        {"Images/profile_icon", 128, 128}};
  for (const Size& s : sizes) {
    ImageData img;
    ASSERT_TRUE(Resources::LoadImage(s.name, img)) << s.name;
    EXPECT_EQ(img.width, s.w) << s.name;
    EXPECT_EQ(img.height, s.h) << s.name;
  }
  // Stickers are decals: their corners are see-through and their middle is not.
  ImageData st;
  ASSERT_TRUE(Resources::LoadImage("Textures/Stickers/sticker_0", st));
  // Pixels are four bytes each with alpha last, so index 3 is the alpha of the first pixel. The
  // next line looks at row 128, column 128 of a 256-wide image: (128 * 256 + 128) * 4 + 3 =
  // 131587.
  EXPECT_EQ(st.pixels[3], 0);
  EXPECT_GT(st.pixels[(size_t(128) * 256 + 128) * 4 + 3], 200);
}

TEST_F(GeneratedAssets, LightBarFramesDifferAndAlternateSides) {
  ImageData img;
  ASSERT_TRUE(Resources::LoadImage("Textures/lightbar_strip", img));
  // Red energy of the left half and blue of the right half, per frame.
  auto energy = [&](int frame, bool left) {
    double sum = 0;
    int x0 = frame * 128 + (left ? 0 : 64);
    for (int y = 20; y < 108; ++y)
      for (int x = x0; x < x0 + 64; ++x) {
        const uint8_t* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
        sum += left ? p[0] : p[2];
      }
    // 88 rows of 64 pixels were summed, so the result is a mean channel value between 0 and 255.
    return sum / (88.0 * 64.0);
  };
  EXPECT_GT(energy(1, true), energy(0, true) * 2) << "frame 1 lights the red side";
  EXPECT_GT(energy(1, false), energy(0, false) * 2) << "frame 1 lights the blue side";
  EXPECT_GT(energy(3, true), energy(2, true) * 2) << "frames 2 and 3 alternate";
  EXPECT_GT(energy(2, false), energy(3, false) * 2);
}

// --- sounds ---------------------------------------------------------------------

AudioData Sound(const std::string& name) {
  // EXPECT is used because the fatal ASSERT macros only work in functions that return void.
  AudioData a;
  EXPECT_TRUE(Resources::LoadAudio(name, a)) << name;
  return a;
}

std::vector<double> Channel0(const AudioData& a) {
  std::vector<double> x;
  // Samples of the channels are interleaved, so stepping by the channel count picks out the first
  // one. Dividing by 32768 maps 16-bit values to the range from -1 up to just under 1.
  for (size_t i = 0; i < a.frames(); ++i) x.push_back(a.samples[i * size_t(a.channels)] / 32768.0);
  return x;
}

// The root of the mean square serves as loudness; an empty input gives 0 instead of a division by
// zero.
double Rms(const std::vector<double>& x) {
  double s = 0;
  for (double v : x) s += v * v;
  return x.empty() ? 0 : std::sqrt(s / double(x.size()));
}

TEST_F(GeneratedAssets, LoopsJoinWithoutAClick) {
  const char* loops[] = {
      "Audios/car_sirine_0", "Audios/car_sirine_1",     "Audios/car_sirine_2",
      "Audios/car_sirine_3", "Audios/car_sirine_4",     "Audios/car_sirine_5",
      "Audios/car_horn",     "Audios/car_wiper",        "Audios/car_reverse_beep",
      "Audios/car_skid",     "Audios/bike_engine_idle", "Audios/bike_engine_high",
      "Audios/rain_loop",    "Audios/bgm_loop"};
  for (const char* name : loops) {
    std::vector<double> x = Channel0(Sound(name));
    ASSERT_GT(x.size(), 1000u) << name;
    std::vector<double> d;
    // The differences between neighbouring samples show how fast the sound normally moves, which
    // gives the scale for judging the jump from the last sample back to the first.
    for (size_t i = 1; i < x.size(); ++i) d.push_back(x[i] - x[i - 1]);
    double seam = std::fabs(x.front() - x.back());
    // The limit follows the sound: with an RMS step of 0.01 the seam may be up to 0.032. The
    // constant 0.002 leaves some room for very quiet or slow sounds.
    EXPECT_LE(seam, 3.0 * Rms(d) + 0.002) << name << ": the jump from end to start stands out";
  }
}

TEST_F(GeneratedAssets, SoundsHaveTheLengthsAndShapesTheGameRelies) {
  AudioData tick = Sound("Audios/car_sein_tick"), starter = Sound("Audios/car_starter");
  EXPECT_NEAR(tick.seconds(), 0.4, 0.01) << "the blink half-period";
  EXPECT_NEAR(starter.seconds(), 1.2, 0.01) << "the engine start delay";
  for (int i = 0; i < 6; ++i) {
    AudioData s = Sound("Audios/car_sirine_" + std::to_string(i));
    EXPECT_EQ(s.channels, 1) << "sirens are positioned in the world";
    EXPECT_GT(Rms(Channel0(s)), 0.1);
  }
  AudioData music = Sound("Audios/bgm_loop");
  EXPECT_EQ(music.channels, 2);
  EXPECT_GT(music.seconds(), 8.0);
  // Music has a beat: loudness over 50 ms windows varies a good deal.
  std::vector<double> x = Channel0(music), win;
  // At 44100 samples per second, 2205 samples are 50 ms. A shorter remainder at the end is left
  // out.
  for (size_t i = 0; i + 2205 <= x.size(); i += 2205)
    win.push_back(Rms(std::vector<double>(x.begin() + long(i), x.begin() + long(i + 2205))));
  double mean = 0, var = 0;
  for (double w : win) mean += w / double(win.size());
  for (double w : win) var += (w - mean) * (w - mean) / double(win.size());
  // Dividing the standard deviation by the mean makes the measure independent of the overall
  // volume: a mean of 0.2 needs a deviation above 0.03.
  EXPECT_GT(std::sqrt(var) / mean, 0.15);
}

// Zero crossings per 20 ms window over the first second: a rough pitch contour.
std::vector<double> Contour(const std::vector<double>& x) {
  // A window of 882 samples is 20 ms at 44100 Hz, so a full second gives 50 values. A steady 500
  // Hz tone changes sign 1000 times a second, which is about 20 per window.
  std::vector<double> c;
  for (size_t start = 0; start + 882 <= std::min<size_t>(x.size(), 44100); start += 882) {
    int z = 0;
    // The comparison of the two signs yields 0 or 1, so z counts the sign changes between
    // neighbours within the window.
    for (size_t i = start + 1; i < start + 882; ++i) z += (x[i - 1] < 0) != (x[i] < 0);
    c.push_back(z);
  }
  return c;
}

TEST_F(GeneratedAssets, SixSirenTonesAreDistinct) {
  std::vector<std::vector<double>> contours;
  for (int i = 0; i < 6; ++i)
    contours.push_back(Contour(Channel0(Sound("Audios/car_sirine_" + std::to_string(i)))));
  // Starting b at a + 1 compares each pair once, 15 pairs for six sirens.
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b) {
      double diff = 0;
      size_t n = std::min(contours[size_t(a)].size(), contours[size_t(b)].size());
      for (size_t k = 0; k < n; ++k)
        diff += std::fabs(contours[size_t(a)][k] - contours[size_t(b)][k]);
      // The mean difference must exceed 3 crossings per 20 ms window. For plain tones that is a
      // gap of about 75 Hz, since each cycle crosses zero twice.
      EXPECT_GT(diff / double(n), 3.0) << "sirens " << a << " and " << b << " sound alike";
    }
}

TEST_F(GeneratedAssets, ClipsLoadByResourceName) {
  auto clip = AudioClip::Load("Audios/car_sirine_2");
  ASSERT_TRUE(clip);
  // The clip's name is the last part of the resource path, without the folder.
  EXPECT_EQ(clip->name(), "car_sirine_2");
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(clip->length(), 2.0f, 0.01f);
  EXPECT_FALSE(AudioClip::Load("Audios/no_such_sound"));
}

// --- the generator itself ----------------------------------------------------------

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AssetGenerator, SameInputSameBytes) {
  std::string dir = MakeTempDir("ronda-assetgen");
  // Two runs write to separate folders, so that neither can pass by finding the other's files.
  for (const char* run : {"a", "b"}) {
    std::string cmd =
        std::string("\"") + RONDA_ASSETGEN + "\" sirens \"" + dir + "/" + run + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir + "/a")) {
    if (!e.is_regular_file()) continue;
    // The path relative to the first run's folder finds the matching file both in the second run
    // and in the build's assets.
    fs::path rel = fs::relative(e.path(), dir + "/a");
    EXPECT_EQ(Slurp(e.path()), Slurp(fs::path(dir) / "b" / rel)) << rel;
    EXPECT_EQ(Slurp(e.path()), Slurp(fs::path(RONDA_GENERATED_ASSETS) / rel))
        << rel << " differs from the build's";
    ++compared;
  }
  // The count keeps the test from passing when the folder is empty, as the loop would then have
  // compared nothing.
  EXPECT_EQ(compared, 6);
  // An unknown group must give a nonzero exit status, so that a build step calling the generator
  // can notice the mistake.
  EXPECT_NE(std::system(
                (std::string("\"") + RONDA_ASSETGEN + "\" nosuchgroup /tmp 2> /dev/null").c_str()),
            0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ronda
