// The garage tabs (home, liveries, sirens) and the shop.
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/scenes/garage_menu.h"
#include "game/scenes/garage_menu_kit.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/garage_control.h"
#include "game/ui/helper.h"
#include "game/ui/itembar.h"
#include "game/ui/panel_control.h"
#include "game/ui/shop_control.h"

namespace ronda {

namespace {

using M = ItembarMode;
RectTransform* Rt(Itembar* i) { return i->gameObject().GetComponent<RectTransform>(); }
// Used for runs of buttons whose modes follow one another in ItembarMode: the tabs from
// GARAGE_HOME, the slots from LIVERY_SKIN_0 and the two siren runs. Each run has to stay
// contiguous in the enum.
M Plus(M base, int n) { return static_cast<M>(ModeValue(base) + n); }

// Appends one entry to each of the two parallel lists, so the mode and its one-panel set end up at
// the same index.
void AddSet(PanelControl* pc, M mode, Itembar* panel) {
  PanelItembar set;
  set.panels.push_back(panel);
  pc->keys.push_back(mode);
  pc->values.push_back(set);
}

}  // namespace

// Builds the garage panel and the shop panel in the same rectangle and registers each under its
// own menu mode. Both controls go on the canvas object rather than on their panels, and the
// vehicle lists are filled last for both.
void BuildGarageShopPanels(GarageMenu& menu) {
  RectTransform* canvas = menu.canvas;
  GameObject& root = canvas->gameObject();

  // Garage: three tabs over their pages, on the right so the vehicle shows.
  Itembar* garage = GarageKit::Panel(canvas, "GaragePanel", {560, -60}, {720, 840});
  RectTransform* gr = Rt(garage);
  auto* gc = root.AddComponent<GarageControl>();
  const char* tabNames[3] = {"GarageHome", "GarageLivery", "GarageSiren"};
  const char* tabKeys[3] = {"MENU_GARAGE", "GARAGE_LIVERY", "GARAGE_SIREN"};
  for (int i = 0; i < 3; ++i)
    gc->garageMenuList.push_back(GarageKit::Button(gr, tabNames[i], {-230.0f + 230.0f * i, 360},
                                                   {220, 84}, tabKeys[i], Plus(M::GARAGE_HOME, i)));
  // Pages are pushed in tab order, so the lookups below depend on it: index 0 is home, 1 liveries
  // and 2 sirens.
  for (int i = 0; i < 3; ++i) {
    Itembar* page = GarageKit::Panel(gr, std::string(tabNames[i]) + "Page", {0, -50}, {700, 720},
                                     Color(1, 1, 1, 0));
    gc->garagePanelList.push_back(page);
  }
  // Home: what the tabs are for.
  GarageKit::Label(Rt(gc->garagePanelList[0].get()), "GarageHint", {0, 80}, {620, 400},
                   "GARAGE_HINT", 34);

  // Liveries: four slots, buy, use and the picture upload for the custom slot.
  RectTransform* lp = Rt(gc->garagePanelList[1].get());
  // Two columns, with the row taken from integer division. Slot 3 has i % 2 = 1 and i / 2 = 1, so
  // it lands at x = 160, y = 100. It is also the slot captioned as custom, while its mode still
  // follows on as LIVERY_SKIN_0 + 3.
  for (int i = 0; i < 4; ++i) {
    Itembar* slot = GarageKit::Button(
        lp, "LiverySlot" + std::to_string(i),
        {-160.0f + 320.0f * (i % 2), 230.0f - 130.0f * (i / 2)}, {300, 110},
        i == 3 ? "LIVERY_CUSTOM" : "LIVERY_SLOT_" + std::to_string(i), Plus(M::LIVERY_SKIN_0, i));
    gc->garageLiveryList.push_back(slot);
  }
  gc->liveryBuy =
      GarageKit::Button(lp, "LiveryBuy", {-160, -60}, {300, 96}, "", M::LIVERY_SKIN_BUY);
  gc->liveryUse = GarageKit::Button(lp, "LiveryUse", {160, -60}, {300, 96}, "", M::LIVERY_SKIN_USE);
  GarageKit::Button(lp, "LiveryUpload", {0, -190}, {620, 96}, "LIVERY_UPLOAD",
                    M::LIVERY_SKIN_UPLOAD);
  GarageKit::Label(lp, "LiveryUploadHint", {0, -290}, {640, 80}, "LIVERY_UPLOAD_HINT", 24);

  // Sirens: six tones, each with its import button; one reset for all.
  RectTransform* sp = Rt(gc->garagePanelList[2].get());
  // Rows step down by 95 from 270 to -205. With buttons 82 high that leaves 13 between them, and
  // the last row ends at -246, above the reset button's top edge at -275.
  for (int i = 0; i < 6; ++i) {
    float y = 270.0f - 95.0f * i;
    Itembar* siren = GarageKit::Button(sp, "Siren" + std::to_string(i), {-80, y}, {480, 82},
                                       "SIREN_SLOT_" + std::to_string(i),
                                       Plus(M::SIREN_CUSTOM_0, i), EffectSounds::NONE);
    gc->garageSirenList.push_back(siren);
    // The import button uses the same i as its siren, so the runs from SIREN_CUSTOM_0 and
    // SIREN_UPLOAD_0 must list the tones in the same order.
    GarageKit::IconButton(sp, "SirenUpload" + std::to_string(i), {240, y}, 76, "upload",
                          Plus(M::SIREN_UPLOAD_0, i));
  }
  GarageKit::Button(sp, "SirenReset", {0, -320}, {560, 90}, "SIREN_RESET_BUTTON", M::SIREN_RESET);
  AddSet(menu.panels, M::MENU_GARAGE, garage);

  // Shop: the vehicle's name, its bars, buy and use, arrows either side.
  Itembar* shop = GarageKit::Panel(canvas, "ShopPanel", {560, -60}, {720, 840});
  RectTransform* sr = Rt(shop);
  auto* shc = root.AddComponent<ShopControl>();
  shc->vehicleName = GarageKit::TextItem(sr, "ShopVehicleName", {0, 340}, {520, 90}, 42);
  Text* nameText = GarageKit::TextOf(shc->vehicleName.get());
  nameText->SetFontStyle(Text::FontStyle::Bold);
  // Best fit shrinks a long vehicle name until it fits the 520 by 90 box, and the maximum of 42
  // keeps a short one from growing past the size it was created with.
  nameText->SetResizeTextForBestFit(true);
  nameText->SetResizeTextMaxSize(42);
  GarageKit::IconButton(sr, "ShopPrev", {-300, 340}, 90, "arrow_left", M::SHOP_PREV);
  GarageKit::IconButton(sr, "ShopNext", {300, 340}, 90, "arrow_right", M::SHOP_NEXT);
  shc->vehicleStatus = GarageKit::TextItem(sr, "ShopVehicleStats", {0, 40}, {600, 440}, 34);
  GarageKit::TextOf(shc->vehicleStatus.get())->SetAlignment(TextAnchor::MiddleLeft);
  shc->vehicleBuy =
      GarageKit::Button(sr, "ShopBuy", {-165, -320}, {310, 100}, "", M::SHOP_STATUS_BUY);
  shc->vehicleUse =
      GarageKit::Button(sr, "ShopUse", {165, -320}, {310, 100}, "", M::SHOP_STATUS_USE);
  AddSet(menu.panels, M::MENU_SHOP, shop);

  // The position in menu.vehicles is the identity used here: vehicle 2 gets key 2 and the value
  // "car_livery_2". The skin panel builds the same strings from the same index, so a change to the
  // pattern or the order has to be made in both.
  for (size_t v = 0; v < menu.vehicles.size(); ++v) {
    shc->vehicleList.push_back(menu.vehicles[v]);
    gc->keys.push_back(int(v));
    gc->values.push_back("car_livery_" + std::to_string(v));
  }
}

}  // namespace ronda
