#pragma once
// Shows and hides groups of menu panels by action: opening an entry hides
// every group, shows the entry's group and keeps the always-visible base group
// (the NONE group: status bar and main menu).
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ui/itembar_mode.h"

namespace ronda {

class Itembar;

struct PanelItembar {
  std::vector<Ref<Itembar>> panels;
};

class PanelControl : public Component {
 public:
  static inline PanelControl* current = nullptr;

  Ref<Itembar> blurPanel;
  std::vector<ItembarMode> keys;
  std::vector<PanelItembar> values;  // same length as keys
  std::map<ItembarMode, PanelItembar> panelList;

  void ShowPanel(ItembarMode mode);
  /// Also shows the NONE group.
  void ShowPanel(const Itembar& item);
  void ShowSinglePanel(const Itembar& item);
  void ShowMultiPanel(const Itembar& item) { ShowSinglePanel(item); }
  void HideSinglePanel(const Itembar& item);
  void HideMultiPanel(const Itembar& item) { HideSinglePanel(item); }
  void EnableBlur();
  void DisableBlur();
  bool blurOn() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void HideAll();
  void Show(ItembarMode mode, bool show);
  /// Every panel of the group (if there is one) is on screen.
  bool Shows(ItembarMode mode) const;
};

}  // namespace ronda
