// Progress rules, the game tables and the stored settings the data manager seeds.
#include "game/core/data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "game/core/save_manager.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Exercises the static player state and tables of DataManager, for the most part without any
// manager component. SetUp resets PlayerDatas and loads the tables before each test, since static
// data would otherwise carry over from one test to the next. Tests then set money, rank or
// ownership directly, call one operation and compare the result. The last two tests add the
// component to a world and run a frame first, because they check what start-up seeds and what the
// automation dump reports.
class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataManager::PlayerDatas = PlayerData();
    DataManager::LoadTables();
  }
  // Turns the callback's answer into a return value with three outcomes: true for bought, false
  // for refused, and nullopt when the callback was not called at all. The lambda holds a reference
  // to a local, so the purchase must answer before it returns.
  std::optional<bool> Result(const std::function<void(const std::function<void(bool)>&)>& buy) {
    std::optional<bool> got;
    buy([&](bool ok) { got = ok; });
    return got;
  }
  TestWorld tw;
};

TEST_F(DataManagerTest, NewPlayerOwnsTheStarterVehiclesAndLiveries) {
  const PlayerData& p = DataManager::PlayerDatas;
  EXPECT_EQ(p.name, "guest");
  EXPECT_EQ(p.money, 10000);
  for (int v = 0; v < 30; ++v) {
    EXPECT_EQ(p.OwnsVehicle(v), v == 0 || v == 5) << v;
    // Livery slots 0 and 3 are owned for all 30 vehicles, including those the player does not own
    // yet.
    for (int l = 0; l < 4; ++l) EXPECT_EQ(p.OwnsLivery(v, l), l == 0 || l == 3) << v << "/" << l;
  }
}

TEST_F(DataManagerTest, MoneyStaysWithinItsBounds) {
  struct Case {
    int start, add, expected;
  };
  // Sums are held between 0 and 999999999: 1500 - 2000 gives 0, not -500. In the fifth case the
  // plain sum is 2999999999, which does not fit an int, so the limit has to hold without forming
  // that sum in an int.
  for (Case c : {Case{10000, -2000, 8000},
                 {1500, -2000, 0},
                 {999999990, 100, 999999999},
                 {999999998, 1, 999999999},
                 {999999999, 2000000000, 999999999},
                 {0, -2147483647, 0}}) {
    DataManager::PlayerDatas.money = c.start;
    DataManager::AddPlayerMoney(c.add);
    EXPECT_EQ(DataManager::PlayerDatas.money, c.expected) << c.start << " + " << c.add;
  }
}

TEST_F(DataManagerTest, PointsRaiseTheRankOneStepAndDropTheSurplus) {
  // Ranks 15 and 16 are used below, so the table needs at least entries 0 to 16.
  ASSERT_GE(DataManager::RankDatas.size(), 17u);
  PlayerData& p = DataManager::PlayerDatas;
  const int threshold = DataManager::RankDatas[0].point;
  DataManager::AddPlayerPoint(threshold);  // equal is not above
  EXPECT_EQ(p.rank, 0);
  DataManager::AddPlayerPoint(5000);  // far over: still one rank
  EXPECT_EQ(p.rank, 1);
  EXPECT_EQ(p.point, 0);

  // The points are 0 after the last step, so the threshold plus one is just enough to leave rank
  // 15. Rank 16 then keeps its points: two additions of 100000 stay as 200000.
  p.rank = 15;
  DataManager::AddPlayerPoint(DataManager::RankDatas[15].point + 1);
  EXPECT_EQ(p.rank, 16);
  DataManager::AddPlayerPoint(100000);
  DataManager::AddPlayerPoint(100000);
  EXPECT_EQ(p.rank, 16);
  EXPECT_EQ(p.point, 200000);
}

TEST_F(DataManagerTest, BuyingNeedsTheMoney) {
  PlayerData& p = DataManager::PlayerDatas;
  // This livery costs 20000, as the later drop from 30000 to 10000 shows, so a new player's 10000
  // is too little.
  EXPECT_EQ(Result([](auto cb) { DataManager::BuyLivery(2, 1, cb); }), false);
  EXPECT_EQ(p.money, 10000);
  EXPECT_FALSE(p.OwnsLivery(2, 1));
  EXPECT_EQ(Result([](auto cb) { DataManager::BuySkinCreation(2, cb); }), true);
  EXPECT_EQ(p.money, 5000);

  p.money = 30000;
  EXPECT_EQ(Result([](auto cb) { DataManager::BuyLivery(2, 1, cb); }), true);
  EXPECT_EQ(p.money, 10000);
  EXPECT_TRUE(p.OwnsLivery(2, 1));

  const int price = DataManager::CarDatas[3].price;
  // The limit is inclusive: one below the price is refused, and exactly the price buys the vehicle
  // and leaves 0.
  p.money = price - 1;
  EXPECT_EQ(Result([](auto cb) { DataManager::BuyVehicle(3, cb); }), false);
  EXPECT_FALSE(p.OwnsVehicle(3));
  p.money = price;
  EXPECT_EQ(Result([](auto cb) { DataManager::BuyVehicle(3, cb); }), true);
  EXPECT_TRUE(p.OwnsVehicle(3));
  EXPECT_EQ(p.money, 0);
  // Indices outside the tables change nothing.
  p.money = 5000000;
  // 30 and 4 are the first indices past the end. The callback stays silent here, unlike the false
  // given for too little money.
  EXPECT_EQ(Result([](auto cb) { DataManager::BuyVehicle(30, cb); }), std::nullopt);
  EXPECT_EQ(Result([](auto cb) { DataManager::BuyLivery(0, 4, cb); }), std::nullopt);
  EXPECT_EQ(p.money, 5000000);
}

TEST_F(DataManagerTest, TablesHoldRanksAndVehicles) {
  const auto& ranks = DataManager::RankDatas;
  ASSERT_GE(ranks.size(), 17u);
  for (size_t i = 0; i < ranks.size(); ++i) {
    EXPECT_EQ(ranks[i].index, int(i));
    EXPECT_FALSE(ranks[i].name.empty());
    if (i > 0) {
      EXPECT_GT(ranks[i].point, ranks[i - 1].point) << i;
    }
  }
  const auto& cars = DataManager::CarDatas;
  ASSERT_EQ(cars.size(), 30u);
  for (const CarData& c : cars) EXPECT_FALSE(c.name.empty());
  for (size_t i = 0; i < cars.size(); ++i) {
    if (i != 0 && i != 5) {
      EXPECT_GT(cars[i].price, std::max(cars[0].price, cars[5].price)) << i;
    }
  }
}

// Starting the manager seeds the missing settings without touching chosen ones,
// loads the tables and reads (here: creates) the save.
TEST_F(DataManagerTest, StartSeedsSettingsAndLoadsTheSave) {
  // Undoes the load done in SetUp, so a filled table later proves that the component loaded it.
  DataManager::RankDatas.clear();
  Settings::SetInt("SFXVolume", 3);
  Settings::SetInt("SelectedLivery7", 2);
  GameObject* go = tw.world.CreateGameObject("DataManager");
  go->AddComponent<DataManager>();
  GameObject* twin = tw.world.CreateGameObject("DataManager twin");
  twin->AddComponent<DataManager>();
  tw.Frames(1);

  EXPECT_FALSE(DataManager::RankDatas.empty());
  EXPECT_EQ(DataManager::Instance, go->GetComponent<DataManager>());
  EXPECT_EQ(Settings::GetInt("SFXVolume"), 3);
  EXPECT_EQ(Settings::GetInt("SelectedLivery7", -1), 2);
  struct Seed {
    const char* key;
    int value;
  };
  for (Seed s : {Seed{"SelectedVehicle", 0},
                 {"SteerMode", 0},
                 {"SteerPos", 0},
                 {"SteerSensivity", 5},
                 {"GraphicQuality", 1},
                 {"GraphicShadow", 1},
                 {"GraphicTraffic", 1},
                 {"BGMVolume", 5},
                 {"DayNightSystem", 0},
                 {"RainSystem", 1},
                 {"GameMode", 0},
                 {"Multiplayer", 0},
                 {"SelectedLivery0", 0},
                 {"SelectedLivery29", 0},
                 {"SelectedSiren0", 0},
                 {"SelectedSiren5", 0}}) {
    EXPECT_TRUE(Settings::HasKey(s.key)) << s.key;
    // The fallback of -1 differs from each expected value, so a missing key cannot pass as a
    // seeded 0.
    EXPECT_EQ(Settings::GetInt(s.key, -1), s.value) << s.key;
  }
  EXPECT_FALSE(Settings::HasKey("SelectedLivery30"));
  EXPECT_FALSE(Settings::HasKey("SelectedSiren6"));
  EXPECT_TRUE(std::filesystem::exists(SaveManager::SavePath()));
}

TEST_F(DataManagerTest, AutomationDumpShowsThePlayer) {
  tw.world.CreateGameObject("DataManager")->AddComponent<DataManager>();
  tw.Frames(1);
  // Set after the frame, because start-up reads the save and could replace values written earlier.
  DataManager::PlayerDatas.money = 4321;
  DataManager::PlayerDatas.liveryUnlocks[4][2] = 1;
  nlohmann::json player = Automation::Dump(tw.world)["player"];
  EXPECT_EQ(player["name"], "guest");
  EXPECT_EQ(player["money"], 4321);
  EXPECT_EQ(player["rank"], 0);
  EXPECT_EQ(player["point"], 0);
  EXPECT_EQ(player["carUnlocks"].size(), 30u);
  // Slots 0 and 3 are owned from the beginning and slot 2 was set above, which gives 1, 0, 1, 1.
  EXPECT_EQ(player["liveryUnlocks"]["4"], nlohmann::json({1, 0, 1, 1}));
}

}  // namespace
}  // namespace ronda
