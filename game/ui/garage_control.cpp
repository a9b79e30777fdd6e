/*
 * Runs the garage's tabs, liveries and sirens from two kinds of state: what is highlighted now
 * (liveryIndex, sirenIndex) and what is stored in Settings. Highlighting a livery slot only
 * changes liveryIndex; UpdateLiveryStats then redraws the buy and use buttons and previews that
 * slot on the vehicle. UseLivery is what turns the highlighted slot into the stored one. Sirens
 * work through a stored flag per tone, which LoadSirine reads when it builds the whole set of
 * clips. Purchases and imports finish in callbacks, which refresh the display themselves.
 */
#include "game/ui/garage_control.h"

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data_manager.h"
#include "game/core/save_manager.h"
#include "game/core/setting_keys.h"
#include "game/ui/helper.h"
#include "game/ui/itembar.h"
#include "game/ui/menu_control.h"
#include "game/ui/pop_up.h"
#include "game/ui/shop_control.h"
#include "game/ui/sound_manager.h"
#include "game/ui/status_control.h"
#include "game/ui/warning_control.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {
int Selected() { return Settings::GetInt(SettingKeys::SelectedVehicle, 0); }
int SelectedLivery(int v) { return Settings::GetInt(SettingKeys::SelectedLivery(v), 0); }
void Warn(WarningMode m) {
  if (WarningControl::current) WarningControl::current->ShowWarning(m);
}
void ColourAll(std::vector<Ref<Itembar>>& list, const char* hex) {
  for (auto& i : list)
    if (i) i->SetImageColor(hex);
}
}  // namespace

void GarageControl::Awake() {
  current = this;
  // A painted skin is written where imported liveries go, then shown.
  VehicleFxHooks::saveCustomLivery = [](const std::vector<uint8_t>& png, const std::string& folder,
                                        const std::string& name) {
    return Helper::SaveCustomLivery(png, folder, name);
  };
  VehicleFxHooks::reloadLiveries = [] {
    // Looks up the garage when called instead of capturing this one, so the hook does nothing when
    // there is no current garage. The one-argument LoadLivery shows the stored slot, not the
    // highlighted one.
    if (current) current->LoadLivery(Selected());
  };
}

void GarageControl::OnDestroy() {
  // If another garage has already taken over in its Awake, the hooks belong to that one and must
  // stay.
  if (current != this) return;
  current = nullptr;
  VehicleFxHooks::saveCustomLivery = nullptr;
  VehicleFxHooks::reloadLiveries = nullptr;
}

void GarageControl::Start() {
  // Pairs the two lists by position; surplus items in the longer one are ignored, and a repeated
  // key keeps its last value.
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i) liveryNameList[keys[i]] = values[i];
  // Kept before LoadSirine hands the sound manager a new set, as these are its last fallback for a
  // tone.
  if (SoundManager::Instance) builtIn_ = SoundManager::Instance->sirensSFX;
  ResetTab();
  ResetSelectedLivery();
}

std::string GarageControl::LiveryName(int vehicle, int slot) const {
  // A vehicle without a base name gives just the slot part, such as "_2".
  auto it = liveryNameList.find(vehicle);
  return (it == liveryNameList.end() ? std::string() : it->second) + "_" + std::to_string(slot);
}

void GarageControl::ResetTab() {
  for (auto& p : garagePanelList)
    if (p) p->HidePanel();
  if (!garagePanelList.empty() && garagePanelList[0]) garagePanelList[0]->ShowPanel();
  ColourAll(garageMenuList, MenuControl::kPlain);
  if (!garageMenuList.empty() && garageMenuList[0])
    garageMenuList[0]->SetImageColor(MenuControl::kHighlight);
}

void GarageControl::ShowTab(const Itembar& item) {
  for (auto& p : garagePanelList)
    if (p) p->HidePanel();
  // The panels must stand in the order of the garage modes: GARAGE_HOME + 2 opens panel 2. All
  // panels are hidden by now, so an index past the list leaves none showing.
  size_t i = size_t(std::abs(ModeValue(item.mode) - ModeValue(ItembarMode::GARAGE_HOME)));
  if (i < garagePanelList.size() && garagePanelList[i]) garagePanelList[i]->ShowPanel();
}

void GarageControl::SetItemColor(const Itembar& item) {
  // The range of the mode decides which list goes back to plain, so highlighting a siren leaves
  // the livery highlight alone. The livery and siren ranges also record the slot: LIVERY_SKIN_0 +
  // 2 makes liveryIndex 2. Buttons and preview don't change until UpdateLiveryStats runs.
  int m = ModeValue(item.mode);
  if (m >= ModeValue(ItembarMode::GARAGE_HOME) && m <= ModeValue(ItembarMode::GARAGE_SIREN)) {
    ColourAll(garageMenuList, MenuControl::kPlain);
  } else if (m >= ModeValue(ItembarMode::LIVERY_SKIN_0) &&
             m <= ModeValue(ItembarMode::LIVERY_SKIN_3)) {
    ColourAll(garageLiveryList, MenuControl::kPlain);
    liveryIndex = m - ModeValue(ItembarMode::LIVERY_SKIN_0);
  } else if (m >= ModeValue(ItembarMode::SIREN_CUSTOM_0) &&
             m <= ModeValue(ItembarMode::SIREN_CUSTOM_5)) {
    ColourAll(garageSirenList, MenuControl::kPlain);
    sirenIndex = m - ModeValue(ItembarMode::SIREN_CUSTOM_0);
  }
  // The pressed element is a const handle; colour it through its own list entry.
  for (auto* list : {&garageMenuList, &garageLiveryList, &garageSirenList})
    for (auto& i : *list)
      if (i.get() == &item) i->SetImageColor(MenuControl::kHighlight);
}

void GarageControl::SetItemColor(ItembarMode mode) {
  // Only colours: a list without this mode keeps its highlight, and neither liveryIndex nor
  // sirenIndex changes, so callers set the index themselves.
  for (auto* list : {&garageMenuList, &garageLiveryList, &garageSirenList}) {
    bool inList = false;
    for (auto& i : *list)
      if (i && i->mode == mode) inList = true;
    if (!inList) continue;
    ColourAll(*list, MenuControl::kPlain);
    for (auto& i : *list)
      if (i && i->mode == mode) i->SetImageColor(MenuControl::kHighlight);
  }
}

void GarageControl::ResetSelectedLivery() {
  int slot = SelectedLivery(Selected());
  // liveryIndex starts at -1, so the first call, from Start, goes on to fill the buttons for a
  // stored slot of 0 or more.
  if (slot == liveryIndex) return;
  liveryIndex = slot;
  SetItemColor(static_cast<ItembarMode>(ModeValue(ItembarMode::LIVERY_SKIN_0) + slot));
  UpdateLiveryStats();
}

void GarageControl::UpdateLiveryStats() {
  const int v = Selected();
  const int selected = SelectedLivery(v);
  const bool owned = DataManager::PlayerDatas.OwnsLivery(v, liveryIndex);
  if (liveryBuy) {
    liveryBuy->SetChildText(owned ? Helper::GetLocalizeString("PURCHASED")
                                  : Helper::StringDot(DataManager::kLiveryPrice, true));
    liveryBuy->ButtonInteractable(!owned);
  }
  if (liveryUse) {
    liveryUse->SetChildText(
        Helper::GetLocalizeString(liveryIndex == selected ? "SELECTED" : "SELECT"));
    // Enabled only for a slot that is owned and not yet in use; a slot not owned stays disabled
    // even if it is the stored one.
    liveryUse->ButtonInteractable(liveryIndex == selected && owned ? false : owned);
  }
  LoadLivery();
}

void GarageControl::Apply(int vehicleIndex, std::shared_ptr<Texture> texture,
                          const std::string& what) {
  // Without a texture the vehicle keeps the livery it has, and applied_ keeps its name.
  if (!texture || !ShopControl::current) return;
  const auto& list = ShopControl::current->vehicleList;
  if (vehicleIndex < 0 || vehicleIndex >= int(list.size()) || !list[size_t(vehicleIndex)]) return;
  // The true also finds the effects on inactive vehicles.
  if (auto* fx = list[size_t(vehicleIndex)]->GetComponentInChildren<VehicleVisualEffects>(true)) {
    fx->SetLivery(std::move(texture));
    applied_ = what;
  }
}

void GarageControl::LoadLivery() {
  // Previews the highlighted slot, which may be neither owned nor in use.
  const int v = Selected();
  std::string name = LiveryName(v, liveryIndex);
  bool custom = liveryIndex == kCustomLivery;
  // Slot 3 asks for the imported file, and Helper falls back to the packaged texture when there is
  // none. The second lookup only picks the label, so "custom:" appears just when an imported
  // picture was found.
  Apply(v, Helper::LoadLivery(name, !custom),
        custom && Helper::LoadCustomLivery(name) ? "custom:" + name : name);
}

void GarageControl::LoadLivery(int vehicleIndex) {
  // Unlike the overload without arguments, this shows the slot stored for the given vehicle,
  // whatever is highlighted.
  int slot = SelectedLivery(vehicleIndex);
  std::string name = LiveryName(vehicleIndex, slot);
  bool custom = slot == kCustomLivery;
  Apply(vehicleIndex, Helper::LoadLivery(name, !custom),
        custom && Helper::LoadCustomLivery(name) ? "custom:" + name : name);
}

void GarageControl::BuyLivery() {
  const int v = Selected();
  DataManager::BuyLivery(v, liveryIndex, [this](bool ok) {
    if (!ok) return Warn(WarningMode::NOT_ENOUGH_MONEY);
    // Saved only after a successful purchase. Buying doesn't put the livery in use: the refresh
    // below enables the use button, and UseLivery does the rest.
    SaveManager::SaveBySerialization();
    if (StatusControl::current) StatusControl::current->UpdatePlayerStats();
    Warn(WarningMode::BUY_LIVERY_OK);
    UpdateLiveryStats();
  });
}

void GarageControl::UseLivery() {
  // Expects an owned slot, the only kind the use button is enabled for. The setting must be
  // written before the refresh, which reads it back to show the slot as selected.
  Settings::SetInt(SettingKeys::SelectedLivery(Selected()), liveryIndex);
  Warn(WarningMode::USE_LIVERY_OK);
  UpdateLiveryStats();
}

void GarageControl::UploadLivery() {
  // Only the custom slot reads an imported picture, so the picture goes there
  // whichever slot is highlighted.
  Helper::ImportImage(*this, LiveryName(Selected(), kCustomLivery), 512, 512, "Textures",
                      [this](bool ok) {
                        if (!ok) {
                          // An empty error means the player cancelled, which needs no message.
                          if (!Helper::lastImportError.empty())
                            PopUp::Show(Helper::GetLocalizeString("IMPORT_FAILED"));
                          return;
                        }
                        // Moves the highlight to the custom slot so that the refresh previews the
                        // new picture. The stored slot doesn't change until UseLivery.
                        liveryIndex = kCustomLivery;
                        SetItemColor(ItembarMode::LIVERY_SKIN_3);
                        UpdateLiveryStats();
                      });
}

void GarageControl::LoadSirine() {
  std::vector<AudioClipPtr> clips;
  for (int i = 0; i < kSirens; ++i) {
    std::string name = "car_sirine_" + std::to_string(i);
    // Each tone tries its imported file if flagged, then the packaged sound, then the built-in
    // clip from Start.
    bool imported = Settings::GetInt(SettingKeys::SelectedSiren(i), 0) == 1;
    AudioClipPtr clip = imported ? Helper::LoadSiren(name, false) : nullptr;
    if (!clip) clip = Helper::LoadSiren(name, true);
    if (!clip && size_t(i) < builtIn_.size()) clip = builtIn_[size_t(i)];
    // A missing clip is added as null, so positions still match the siren slots.
    clips.push_back(clip);
  }
  if (!SoundManager::Instance) return;
  // The new set goes in first, so the tone played next comes from it.
  SoundManager::Instance->SetSirenSFX(clips);
  SoundManager::Instance->PlaySirenSFX(sirenIndex);
}

void GarageControl::UploadSirine(int slot) {
  if (slot < 0 || slot >= kSirens) return;
  Helper::ImportAudio(*this, "car_sirine_" + std::to_string(slot), "Audios", [this, slot](bool ok) {
    if (!ok) {
      if (!Helper::lastImportError.empty()) PopUp::Show(Helper::GetLocalizeString("IMPORT_FAILED"));
      return;
    }
    // Set only once the file is stored; from then on LoadSirine looks for the import.
    Settings::SetInt(SettingKeys::SelectedSiren(slot), 1);
    ResetSelectedSirine();
  });
}

void GarageControl::ResetSirine() {
  // Clears the flags only. The imported files stay where they are, but LoadSirine no longer asks
  // for them.
  for (int i = 0; i < kSirens; ++i) Settings::SetInt(SettingKeys::SelectedSiren(i), 0);
  ResetSelectedSirine();
  Warn(WarningMode::SIREN_RESET);
}

void GarageControl::ResetSelectedSirine() {
  // Stops the sound and clears the highlight; sirenIndex keeps its last value.
  if (SoundManager::Instance) SoundManager::Instance->StopSirenSFX();
  ColourAll(garageSirenList, MenuControl::kPlain);
}

}  // namespace ronda
