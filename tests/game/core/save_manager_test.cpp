// The save file on disk: creation, round trip, crash safety and damaged files.
#include "game/core/save_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "game/core/data_manager.h"
#include "game/core/nrbf.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(ReadFile(std::string(RONDA_SOURCE_DIR) + "/tests/game/core/fixtures/save/" + name, bytes));
  return bytes;
}

std::vector<std::string> CorruptFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("Data.text.corrupt-", 0) == 0) out.push_back(e.path().string());
  return out;
}

class SaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { DataManager::PlayerDatas = PlayerData(); }
  std::string FileBytes() {
    std::string b;
    ReadFile(SaveManager::SavePath(), b);
    return b;
  }
  void PutSave(const std::string& bytes) { ASSERT_TRUE(WriteFileAtomic(SaveManager::SavePath(), bytes)); }
  TestWorld tw;
};

TEST_F(SaveManagerTest, MissingFileCreatesTheDefaultSave) {
  ASSERT_EQ(SaveManager::SavePath(), tw.dataDir() + "/Data.text");
  DataManager::PlayerDatas.money = 1;
  SaveManager::LoadByDeSerialization();
  EXPECT_EQ(DataManager::PlayerDatas, PlayerData());
  EXPECT_EQ(FileBytes(), Fixture("default.Data.text"));
}

TEST_F(SaveManagerTest, ProgressRoundTrips) {
  DataManager::PlayerDatas.name = "Andi";
  DataManager::AddPlayerMoney(4750 + 1050);
  DataManager::PlayerDatas.liveryUnlocks[12][2] = 1;
  const PlayerData saved = DataManager::PlayerDatas;
  ASSERT_TRUE(SaveManager::SaveBySerialization());
  DataManager::PlayerDatas = PlayerData();
  SaveManager::LoadByDeSerialization();
  EXPECT_EQ(DataManager::PlayerDatas, saved);
  EXPECT_TRUE(CorruptFiles(tw.dataDir()).empty());
}

TEST_F(SaveManagerTest, SerialiserFilesLoad) {
  PutSave(Fixture("mutated.Data.text"));
  SaveManager::LoadByDeSerialization();
  EXPECT_EQ(DataManager::PlayerDatas.rank, 3);
  EXPECT_EQ(DataManager::PlayerDatas.point, 77);
  EXPECT_EQ(DataManager::PlayerDatas.liveryUnlocks[12], (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(FileBytes(), Fixture("mutated.Data.text"));  // reading never rewrites
}

// A crash after the new bytes were written but before they replaced the save
// leaves the previous save whole.
TEST_F(SaveManagerTest, CrashBeforeTheRenameKeepsTheOldSave) {
  for (FileFaults::Step step : {FileFaults::Step::BeforeFlush, FileFaults::Step::BeforeRename}) {
    DataManager::PlayerDatas = PlayerData();
    DataManager::PlayerDatas.money = 12345;
    ASSERT_TRUE(SaveManager::SaveBySerialization());
    const std::string before = FileBytes();

    DataManager::PlayerDatas.money = 999;
    FileFaults::FailAt(step);
    EXPECT_FALSE(SaveManager::SaveBySerialization());
    EXPECT_EQ(FileBytes(), before);

    DataManager::PlayerDatas = PlayerData();
    SaveManager::LoadByDeSerialization();
    EXPECT_EQ(DataManager::PlayerDatas.money, 12345);
    EXPECT_TRUE(CorruptFiles(tw.dataDir()).empty());
  }
}

TEST_F(SaveManagerTest, UnreadableFilesAreMovedAsideAndANewPlayerSaved) {
  struct Case { const char* what; std::string bytes; };
  const std::string good = Fixture("default.Data.text");
  const std::vector<Case> cases = {
      {"not a player", Fixture("not-player.Data.text")},
      {"truncated", good.substr(0, good.size() / 2)},
      {"text", "money=5000\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& old : CorruptFiles(tw.dataDir())) fs::remove(old);
    PutSave(c.bytes);
    DataManager::PlayerDatas.money = 77;
    Log::ClearTail();
    SaveManager::LoadByDeSerialization();

    EXPECT_EQ(DataManager::PlayerDatas, PlayerData());
    EXPECT_EQ(FileBytes(), good);
    std::vector<std::string> aside = CorruptFiles(tw.dataDir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0], SaveManager::LastCorruptPath());
    std::string kept;
    ASSERT_TRUE(ReadFile(aside[0], kept));
    EXPECT_EQ(kept, c.bytes);
    EXPECT_TRUE(Log::Contains("unreadable"));
  }
}

TEST_F(SaveManagerTest, LoadedPlayersAreMadeSafeForTheGame) {
  PlayerData odd;
  odd.money = -40;
  odd.rank = 99;
  odd.carUnlocks = {1};
  odd.liveryUnlocks.clear();
  odd.liveryUnlocks[3] = {1, 1};
  PutSave(nrbf::WritePlayerData(odd));
  SaveManager::LoadByDeSerialization();
  const PlayerData& p = DataManager::PlayerDatas;
  EXPECT_EQ(p.money, 0);
  EXPECT_EQ(p.rank, 16);
  ASSERT_EQ(p.carUnlocks.size(), 30u);
  EXPECT_TRUE(p.OwnsVehicle(0));
  EXPECT_FALSE(p.OwnsVehicle(5));
  ASSERT_EQ(p.liveryUnlocks.size(), 30u);
  EXPECT_EQ(p.liveryUnlocks.at(3), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(p.liveryUnlocks.at(4), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace ronda
