/*
 * Runs a painting session on the vehicle stored as selected, which need not be the one previewed
 * in the showroom. EnableStickerCreation opens or closes the session by setting up the tools, the
 * paintable state, the mirror and the camera together. While it is open, PaintDecalToTexture
 * stamps through the shared screen painter. PaySkinCreation charges for the result and, on
 * success, saves it and makes it the vehicle's livery. PaintColorSet separately feeds the picked
 * colour to a painter.
 */
#include "game/ui/skin_creation_control.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/paint/color_picker.h"
#include "engine/kits/paint/painters.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data_manager.h"
#include "game/core/save_manager.h"
#include "game/core/setting_keys.h"
#include "game/player/camera_zoom_orbit.h"
#include "game/ui/garage_control.h"
#include "game/ui/status_control.h"
#include "game/ui/sticker_creation.h"
#include "game/ui/warning_control.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {
// Gives null for an index out of range, an empty slot or a vehicle without the effects component,
// so callers test the result.
VehicleVisualEffects* EffectsOf(const std::vector<Ref<GameObject>>& list, int v) {
  if (v < 0 || v >= int(list.size()) || !list[size_t(v)]) return nullptr;
  return list[size_t(v)]->GetComponentInChildren<VehicleVisualEffects>(true);
}
}  // namespace

void SkinCreationControl::OnDestroy() {
  if (current == this) current = nullptr;
}

void SkinCreationControl::Start() {
  // Pairs the two lists up to the shorter one; if a key occurs twice, the later name wins.
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i) liveryNameList[keys[i]] = values[i];
}

void SkinCreationControl::EnableStickerCreation(bool isTrue, bool moveRight) {
  if (stickerCreation) {
    // The reset runs on opening and on closing. EnablePainting must come after it, because the
    // reset hides the tool objects and the confirm button.
    stickerCreation->ResetTools();
    if (isTrue) stickerCreation->EnablePainting();
  }
  painting = isTrue;
  int v = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  if (auto* fx = EffectsOf(vehicleList, v)) fx->SetVehiclePaintable(isTrue);
  // Mirrored strokes go through the middle of the vehicle being painted.
  if (stickerCreation && stickerCreation->hitScreen && v >= 0 && v < int(vehicleList.size()) &&
      vehicleList[size_t(v)])
    stickerCreation->hitScreen->mirrorRoot = &vehicleList[size_t(v)]->transform();
  if (stickerCreation && stickerCreation->mirror && v >= 0 && v < int(vehicleList.size()) &&
      vehicleList[size_t(v)]) {
    Transform& t = vehicleList[size_t(v)]->transform();
    // The mirror object takes the vehicle's rotation and sits 1 unit above its origin;
    // EnableMirror decides whether it is visible.
    stickerCreation->mirror->transform().SetPositionAndRotation(t.position() + Vector3(0, 1.0f, 0),
                                                                t.rotation());
  }
  if (CameraZoomOrbit::current) CameraZoomOrbit::current->ResetCameraPosition(isTrue, moveRight);
}

void SkinCreationControl::ChangeDecalTexture(int i) {
  if (stickerCreation) stickerCreation->SetDecal(i);
}

int SkinCreationControl::PaintDecalToTexture() {
  if (!stickerCreation || !stickerCreation->hitScreen || !painting) return 0;
  // Passing the decal painter and no sphere painter makes this a stamp; StickerCreation::BrushAt
  // passes them the other way round.
  int n = stickerCreation->hitScreen->PaintAt(stickerCreation->StampPoint(),
                                              stickerCreation->paintDecal.get(), nullptr);
  stickerCreation->paintedTexels += n;
  return n;
}

void SkinCreationControl::PaySkinCreation() {
  const int v = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  auto it = liveryNameList.find(v);
  // The suffix matches the livery slot 3 stored below: a vehicle listed as "van" saves under
  // "van_3".
  const std::string name = (it == liveryNameList.end() ? std::string() : it->second) + "_3";
  // The vehicle and name are captured by value, so the callback finishes the purchase for the
  // vehicle that was selected when payment began.
  DataManager::BuySkinCreation(v, [this, v, name](bool ok) {
    if (!ok) {
      if (WarningControl::current)
        WarningControl::current->ShowWarning(WarningMode::NOT_ENOUGH_MONEY);
      return;
    }
    if (auto* fx = EffectsOf(vehicleList, v)) fx->SaveSkinCreation(name);
    SaveManager::SaveBySerialization();
    Settings::SetInt(SettingKeys::SelectedLivery(v), 3);
    // The garage shows the saved custom livery now that it is the selected one.
    if (GarageControl::current) GarageControl::current->LoadLivery(v);
    if (StatusControl::current) StatusControl::current->UpdatePlayerStats();
    if (WarningControl::current)
      WarningControl::current->ShowWarning(WarningMode::BUY_SKIN_CREATION_OK);
  });
}

// Polls the picker each frame and writes only on a difference. useDecal picks which painter
// follows the colour; the other keeps its own.
void PaintColorSet::Update() {
  if (!flexibleColorPicker) return;
  Color c = flexibleColorPicker->color();
  if (useDecal) {
    if (paintDecal && paintDecal->color != c) paintDecal->color = c;
  } else if (paintSphere && paintSphere->color != c) {
    paintSphere->color = c;
  }
}

}  // namespace ronda
