#pragma once
// The settings panel: four tabs, radio-group options and three sliders. The
// choices wait in a pending table and are stored and applied only on OK.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Itembar;

class SettingControl : public Component {
 public:
  static inline SettingControl* current = nullptr;
  static constexpr int kKeys = 12;

  std::vector<Ref<Itembar>> settingMenuList, settingPanelList;
  std::vector<Ref<Itembar>> steerModeList, steerPosList;
  Ref<Itembar> steerSensivity;
  std::vector<Ref<Itembar>> graphicQualityList, graphicShadowList, graphicTrafficList,
      graphicResolutionList;
  Ref<Itembar> otherSoundFX, otherSoundBGM;
  std::vector<Ref<Itembar>> otherDayNightList, otherRainSystemList, otherLanguageList;
  std::map<int, int> tempSettingDict;

  /// The stored setting of a pending key (0 "SteerMode" ... 11 "Language").
  static const char* SettingKey(int key);

  void ShowTab(const Itembar& item);
  void SetItemColor(const Itembar& item);
  void SetTempSettings(const Itembar& item);
  void UpdateSettings();
  void SetSettings();
  /// The tab page shown (for the dump); -1 when none.
  int shownTab() const;

 protected:
  void Awake() override { current = this; }
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<Ref<Itembar>>* GroupOf(int mode, int& first);
  void Colour(std::vector<Ref<Itembar>>& group, int index);
};

/// Scales the interface's drag threshold to the screen: ceil(screenPercent %
/// of the width) pixels.
class DragSensitivity : public Component {
 public:
  float screenPercent = 1.5f;
  static int Threshold(float screenPercent, int screenWidth);

 protected:
  void Start() override;
};

}  // namespace ronda
