// The settings panel: four tabs, option rows and sliders, OK and cancel.
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/scenes/garage_menu.h"
#include "game/scenes/garage_menu_kit.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/itembar.h"
#include "game/ui/panel_control.h"
#include "game/ui/setting_control.h"

namespace ronda {

namespace {

using M = ItembarMode;
// GarageKit returns Itembar, while children are parented to a RectTransform, so a panel or page
// goes through here before anything is placed inside it.
RectTransform* Rt(Itembar* i) { return i->gameObject().GetComponent<RectTransform>(); }
// Adds n to the numeric value of a mode, so Plus(M::SETTING_STEER, 2) is the mode two after
// SETTING_STEER. The callers rely on consecutive values in ItembarMode: an enumerator inserted
// inside such a run would give the later buttons the wrong mode.
M Plus(M base, int n) { return static_cast<M>(ModeValue(base) + n); }

// A row: its label on the left, one button per option on the right.
std::vector<Ref<Itembar>> OptionRow(RectTransform* page, const std::string& name, float y,
                                    const std::string& labelKey, M first,
                                    std::vector<std::string> optionKeys) {
  Text* label = GarageKit::Label(page, name + "Label", {-330, y}, {400, 80}, labelKey, 30);
  label->SetAlignment(TextAnchor::MiddleLeft);
  std::vector<Ref<Itembar>> out;
  // The options share a strip 640 wide starting at x = -60, whatever their number. Three options
  // get 213.3 each, with centres at 46.7, 260 and 473.3; two get 320 each, with centres at 100 and
  // 420. Taking 14 off the button width leaves that much gap between neighbours.
  float width = 640.0f / float(optionKeys.size());
  for (size_t i = 0; i < optionKeys.size(); ++i)
    out.push_back(GarageKit::Button(page, name + std::to_string(i),
                                    {-60 + width * (float(i) + 0.5f), y}, {width - 14, 80},
                                    optionKeys[i], Plus(first, int(i))));
  return out;
}

Itembar* SliderRow(RectTransform* page, const std::string& name, float y,
                   const std::string& labelKey, M mode, float lo, float hi) {
  Text* label = GarageKit::Label(page, name + "Label", {-330, y}, {400, 80}, labelKey, 30);
  label->SetAlignment(TextAnchor::MiddleLeft);
  // x = 260 is the middle of the strip that OptionRow fills (-60 + 320), so sliders and option
  // buttons line up on a page that mixes them.
  return GarageKit::Slider(page, name, {260, y}, {560, 34}, mode, lo, hi);
}

}  // namespace

// Builds the tabs and pages first, because the rows are parented to pages looked up in
// settingPanelList. The control receives the rows as lists in option order, and the finished panel
// is registered under MENU_SETTING at the end.
void BuildGarageSettingPanel(GarageMenu& menu) {
  Itembar* panel = GarageKit::Panel(menu.canvas, "SettingPanel", {180, -40}, {1240, 860});
  RectTransform* pr = Rt(panel);
  auto* sc = menu.canvas->gameObject().AddComponent<SettingControl>();
  const char* tabs[4] = {"SettingSteer", "SettingGraphic", "SettingSound", "SettingOther"};
  const char* tabKeys[4] = {"SETTING_STEER", "SETTING_GRAPHIC", "SETTING_SOUND", "SETTING_OTHER"};
  // Tab i and page i are pushed in the same pass, so one index serves both lists. The centres fall
  // at -450, -150, 150 and 450, which leaves 20 between buttons 280 wide.
  for (int i = 0; i < 4; ++i) {
    sc->settingMenuList.push_back(GarageKit::Button(pr, tabs[i], {-450.0f + 300.0f * i, 360},
                                                    {280, 84}, tabKeys[i],
                                                    Plus(M::SETTING_STEER, i)));
    // The pages are fully transparent and all take the same rectangle, so they lie on top of each
    // other. Which one shows is not decided in this function.
    Itembar* page = GarageKit::Panel(pr, std::string(tabs[i]) + "Page", {0, -20}, {1200, 560},
                                     Color(1, 1, 1, 0));
    sc->settingPanelList.push_back(page);
  }
  RectTransform* steer = Rt(sc->settingPanelList[0].get());
  // The keys must be listed in the order of the modes that follow the first one: here
  // "STEER_ACCEL" gets STEER_STEER + 2. Reordering only the keys would put captions on the wrong
  // actions.
  sc->steerModeList = OptionRow(steer, "SteerMode", 180, "STEER_MODE", M::STEER_STEER,
                                {"STEER_STEER", "STEER_ARROW", "STEER_ACCEL"});
  sc->steerPosList = OptionRow(steer, "SteerPos", 60, "STEER_POSITION", M::STEER_POS_LEFT,
                               {"STEER_POS_LEFT", "STEER_POS_RIGHT"});
  sc->steerSensivity =
      SliderRow(steer, "SteerSensivity", -60, "STEER_SENSIVITY", M::STEER_SENSIVITY, 1, 10);

  RectTransform* graphic = Rt(sc->settingPanelList[1].get());
  sc->graphicQualityList = OptionRow(graphic, "GraphicQuality", 210, "GRAPHIC_QUALITY",
                                     M::GRAPHIC_LQUALITY, {"LOW", "MEDIUM", "HIGH"});
  sc->graphicShadowList =
      OptionRow(graphic, "GraphicShadow", 100, "GRAPHIC_SHADOW", M::GRAPHIC_LSHADOW,
                {"SHADOW_OFF", "SHADOW_HARD", "SHADOW_ALL"});
  sc->graphicTrafficList = OptionRow(graphic, "GraphicTraffic", -10, "GRAPHIC_TRAFFIC",
                                     M::GRAPHIC_LTRAFFIC, {"LOW", "MEDIUM", "HIGH"});
  sc->graphicResolutionList = OptionRow(graphic, "GraphicResolution", -120, "GRAPHIC_RESOLUTION",
                                        M::GRAPHIC_HDRESO, {"RESOLUTION_HD", "RESOLUTION_FHD"});

  RectTransform* sound = Rt(sc->settingPanelList[2].get());
  sc->otherSoundFX = SliderRow(sound, "SoundSfx", 120, "SOUND_SFX", M::SOUND_SFX, 0, 10);
  sc->otherSoundBGM = SliderRow(sound, "SoundBgm", 0, "SOUND_BGM", M::SOUND_BGM, 0, 10);

  RectTransform* other = Rt(sc->settingPanelList[3].get());
  sc->otherDayNightList = OptionRow(other, "OtherDayNight", 180, "OTHER_DAYNIGHT", M::OTHER_DAY,
                                    {"OTHER_DAY", "OTHER_NIGHT"});
  sc->otherRainSystemList = OptionRow(other, "OtherRain", 60, "OTHER_RAIN", M::OTHER_RAINY_OFF,
                                      {"OTHER_RAINY_OFF", "OTHER_RAINY_ON"});
  sc->otherLanguageList = OptionRow(other, "OtherLanguage", -60, "OTHER_LANGUAGE",
                                    M::OTHER_LANGUAGE_EN, {"LANGUAGE_EN", "LANGUAGE_ID"});

  // The returned items are not kept, so SETTING_YES and SETTING_NO are what tell these two buttons
  // apart when pressed.
  GarageKit::Button(pr, "SettingYes", {-200, -350}, {340, 96}, "SETTING_SAVE", M::SETTING_YES);
  GarageKit::Button(pr, "SettingNo", {200, -350}, {340, 96}, "SETTING_CANCEL", M::SETTING_NO);

  PanelItembar set;
  set.panels.push_back(panel);
  // keys and values are parallel lists, so both pushes must stay together: a key without its set
  // would shift the pairing of the entries added later.
  menu.panels->keys.push_back(M::MENU_SETTING);
  menu.panels->values.push_back(set);
}

}  // namespace ronda
