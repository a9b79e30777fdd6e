#pragma once
// The garage menu's builders, called by the garage scene: the status bar, the
// main menu and every panel the menu dispatcher opens.
#include <vector>

#include "engine/core/object.h"

namespace ronda {

class World;
class RectTransform;
class GameObject;
class Itembar;
class PanelControl;

struct GarageMenu {
  RectTransform* canvas = nullptr;
  PanelControl* panels = nullptr;
  Itembar* warningPanel = nullptr;
  std::vector<Ref<GameObject>> vehicles;  // showroom vehicles by index
};

/// Status bar, main menu, career, credits, exit, rename, rank list and the
/// warning pop-up; fills `menu`.
void BuildGarageMenu(World& world, GarageMenu& menu);
/// The warning pop-up, over every panel: build it after the others.
void BuildGarageWarning(GarageMenu& menu);
/// The garage (home, livery, siren) and shop panels.
void BuildGarageShopPanels(GarageMenu& menu);
/// The settings panel.
void BuildGarageSettingPanel(GarageMenu& menu);
/// The skin painting panel and its tools.
void BuildGarageSkinPanel(World& world, GarageMenu& menu);
/// The file browser that answers the gallery picker, above everything.
void BuildGalleryPanel(World& world);
/// Registers the automation dump's "garage" section.
void RegisterGarageDumpSection();

}  // namespace ronda
