// Every text any scene shows comes from the localisation table in the chosen
// language: a key's value, or one built from values and numbers ("Memuat 45%",
// "Rp. 2.000"). A fixed caption, or one in the other language, fails. Every
// registered scene is built in both languages, as it starts and with every
// panel opened, so screens added later are covered too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/data_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/setting_keys.h"
#include "game/scenes/register.h"
#include "game/ui/onscreen_keyboard.h"
#include "game/ui/visible_texts.h"
#include "tests/game/scenes/scene_sweep.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The values of one language as they reach the screen, longest first, so a
// value inside a longer one is not taken out first.
std::vector<std::string> ShownValues(const std::string& language) {
  std::string table;
  EXPECT_TRUE(Resources::LoadText("Datas/Localization", table));
  std::vector<std::string> values;
  for (auto& [key, value] : ParseLocalization(table, language)) {
    std::string v = RichText::StripTags(value);
    std::erase(v, '\r');
    std::erase(v, '\n');
    if (!v.empty()) values.push_back(v);
  }
  std::sort(values.begin(), values.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
  return values;
}

// What is left of a shown text once the table's values are taken out: only
// numbers, punctuation, spaces and the currency sign may remain.
std::string NotFromTheTable(std::string shown, const std::vector<std::string>& values) {
  std::erase(shown, '\n');
  for (const std::string& v : values)
    for (size_t at; (at = shown.find(v)) != std::string::npos;) shown.replace(at, v.size(), " ");
  for (size_t at; (at = shown.find("Rp")) != std::string::npos;) shown.replace(at, 2, " ");
  std::string left;
  for (char c : shown)
    if (!std::isdigit((unsigned char)c) && !std::isspace((unsigned char)c) &&
        !std::strchr(".,:;/%-+()#!?*'\"", c))
      left.push_back(c);
  return left;
}

// A field's text, the on-screen keyboard's copy of it, and the keyboard's
// character keys (a key showing "q" types q).
bool TypedByThePlayer(const Text& t) {
  for (const Transform* p = &t.transform(); p; p = p->parent()) {
    if (p->gameObject().GetComponent<InputField>()) return true;
    if (auto* keyboard = p->gameObject().GetComponent<OnScreenKeyboard>())
      return keyboard->ShowsTypedText(t);
  }
  return false;
}

// Names that are data rather than captions: vehicle and rank names of the
// read-only tables and the player's own name.
std::vector<std::string> WithDataNames(std::vector<std::string> values) {
  for (const CarData& c : DataManager::CarDatas) values.push_back(c.name);
  for (const RankData& r : DataManager::RankDatas) values.push_back(r.name);
  values.push_back(DataManager::PlayerDatas.name);
  std::erase(values, std::string());
  std::sort(values.begin(), values.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
  return values;
}

void ExpectLocalised(World& world, const std::vector<std::string>& tableValues,
                     const std::string& where) {
  const std::vector<std::string> values = WithDataNames(tableValues);
  for (const ShownText& t : VisibleTexts(world)) {
    if (t.source && TypedByThePlayer(*t.source)) continue;
    std::string left = NotFromTheTable(t.text, values);
    EXPECT_TRUE(left.empty()) << where << ": \"" << t.text << "\" on " << t.object
                              << " is no text of the table (\"" << left << "\" is left)";
  }
}

TEST(ScreenTexts, EverySceneShowsOnlyTextsOfTheChosenLanguage) {
  RegisterGameScenes();
  ASSERT_FALSE(Registry::SceneNames().empty());
  const std::pair<int, const char*> languages[] = {{0, "en"}, {1, "id"}};
  for (auto [language, code] : languages) {
    std::vector<std::string> values = ShownValues(code);
    ASSERT_FALSE(values.empty());
    ForEveryScene(language, [&, code = code](TestWorld& tw, const std::string& scene) {
      SCOPED_TRACE(scene + " in " + code);
      ExpectLocalised(tw.world, values, scene + " (" + code + ")");
      OpenEverything(tw.world);
      tw.Frames(2);
      EXPECT_FALSE(VisibleTexts(tw.world).empty())
          << "nothing to read: the check would look at nothing";
      ExpectLocalised(tw.world, values, scene + " opened (" + code + ")");
    });
  }
}

// The language picked on the start screen is the garage's on its first visit,
// though the table was loaded in the other language before the pick.
TEST(ScreenTexts, TheGarageSpeaksThePickedLanguageOnItsFirstVisit) {
  RegisterGameScenes();
  const std::pair<const char*, const char*> picks[] = {{"LanguageEnglish", "en"},
                                                       {"LanguageIndonesia", "id"}};
  for (auto [button, code] : picks) {
    SCOPED_TRACE(code);
    TestWorld tw;
    Settings::SetInt(SettingKeys::Language, std::string(code) == "en" ? 1 : 0);  // the other one
    LocalizationManager::Get()->Init();
    tw.world.LoadScene("start");
    tw.Frames(3);
    GameObject* pick = tw.world.Find(button);
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(tw.world.Get<EventSystem>().Tap(*pick));
    tw.Frames(2);
    ExpectLocalised(tw.world, ShownValues(code),
                    std::string("start after the pick (") + code + ")");
    ASSERT_TRUE(tw.world.Get<EventSystem>().Tap(*tw.world.Find("StartButton")));
    for (int i = 0; i < 30 && tw.world.activeScene().name() != "garage_scene"; ++i) tw.Frames(1);
    ASSERT_EQ(tw.world.activeScene().name(), "garage_scene");
    tw.Frames(3);
    EXPECT_FALSE(VisibleTexts(tw.world).empty());
    ExpectLocalised(tw.world, ShownValues(code), std::string("garage, first visit (") + code + ")");
  }
}

TEST(ScreenTexts, AFixedCaptionIsCaught) {
  TestWorld tw;
  std::vector<std::string> en = ShownValues("en");
  EXPECT_EQ(NotFromTheTable("Loading 45%", en), "");
  EXPECT_EQ(NotFromTheTable("Rp. 2.000", en), "");
  EXPECT_NE(NotFromTheTable("Masuk", en), "");  // Indonesian in the English screen
  EXPECT_NE(NotFromTheTable("GARASI", en), "");
}

}  // namespace
}  // namespace ronda
