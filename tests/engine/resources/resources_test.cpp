// Resources by name: extensions, search folders, names that try to leave them.
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/app_paths.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so it
// is flushed and closed at the end of the statement and the text can be loaded right after. Binary
// mode keeps line ends as given.
void Put(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A resources folder and a generated-assets folder, both temporary.
class ResourcesTest : public testing::Test {
 protected:
  // The search list is static and outlives a test, so it is cleared before the generated folder is
  // added. Both folders lie under the test's own data folder, which the fixture's TestWorld member
  // provides before this runs.
  void SetUp() override {
    packaged = tw.dataDir() + "/Resources";
    generated = tw.dataDir() + "/generated";
    AppPaths::SetResourcesDir(packaged);
    Resources::ClearSearchPaths();
    Resources::AddSearchPath(generated);
    Put(packaged + "/Datas/RankData.json", R"([{"rank": 1}, {"rank": 2}])");
    // The escape for the last mark byte ends only because 'k' is not a hex digit. A header
    // starting with a digit or a to f would be swallowed into it.
    Put(packaged + "/Datas/Localization.csv", "\xEF\xBB\xBFkey;en;id\nOK;OK;Oke\n");
    Put(packaged + "/Datas/Plain", "no extension");
    Put(packaged + "/Datas/Notes.text", "notes");
    Put(packaged + "/Datas/Broken.json", "[{\"rank\": ");
    Put(packaged + "/Datas/Shared.txt", "packaged wins");
    Put(generated + "/Datas/Shared.txt", "generated");
    Put(generated + "/Audios/tone.txt", "generated only");
    // One level above both folders, so "../secret" would really reach this file if such names were
    // followed. Without it those cases would fail merely as missing.
    Put(tw.dataDir() + "/secret.txt", "outside");
  }
  void TearDown() override { Resources::ClearSearchPaths(); }

  TestWorld tw;
  std::string packaged, generated;
};

TEST_F(ResourcesTest, TextByName) {
  struct Case {
    const char* name;
    const char* expected;  // nullptr: not found
  } cases[] = {
      {"Datas/RankData", R"([{"rank": 1}, {"rank": 2}])"},
      {"Datas/RankData.json", R"([{"rank": 1}, {"rank": 2}])"},
      {"Datas/Localization", "key;en;id\nOK;OK;Oke\n"},  // byte-order mark dropped
      {"Datas/Plain", "no extension"},
      {"Datas/Notes", "notes"},
      {"Datas/Shared", "packaged wins"},
      {"Audios/tone", "generated only"},
      {"Datas/Missing", nullptr},
      {"Datas", nullptr},  // a folder is not a resource
      {"", nullptr},
      {"../secret", nullptr},
      {"Datas/../../secret", nullptr},
      {"/etc/hostname", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker shows that a failed load leaves the caller's text alone instead of clearing it.
    std::string text = "untouched", error;
    bool found = Resources::LoadText(c.name, text, &error);
    EXPECT_EQ(found, c.expected != nullptr);
    if (c.expected) {
      EXPECT_EQ(text, c.expected);
    } else {
      EXPECT_EQ(text, "untouched");
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST_F(ResourcesTest, SearchFoldersAreKeptInOrderWithoutDuplicates) {
  // SetUp has already added this folder, so the second call must not list it twice. The packaged
  // folder comes first in the list although it was set through AppPaths and not added here.
  Resources::AddSearchPath(generated);
  Resources::AddSearchPath(tw.dataDir() + "/more");
  EXPECT_EQ(Resources::SearchPaths(),
            (std::vector<std::string>{packaged, generated, tw.dataDir() + "/more"}));
  Resources::ClearSearchPaths();
  std::string text;
  // This name exists only in the generated folder, so losing it proves that the search really uses
  // the cleared list.
  EXPECT_FALSE(Resources::LoadText("Audios/tone", text));
}

TEST_F(ResourcesTest, JsonTables) {
  nlohmann::json table;
  ASSERT_TRUE(Resources::LoadJson("Datas/RankData", table));
  ASSERT_TRUE(table.is_array());
  EXPECT_EQ(table[1]["rank"], 2);
  std::string error;
  EXPECT_FALSE(Resources::LoadJson("Datas/Broken", table, &error));
  // The file is found but its text stops in mid-object, so the reason must speak of the JSON and
  // not of a missing resource.
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  EXPECT_FALSE(Resources::LoadJson("Datas/Missing", table, &error));
}

TEST_F(ResourcesTest, PicturesAndSoundsByName) {
  ImageData red{2, 2, 4, std::vector<uint8_t>(16, 0)};
  // Byte 0 of each pixel is red and byte 3 alpha; the rest stay zero, which makes four opaque red
  // pixels.
  for (int i = 0; i < 4; ++i) red.pixels[i * 4] = 255, red.pixels[i * 4 + 3] = 255;
  // One picture goes to each folder, in a different format, so the two loads below cover both
  // search places and both extensions.
  ASSERT_TRUE(WritePng(generated + "/Textures/car_0.png", red));
  ASSERT_TRUE(WriteJpg(packaged + "/Images/profile_icon.jpg", red));
  AudioData beep{22050, 1, {0, 1000, -1000}};
  ASSERT_TRUE(WriteWav(packaged + "/Audios/car_sirine_0.wav", beep));

  ImageData image;
  ASSERT_TRUE(Resources::LoadImage("Textures/car_0", image));
  EXPECT_EQ(image.pixels, red.pixels);
  ASSERT_TRUE(Resources::LoadImage("Images/profile_icon", image));
  // Only the size is compared, since JPG does not keep pixels exactly.
  EXPECT_EQ(image.width, 2);
  AudioData sound;
  ASSERT_TRUE(Resources::LoadAudio("Audios/car_sirine_0", sound));
  EXPECT_EQ(sound.samples, beep.samples);
  std::string error;
  EXPECT_FALSE(Resources::LoadAudio("Datas/RankData", sound, &error));  // text is no sound
  EXPECT_FALSE(Resources::LoadImage("Textures/none", image, &error));
  EXPECT_NE(error.find("Textures/none"), std::string::npos);
}

}  // namespace
}  // namespace ronda
