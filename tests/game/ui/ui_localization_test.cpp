// Localised elements: plain keys, the licence guide, and language switches.
#include "game/ui/ui_localization.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/text_mesh.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "game/core/game_random.h"
#include "game/core/localization_manager.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Checks that a localised label fills in its text from its key, that the text follows a language
// switch, and that the custom licence guide is put together with the clock's date. Tests build
// labels in the fixture's world through Element and read the shown text back from the text
// component. SetUp stores language 0 before each test, because one of them stores 1.
class UILocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::SetInt("Language", 0); }
  UILocalization* Element(const std::string& key, bool custom, bool screen, bool world) {
    GameObject* go = tw.world.CreateGameObject("Label");
    // The scope stays open until Element returns, so key and isCustom are set before it closes.
    // The tests read the text right afterwards without calling Refresh.
    World::BuildScope scope(tw.world);
    if (screen) go->AddComponent<Text>();
    if (world) go->AddComponent<TextMesh>();
    auto* loc = go->AddComponent<UILocalization>();
    loc->key = key;
    loc->isCustom = custom;
    return loc;
  }
  static std::string ScreenText(UILocalization* l) { return l->GetComponent<Text>()->text(); }
  TestWorld tw;
};

TEST_F(UILocalizationTest, ShowsTheKeysTextOnBothKindsOfText) {
  UILocalization* both = Element("MISSION_FAILED", false, true, true);
  EXPECT_EQ(ScreenText(both), "MISSION FAILED");
  EXPECT_EQ(both->GetComponent<TextMesh>()->text(), "MISSION FAILED");
  UILocalization* worldOnly = Element("HELP", false, false, true);
  EXPECT_EQ(worldOnly->GetComponent<TextMesh>()->text(), "Help me!");
  EXPECT_EQ(ScreenText(Element("NO_SUCH_KEY", false, true, false)), "");

  // Order matters: store the setting, let the manager take it up, then refresh the label.
  Settings::SetInt("Language", 1);
  LocalizationManager::Instance->UpdateLanguage();
  both->Refresh();
  EXPECT_EQ(ScreenText(both), "MISI GAGAL");
}

TEST_F(UILocalizationTest, LicenceGuideCarriesEachClassAndToday) {
  GameClock& clock = tw.world.Get<GameClock>();
  // Set before the guide is built, since its text is read straight after. The extra 3600 * 15 =
  // 54000 seconds must not show: the guide prints the day only.
  clock.SetFixedNow(GameClock::FromDate(2025, 3, 7) + 3600 * 15);
  UILocalization* guide = Element("SIM_GUIDE", true, true, false);
  const std::string expected =
      "<u>SIM A</u><br><color=white>Cars and pickups up to 3,500 kg</color><br><u>SIM A "
      "UMUM</u><br>"
      "<color=white>Public transport and goods vehicles up to 3,500 kg (taxis; "
      "minibuses)</color><br>"
      "<u>SIM B1</u><br><color=white>Buses and trucks over 3,500 kg</color><br><u>SIM C</u><br>"
      "<color=white>Motorcycles</color><br><br><u>Today's "
      "date</u><br><color=white>07-03-2025</color>";
  EXPECT_EQ(ScreenText(guide), expected);
  EXPECT_EQ(ScreenText(Element("MISSION_FAILED", true, true, false)), "");  // other custom keys
}

}  // namespace
}  // namespace ronda
