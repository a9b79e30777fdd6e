// ronda-save: dumping saves as JSON, writing them back, and its refusals.
#include "app/save_tool/save_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/storage/atomic_file.h"
#include "game/core/nrbf.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The trailing slash lets a test append a bare file name.
const std::string kFixtures = std::string(RONDA_SOURCE_DIR) + "/tests/game/core/fixtures/save/";

// What one run of the tool leaves behind: its exit code and the text of both streams, kept apart
// so that a test can require one to be empty.
struct ToolRun {
  int code;
  std::string out, err;
};

// Runs the tool inside the test process. The arguments come by value because the program name is
// put in front as argv[0]. The argv pointers borrow from the strings in args, so args must not
// change once they are collected. No null pointer ends the array; its length goes along as the
// count.
ToolRun Tool(std::vector<std::string> args) {
  args.insert(args.begin(), "ronda-save");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  int code = RunSaveTool(int(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

// Gives each test its own temporary directory and removes it with everything in it afterwards, so
// files such as Data.text can't leak from one test into another.
class SaveToolTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("ronda-save-test"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_F(SaveToolTest, DumpsASaveAsJson) {
  ToolRun r = Tool({"dump", kFixtures + "mutated.Data.text"});
  ASSERT_EQ(r.code, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["name"], "");
  EXPECT_EQ(j["money"], 0);
  EXPECT_EQ(j["rank"], 3);
  EXPECT_EQ(j["point"], 77);
  EXPECT_EQ(j["carUnlocks"].size(), 30u);
  // The livery table is a JSON object keyed by the id as text, not an array, hence the string
  // "12".
  EXPECT_EQ(j["liveryUnlocks"]["12"], nlohmann::json({1, 1, 0, 1}));
  EXPECT_EQ(j["liveryUnlocks"]["7"], nlohmann::json({1, 1, 1, 1}));
  EXPECT_EQ(j["liveryUnlocks"].size(), 30u);
}

// Goes round twice: once with edited values to show that changes arrive, once unedited to show
// that the bytes stay the same.
TEST_F(SaveToolTest, WritesWhatItDumped) {
  ToolRun dumped = Tool({"dump", kFixtures + "default.Data.text"});
  ASSERT_EQ(dumped.code, 0);
  nlohmann::json j = nlohmann::json::parse(dumped.out);
  j["name"] = "Sersan Budi";
  j["money"] = 750000;
  // The key "29" ends up as index 29 of the liveryUnlocks the loader fills.
  j["liveryUnlocks"]["29"] = {1, 1, 1, 1};
  ASSERT_TRUE(WriteFileAtomic(Path("edit.json"), j.dump()));

  ToolRun written = Tool({"write", Path("edit.json"), Path("Data.text")});
  ASSERT_EQ(written.code, 0) << written.err;
  PlayerData data;
  ASSERT_TRUE(nrbf::LoadPlayerDataFile(Path("Data.text"), data));
  EXPECT_EQ(data.name, "Sersan Budi");
  EXPECT_EQ(data.money, 750000);
  EXPECT_EQ(data.liveryUnlocks[29], (std::vector<int>{1, 1, 1, 1}));
  // Compares the whole document, so members that were not edited must survive the round trip too.
  EXPECT_EQ(nlohmann::json::parse(Tool({"dump", Path("Data.text")}).out), j);

  // The unchanged default dump writes the serialiser's own bytes back.
  ASSERT_TRUE(WriteFileAtomic(Path("default.json"), dumped.out));
  ASSERT_EQ(Tool({"write", Path("default.json"), Path("Default.text")}).code, 0);
  std::string ours, theirs;
  ReadFile(Path("Default.text"), ours);
  ReadFile(kFixtures + "default.Data.text", theirs);
  EXPECT_EQ(ours, theirs);
}

// Covers three kinds of failure: a fixture that holds something other than a player, a file with
// arbitrary text, and a path that does not exist. Each must leave standard output empty and name
// the file in a single line of error text.
TEST_F(SaveToolTest, UnreadableSavesFailWithOneLine) {
  ASSERT_TRUE(WriteFileAtomic(Path("junk.text"), "hello"));
  for (const std::string& file :
       {kFixtures + "not-player.Data.text", Path("junk.text"), Path("missing.text")}) {
    ToolRun r = Tool({"dump", file});
    EXPECT_NE(r.code, 0) << file;
    EXPECT_TRUE(r.out.empty()) << file;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
  }
  EXPECT_NE(Tool({"dump", kFixtures + "not-player.Data.text"}).err.find("not a PlayerData"),
            std::string::npos);
}

TEST_F(SaveToolTest, RefusesJsonThatIsNoPlayer) {
  // Each member case starts from this valid dump and changes one thing, so a refusal can only come
  // from that change.
  const nlohmann::json good =
      nlohmann::json::parse(Tool({"dump", kFixtures + "default.Data.text"}).out);
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // Works on a copy, so cases don't add up. A key that exists is replaced and one that doesn't,
  // such as "cash", is added.
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json j = good;
    j[key] = std::move(value);
    return j.dump();
  };
  nlohmann::json noRank = good;
  noRank.erase("rank");
  nlohmann::json badKey = good;
  badKey["liveryUnlocks"]["seven"] = {1, 0, 0, 1};
  // The reason is only a part of the expected message. The two last cases use 70000 entries to get
  // past the limit of 65536.
  const std::vector<Case> cases = {
      {"not JSON", "{ money: 5 ", "not valid JSON"},
      {"array", "[1, 2]", "must be an object"},
      {"missing member", noRank.dump(), "missing member \"rank\""},
      {"unknown member", with("cash", 5), "unknown member \"cash\""},
      {"negative money", with("money", -1), "money must be within"},
      {"too much money", with("money", 1000000000), "money must be within"},
      {"money as text", with("money", "5000"), "money must be a whole number"},
      {"rank too high", with("rank", 17), "rank must be within"},
      {"fraction", with("point", 1.5), "point must be a whole number"},
      {"vehicles not numbers", with("carUnlocks", {1, "x"}), "carUnlocks[1]"},
      {"livery key", badKey.dump(), "key \"seven\""},
      // What the game's reader would refuse is never written.
      {"name too long", with("name", std::string(70000, 'a')), "name longer than 65536 bytes"},
      {"too many cars", with("carUnlocks", std::vector<int>(70000, 1)),
       "more than 65536 car entries"},
  };
  // The target already exists with known content. A refused write must leave it as it was, which
  // is checked after every case.
  ASSERT_TRUE(WriteFileAtomic(Path("Data.text"), "old"));
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileAtomic(Path("in.json"), c.text));
    ToolRun r = Tool({"write", Path("in.json"), Path("Data.text")});
    // Refused content gives 1, while a mistake on the command line gives 2.
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what;
    std::string kept;
    ReadFile(Path("Data.text"), kept);
    EXPECT_EQ(kept, "old") << c.what;
  }
}

TEST_F(SaveToolTest, CommandLineMistakes) {
  // The tool still gets its own name here, so the count is 1 and not 0.
  EXPECT_EQ(Tool({}).code, 2);
  EXPECT_EQ(Tool({"dump"}).code, 2);
  EXPECT_EQ(Tool({"write", "only-one"}).code, 2);
  EXPECT_EQ(Tool({"burn", "x"}).code, 2);
  EXPECT_EQ(Tool({"--help"}).code, 0);
}

// Standard input has the same bound as a file: a stream that never ends is refused.
TEST_F(SaveToolTest, StandardInputIsBounded) {
  struct Case {
    std::string input;
    int code;
    const char* err;
  } cases[] = {
      {Tool({"dump", kFixtures + "default.Data.text"}).out, 0, ""},
      {std::string(size_t(17) << 20, ' '), 1, "more than 16777216 bytes"},
  };
  // 17 << 20 is 17825792 bytes, one MiB above the bound of 16777216.
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    // The "-" argument makes the tool read std::cin, so its buffer is swapped for the case's text.
    // It must be put back before this round ends, because `in` dies with it and std::cin would
    // keep a dangling pointer. For the same reason no ASSERT may return between the swap and the
    // restore.
    std::streambuf* old = std::cin.rdbuf(in.rdbuf());
    ToolRun r = Tool({"write", "-", Path("Data.text")});
    std::cin.rdbuf(old);
    std::cin.clear();
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace ronda
