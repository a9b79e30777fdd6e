/*
 * Keeps a map from menu mode to panel group and switches by hiding every group, then showing the
 * wanted ones. Start pairs the two builder lists into that map, so a switch before Start finds no
 * group to change. Null panels are skipped.
 */
#include "game/ui/panel_control.h"

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "game/ui/itembar.h"

namespace ronda {

void PanelControl::Awake() { current = this; }

void PanelControl::OnDestroy() {
  if (current == this) current = nullptr;
}

void PanelControl::Start() {
  RONDA_ASSERT(keys.size() == values.size(), "the menu builders add a panel group per key");
  // With lists of different lengths nothing is paired, so values[i] is not read past its end.
  if (keys.size() == values.size())
    for (size_t i = 0; i < keys.size(); ++i) {
      RONDA_ASSERT(!panelList.count(keys[i]), "one panel group per menu entry");
      panelList[keys[i]] = values[i];
    }
  ShowPanel(ItembarMode::NONE);
  DisableBlur();
}

void PanelControl::HideAll() {
  for (auto& [mode, set] : panelList)
    for (auto& p : set.panels)
      if (p) p->HidePanel();
}

void PanelControl::Show(ItembarMode mode, bool show) {
  auto it = panelList.find(mode);
  if (it == panelList.end()) return;
  for (auto& p : it->second.panels)
    if (p) show ? p->ShowPanel() : p->HidePanel();
}

bool PanelControl::Shows(ItembarMode mode) const {
  auto it = panelList.find(mode);
  // A mode without a group counts as shown, because Show has nothing to do for it and the
  // assertions after a switch must still hold.
  if (it == panelList.end()) return true;
  for (const auto& p : it->second.panels)
    if (p && p->canvasGroup && !p->IsPanelShown()) return false;
  return true;
}

// Unlike the overload that takes an item, this leaves the NONE group hidden unless the mode is
// NONE itself.
void PanelControl::ShowPanel(ItembarMode mode) {
  HideAll();
  Show(mode, true);
  RONDA_ASSERT(Shows(mode), "a panel switch leaves the chosen group on screen");
}

void PanelControl::ShowPanel(const Itembar& item) {
  HideAll();
  Show(item.mode, true);
  Show(ItembarMode::NONE, true);
  RONDA_ASSERT(Shows(item.mode) && Shows(ItembarMode::NONE),
               "a panel switch leaves the chosen group and the base group on screen");
}

void PanelControl::ShowSinglePanel(const Itembar& item) { Show(item.mode, true); }
void PanelControl::HideSinglePanel(const Itembar& item) { Show(item.mode, false); }

void PanelControl::EnableBlur() {
  if (blurPanel) blurPanel->ShowPanel();
}
void PanelControl::DisableBlur() {
  if (blurPanel) blurPanel->HidePanel();
}
bool PanelControl::blurOn() const { return blurPanel && blurPanel->IsPanelShown(); }

}  // namespace ronda
