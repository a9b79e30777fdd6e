// The desktop gallery: one request at a time, its answers, and what the file
// browser lists and where it starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/kits/gallery/gallery_folders.h"
#include "engine/kits/gallery/gallery_picker.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

namespace fs = std::filesystem;

// The picker is driven purely by calls: Open stores a request with its callback, and Pick, Drop or
// Cancel settles it and hands the answer to that callback. The folder tests use the static
// functions of GalleryFolders, against real files under the test world's data directory and
// against environment variables. Those variables belong to the whole process, so the last test
// saves HOME and XDG_CONFIG_HOME before changing them.
TEST(GalleryPicker, OneRequestAtATimeAnsweredOnce) {
  TestWorld tw;
  GalleryPicker& picker = tw.world.Get<GalleryPicker>();
  std::vector<std::string> answers;
  EXPECT_FALSE(picker.Pick("/x")) << "nothing asked yet";
  ASSERT_TRUE(picker.Open({MediaKind::Image, "t", "image/jpg"},
                          [&](const std::string& p) { answers.push_back(p); }));
  // Refused because the image request is still open. Its callback would push "!", so the
  // comparison of answers below also shows that it never ran.
  EXPECT_FALSE(picker.Open({MediaKind::Audio, "t", "audio/wav"},
                           [&](const std::string&) { answers.push_back("!"); }));
  EXPECT_EQ(picker.request().kind, MediaKind::Image);
  EXPECT_TRUE(picker.Drop("/pics/a.png"));
  EXPECT_FALSE(picker.Cancel()) << "already answered";
  ASSERT_TRUE(picker.Open({MediaKind::Audio, "t", "audio/wav"},
                          [&](const std::string& p) { answers.push_back(p); }));
  EXPECT_TRUE(picker.Cancel());
  // A cancelled request is still answered, with an empty path, so a caller must treat "" as
  // nothing chosen.
  EXPECT_EQ(answers, (std::vector<std::string>{"/pics/a.png", ""}));
  // Three calls to Open but only two requests: the refused one is not counted.
  EXPECT_EQ(picker.requestCount(), 2);
}

TEST(GalleryFolders, ListsSubFoldersFirstThenFittingFilesByName) {
  TestWorld tw;
  std::string dir = tw.dataDir() + "/browse";
  fs::create_directories(dir + "/b_folder");
  fs::create_directories(dir + "/a_folder");
  fs::create_directories(dir + "/.hidden");
  // The upper-case PNG checks that extensions match in any case. The text file fits neither kind,
  // and .secret.png has a fitting extension but is left out as hidden.
  for (const char* f : {"z.PNG", "photo.jpeg", "song.wav", "notes.txt", ".secret.png", "a.jpg"})
    std::ofstream(dir + "/" + f) << "x";
  struct Case {
    MediaKind kind;
    std::vector<std::string> names;
  } cases[] = {{MediaKind::Image, {"a_folder", "b_folder", "a.jpg", "photo.jpeg", "z.PNG"}},
               {MediaKind::Audio, {"a_folder", "b_folder", "song.wav"}}};
  for (const Case& c : cases) {
    std::vector<GalleryFolders::Entry> entries;
    ASSERT_TRUE(GalleryFolders::List(dir, c.kind, entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, c.names);
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_FALSE(entries.back().isFolder);
  }
  std::vector<GalleryFolders::Entry> none;
  std::string error;
  EXPECT_FALSE(GalleryFolders::List(dir + "/missing", MediaKind::Image, none, &error));
  EXPECT_FALSE(error.empty());
}

TEST(GalleryFolders, TypedFoldersAndParents) {
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  struct Case {
    const char* typed;
    std::string expanded;
  } cases[] = {{"  /tmp/pics/ ", "/tmp/pics"},
               {"~/Pictures", h + "/Pictures"},
               {"/", "/"},
               {"~other", "~other"}};
  for (const Case& c : cases) EXPECT_EQ(GalleryFolders::Expand(c.typed), c.expanded) << c.typed;
  EXPECT_EQ(GalleryFolders::Parent("/tmp/pics"), "/tmp");
  EXPECT_EQ(GalleryFolders::Parent("/tmp/pics/"), "/tmp");
  EXPECT_EQ(GalleryFolders::Parent("/"), "/");
}

TEST(GalleryFolders, StartsInTheUsersXdgFolders) {
  TestWorld tw;
  std::string config = tw.dataDir() + "/config";
  fs::create_directories(config);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Pictures reads it.
  std::ofstream(config + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                               "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                                               "XDG_PICTURES_DIR=\"/data/Bilder\"\n";
  std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("HOME", "/home/andi", 1);
  // The environment wins over the user-dirs file, so a value set on the machine running the test
  // would hide the file's entries.
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("XDG_MUSIC_DIR");
  EXPECT_EQ(GalleryFolders::Pictures(), "/data/Bilder");
  EXPECT_EQ(GalleryFolders::Music(), "/home/andi/Musik");
  setenv("XDG_PICTURES_DIR", "/elsewhere", 1);
  EXPECT_EQ(GalleryFolders::For(MediaKind::Image), "/elsewhere") << "the environment first";
  unsetenv("XDG_PICTURES_DIR");
  // This folder does not exist, so the lookup falls back to Pictures under HOME.
  setenv("XDG_CONFIG_HOME", (config + "/none").c_str(), 1);
  EXPECT_EQ(GalleryFolders::Pictures(), "/home/andi/Pictures") << "no user-dirs file";
  oldConfig.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace ronda
