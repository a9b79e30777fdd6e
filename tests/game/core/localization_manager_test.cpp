// The text table: its field splitter, its columns and lookups, and a walk over
// every key the game's code asks for.
#include "game/core/localization_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/key_value_store.h"
#include "game/ui/helper.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The table's documented rule as a regular expression, split the way the
// platform's Regex.Split does (empty fields kept, the last one included).
std::vector<std::string> RegexSplit(const std::string& line) {
  // A semicolon separates fields only when an even number of quotes follows it. In "A";"one; two"
  // the first semicolon has two quotes after it and splits, while the one inside the text has one
  // and stays. The regex is static, so it is built once.
  static const std::regex kSeparator(";(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
  std::vector<std::string> out;
  auto begin = line.cbegin();
  std::smatch m;
  while (std::regex_search(begin, line.cend(), m, kSeparator)) {
    out.emplace_back(begin, m[0].first);
    // The search resumes after the separator. The lookahead still reads to the end of the line, so
    // the quote count stays right for the later semicolons.
    begin = m[0].second;
  }
  // Whatever follows the last separator is a field even when empty, so an empty line gives one
  // empty field and a;;b; gives four.
  out.emplace_back(begin, line.cend());
  for (std::string& f : out) {
    // Only leading spaces and quotes go, so a space after a closing quote stays in the field. If
    // nothing else is in the field, the search returns npos and the erase empties it.
    f.erase(0, f.find_first_not_of(" \""));
    std::erase(f, '"');
  }
  return out;
}

TEST(LocalizationSplit, MatchesTheSeparatorRule) {
  const std::vector<std::string> lines = {
      "\"KEY\";\"en\";\"id\"",
      "\"A\";\"one; two\";\"satu; dua\"",  // semicolons inside quotes
      "A;B;C",
      "  \"padded\" ; x",   // leading spaces and quotes go
      "\"odd;\"quote\";x",  // quotes inside a field
      "\"unbalanced;x;y",   // an odd number of quotes
      "a;;b;",              // empty fields, trailing one kept
      "",
      "\"\";\"\"",
      "k;\"v with \"\"doubled\"\" quotes; and more\";w",
  };
  for (const std::string& line : lines)
    EXPECT_EQ(SplitLocalizationLine(line), RegexSplit(line)) << line;
  // A fixed result beside the comparison, so that the two splitters cannot agree on a wrong answer
  // here.
  EXPECT_EQ(SplitLocalizationLine("\"A\";\"one; two\";\"satu; dua\""),
            (std::vector<std::string>{"A", "one; two", "satu; dua"}));
}

TEST(LocalizationParse, ColumnsRowsAndDuplicates) {
  const std::string table =
      "\"KEY\";\"en\";\"id\"\n"
      "\"HELLO\";\"Hello; friend\";\"Halo; kawan\"\n"
      "\"SHORT\";\"Only English\"\n"
      "\"HELLO\";\"Second\";\"Kedua\"\n"
      "\n"
      "\"CRLF\";\"Line\";\"Baris\"\r\n";
  // The header picks the column, so the same text is parsed once for each language.
  LocalizedMap en = ParseLocalization(table, "en");
  LocalizedMap id = ParseLocalization(table, "id");
  EXPECT_EQ(en.at("HELLO"), "Hello; friend");
  EXPECT_EQ(id.at("HELLO"), "Halo; kawan");  // the first row with a key wins
  EXPECT_EQ(en.at("SHORT"), "Only English");
  EXPECT_EQ(id.count("SHORT"), 0u);     // too few fields for that column
  EXPECT_EQ(id.at("CRLF"), "Baris\r");  // the raw value keeps the carriage return
  // A language without a column gives an empty map and does not fall back on another one.
  EXPECT_TRUE(ParseLocalization(table, "fr").empty());
  EXPECT_TRUE(ParseLocalization("KEY;english;indonesian\nA;b;c", "de").empty());
}

// Gives each test its own world. Make returns a reference to a component which that world owns, so
// it must not be used after the world is gone.
class LocalizationManagerTest : public ::testing::Test {
 protected:
  LocalizationManager& Make() {
    GameObject* go = tw.world.CreateGameObject("Localization");
    return *go->AddComponent<LocalizationManager>();
  }
  TestWorld tw;
};

TEST_F(LocalizationManagerTest, LanguageFollowsTheStoredSettingWhenValid) {
  LocalizationManager& loc = Make();
  EXPECT_EQ(loc.language, Language::Indonesian);
  // A number outside the known languages is ignored and the current one stays. The -1 further down
  // shows the same from the other side: it leaves English in place and does not go back to
  // Indonesian.
  Settings::SetInt("Language", 7);
  loc.InitFromText("\"KEY\";\"en\";\"id\"\n\"TIME\";\"Time\";\"Waktu\"\n");
  EXPECT_EQ(loc.language, Language::Indonesian);
  EXPECT_EQ(Helper::GetLocalizeString("TIME"), "Waktu");
  Settings::SetInt("Language", 0);
  // Rereads the setting and switches the texts without the table being handed over again.
  loc.UpdateLanguage();
  EXPECT_EQ(Helper::GetLocalizeString("TIME"), "Time");
  Settings::SetInt("Language", -1);
  loc.UpdateLanguage();
  EXPECT_EQ(loc.language, Language::English);
}

TEST_F(LocalizationManagerTest, LookupsStripLineBreaksAndMissingKeysAreEmpty) {
  Settings::SetInt("Language", 1);
  LocalizationManager& loc = Make();
  loc.InitFromText(
      "\"KEY\";\"en\";\"id\"\r\n\"A\";\"x\";\"Baris satu\"\r\n\"B\";\"y\";\"dua\"\r\n");
  ASSERT_NE(loc.GetLocalisedValue("A"), nullptr);
  // Lines are cut at the newline alone, so the last column keeps its carriage return in the stored
  // value. The helper strips it on lookup.
  EXPECT_EQ(*loc.GetLocalisedValue("A"), "Baris satu\r");
  EXPECT_EQ(Helper::GetLocalizeString("A"), "Baris satu");
  // A missing key gives an empty string in its own place, so the results line up with the keys
  // asked for.
  EXPECT_EQ(Helper::GetLocalizeStrings({"B", "NOPE", "A"}),
            (std::vector<std::string>{"dua", "", "Baris satu"}));
  // The manager reports a missing key as null, where the helper gives an empty string. Direct
  // callers must check the pointer.
  EXPECT_EQ(loc.GetLocalisedValue("NOPE"), nullptr);
}

TEST_F(LocalizationManagerTest, OneManagerSurvivesSceneLoads) {
  LocalizationManager& first = Make();
  GameObject* second = tw.world.CreateGameObject("Localization 2");
  second->AddComponent<LocalizationManager>();
  // The second manager has to be gone after this frame, with Instance still pointing to the first.
  tw.Frames(1);
  EXPECT_EQ(LocalizationManager::Instance, &first);
  EXPECT_EQ(tw.world.FindObjectsOfType<LocalizationManager>().size(), 1u);
  // No scene is loaded here. Being in the persistent scene is what carries the manager across
  // loads.
  EXPECT_EQ(&first.gameObject().scene(), &tw.world.persistentScene());
}

TEST_F(LocalizationManagerTest, FirstLookupLoadsTheTableWithoutAScene) {
  // Without this the test would prove nothing: the lookup below has to create and fill the manager
  // by itself. The language is stored first because that lookup already uses it.
  ASSERT_EQ(LocalizationManager::Instance, nullptr);
  Settings::SetInt("Language", 0);
  EXPECT_EQ(Helper::GetLocalizeString("MISSION_SUCCESS"), "MISSION SUCCESS");
  ASSERT_NE(LocalizationManager::Instance, nullptr);
  EXPECT_TRUE(LocalizationManager::Instance->isInit);
}

// ---------------------------------------------------------------------------
// Every key the game asks for has text in both languages.

// The keys the game's logic looks up, including the numbered families.
std::set<std::string> RequiredKeys() {
  // Written out by hand, so these keys are checked even when the scan of the sources does not find
  // them as literals.
  std::set<std::string> keys = {"ACCEL",
                                "ADS_AVAIBLE",
                                "ADS_NONE",
                                "BAD_GUY",
                                "BRAKE",
                                "BUSTED",
                                "CAR_PURCHASED",
                                "CAR_SELECTED",
                                "CHAT_MSG",
                                "CHECK_ALCOHOL",
                                "CHECK_SIM",
                                "CHECK_STUFF",
                                "CORRECT_CHECK",
                                "EARNING",
                                "EXPERIENCE",
                                "FALSE",
                                "HELP",
                                "INROOM_NOT_READY",
                                "INROOM_READY",
                                "JOINED_LOBBY",
                                "LIVERY_PURCHASED",
                                "LIVERY_SELECTED",
                                "LOBBY",
                                "MINUTE",
                                "MISSION_FAILED",
                                "MISSION_SUCCESS",
                                "NOT_ENOUGH_MONEY",
                                "PENALTY",
                                "PLAYER",
                                "POLICE",
                                "PREPARE_PLAYER",
                                "PURCHASED",
                                "ROOM",
                                "ROOM_CREATED",
                                "ROOM_FAILED",
                                "ROOM_LAP",
                                "ROOM_MAX_PLAYER",
                                "SELECT",
                                "SELECTED",
                                "SERVER_CONNECT",
                                "SERVER_FAILED",
                                "SIM_A",
                                "SIM_A_UMUM",
                                "SIM_B1",
                                "SIM_C",
                                "SIREN_RESET",
                                "SKIN_CREATION_PURCHASED",
                                "SPEED",
                                "TARGET",
                                "THANK_YOU",
                                "TIME",
                                "TIME_LEFT",
                                "TODAY_DATE",
                                "TOTAL_VEHICLE",
                                "TRUE",
                                "VEHICLE",
                                "VIDEO_STARTED",
                                "WAITING_PLAYER"};
  // Both ends are included in these ranges: modes 1 to 5, items 0 to 9 and room modes 0 to 3.
  for (int i = 1; i <= 5; ++i) keys.insert("MISSION_MODE_" + std::to_string(i));
  for (int i = 0; i <= 9; ++i) keys.insert("RAID_STUFF_" + std::to_string(i));
  for (int i = 0; i <= 3; ++i) keys.insert("ROOM_MODE_" + std::to_string(i));
  return keys;
}

// Numbered key families the code builds by appending a number to a prefix.
const std::map<std::string, std::pair<int, int>> kKeyFamilies = {
    {"MISSION_MODE_", {1, 5}}, {"RAID_STUFF_", {0, 9}}, {"ROOM_MODE_", {0, 3}},
    {"LIVERY_SLOT_", {0, 2}},  {"SIREN_SLOT_", {0, 5}}, {"ROOM_MODE_INFO_", {0, 3}}};

// Upper-case literals in files that look texts up but are not text keys.
const std::set<std::string> kNotKeys = {
    "SIM_GUIDE",         // built by the code, not looked up
    "R",         "X",    // key names in comments and scripts
    "HUD",               // an object name
    "DR",                // a virtual button name (drive/reverse)
    "BGM",       "SFX",  // mixer groups
    "MAX",               // the top rank's mark in the status bar
};

// Every upper-snake literal in a game source file that looks texts up (or
// places localised elements), with numbered prefixes expanded.
std::set<std::string> KeysInGameCode(std::vector<std::string>& unknownPrefixes) {
  // Matches quoted words of capitals, digits and single underscores. The optional last underscore
  // marks a prefix that gets a number, as in RAID_STUFF_. Single capitals match too, which is why
  // R and X are in the list of exceptions.
  static const std::regex kLiteral("\"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)*_?)\"");
  static const std::regex kUsesTexts("GetLocalizeStrings?|GetLocalisedValue|UILocalization");
  std::set<std::string> keys;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(std::string(RONDA_SOURCE_DIR) + "/game")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string code;
    ReadFile(e.path().string(), code);
    // Definitions of the lookups themselves are not callers.
    const std::string file = e.path().filename().string();
    // With position 0, rfind can match only at the start of the name, so this is a prefix test
    // that covers both header and source.
    if (file.rfind("localization_manager", 0) == 0 || file.rfind("helper.", 0) == 0) continue;
    // Files that never look texts up are skipped, so their upper-case literals do not count as
    // keys.
    if (!std::regex_search(code, kUsesTexts)) continue;
    // The default-built iterator marks the end. The matches point into code, which must stay
    // unchanged during the loop.
    for (std::sregex_iterator it(code.begin(), code.end(), kLiteral), end; it != end; ++it) {
      std::string key = (*it)[1];
      if (kNotKeys.count(key)) continue;
      if (key.back() == '_') {
        // ROOM_MODE_ becomes ROOM_MODE_0 to ROOM_MODE_3. A prefix without a known range is
        // reported with its file name, because its keys cannot be checked.
        auto family = kKeyFamilies.find(key);
        if (family == kKeyFamilies.end()) {
          unknownPrefixes.push_back(key + " in " + file);
          continue;
        }
        for (int n = family->second.first; n <= family->second.second; ++n)
          keys.insert(key + std::to_string(n));
      } else {
        keys.insert(key);
      }
    }
  }
  return keys;
}

TEST_F(LocalizationManagerTest, EveryKeyTheGameAsksForHasBothTexts) {
  std::string table;
  ASSERT_TRUE(
      ReadFile(std::string(RONDA_SOURCE_DIR) + "/assets/Resources/Datas/Localization.csv", table));
  const LocalizedMap en = ParseLocalization(table, "en");
  const LocalizedMap id = ParseLocalization(table, "id");

  std::vector<std::string> unknownPrefixes;
  std::set<std::string> keys = RequiredKeys();
  std::set<std::string> codeKeys = KeysInGameCode(unknownPrefixes);
  // Has to come before the merge, which moves keys out of this set and could leave it empty. An
  // empty scan would otherwise pass unnoticed.
  EXPECT_FALSE(codeKeys.empty()) << "no text lookups found under game/";
  keys.merge(codeKeys);
  // The message is built only on failure, so element 0 is read only when there is one.
  EXPECT_TRUE(unknownPrefixes.empty())
      << "numbered key family without a range here: " << unknownPrefixes[0];
  for (const std::string& key : keys) {
    auto e = en.find(key);
    auto i = id.find(key);
    // The iterator is compared with the end before it is used, and a key with an empty text counts
    // as missing.
    EXPECT_TRUE(e != en.end() && !e->second.empty())
        << key << " has no English text (a literal that is no text key belongs in kNotKeys)";
    EXPECT_TRUE(i != id.end() && !i->second.empty()) << key << " has no Indonesian text";
  }
}

// The shipped table is well formed: three fields a row, each key once.
TEST_F(LocalizationManagerTest, ShippedTableIsWellFormed) {
  std::string table;
  ASSERT_TRUE(
      ReadFile(std::string(RONDA_SOURCE_DIR) + "/assets/Resources/Datas/Localization.csv", table));
  std::istringstream lines(table);
  std::set<std::string> seen;
  std::string line;
  int row = 0;
  while (std::getline(lines, line)) {
    ++row;
    // The header row is checked like the others. A blank line would split into one field and fail
    // the count of three.
    std::vector<std::string> fields = SplitLocalizationLine(line);
    EXPECT_EQ(fields.size(), 3u) << "row " << row << ": " << line;
    // The parser keeps the first row for a key, so the text of a later duplicate would never be
    // shown.
    EXPECT_TRUE(seen.insert(fields[0]).second) << "duplicate key " << fields[0];
  }
  // Guards against a file that opens but holds next to nothing, which the loop alone would accept.
  EXPECT_GT(row, 100);
}

}  // namespace
}  // namespace ronda
