/*
 * Keeps the HUD in step with the driven vehicle by polling it. ShowVehicle chooses the control set
 * and the vehicle to follow, then Refresh compares what each button shows with the current state
 * and touches only those that differ. LateUpdate repeats Refresh, so no vehicle has to announce a
 * change.
 */
#include "game/ui/hud_controls.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/core/game_manager.h"
#include "game/player/player_inputs.h"
#include "game/ui/helper.h"
#include "game/ui/ui_effects.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

void HudControls::SetUsable(UIEffects* button, bool usable) {
  if (!button) return;
  button->SetUsable(usable);
  const float grey = 100.0f / 255.0f;
  if (GameObject* icon = Helper::FindChildByName(button->transform(), "Icon"))
    if (auto* image = icon->GetComponent<Image>())
      image->SetColor(usable ? Color::White() : Color(grey, grey, grey, 0.8f));
}

void HudControls::ShowVehicle(VehicleEvents* vehicle, bool driving) {
  driving_ = driving;
  // Null while on foot, which makes Refresh skip the vehicle buttons and leave their last
  // pictures.
  vehicle_ = driving && vehicle ? vehicle->VehicleEffects() : nullptr;
  if (drivingControls) drivingControls->SetActive(driving);
  if (onFootControls) onFootControls->SetActive(!driving);
  Refresh();
}

void HudControls::Refresh() {
  if (const VehicleVisualEffects* v = vehicle_.get()) {
    for (VehicleButton& b : vehicleButtons) {
      if (!b.state) continue;
      int s = b.state(*v);
      if (b.effect && b.effect->spriteIndex != s) b.effect->ChangeSpriteImageByIndex(s);
      if (b.icon && b.icon->spriteIndex != s) b.icon->ChangeSpriteImageByIndex(s);
    }
    // The two flags are opposites when the button is right, so equal values mean it is out of
    // date.
    if (exitCarEffect && exitCarEffect->disableEffect == v->CanExitCar())
      SetUsable(exitCarEffect.get(), v->CanExitCar());
    if (cameraEffect && cameraEffect->cameraIndex != v->CameraIndex())
      cameraEffect->ChangeCameraTextByIndex(v->CameraIndex());
  }
  // Outside the vehicle block, so the crouch picture is also updated on foot.
  if (crouchEffect && GameManager::Instance && GameManager::Instance->playerPolice)
    if (auto* in = GameManager::Instance->playerPolice->GetComponent<PlayerInputs>()) {
      int s = in->Crouching() ? 1 : 0;
      if (crouchEffect->spriteIndex != s) crouchEffect->ChangeSpriteImageByIndex(s);
    }
}

}  // namespace ronda
