// The raid driver draw: identity card, licence, luggage, alcohol and the true
// outcomes stored for judging.
#include "game/duty/random_driver.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_random.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

// Draws answered from a list, then the lowest value of the range.
struct Script {
  // Shared, so every copy of the callable returned by Source() drains the same queue, and the
  // queue lives on after the Script itself is gone.
  std::shared_ptr<std::deque<int>> values = std::make_shared<std::deque<int>>();
  GameRandom::Source Source() const {
    auto v = values;
    return [v](int lo, int /*hi*/) {
      // Once the list runs out every draw gives the bottom of its range, so a test scripts only
      // the draws it cares about. Scripted values are not checked against the range, so they must
      // fit it.
      if (v->empty()) return lo;
      int x = v->front();
      v->pop_front();
      return x;
    };
  }
};

const int64_t kNoon = GameClock::FromDate(2024, 3, 14) + 12 * 3600;  // 14-03-2024 12:00

// A driver with its clock fixed at kNoon and six inactive child models. The model number also
// decides the gender: 0 to 2 are male, 3 to 5 female.
class DriverDraw : public ::testing::Test {
 protected:
  DriverDraw() {
    UseMissionTestTexts();
    tw.world.Get<GameClock>().SetFixedNow(kNoon);
    GameObject* go = tw.world.CreateGameObject("Driver");
    driver = go->AddComponent<RandomDriver>();
    for (int i = 0; i < 6; ++i) {
      GameObject* model = tw.world.CreateGameObject("Model" + std::to_string(i), &go->transform());
      model->SetActive(false);
      driver->drivers.push_back(model);
    }
  }
  TestWorld tw;
  RandomDriver* driver;
};

TEST(DriverGenerator, TablesHoldTheListedEntries) {
  using G = RandomDriverGenerator;
  // The scripted draws below pick entries by their place in these tables, so inserting or removing
  // an entry can shift what those tests expect.
  EXPECT_EQ(G::firstMaleName.size(), 16u);
  EXPECT_EQ(G::lastMaleName.size(), 15u);
  EXPECT_EQ(G::firstFemaleName.size(), 16u);
  EXPECT_EQ(G::lastFemaleName.size(), 15u);
  EXPECT_EQ(G::birthPlace.size(), 11u);
  EXPECT_EQ(G::streetName.size(), 11u);
  EXPECT_EQ(G::rtrwName.size(), 12u);
  EXPECT_EQ(G::propName.size(), 11u);
  EXPECT_EQ(G::jobs.size(), 12u);
  EXPECT_EQ(G::licenseType[1], "A Umum");
  EXPECT_EQ(G::itemName[9], "Kompressor");
  EXPECT_EQ(G::rtrwName[9], "4/2");  // listed twice
}

TEST(DriverGenerator, IdentityCardOfTheWorkedExample) {
  TestWorld tw;
  GameRandom& random = tw.world.Get<GameRandom>();
  Script s;
  // name: aldi hendar; birth: bogor, 6570 + k days back; blood O; street
  // siliwangi, RT 4/7, serang; job pns.
  const int64_t today = GameClock::FromDate(2024, 3, 14);
  // From 14-03-1995 to 14-03-2024 is 29 years with 8 leap days: 29 * 365 + 8 = 10593 days.
  const int daysBack = int((today - GameClock::FromDate(1995, 3, 14)) / GameClock::kSecondsPerDay);
  *s.values = {0, 0, 2, daysBack, 3, 9, 4, 0, 2};
  random.SetSource(s.Source());
  // The generator gets 01:00 rather than midnight; whole days counted back from there still land
  // on 14-03-1995.
  RandomDriverGenerator gen(random, today + 3600);
  // The argument 1 is a male model number, so PRIA takes no draw of its own. The fields are joined
  // by a lower-case <br>, while the breaks inside the address are upper-case like the text around
  // them; the comparison is exact.
  EXPECT_EQ(gen.GetFinalContent(1),
            "ALDI HENDAR<br>BOGOR, 14-03-1995<br>O, PRIA<br>JL. SILIWANGI<BR>RT4/7<BR>SERANG<br>PNS"
            "<br>METRO JAYA");
}

TEST(DriverGenerator, FemaleModelsGetFemaleNames) {
  TestWorld tw;
  GameRandom& random = tw.world.Get<GameRandom>();
  RandomDriverGenerator gen(random, kNoon);
  for (int index = 0; index < 6; ++index) {
    // The default random source is used here, so each index is tried repeatedly to cover more of
    // the table.
    for (int k = 0; k < 20; ++k) {
      std::string name = gen.GetRandomName(index);
      // The first name is everything before the first space, so a table entry containing a space
      // would fail here.
      std::string first = name.substr(0, name.find(' '));
      const auto& table =
          index > 2 ? RandomDriverGenerator::firstFemaleName : RandomDriverGenerator::firstMaleName;
      EXPECT_NE(std::find(table.begin(), table.end(), first), table.end()) << index << " " << name;
    }
    std::string gender = gen.GetRandomGender(index);
    // The gender text reads "<blood>, <gender>"; the part after the comma is compared, because the
    // blood group is random.
    EXPECT_EQ(gender.substr(gender.find(", ") + 2), index < 3 ? "pria" : "wanita");
  }
}

TEST(DriverGenerator, AlcoholReadings) {
  TestWorld tw;
  GameRandom& random = tw.world.Get<GameRandom>();
  RandomDriverGenerator gen(random, kNoon);
  // 1 is the sober outcome and has a fixed text; 0 draws a number of hundredths and shows it in
  // red.
  EXPECT_EQ(gen.GetRandomAlcohol(1), "0.00");
  Script s;
  *s.values = {1, 99, 37};
  random.SetSource(s.Source());
  // The draws 1 and 99 show that the reading has two padded decimals and stays strictly between
  // 0.00 and 1.00.
  EXPECT_EQ(gen.GetRandomAlcohol(0), "<color=red>0.01</color>");
  EXPECT_EQ(gen.GetRandomAlcohol(0), "<color=red>0.99</color>");
  EXPECT_EQ(gen.GetRandomAlcohol(0), "<color=red>0.37</color>");
  EXPECT_EQ(gen.GetRandomLicense(4), "");
}

TEST(DriverGenerator, ExpiryDatesAroundToday) {
  TestWorld tw;
  GameRandom& random = tw.world.Get<GameRandom>();
  Script s;
  *s.values = {10, 4, 10, 5, 0, 9};  // days, sign draw (below 5: back)
  random.SetSource(s.Source());
  RandomDriverGenerator gen(random, kNoon);
  const int64_t today = GameClock::Midnight(kNoon);
  // Each call uses two draws, the distance in days and then the direction. The result is counted
  // from midnight, so the noon in kNoon leaves no trace in it.
  EXPECT_EQ(gen.GetRandomExpiredDate(), today - 10 * GameClock::kSecondsPerDay);
  EXPECT_EQ(gen.GetRandomExpiredDate(), today + 10 * GameClock::kSecondsPerDay);
  EXPECT_EQ(gen.GetRandomExpiredDate(), today);
}

TEST_F(DriverDraw, DrawsOnTheNextFrameAndStoresTheOutcomes) {
  driver->SetRandom();
  // SetRandom() only raises a request; the draw itself runs in the next frame, which also clears
  // useRandom.
  EXPECT_TRUE(driver->content.empty());
  tw.Frames(1);
  EXPECT_FALSE(driver->useRandom);
  EXPECT_FALSE(driver->content.empty());
  int active = 0;
  for (auto& m : driver->drivers) active += m->activeSelf();
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(driver->drivers[size_t(driver->index)]->activeSelf());
  // The stored licence outcome is the licence's place in licenseType. The fallback -1 shows up a
  // key that was not written.
  EXPECT_EQ(Settings::GetInt("raid_check_sim_t", -1),
            int(std::find(RandomDriverGenerator::licenseType.begin(),
                          RandomDriverGenerator::licenseType.end(), driver->license) -
                RandomDriverGenerator::licenseType.begin()));
  EXPECT_EQ(Settings::GetInt("raid_check_alcohol_r", -1), driver->alcIndex);
  EXPECT_EQ(driver->alcohol == "0.00", driver->alcIndex == 1);
  EXPECT_EQ(driver->expDate, GameClock::FormatDate(driver->randDate));
}

TEST_F(DriverDraw, LuggageIsThreeDistinctItemsAndContrabandFails) {
  for (int round = 0; round < 40; ++round) {
    driver->Draw();
    std::set<int> items(driver->itemIndex.begin(), driver->itemIndex.end());
    // The set drops duplicates, so a size of 3 means three different items.
    ASSERT_EQ(items.size(), 3u);
    // Items 3, 4 and 6 are the contraband; any one of them makes the stored outcome 0.
    bool contraband = items.count(3) || items.count(4) || items.count(6);
    EXPECT_EQ(Settings::GetInt("raid_check_stuff_r"), contraband ? 0 : 1);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(driver->itemName[i].empty());
  }
}

TEST_F(DriverDraw, RepeatedNumbersAreRedrawnWithoutHanging) {
  // Any range reaching 9 or more gets a 3 every time, so simply redrawing the luggage until the
  // numbers differ would loop forever. The first item is still 3, which is contraband.
  tw.world.Get<GameRandom>().SetSource([](int lo, int hi) { return hi >= 9 ? 3 : lo; });
  driver->Draw();
  std::set<int> items(driver->itemIndex.begin(), driver->itemIndex.end());
  EXPECT_EQ(items.size(), 3u);
  EXPECT_EQ(driver->itemName[0], "Narcotics");
  EXPECT_EQ(Settings::GetInt("raid_check_stuff_r"), 0);
}

TEST_F(DriverDraw, ALicenceExpiringTodayIsExpired) {
  // Expiring today gives 0, tomorrow 1 and yesterday 0: the licence is valid only if its date lies
  // after today.
  for (auto [days, sign, valid] : {std::tuple{0, 9, 0}, {1, 9, 1}, {1, 0, 0}}) {
    // index, name, birth, blood, street, job; then the expiry draws
    auto draws = std::make_shared<std::deque<int>>(
        std::deque<int>{0, 0, 0, 0, 6570, 0, 0, 0, 0, 0, days, sign});
    // The queue is captured by value because the source stays installed after this pass of the
    // loop ends. The expiry pair must stay the eleventh and twelfth draw; a draw added before it
    // would shift the script.
    tw.world.Get<GameRandom>().SetSource([draws](int lo, int /*hi*/) {
      if (draws->empty()) return lo;
      int v = draws->front();
      draws->pop_front();
      return v;
    });
    // Items need three distinct numbers: the fallback answers lo each time.
    driver->Draw();
    EXPECT_EQ(Settings::GetInt("raid_check_sim_d"), valid) << days << " " << sign;
  }
}

TEST_F(DriverDraw, ResetBlanksTheDriver) {
  driver->Draw();
  Settings::SetInt("raid_check_sim", 1);
  Settings::SetInt("qid", 2);
  driver->Reset();
  for (auto& m : driver->drivers) EXPECT_FALSE(m->activeSelf());
  // The fallback 7 tells a stored -1 from a missing key: Reset() writes -1 rather than deleting.
  for (const char* key : {"raid_check_sim", "raid_check_stuff", "raid_check_alcohol", "qid"})
    EXPECT_EQ(Settings::GetInt(key, 7), -1) << key;
}

}  // namespace
}  // namespace ronda
