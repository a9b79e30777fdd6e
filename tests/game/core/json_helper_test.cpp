// The JSON tables: wrapping, defaults for missing members, and bad input.
#include "game/core/json_helper.h"

#include <gtest/gtest.h>

#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

TEST(JsonHelper, WrapsParsesAndWritesRecords) {
  EXPECT_EQ(JsonHelper::WrapArray("[1]"), "{ \"items\": [1]}");
  std::vector<CarData> cars = JsonHelper::FromJson<CarData>(
      R"([{"name":"Patroli","price":5000}, {"price":"cheap","unlock":2}, 7])");
  ASSERT_EQ(cars.size(), 3u);
  EXPECT_EQ(cars[0].name, "Patroli");
  EXPECT_EQ(cars[0].price, 5000);
  EXPECT_EQ(cars[0].unlock, 0);  // missing member keeps its default
  EXPECT_EQ(cars[1].price, 0);   // wrong kind keeps its default
  EXPECT_EQ(cars[1].unlock, 2);
  EXPECT_EQ(cars[2].name, "");  // a non-record entry is a default record

  std::vector<RankData> ranks = {{0, "Bhayangkara Dua", 50}, {1, "Brigadir \"Satu\"", 80}};
  for (bool pretty : {false, true}) {
    std::vector<RankData> back =
        JsonHelper::FromJsonWrapped<RankData>(JsonHelper::ToJson(ranks, pretty));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "Brigadir \"Satu\"");
    EXPECT_EQ(back[1].point, 80);
  }
  EXPECT_EQ(JsonHelper::ToJson(ranks).find('\n'), std::string::npos);
}

TEST(JsonHelper, BadOrMissingTablesAreEmpty) {
  TestWorld tw;
  EXPECT_TRUE(JsonHelper::FromJson<RankData>("[{\"index\": 1,").empty());
  EXPECT_TRUE(JsonHelper::FromJsonWrapped<RankData>("{\"rows\": []}").empty());
  EXPECT_TRUE(JsonHelper::LoadData<RankData>("NoSuchTable").empty());
  EXPECT_EQ(JsonHelper::LoadData<CarData>("CarData").size(), 30u);
}

// Numbers beyond int keep the default instead of wrapping or being cut.
TEST(JsonHelper, OutOfRangeNumbersKeepTheirDefaults) {
  struct Case {
    const char* value;
    int want;
  } cases[] = {{"1e40", 0},
               {"-1e40", 0},
               {"3000000000", 0},
               {"-2147483649", 0},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1},
               {"18446744073709551615", 0},
               {"12.9", 12},
               {"-7.5", -7}};
  for (const Case& c : cases) {
    std::vector<CarData> cars =
        JsonHelper::FromJson<CarData>(std::string(R"([{"name":"Truk","price":)") + c.value + "}]");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0].price, c.want) << c.value;
    EXPECT_EQ(cars[0].name, "Truk");
  }
}

}  // namespace
}  // namespace ronda
