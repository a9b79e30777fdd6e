/*
 * Turns one pressed or changed menu element into the calls that carry it out, chosen by its mode.
 * DoTask reports the press to the MenuNavigator, then runs one switch case that swaps panels, sets
 * the blur, resets what other tabs were showing and calls the control that owns the action, and
 * usually ends with the element's sound. The small helpers wrap optional singletons, so a scene
 * without one of those controls just skips that part. The default branch sorts modes by numeric
 * range, so the order of ItembarMode matters here.
 */
#include "game/ui/task_control.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "game/core/scenes_manager.h"
#include "game/core/setting_keys.h"
#include "game/ui/ads_manager.h"
#include "game/ui/garage_control.h"
#include "game/ui/itembar.h"
#include "game/ui/menu_control.h"
#include "game/ui/menu_navigator.h"
#include "game/ui/multiplayer_menu.h"
#include "game/ui/panel_control.h"
#include "game/ui/setting_control.h"
#include "game/ui/shop_control.h"
#include "game/ui/skin_creation_control.h"
#include "game/ui/sound_manager.h"
#include "game/ui/status_control.h"

namespace ronda {

namespace {

using M = ItembarMode;

// Inclusive at both ends and based on numeric values: a mode inserted in the middle of a range in
// ItembarMode falls into that range's branch of DoTask.
bool Between(M m, M a, M b) { return ModeValue(m) >= ModeValue(a) && ModeValue(m) <= ModeValue(b); }

PanelControl* Panels() { return PanelControl::current; }
void Open(Itembar& item) {
  if (Panels()) Panels()->ShowPanel(item);
}
// Goes through ShowSinglePanel rather than ShowPanel; POPUP_WARNING calls the counterpart,
// HideSinglePanel.
void ShowSet(Itembar& item) {
  if (Panels()) Panels()->ShowSinglePanel(item);
}
void Blur(bool on) {
  if (!Panels()) return;
  on ? Panels()->EnableBlur() : Panels()->DisableBlur();
}
void Highlight(Itembar& item) {
  if (MenuControl::current) MenuControl::current->SetItemColor(item);
}
void HighlightsOff() {
  if (MenuControl::current) MenuControl::current->ResetItemColor();
}
void ShopReset() {
  if (ShopControl::current) ShopControl::current->ResetVehicle();
}
// The two flags are independent: MENU_SKIN alone passes `on` as true, while the shop and the
// livery and siren tabs pass false with moveRight true.
void Painting(bool on, bool moveRight) {
  if (SkinCreationControl::current)
    SkinCreationControl::current->EnableStickerCreation(on, moveRight);
}
void GarageMarksReset() {
  if (!GarageControl::current) return;
  GarageControl::current->ResetSelectedLivery();
  GarageControl::current->ResetSelectedSirine();
}
void Click(Itembar& item) {
  if (SoundManager::Instance && item.sfx != EffectSounds::NONE)
    SoundManager::Instance->PlaySoundEffect(item.sfx);
}

}  // namespace

// Resets shop, sticker creation and garage marks together. MENU_GARAGE, MENU_SHOP and MENU_SKIN
// spell the steps out instead, since they need other Painting flags or work of their own in
// between; a new preview to reset has to be added there too.
void TaskControl::ResetGaragePreview() {
  ShopReset();
  Painting(false, false);
  GarageMarksReset();
}

// The controls are looked up once on entry and each may be null, so every use below is guarded. A
// case that ends in break reaches the shared click at the bottom; a case that returns skips it.
void TaskControl::DoTask(Itembar& item) {
  const M m = item.mode;
  // Runs before the switch, so the navigator hears of the press even for a mode that does nothing,
  // and before a case changes panels or loads a scene.
  if (MenuNavigator::current) MenuNavigator::current->Pressed(item.gameObject());
  SettingControl* settings = SettingControl::current;
  GarageControl* garage = GarageControl::current;
  ShopControl* shop = ShopControl::current;
  StatusControl* status = StatusControl::current;
  bool click = true;

  switch (m) {
    case M::MENU_CARRIER:
    case M::MENU_MULTIPLAYER:
      Highlight(item);
      Open(item);
      Blur(true);
      ResetGaragePreview();
      if (m == M::MENU_MULTIPLAYER && MultiplayerMenu::current)
        MultiplayerMenu::current->ResetTabs();
      // Written on both entries, so picking the carrier after multiplayer stores 0 over the
      // earlier 1.
      Settings::SetInt(SettingKeys::Multiplayer, m == M::MENU_MULTIPLAYER ? 1 : 0);
      break;
    case M::MENU_GARAGE:
      Highlight(item);
      Open(item);
      Blur(false);
      ShopReset();
      Painting(false, false);
      if (garage) garage->ResetTab();
      GarageMarksReset();
      break;
    case M::MENU_SHOP:
      Highlight(item);
      Open(item);
      Blur(false);
      ShopReset();
      // Follows ShopReset, so the figures are refreshed after the reset and not before it.
      if (shop) shop->UpdateVehicleStats();
      Painting(false, true);
      GarageMarksReset();
      break;
    case M::MENU_SKIN:
      Highlight(item);
      Open(item);
      Blur(false);
      ShopReset();
      Painting(true, true);
      GarageMarksReset();
      break;
    case M::MENU_CREDIT:
    case M::MENU_EXIT:
      Highlight(item);
      Open(item);
      Blur(true);
      ResetGaragePreview();
      break;
    case M::MENU_SETTING:
      Highlight(item);
      Open(item);
      Blur(true);
      if (settings) settings->UpdateSettings();
      ResetGaragePreview();
      break;
    case M::EXIT_YES:
      HighlightsOff();
      // Played here because this case returns before the shared click.
      Click(item);
      Log::Info("Quit app");
      World::Current().Quit();
      return;
    case M::EXIT_NO:
      HighlightsOff();
      Open(item);
      Blur(false);
      break;
    case M::SHOP_PREV:
      if (shop) shop->PrevVehicle();
      break;
    case M::SHOP_NEXT:
      if (shop) shop->NextVehicle();
      break;
    case M::STATUS_PHOTO:
      HighlightsOff();
      Open(item);
      if (status) status->ChangePlayerPhoto();
      ResetGaragePreview();
      break;
    case M::STATUS_RENAME:
      HighlightsOff();
      Open(item);
      Blur(true);
      ResetGaragePreview();
      break;
    case M::STATUS_RENAME_YES:
      Open(item);
      Blur(false);
      if (status) status->ChangePlayerName();
      break;
    case M::STATUS_RENAME_NO:
    case M::STATUS_RANK_NO:
      Open(item);
      Blur(false);
      break;
    case M::STATUS_MONEY:
      HighlightsOff();
      Open(item);
      ShopReset();
      if (status) status->TempIncreasePlayerMoney();
      Painting(false, false);
      GarageMarksReset();
      break;
    case M::STATUS_RANK:
      HighlightsOff();
      Open(item);
      Blur(true);
      if (status) status->ShowRankList();
      ResetGaragePreview();
      break;
    case M::SHOP_STATUS_BUY:
      ShowSet(item);
      if (shop) shop->BuyVehicle();
      break;
    case M::SHOP_STATUS_USE:
      ShowSet(item);
      if (shop) shop->UseVehicle();
      break;
    case M::POPUP_WARNING:
      if (Panels()) Panels()->HideSinglePanel(item);
      break;
    // Leaves without calling SetSettings, so choices the default branch handed to SetTempSettings
    // are not applied from here. SETTING_YES differs in that one call.
    case M::SETTING_NO:
      HighlightsOff();
      Open(item);
      Blur(false);
      break;
    case M::SETTING_YES:
      HighlightsOff();
      Open(item);
      Blur(false);
      if (settings) settings->SetSettings();
      break;
    case M::GARAGE_HOME:
    case M::GARAGE_LIVERY:
    case M::GARAGE_SIREN:
      if (garage) {
        garage->SetItemColor(item);
        garage->ShowTab(item);
      }
      GarageMarksReset();
      // GARAGE_HOME gives Painting(false, false); the livery and siren tabs give Painting(false,
      // true).
      Painting(false, m != M::GARAGE_HOME);
      break;
    case M::LIVERY_SKIN_BUY:
      ShowSet(item);
      if (garage) garage->BuyLivery();
      break;
    case M::LIVERY_SKIN_USE:
      ShowSet(item);
      if (garage) garage->UseLivery();
      break;
    case M::LIVERY_SKIN_UPLOAD:
      if (garage) garage->UploadLivery();
      break;
    case M::SIREN_RESET:
      ShowSet(item);
      if (garage) garage->ResetSirine();
      break;
    case M::CARRIER_MODE_0:
    case M::CARRIER_MODE_1:
    case M::CARRIER_MODE_2:
    case M::CARRIER_MODE_3:
    case M::CARRIER_MODE_4: {
      // Modes 0 to 3 are numbered by their distance from CARRIER_MODE_0, so CARRIER_MODE_2 gives 2
      // as long as they stay consecutive. CARRIER_MODE_4 is given its number directly and does not
      // depend on its place in the enum.
      int mode = m == M::CARRIER_MODE_4 ? 4 : ModeValue(m) - ModeValue(M::CARRIER_MODE_0);
      if (MultiplayerMenu::current) MultiplayerMenu::current->Disconnect(false);
      if (AdsManager::Instance) AdsManager::Instance->ShowOnlyInterstitial();
      // Set before the load, so the mode is in place when the new scene starts. Every carrier mode
      // loads the same scene; this number is what tells them apart.
      ScenesManager::SetGameMode(mode);
      if (ScenesManager::Instance) ScenesManager::Instance->LoadScene("city_1_scene");
      break;
    }
    case M::SKIN_CREATION_BUY:
      ShowSet(item);
      if (SkinCreationControl::current) SkinCreationControl::current->PaySkinCreation();
      break;
    case M::SKIN_CREATION_OK:
      if (SkinCreationControl::current) SkinCreationControl::current->PaintDecalToTexture();
      break;
    default:
      // The ranges are tested from top to bottom and the first match wins, so a mode must not fall
      // into two of them.
      if (Between(m, M::SETTING_STEER, M::SETTING_OTHER)) {
        if (settings) {
          settings->SetItemColor(item);
          settings->ShowTab(item);
        }
      } else if (Between(m, M::STEER_STEER, M::STEER_POS_RIGHT) ||
                 Between(m, M::GRAPHIC_LQUALITY, M::GRAPHIC_HTRAFFIC) ||
                 Between(m, M::OTHER_DAY, M::OTHER_RAINY_ON) ||
                 Between(m, M::GRAPHIC_HDRESO, M::OTHER_LANGUAGE_ID)) {
        if (settings) {
          settings->SetItemColor(item);
          settings->SetTempSettings(item);
        }
      } else if (m == M::STEER_SENSIVITY || m == M::SOUND_SFX || m == M::SOUND_BGM) {
        // These modes only pass the element on; unlike the choices above, they get no SetItemColor
        // call.
        if (settings) settings->SetTempSettings(item);
      } else if (Between(m, M::LIVERY_SKIN_0, M::LIVERY_SKIN_3)) {
        if (garage) {
          // In this branch the item reaches the garage through SetItemColor alone.
          // UpdateLiveryStats takes no argument, so keep this order; the same goes for LoadSirine
          // below.
          garage->SetItemColor(item);
          garage->UpdateLiveryStats();
        }
      } else if (Between(m, M::SIREN_CUSTOM_0, M::SIREN_CUSTOM_5)) {
        if (garage) {
          garage->SetItemColor(item);
          garage->LoadSirine();
        }
        click = false;  // the siren itself is heard
      } else if (Between(m, M::SIREN_UPLOAD_0, M::SIREN_UPLOAD_5)) {
        // The slot is the distance from SIREN_UPLOAD_0: SIREN_UPLOAD_3 uploads slot 3 while the
        // range stays consecutive.
        if (garage) garage->UploadSirine(ModeValue(m) - ModeValue(M::SIREN_UPLOAD_0));
      } else if (Between(m, M::MULTIPLAYER_CONNECT, M::MULTIPLAYER_INROOM_KICK) ||
                 Between(m, M::MULTIPLAYER_ROOM_MODE_PREV, M::MULTIPLAYER_ROOM_LAP_NEXT)) {
        // Both ranges share one handler, which receives the element and has to tell the modes
        // apart itself.
        if (MultiplayerMenu::current) MultiplayerMenu::current->DoMultiplayerTask(item);
      } else {
        return;  // NONE and anything outside the table: nothing, no sound
      }
  }
  // Comes after the action and does not depend on its result, so the sound is requested even when
  // the control concerned is absent.
  if (click) Click(item);
}

}  // namespace ronda
