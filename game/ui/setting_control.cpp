/*
 * Runs the settings menu on three sets of data: the stored values, the pending ones in
 * tempSettingDict, and the highlights and sliders on screen. UpdateSettings copies the stored
 * values to the other two, SetTempSettings records a choice as pending, and SetSettings stores the
 * pending values and applies them. A choice from an option group is saved as its mode's offset
 * from the group's first mode, so the order of ItembarMode decides the saved numbers. Separately,
 * DragSensitivity derives the event system's drag threshold from the screen width.
 */
#include "game/ui/setting_control.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "game/core/setting_keys.h"
#include "game/core/setting_manager.h"
#include "game/ui/itembar.h"
#include "game/ui/menu_control.h"
#include "game/ui/shop_control.h"
#include "game/ui/status_control.h"

namespace ronda {

namespace {

using M = ItembarMode;

// Pending key, first mode and last mode of each option group.
struct Group {
  int key;
  M first, last;
};
// The keys skip 7 to 9, which belong to the sliders and have no range of modes. The ranges must
// not overlap, since GroupFor returns the first match.
constexpr Group kGroups[] = {
    {0, M::STEER_STEER, M::STEER_ACCEL},
    {1, M::STEER_POS_LEFT, M::STEER_POS_RIGHT},
    {2, M::GRAPHIC_LQUALITY, M::GRAPHIC_HQUALITY},
    {3, M::GRAPHIC_LSHADOW, M::GRAPHIC_HSHADOW},
    {4, M::GRAPHIC_LTRAFFIC, M::GRAPHIC_HTRAFFIC},
    {5, M::OTHER_DAY, M::OTHER_NIGHT},
    {6, M::OTHER_RAINY_OFF, M::OTHER_RAINY_ON},
    {10, M::GRAPHIC_HDRESO, M::GRAPHIC_FHDRESO},
    {11, M::OTHER_LANGUAGE_EN, M::OTHER_LANGUAGE_ID},
};

const Group* GroupFor(int mode) {
  for (const Group& g : kGroups)
    if (mode >= ModeValue(g.first) && mode <= ModeValue(g.last)) return &g;
  return nullptr;
}

}  // namespace

const char* SettingControl::SettingKey(int key) {
  // The position of a name here is its key number in kGroups and tempSettingDict, so the order
  // must match theirs: GraphicResolution sits at 10, Language at 11.
  static const char* const kNames[kKeys] = {
      SettingKeys::SteerMode,     SettingKeys::SteerPos,          SettingKeys::GraphicQuality,
      SettingKeys::GraphicShadow, SettingKeys::GraphicTraffic,    SettingKeys::DayNightSystem,
      SettingKeys::RainSystem,    SettingKeys::SteerSensivity,    SettingKeys::SFXVolume,
      SettingKeys::BGMVolume,     SettingKeys::GraphicResolution, SettingKeys::Language};
  return key >= 0 && key < kKeys ? kNames[key] : "";
}

void SettingControl::OnDestroy() {
  if (current == this) current = nullptr;
}

void SettingControl::Start() {
  // The pending values stay 0 until UpdateSettings loads the stored ones; SetSettings before that
  // would store 0 for each key not chosen since.
  for (int k = 0; k < kKeys; ++k) tempSettingDict[k] = 0;
  for (auto& p : settingPanelList)
    if (p) p->HideObject();
  if (!settingPanelList.empty() && settingPanelList[0]) settingPanelList[0]->ShowObject();
}

int SettingControl::shownTab() const {
  for (size_t i = 0; i < settingPanelList.size(); ++i)
    if (settingPanelList[i] && settingPanelList[i]->gameObject().activeSelf()) return int(i);
  return -1;
}

void SettingControl::ShowTab(const Itembar& item) {
  for (auto& p : settingPanelList)
    if (p) p->HideObject();
  // The tab index is the distance of the item's mode from SETTING_STEER, which itself gives tab 0.
  // An index past the list leaves every tab hidden, as they were all hidden just above.
  size_t i = size_t(std::abs(ModeValue(item.mode) - ModeValue(M::SETTING_STEER)));
  if (i < settingPanelList.size() && settingPanelList[i]) settingPanelList[i]->ShowObject();
}

std::vector<Ref<Itembar>>* SettingControl::GroupOf(int mode, int& first) {
  auto in = [&](M a, M b) {
    // Written on each try, so after a match it holds that group's first mode. When GroupOf returns
    // null it holds the last range tried and means nothing.
    first = ModeValue(a);
    return mode >= ModeValue(a) && mode <= ModeValue(b);
  };
  if (in(M::SETTING_STEER, M::SETTING_OTHER)) return &settingMenuList;
  if (in(M::STEER_STEER, M::STEER_ACCEL)) return &steerModeList;
  if (in(M::STEER_POS_LEFT, M::STEER_POS_RIGHT)) return &steerPosList;
  if (in(M::GRAPHIC_LQUALITY, M::GRAPHIC_HQUALITY)) return &graphicQualityList;
  if (in(M::GRAPHIC_LSHADOW, M::GRAPHIC_HSHADOW)) return &graphicShadowList;
  if (in(M::GRAPHIC_LTRAFFIC, M::GRAPHIC_HTRAFFIC)) return &graphicTrafficList;
  if (in(M::OTHER_DAY, M::OTHER_NIGHT)) return &otherDayNightList;
  if (in(M::OTHER_RAINY_OFF, M::OTHER_RAINY_ON)) return &otherRainSystemList;
  if (in(M::GRAPHIC_HDRESO, M::GRAPHIC_FHDRESO)) return &graphicResolutionList;
  if (in(M::OTHER_LANGUAGE_EN, M::OTHER_LANGUAGE_ID)) return &otherLanguageList;
  return nullptr;
}

// Highlights one item and resets the rest, so a group shows at most one choice. An index outside
// the group leaves all of them plain.
void SettingControl::Colour(std::vector<Ref<Itembar>>& group, int index) {
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i])
      group[i]->SetImageColor(int(i) == index ? MenuControl::kHighlight : MenuControl::kPlain);
}

void SettingControl::SetItemColor(const Itembar& item) {
  int first = 0;
  if (auto* g = GroupOf(ModeValue(item.mode), first)) Colour(*g, ModeValue(item.mode) - first);
}

void SettingControl::SetTempSettings(const Itembar& item) {
  const int mode = ModeValue(item.mode);
  if (const Group* g = GroupFor(mode)) {
    // GRAPHIC_LQUALITY, the first of its group, puts 0 under key 2; later modes count up from
    // there.
    tempSettingDict[g->key] = mode - ModeValue(g->first);
    return;
  }
  if (item.mode == M::STEER_SENSIVITY)
    tempSettingDict[7] = item.GetSliderValue();
  else if (item.mode == M::SOUND_SFX)
    tempSettingDict[8] = item.GetSliderValue();
  else if (item.mode == M::SOUND_BGM)
    tempSettingDict[9] = item.GetSliderValue();
}

void SettingControl::UpdateSettings() {
  // A setting that was never stored reads as 0, which highlights the first item of its group.
  auto stored = [](int key) { return Settings::GetInt(SettingKey(key), 0); };
  Colour(steerModeList, stored(0));
  Colour(steerPosList, stored(1));
  Colour(graphicQualityList, stored(2));
  Colour(graphicShadowList, stored(3));
  Colour(graphicTrafficList, stored(4));
  Colour(graphicResolutionList, stored(10));
  // The sliders are set without raising their change, so opening records nothing.
  auto slider = [](Ref<Itembar>& item, int value) {
    if (item && item->slider) item->slider->SetValueWithoutNotify(float(value));
  };
  slider(steerSensivity, stored(7));
  slider(otherSoundFX, stored(8));
  slider(otherSoundBGM, stored(9));
  Colour(otherDayNightList, stored(5));
  Colour(otherRainSystemList, stored(6));
  Colour(otherLanguageList, stored(11));
  // SetSettings writes every key, so the pending values must start from the stored ones or
  // untouched options would change.
  for (int k = 0; k < kKeys; ++k) tempSettingDict[k] = stored(k);
}

void SettingControl::SetSettings() {
  for (int k = 0; k < kKeys; ++k) Settings::SetInt(SettingKey(k), tempSettingDict[k]);
  if (SettingManager::Instance) {
    SettingManager::Instance->ApplyInGarageSetting();
    SettingManager::Instance->ApplyEveryLoadScene();
  }
  // Texts the controllers built themselves follow the language too.
  if (ShopControl::current) ShopControl::current->UpdateVehicleStats();
  if (StatusControl::current) StatusControl::current->UpdatePlayerStats();
}

int DragSensitivity::Threshold(float screenPercent, int screenWidth) {
  // Rounded up to whole pixels: 0.5 percent of 1920 is 9.6, giving 10, and a small positive
  // percentage still gives at least 1.
  return int(std::ceil(screenPercent / 100.0f * float(screenWidth)));
}

void DragSensitivity::Start() {
  world().Get<EventSystem>().SetPixelDragThreshold(Threshold(screenPercent, Screen::width()));
}

}  // namespace ronda
