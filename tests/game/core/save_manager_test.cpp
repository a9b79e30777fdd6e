// The save file on disk: creation, round trip, crash safety and damaged files.
#include "game/core/save_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/ui/graphic.h"
#include "game/core/data_manager.h"
#include "game/core/nrbf.h"
#include "game/ui/storage_notice.h"
#include "tests/testkit/test_world.h"
#include "tests/testkit/unprivileged.h"

namespace ronda {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(
      ReadFile(std::string(RONDA_SOURCE_DIR) + "/tests/game/core/fixtures/save/" + name, bytes));
  return bytes;
}

// The rfind call with position 0 tests for a prefix, so the save itself and its temporaries are
// not counted. Directory order is unspecified, so callers should rely on the first entry only when
// there is exactly one.
std::vector<std::string> CorruptFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("Data.text.corrupt-", 0) == 0)
      out.push_back(e.path().string());
  return out;
}

class SaveManagerTest : public ::testing::Test {
 protected:
  // The player and the notice's session state are static and outlive a test, so both are reset
  // here. The world is a member and already exists by the time this runs.
  void SetUp() override {
    DataManager::PlayerDatas = PlayerData();
    StorageNotice::ResetSession();
  }
  // The result of the read is dropped, so a failed read shows up only through the comparison the
  // caller makes with the bytes it expects.
  std::string FileBytes() {
    std::string b;
    ReadFile(SaveManager::SavePath(), b);
    return b;
  }
  void PutSave(const std::string& bytes) {
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // the old file.
    ASSERT_TRUE(WriteFileAtomic(SaveManager::SavePath(), bytes));
  }
  TestWorld tw;
};

TEST_F(SaveManagerTest, MissingFileCreatesTheDefaultSave) {
  ASSERT_EQ(SaveManager::SavePath(), tw.dataDir() + "/Data.text");
  // Makes the player in memory differ from a new one, so the match below shows that the load
  // replaced it.
  DataManager::PlayerDatas.money = 1;
  SaveManager::LoadByDeSerialization();
  EXPECT_EQ(DataManager::PlayerDatas, PlayerData());
  EXPECT_EQ(FileBytes(), Fixture("default.Data.text"));
}

TEST_F(SaveManagerTest, ProgressRoundTrips) {
  DataManager::PlayerDatas.name = "Andi";
  DataManager::AddPlayerMoney(4750 + 1050);
  // Turns the default {1, 0, 0, 1} of vehicle 12 into {1, 0, 1, 1}, a change inside a nested list.
  DataManager::PlayerDatas.liveryUnlocks[12][2] = 1;
  const PlayerData saved = DataManager::PlayerDatas;
  ASSERT_TRUE(SaveManager::SaveBySerialization());
  // Wipes the memory between save and load; otherwise a load that did nothing would pass.
  DataManager::PlayerDatas = PlayerData();
  SaveManager::LoadByDeSerialization();
  EXPECT_EQ(DataManager::PlayerDatas, saved);
  // Shows that the file was accepted as it was, without the set-aside path being taken.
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
    // The second pass starts with a save that must succeed, so this also relies on an injected
    // fault being spent by the save it hits.
    ASSERT_TRUE(SaveManager::SaveBySerialization());
    const std::string before = FileBytes();

    DataManager::PlayerDatas.money = 999;
    // Armed right before the save it is meant for; any earlier write could use it up.
    FileFaults::FailAt(step);
    EXPECT_FALSE(SaveManager::SaveBySerialization());
    EXPECT_EQ(FileBytes(), before);

    // Clears 999 from memory, so that 12345 can come from nowhere but the file.
    DataManager::PlayerDatas = PlayerData();
    SaveManager::LoadByDeSerialization();
    EXPECT_EQ(DataManager::PlayerDatas.money, 12345);
    EXPECT_TRUE(CorruptFiles(tw.dataDir()).empty());
  }
}

TEST_F(SaveManagerTest, UnreadableFilesAreMovedAsideAndANewPlayerSaved) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string good = Fixture("default.Data.text");
  const std::vector<Case> cases = {
      {"not a player", Fixture("not-player.Data.text")},
      {"truncated", good.substr(0, good.size() / 2)},
      {"text", "money=5000\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case left behind, or the count of exactly one below would fail
    // from the second case on.
    for (const std::string& old : CorruptFiles(tw.dataDir())) fs::remove(old);
    PutSave(c.bytes);
    DataManager::PlayerDatas.money = 77;
    // Every case logs the same word, so without clearing, a message from an earlier case would
    // satisfy the check at the end.
    Log::ClearTail();
    SaveManager::LoadByDeSerialization();

    EXPECT_EQ(DataManager::PlayerDatas, PlayerData());
    // A fresh default save takes the place of the rejected one at once, so the next start finds a
    // readable file.
    EXPECT_EQ(FileBytes(), good);
    std::vector<std::string> aside = CorruptFiles(tw.dataDir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0], SaveManager::LastCorruptPath());
    std::string kept;
    ASSERT_TRUE(ReadFile(aside[0], kept));
    // The rejected bytes are kept unchanged, even when there are none, so that a player's file can
    // still be examined or recovered.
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
  // Written straight from the raw codec, so the odd values reach the disk and the load is what has
  // to correct them.
  PutSave(nrbf::WritePlayerData(odd));
  SaveManager::LoadByDeSerialization();
  const PlayerData& p = DataManager::PlayerDatas;
  EXPECT_EQ(p.money, 0);
  // Too high a rank is brought down to the top one, 99 to 16, as negative money is raised to 0.
  EXPECT_EQ(p.rank, 16);
  ASSERT_EQ(p.carUnlocks.size(), 30u);
  EXPECT_TRUE(p.OwnsVehicle(0));
  // A new player owns vehicle 5, so this shows that a short list is filled up with zeros and not
  // with the defaults, which would give cars away.
  EXPECT_FALSE(p.OwnsVehicle(5));
  ASSERT_EQ(p.liveryUnlocks.size(), 30u);
  // Entries that exist are kept and the list is extended to four; vehicle 4, missing altogether,
  // gets four zeros. The lookup uses at() because the player is const here.
  EXPECT_EQ(p.liveryUnlocks.at(3), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(p.liveryUnlocks.at(4), (std::vector<int>{0, 0, 0, 0}));
}

// A save that cannot be read (no permission here; an I/O error alike) is not a
// damaged save: it stays where it is, is never written over this session, and
// the player is told.
TEST_F(SaveManagerTest, ASaveThatCannotBeReadIsLeftAloneAndNotOverwritten) {
  DataManager::PlayerDatas.name = "Budi";
  DataManager::PlayerDatas.money = 4321;
  ASSERT_TRUE(SaveManager::SaveBySerialization());
  const std::string before = FileBytes();
  ASSERT_EQ(::chmod(SaveManager::SavePath().c_str(), 0), 0);
  // Root ignores permission bits, so the load has to run without those rights to meet the refusal.
  EXPECT_TRUE(RunUnprivileged([&] {
    SaveManager::LoadByDeSerialization();
    EXPECT_EQ(DataManager::PlayerDatas, PlayerData());
    // Memory now holds a new player while the file still holds Budi's progress, so one ordinary
    // save would destroy it. Blocking saves for the session prevents that.
    EXPECT_TRUE(SaveManager::SavingBlocked());
    EXPECT_EQ(StorageNotice::LastWarning(), StorageNotice::kSaveUnreadable);
    DataManager::PlayerDatas.money = 1;
    EXPECT_FALSE(SaveManager::SaveBySerialization());
    EXPECT_TRUE(Log::Contains("could not be read"));
  }));
  ::chmod(SaveManager::SavePath().c_str(), 0644);
  // Readable again only because the mode was restored just above; comparing earlier could fail for
  // the wrong reason.
  EXPECT_EQ(FileBytes(), before);
  EXPECT_TRUE(CorruptFiles(tw.dataDir()).empty());
}

// A huge save (a sparse 100 GB file) is refused by its size before anything is
// read, moved aside like any other unreadable save, and the game starts.
TEST_F(SaveManagerTest, AHugeSaveIsRefusedByItsSizeAndMovedAside) {
  { std::ofstream(SaveManager::SavePath()) << "x"; }
  // The cast comes before the shift because 100 << 30 does not fit in a 32-bit int. Extending the
  // file this way stores no data, so the test needs hardly any disk space.
  ASSERT_EQ(::truncate(SaveManager::SavePath().c_str(), off_t(100) << 30), 0);
  SaveManager::LoadByDeSerialization();
  EXPECT_EQ(DataManager::PlayerDatas, PlayerData());
  EXPECT_EQ(FileBytes(), Fixture("default.Data.text"));
  ASSERT_EQ(CorruptFiles(tw.dataDir()).size(), 1u);
  // The full size, 107374182400 bytes, is still there, so the file was moved whole and not cut
  // down.
  EXPECT_EQ(fs::file_size(CorruptFiles(tw.dataDir())[0]), uintmax_t(100) << 30);
}

// A leftover temporary next to a good save is deleted by the load, and the save itself is still
// the one that is read.
TEST_F(SaveManagerTest, TemporariesOfInterruptedSavesAreRemovedAtStart) {
  PutSave(Fixture("default.Data.text"));
  const std::string stale = SaveManager::SavePath() + ".tmp.4194999.3";
  { std::ofstream(stale) << "half a save"; }
  SaveManager::LoadByDeSerialization();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(DataManager::PlayerDatas, PlayerData());
}

// A failed save is shown on the notice and retried until it lands.
TEST_F(SaveManagerTest, AFailedSaveIsShownAndRetried) {
  SaveManager::LoadByDeSerialization();
  GameObject* go = tw.world.CreateGameObject("Notice");
  GameObject* strip = tw.world.CreateGameObject("Strip");
  auto* notice = go->AddComponent<StorageNotice>();
  // The notice sits on a different object from the panel it hides, so hiding the strip does not
  // switch off the notice itself.
  notice->panel = strip;
  notice->label = strip->AddComponent<Text>();
  // Running for 1.5 seconds below goes past one retry but stays short of a second.
  notice->retrySeconds = 1.0f;
  tw.Frames(2);
  EXPECT_FALSE(strip->activeSelf());

  DataManager::PlayerDatas.money = 777;
  FileFaults::FailAt(FileFaults::Step::BeforeRename);
  EXPECT_FALSE(SaveManager::SaveBySerialization());
  EXPECT_TRUE(SaveManager::SavePending());
  // No frame has run since the failed save, so the warning must appear during the save call and
  // not at the next update.
  EXPECT_EQ(notice->shownKey(), StorageNotice::kSaveFailed);
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_FALSE(notice->label->text().empty());
  EXPECT_NE(notice->label->text(), StorageNotice::kSaveFailed);  // the localised words

  tw.Run(1.5f);  // one retry, which now succeeds
  EXPECT_FALSE(SaveManager::SavePending());
  PlayerData onDisk;
  // Reads the file directly, since the player in memory holds 777 whether or not the retry worked.
  ASSERT_TRUE(nrbf::LoadPlayerDataFile(SaveManager::SavePath(), onDisk));
  EXPECT_EQ(onDisk.money, 777);
  // The strip goes away on its own once its display time has passed with nothing pending.
  tw.Run(notice->showSeconds);
  EXPECT_FALSE(strip->activeSelf());
}

}  // namespace
}  // namespace ronda
