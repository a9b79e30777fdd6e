/*
 * Runs a vehicle's lamps, light bar, horn, sirens, wipers, mirror, engine start and liveries.
 * Update calls one method per device: offline for an occupied vehicle, online for owned and remote
 * vehicles, where the owner's input goes out as remote calls and other clients apply what they
 * receive. After a call to Others the sender applies the change itself; a call to All comes back
 * through ReceiveRpc and is applied there. Blinking, the light bar and the engine start are
 * routines, stopped before a new one starts. Sounds go to the motorbike or the car audio by
 * isMotorbike.
 */
#include "game/vehicles/vehicle_visual_effects.h"

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/projector.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_resources.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/key_bindings.h"
#include "game/core/scenes_manager.h"
#include "game/core/setting_keys.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_fx_lightbar.h"
#include "game/vehicles/vehicle_network.h"
#include "game/vehicles/vehicle_standard_input.h"

namespace ronda {

namespace {

// Emission levels for the brake and signal lamps; off is 1 rather than 0, so an unlit lamp keeps a
// base level.
constexpr float kLampOff = 1.0f;
constexpr float kLampOn = 5.0f;
// Written to the lamp material's intensity, a different property from the emission above; off
// there is 0.
constexpr float kHeadlampIntensity = 8.0f;

// True in the frame the control goes down, so a toggle flips once per press however long it is
// held.
bool Pressed(std::string_view button, KeyCode key) {
  return Input::GetButtonDown(button) || Input::GetKeyDown(key);
}
// True for as long as the control is down, as the horn and the headlight flash need.
bool Held(std::string_view button, KeyCode key) {
  return Input::GetButton(button) || Input::GetKey(key);
}

const auto& kKeypad = Keys::Sirine;
// The siren loops index the keypad up to kSirenTones, so a size mismatch must stop the build
// rather than read past the array.
static_assert(Keys::Sirine.size() == VehicleVisualEffects::kSirenTones);

// Unchecked lookup: i must be 0 to 5. The names are static, so the returned reference stays valid.
const std::string& HornButton(int i) {
  static const std::string names[] = {"Horn1", "Horn2", "Horn3", "Horn4", "Horn5", "Horn6"};
  return names[i];
}
const std::string& SirineButton(int i) {
  static const std::string names[] = {"Sirine1", "Sirine2", "Sirine3",
                                      "Sirine4", "Sirine5", "Sirine6"};
  return names[i];
}

// Guards tone numbers, including those from remote calls, before they index sirineAutoSoundOn.
bool ValidTone(int index) { return index >= 0 && index < VehicleVisualEffects::kSirenTones; }

// Null both when the hook is not installed and when it returns none, so callers need a single
// test.
IVehicleSky* Sky() { return VehicleFxHooks::sky ? VehicleFxHooks::sky() : nullptr; }

}  // namespace

// --- MaterialSetup -------------------------------------------------------------------

Material* MaterialSetup::MaterialAt(size_t i) const {
  // renderers and indexes run in parallel: entry i names the material slot on renderer i. A short
  // index list, a null renderer or a slot out of range yields null, which the setters skip.
  if (i >= renderers.size() || i >= indexes.size() || !renderers[i]) return nullptr;
  int slot = indexes[i];
  if (slot < 0 || slot >= renderers[i]->materialCount()) return nullptr;
  return renderers[i]->materialAt(slot);
}

void MaterialSetup::SetMaterialEmission(float emission) {
  for (size_t i = 0; i < renderers.size(); ++i)
    if (Material* m = MaterialAt(i)) m->SetFloat(Material::kEmission, emission);
}

void MaterialSetup::SetMaterialIntensity(float intensity) {
  for (size_t i = 0; i < renderers.size(); ++i)
    if (Material* m = MaterialAt(i)) m->SetFloat(Material::kIntensity, intensity);
}

void MaterialSetup::SetMaterialOffset(float x, float y) {
  for (size_t i = 0; i < renderers.size(); ++i)
    if (Material* m = MaterialAt(i)) m->SetMainTextureOffset({x, y});
}

// A null texture is passed on as it is; Mirror uses this to clear the glass when the mirror is
// off.
void MaterialSetup::SetMaterialTexture(std::shared_ptr<Texture> texture) {
  for (size_t i = 0; i < renderers.size(); ++i)
    if (Material* m = MaterialAt(i)) m->SetTexture(Material::kMainTex, texture);
}

void MaterialSetup::SetMaterialColor(float r, float g, float b, float a) {
  for (size_t i = 0; i < renderers.size(); ++i)
    if (Material* m = MaterialAt(i)) m->SetColor(Material::kColor, Color(r, g, b, a));
}

// --- properties ----------------------------------------------------------------------

bool VehicleVisualEffects::CanEnterCar() const {
  // An unlock value of exactly 1 opens the vehicle; an index outside the list counts as locked.
  if (vehicleOccupied) return false;
  const auto& unlocks = DataManager::PlayerDatas.carUnlocks;
  return vehicleIndex >= 0 && vehicleIndex < int(unlocks.size()) &&
         unlocks[size_t(vehicleIndex)] == 1;
}

// The handbrake has to be set as well, and without an input component HandbrakeOn is false, so
// leaving is refused. At a speed of -4 the driver may leave, at -6 not.
bool VehicleVisualEffects::CanExitCar() const {
  // Rolling backwards counts as moving too: the officer never steps out of a
  // car reversing faster than walking pace.
  return vehicleOccupied && std::fabs(GetVehicleSpeed()) < 5.0f && HandbrakeOn();
}

bool VehicleVisualEffects::HandbrakeOn() const {
  return vehicleStandardInput && vehicleStandardInput->IsHandbrake();
}

bool VehicleVisualEffects::ReverseOn() const {
  return vehicleStandardInput && vehicleStandardInput->IsCarReverse();
}

// Without an input component the engine counts as running, whereas the handbrake and reverse
// queries above answer false.
bool VehicleVisualEffects::EngineOn() const {
  return !vehicleStandardInput || vehicleStandardInput->IsEngineOn();
}

int VehicleVisualEffects::GearCar() const {
  return vehicleAudio ? vehicleAudio->simulatedGear() : 0;
}

int VehicleVisualEffects::CameraIndex() const {
  return vehicleViewConfig ? vehicleViewConfig->cameraIndex : 0;
}

// Cars are converted from m/s to km/h, so 10 m/s reads 36; a motorbike's speed is returned in its
// own unit. The exit test and the pedestrian impact force in VehicleEvents use this value.
float VehicleVisualEffects::GetVehicleSpeed() const {
  if (isMotorbike) return bikeControl ? bikeControl->speed : 0.0f;
  return vehicleController ? vehicleController->speed() * 3.6f : 0.0f;
}

bool VehicleVisualEffects::LightBarRunning() const {
  return world().IsRoutineRunning(lightRoutine_);
}

// --- lifecycle -----------------------------------------------------------------------

void VehicleVisualEffects::OnEnable() {
  // One branch is filled per vehicle type, so the pointers of the other type may be null and need
  // a test before use.
  if (isMotorbike) {
    bikeControl = GetComponent<BikeControl>();
  } else {
    vehicleController = GetComponent<VehicleController>();
    vehicleAudio = GetComponent<VehicleAudio>();
  }
  vehicleStandardInput = GetComponent<VehicleStandardInput>();
  vehicleViewConfig = GetComponent<VehicleViewConfig>();
  myRigidbody = GetComponent<Rigidbody>();
  // A sender assigned earlier is kept; otherwise it is looked up from this object through its
  // parents.
  if (!net) net = gameObject().GetComponentInParent<IVehicleFxNet>(true);

  if (spionCamera) spionCamera->gameObject().SetActive(false);
  if (wiperGlass) wiperGlass->SetActive(false);

  // Higher sensitivity gives less wheel travel: the default 5 gives 1050 - 150 = 900 degrees from
  // lock to lock, and 10 gives 750.
  degreesOfRotation = 1050.0f - 30.0f * float(Settings::GetInt(SettingKeys::SteerSensivity, 5));
}

void VehicleVisualEffects::Update() {
  // The garage counts as offline even during an online session, so the devices there react
  // locally.
  bool online = OnlineState::IsOnline() && world().activeScene().name() != SceneNames::Garage;
  if (online) {
    // Other clients' vehicles run the same calls with mine false: controls are then not read and
    // the last received state is applied. Engine, mirror and siren controls are left out for them.
    bool mine = VehicleInputAllowed(*this);
    SteeringWheel();
    BrakeLights(true, mine);
    Headlights(true, mine);
    Signals(true, mine);
    LightBar(true, mine);
    Horn(true, mine);
    if (mine) EngineStart();
    if (mine) Mirror();
    Wiper(true, mine);
    Reverse(true, mine);
    if (mine) SirensOnline();
  } else if (vehicleOccupied) {
    SteeringWheel();
    BrakeLights(false, true);
    Signals(false, true);
    Headlights(false, true);
    LightBar(false, true);
    Horn(false, true);
    EngineStart();
    Mirror();
    Wiper(false, true);
    Reverse(false, true);
    SirensOffline();
  }
  // Runs even for an empty offline vehicle, so lamps left on keep following the sky.
  HeadlightIntensity();
}

// --- steering wheel ------------------------------------------------------------------

void VehicleVisualEffects::SteeringWheel() {
  if (!steeringWheel) return;
  Vector3 e = steeringWheel->localEulerAngles();
  float maxSteer = vehicleController ? vehicleController->maxSteerAngle : 0.0f;
  float steer = vehicleController ? vehicleController->currentSteerAngle() : 0.0f;
  // Half the travel lies on either side of centre: with 900 degrees of travel and 15 of 30 degrees
  // of steer the wheel turns to -0.5 * 900 * 0.5 = -225. Without a car controller, or with a zero
  // limit, it stays centred and the division is skipped.
  e.z = maxSteer > 0 ? -0.5f * degreesOfRotation * (steer / maxSteer) : 0.0f;
  steeringWheel->SetLocalEulerAngles(e);
  angles = e;
}

// --- brake lights --------------------------------------------------------------------

void VehicleVisualEffects::BrakeLights(bool online, bool mine) {
  // Offline the pedal is read from the controller; online the owner reads its own input component
  // and sends the flag each frame. Other clients keep the flag set by RPC_BrakingSetup.
  if (!online) {
    float input = isMotorbike ? (bikeControl ? bikeControl->brakeInput : 0.0f)
                              : (vehicleController ? vehicleController->brakeInput : 0.0f);
    brakes = input > 0.1f;
  } else if (mine) {
    brakes = vehicleStandardInput && vehicleStandardInput->Brake() > 0.1f;
    Send("RPC_BrakingSetup", VehicleFxTarget::Others, {brakes});
  }
  ApplyBrakeLights();
}

void VehicleVisualEffects::ApplyBrakeLights() {
  // Materials and flares are touched on a change alone; prevBrakes holds the state last applied.
  if (brakes == prevBrakes) return;
  if (!brakeRenderer.renderers.empty()) {
    brakeRenderer.SetMaterialEmission(brakes ? kLampOn : kLampOff);
    brakeRenderer.SetFlares(brakes);
  }
  prevBrakes = brakes;
}

// --- turn signals and hazard ---------------------------------------------------------

void VehicleVisualEffects::Signals(bool online, bool mine) {
  if (online && !mine) return;
  // Sending to All brings the call back to this instance as well, so online SeinSetup runs from
  // RPC_SeinSetup. Calling it here too would restart the blinking twice.
  auto changed = [&] {
    if (online)
      Send("RPC_SeinSetup", VehicleFxTarget::All, {seinLeftOn, seinRightOn, seinHazardOn});
    else
      SeinSetup();
  };
  // Switching one signal clears the other two, so left pressed during hazard leaves left alone
  // blinking; pressed again it turns the signals off.
  if (Pressed("SeinLeft", Keys::SeinLeft)) {
    seinLeftOn = !seinLeftOn;
    seinRightOn = seinHazardOn = false;
    changed();
  }
  if (Pressed("SeinRight", Keys::SeinRight)) {
    seinRightOn = !seinRightOn;
    seinLeftOn = seinHazardOn = false;
    changed();
  }
  if (Pressed("Hazard", Keys::Hazard)) {
    seinHazardOn = !seinHazardOn;
    seinLeftOn = seinRightOn = false;
    changed();
  }
}

void VehicleVisualEffects::SeinSetup() {
  // Both sides are brought to the dark state before a routine starts. The three routines share
  // blinkSein, so one left running would flip the new one's phase, and starting from false makes
  // the first blink lit.
  PlaySeinSound(false);
  blinkSein = false;
  seinLeftRenderer.SetMaterialEmission(kLampOff);
  seinRightRenderer.SetMaterialEmission(kLampOff);
  for (RoutineHandle* h : {&blinkLeft_, &blinkRight_, &blinkHazard_}) {
    StopRoutine(*h);
    *h = {};
  }
  if (seinLeftOn) blinkLeft_ = StartRoutine(BlinkRoutine(0));
  if (seinRightOn) blinkRight_ = StartRoutine(BlinkRoutine(1));
  if (seinHazardOn) blinkHazard_ = StartRoutine(BlinkRoutine(2));
}

// Side 0 is left, 1 is right and 2 is both, as each test below excludes just the opposite side.
// Runs until SeinSetup stops it.
Routine VehicleVisualEffects::BlinkRoutine(int which) {
  for (;;) {
    blinkSein = !blinkSein;
    float emission = blinkSein ? kLampOn : kLampOff;
    if (which != 1) seinLeftRenderer.SetMaterialEmission(emission);
    if (which != 0) seinRightRenderer.SetMaterialEmission(emission);
    // The wait below is the tick's own length, so the previous tick is in its
    // last frame now; stopping it first makes every blink tick instead of
    // every other one.
    PlaySeinSound(false);
    PlaySeinSound(true);
    // The tick's length is the half-period; a vehicle without a usable tick
    // clip still blinks instead of flickering every frame.
    float wait = GetSeinAudioLength();
    // With a tick of 0.4 seconds the lamps are lit for 0.4 and dark for 0.4.
    co_await WaitForSeconds{wait > 0.0f ? wait : 0.5f};
  }
}

// --- headlights ----------------------------------------------------------------------

void VehicleVisualEffects::Headlights(bool online, bool mine) {
  if (!online || mine) {
    // The flash lasts while the control is held and its state is sent each frame; the beam step
    // below is sent on a press.
    warningLightOn = Held("WarningHeadlight", Keys::WarningHeadlight);
    if (online) Send("RPC_WarningLightSetup", VehicleFxTarget::Others, {warningLightOn});
    if (Pressed("Headlight", Keys::Headlight)) {
      int i = headLightIndex;
      // Each press steps through three states: index 0 goes to 1 with the near beam, 1 to 2 with
      // the far beam, and 2 back to 0 with the lamps off.
      headlightOn = i < 2;
      headLightIndex = i < 2 ? i + 1 : 0;
      HeadlightSwitch();
      if (online)
        Send("RPC_HeadLightSetup", VehicleFxTarget::Others, {headlightOn, headLightIndex});
    }
  }

  // Runs on receiving clients too. A flash forces the far shape, and on its release an index of 1
  // returns to the near one.
  if (headlightOn || warningLightOn) PlaceProjector(warningLightOn || headLightIndex == 2);

  if (!headlightOn) {
    // The flash lights beam and flares, never the lamp glass.
    bool shown = nightRenderer.flareAdjustment
                     ? nightRenderer.flareAdjustment->FirstFlareEnabled()
                     : (headLightProjector && headLightProjector->enabled());
    // Compares with what is lit now, so the beam is switched on a change rather than each frame.
    // With the headlights on this is skipped, since releasing the flash must not put them out.
    if (shown != warningLightOn) SwitchBeam(warningLightOn);
  }
}

// Leaves the material intensity alone; HeadlightSwitch adds it for the steady beam.
void VehicleVisualEffects::SwitchBeam(bool on) {
  nightRenderer.SetFlares(on);
  if (headLightProjector) headLightProjector->SetEnabled(on);
  for (Light* beam : headLightBeams)
    if (beam) beam->SetEnabled(on);
}

void VehicleVisualEffects::HeadlightSwitch() {
  SwitchBeam(headlightOn);
  nightRenderer.SetMaterialIntensity(headlightOn ? kHeadlampIntensity : 0.0f);
}

// The near beam is set further forward, tilted down 30 degrees, short and wide: 20 units at 100
// degrees. The far beam is level, 40 units at 70 degrees. The spot lights take the range and angle
// but keep their own placement.
void VehicleVisualEffects::PlaceProjector(bool farBeam) {
  const float z = farBeam ? 1.25f : 2.5f;
  const float pitch = farBeam ? 0.0f : 30.0f;  // nose down
  const float farClip = farBeam ? 40.0f : 20.0f;
  const float fov = farBeam ? 70.0f : 100.0f;
  if (headLightProjector) {
    Transform& t = headLightProjector->transform();
    Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x, p.y, z});
    t.SetLocalRotation(Quat::Euler(pitch, 0, 0));
    headLightProjector->SetFarClipPlane(farClip);
    headLightProjector->SetFieldOfView(fov);
  }
  for (Light* beam : headLightBeams) {
    if (!beam) continue;
    beam->SetRange(farClip);
    beam->SetSpotAngle(fov);
  }
}

void VehicleVisualEffects::HeadlightIntensity() {
  if (!headlightOn && !warningLightOn) return;
  IVehicleSky* sky = Sky();
  if (!sky || !headLightProjector || !headLightProjector->material()) return;
  float s = sky->SkyIntensity();
  // At night the intensity rises with the sky value and by day it falls: a sky value of 0.8 gives
  // 3.2 at night and 0.8 by day, while 0.5 gives 2 in both.
  float value = sky->IsNightTime() ? 4.0f * s : 4.0f * (1.0f - s);
  headLightProjector->material()->SetFloat(Material::kIntensity, value);
}

// --- light bar -----------------------------------------------------------------------

void VehicleVisualEffects::LightBar(bool online, bool mine) {
  if (online && !mine) return;
  if (!Pressed("SirineLight", Keys::SirineLight)) return;
  // RPC_SirineSetup later assigns this same value instead of toggling, so the returning call does
  // not flip the flag a second time.
  sirineLightOn = !sirineLightOn;
  if (online)
    Send("RPC_SirineSetup", VehicleFxTarget::All, {sirineLightOn});
  else
    SirineSetup();
}

// Also used to switch off: the flares go dark and the strip returns to offset zero. The old
// routine is stopped before a new one starts, as two would write the same offset and flares.
void VehicleVisualEffects::SirineSetup() {
  sirineRenderer.SetFlares(sirineLightOn);
  sirineRenderer.SetMaterialOffset(0, 0);
  StopRoutine(lightRoutine_);
  lightRoutine_ = {};
  lightPattern_ = 0;
  if (sirineLightOn) lightRoutine_ = StartRoutine(LightRoutine());
}

Routine VehicleVisualEffects::LightRoutine() {
  float timer = 0;
  int pattern = 0;
  const int patterns = isMotorbike ? LightBar::kBikePatterns : LightBar::kCarPatterns;
  for (;;) {
    timer += Time::deltaTime();
    // A pattern lasts about four seconds, so a car's eight take about 32 before repeating; a
    // motorbike alternates between the first two.
    if (timer >= LightBar::kPatternSeconds) {
      timer = 0;
      pattern = (pattern + 1) % patterns;
    }
    lightPattern_ = pattern;

    const LightBarPattern& p = LightBar::Pattern(pattern);
    // The cell follows game time, not the time since switching on, so bars showing the same
    // pattern on this client step together. Pattern 0 has 2 cells at 10 per second: at 3.35
    // seconds frame 33 gives cell 1 and an x offset of 1/16.
    int cell = LightBar::Cell(p, Time::time());
    Vector2 offset = LightBar::Offset(p, cell);
    sirineRenderer.SetMaterialOffset(offset.x, offset.y);
    if (IVehicleFlares* flares = sirineRenderer.flareAdjustment) {
      // The left count drives both sides, so right flares beyond it are not animated.
      int n = flares->LeftFlareCount();
      for (int k = 0; k < n; ++k) {
        flares->SetFlaresLeftRightOnOff(true, LightBar::FlareOn(p.flarePattern, cell, k, true), k);
        flares->SetFlaresLeftRightOnOff(false, LightBar::FlareOn(p.flarePattern, cell, k, false),
                                        k);
      }
    }
    co_await NextFrame{};
  }
}

// --- horn ----------------------------------------------------------------------------

void VehicleVisualEffects::Horn(bool online, bool mine) {
  // Offline the held state goes straight to the sound, and claxon is not used.
  if (!online) {
    PlayHornSound(Held("Horn", Keys::Horn));
    return;
  }
  if (mine) {
    claxon = Held("Horn", Keys::Horn);
    Send("RPC_ClaxonSetup", VehicleFxTarget::Others, {claxon});
  }
  // For another client's vehicle claxon holds the value last received, so the horn goes on
  // sounding until a call with false arrives.
  PlayHornSound(claxon);
}

// --- engine start and stop -----------------------------------------------------------

void VehicleVisualEffects::EngineStart() {
  if (!Pressed("Engine", Keys::Engine)) return;
  engineStarterOn = !engineStarterOn;
  // The engine goes off at once for either direction of the toggle. Clearing the flag makes
  // VehicleStandardInput send zero throttle until EngineStartRoutine sets it again.
  SetEngineFlag(false);
  PlayStarterSound(engineStarterOn);
  PlayEngineSound(false);
  // A second press during the starter sound cancels the pending start; otherwise the engine would
  // come on after being switched off.
  StopRoutine(engineRoutine_);
  engineRoutine_ = {};
  if (engineStarterOn) engineRoutine_ = StartRoutine(EngineStartRoutine());
}

Routine VehicleVisualEffects::EngineStartRoutine() {
  co_await WaitForSeconds{GetStarterAudioLength()};
  SetEngineFlag(true);
  PlayEngineSound(true);
}

// --- mirror --------------------------------------------------------------------------

void VehicleVisualEffects::Mirror() {
  // The mask is refreshed each frame, so the view changes between day and night without a key
  // press.
  if (IVehicleSky* sky = Sky())
    if (spionCamera)
      spionCamera->SetCullingMask(sky->IsNightTime() ? spionNightMask : spionDayMask);

  if (!Pressed("Spion", Keys::Spion)) return;
  spionOn = !spionOn;
  if (spionCamera) spionCamera->gameObject().SetActive(spionOn);
  std::shared_ptr<Texture> view;
  // The mirror shows the camera's target texture; when off, the texture is cleared and the colour
  // is black. No remote call is sent, so the change stays on this client.
  if (spionOn && spionCamera) view = spionCamera->targetTexturePtr();
  spionRenderer.SetMaterialTexture(spionOn ? view : nullptr);
  Color c = spionOn ? Color::White() : Color::Black();
  spionRenderer.SetMaterialColor(c.r, c.g, c.b, c.a);
}

// --- wiper ---------------------------------------------------------------------------

void VehicleVisualEffects::Wiper(bool online, bool mine) {
  if (online && !mine) return;
  if (!Pressed("Wiper", Keys::Wiper)) return;
  wiperOn = !wiperOn;
  if (online)
    Send("RPC_WiperSetup", VehicleFxTarget::All, {wiperOn});
  else
    WiperSwitch();
}

void VehicleVisualEffects::WiperSwitch() {
  // A motorbike has no wiper sound.
  if (vehicleAudio) vehicleAudio->PlayWiperSound(wiperOn);
  if (IVehicleSky* sky = Sky()) sky->RainGlassWiperSimulation(wiperOn);
  for (IWiperArm* arm : rotateWipers) {
    if (!arm) continue;
    if (wiperOn)
      arm->RotateWiper();
    else
      arm->StopWiper();
  }
}

// Follows the rain event through VehicleEvents and is independent of wiperOn; OnEnable starts the
// layer hidden.
void VehicleVisualEffects::EnableWiperRender(bool show) {
  if (wiperGlass) wiperGlass->SetActive(show);
}

// --- reverse beeper ------------------------------------------------------------------

void VehicleVisualEffects::Reverse(bool online, bool mine) {
  // Online the sound is played by RPC_CarReverse, on the owner as well, so for another client's
  // vehicle there is nothing to do here.
  if (!online)
    PlayReverseSound(ReverseOn());
  else if (mine)
    Send("RPC_CarReverse", VehicleFxTarget::All, {ReverseOn()});
}

// --- sirens --------------------------------------------------------------------------

void VehicleVisualEffects::SirensOffline() {
  bool held = false;
  int index = 0;
  for (int i = 0; i < kSirenTones; ++i) {
    if (Input::GetButton(HornButton(i)) || Input::GetKey(kKeypad[i])) {
      held = true;
      index = i;  // the highest-numbered control held wins
    }
  }
  hornOn = held;
  hornIndex = index;
  // Called with false too, which ends the tone on release; the index is then 0.
  PlaySirineManualSound(held, index);

  // The keypad serves both uses offline: the press toggles the tone's latch, and holding the key
  // sounds it manually.
  for (int i = 0; i < kSirenTones; ++i)
    if (Input::GetButtonDown(SirineButton(i)) || Input::GetKeyDown(kKeypad[i])) SirineLatch(i);

  if (Pressed("NextSirineSound", Keys::NextSirineSound)) {
    // A latch still set counts as a running siren, so the step goes on from the tone last chosen.
    // With no latch and no sound nothing steps, and the game is told the siren is off.
    for (bool latch : sirineAutoSoundOn)
      if (latch) sirineSoundOn = true;
    if (sirineSoundOn) SirineNext();
    SetIsSirineOn(sirineSoundOn);
  }
}

void VehicleVisualEffects::SirensOnline() {
  bool touchHeld = false;
  // The highest control held sets the tone: touch index 1 with keypad index 4 held sounds tone 4.
  // With nothing held hornIndex keeps its last value, unlike offline.
  for (int i = 0; i < kSirenTones; ++i) {
    bool touch = Input::GetButton(HornButton(i));
    // Online the keypad only chooses the tone; the touch buttons sound it.
    if (touch || Input::GetKey(kKeypad[i])) hornIndex = i;
    touchHeld = touchHeld || touch;
  }
  hornOn = touchHeld;
  Send("RPC_SirineManualSetup", VehicleFxTarget::All, {hornIndex, hornOn});

  // The latches are not changed here; RPC_SirineAutoSetup flips them on each receiver, the sender
  // included.
  for (int i = 0; i < kSirenTones; ++i)
    if (Input::GetButtonDown(SirineButton(i)) || Input::GetKeyDown(kKeypad[i]))
      Send("RPC_SirineAutoSetup", VehicleFxTarget::All, {i});

  if (Pressed("NextSirineSound", Keys::NextSirineSound)) {
    for (bool latch : sirineAutoSoundOn)
      if (latch) sirineSoundOn = true;
    Send("RPC_SirineAutoNextSetup", VehicleFxTarget::All, {sirineSoundOn});
  }
}

// Flips one tone's latch and leaves the others as they are. sirineSoundOn and sirineSoundIndex
// follow the tone last toggled, which is where SirineNext goes on from.
void VehicleVisualEffects::SirineLatch(int index) {
  if (!ValidTone(index)) return;
  bool& latch = sirineAutoSoundOn[size_t(index)];
  latch = !latch;
  sirineSoundIndex = index;
  sirineSoundOn = latch;
  PlaySirineAutoSound(sirineSoundOn, index);
  SetIsSirineOn(latch);
}

void VehicleVisualEffects::SirineNext() {
  // Clears the current latch before moving on, so with tone 2 running latch 2 goes off and 3 comes
  // on; after the last tone it wraps to 0. An invalid index also starts at 0.
  if (ValidTone(sirineSoundIndex)) sirineAutoSoundOn[size_t(sirineSoundIndex)] = false;
  sirineSoundIndex = ValidTone(sirineSoundIndex) ? (sirineSoundIndex + 1) % kSirenTones : 0;
  sirineAutoSoundOn[size_t(sirineSoundIndex)] = true;
  PlaySirineAutoSound(true, sirineSoundIndex);
}

void VehicleVisualEffects::SetIsSirineOn(bool on) {
  if (GameManager::Instance) GameManager::Instance->SetIsSirineOn(on);
}

// --- liveries, painting, other players -----------------------------------------------

void VehicleVisualEffects::SetLivery(std::shared_ptr<Texture> texture) {
  // The texture goes into material slot 0 and, where present, into the painting kit, with painting
  // switched off. With several paintable renderers the last one is remembered, and
  // SaveSkinCreation exports that one.
  for (Renderer* r : liveryRenderers) {
    if (!r) continue;
    if (r->materialCount() > 0) r->materialAt(0)->SetTexture(Material::kMainTex, texture);
    if (auto* pt = r->GetComponent<IVehiclePaintableTexture>()) {
      pt->SetTexture(texture);
      paintableTexture = pt;
    }
    if (auto* p = r->GetComponent<IVehiclePaintable>()) {
      p->SetPaintingActive(false);
      paintable = p;
    }
  }
}

void VehicleVisualEffects::SetLivery(const std::string& texture) {
  // Imported pictures come as absolute paths under the data folder; anything
  // else names a packaged texture.
  std::shared_ptr<Texture> tex;
  // The error-code overload makes a failed file check count as no file instead of throwing.
  std::error_code ec;
  std::filesystem::path path(texture);
  if (path.is_absolute() && std::filesystem::is_regular_file(path, ec))
    tex = Texture::Load(texture);
  else if (!path.is_absolute())
    tex = LoadTextureResource(texture);
  // A picture that cannot be loaded keeps the livery shown rather than a blank body.
  if (!tex) {
    Log::Warning("livery not loaded: " + texture);
    return;
  }
  SetLivery(std::move(tex));
}

void VehicleVisualEffects::SetVehiclePaintable(bool canPaint) {
  for (Renderer* r : liveryRenderers)
    if (r)
      if (auto* p = r->GetComponent<IVehiclePaintable>()) {
        p->SetPaintingActive(canPaint);
        paintable = p;
      }
  // Held still while it is painted.
  if (myRigidbody) myRigidbody->SetIsKinematic(canPaint);
}

void VehicleVisualEffects::SaveSkinCreation(const std::string& liveryName) {
  // Depends on an earlier SetLivery that found a paintable texture. An empty picture, an unset
  // hook or a failed write ends the method, so the garage reloads after a successful save alone.
  if (!paintableTexture) return;
  std::vector<uint8_t> png = paintableTexture->EncodeToPNG();
  if (png.empty() || !VehicleFxHooks::saveCustomLivery) return;
  if (!VehicleFxHooks::saveCustomLivery(png, "Textures", liveryName)) return;
  if (VehicleFxHooks::reloadLiveries) VehicleFxHooks::reloadLiveries();
}

void VehicleVisualEffects::SetVehicleEffects() {
  vehicleOccupied = true;
  // A motorbike shows its dummy rider and returns, since the window and interior steps below are
  // for cars.
  if (isMotorbike) {
    if (!fakeDriver) return;
    fakeDriver->SetActive(true);
    if (auto* rider = fakeDriver->GetComponentInChildren<IFakeRider>(true))
      rider->FakePlayerEnterExitCar(GetComponent<VehicleEvents>(), true);
    return;
  }
  // Slot 2 of the first window renderer is the glass, so with fewer than three materials there is
  // none to tint.
  if (!windowRenderer.renderers.empty() && windowRenderer.renderers[0] &&
      windowRenderer.renderers[0]->materialCount() > 2) {
    // Tinted glass: another player's driver is not drawn inside.
    Material* glass = windowRenderer.renderers[0]->materialAt(2);
    Color c = glass->color();
    c.a = 1.0f;
    glass->SetColor(c);
  }
  if (interior) interior->SetActive(false);
}

void VehicleVisualEffects::SetPlayerIndicator() {
  // The team is read before sending because the call carries it to the other clients. With no
  // sender nothing happens and the markers stay as they are.
  if (net) team = net->LocalPlayerTeam();
  Send("RPC_SetPlayerIndicator", VehicleFxTarget::All, {team});
}

void VehicleVisualEffects::SetVehicleBustedColorSkin() {
  // Sets the colour and leaves the livery texture in its slot.
  for (Renderer* r : liveryRenderers)
    if (r && r->materialCount() > 0) r->materialAt(0)->SetColor(Material::kColor, Color::Black());
}

// --- remote-call handlers ------------------------------------------------------------

void VehicleVisualEffects::RPC_BrakingSetup(bool value) { brakes = value; }

// Stored for Headlights, which applies it in this client's next Update.
void VehicleVisualEffects::RPC_WarningLightSetup(bool value) { warningLightOn = value; }

void VehicleVisualEffects::RPC_HeadLightSetup(bool on, int index) {
  if (index < 0 || index > 2) return;  // not a beam step: a damaged call
  headlightOn = on;
  headLightIndex = index;
  // Switches the lamps at once; the beam's shape follows in Headlights, which calls
  // PlaceProjector.
  HeadlightSwitch();
}

void VehicleVisualEffects::RPC_SeinSetup(bool left, bool right, bool hazard) {
  seinLeftOn = left;
  seinRightOn = right;
  seinHazardOn = hazard;
  SeinSetup();
}

void VehicleVisualEffects::RPC_SirineSetup(bool on) {
  sirineLightOn = on;
  SirineSetup();
}

void VehicleVisualEffects::RPC_ClaxonSetup(bool value) { claxon = value; }

void VehicleVisualEffects::RPC_WiperSetup(bool on) {
  wiperOn = on;
  WiperSwitch();
}

void VehicleVisualEffects::RPC_SirineManualSetup(int index, bool on) {
  if (!ValidTone(index)) return;
  hornIndex = index;
  hornOn = on;
  PlaySirineManualSound(on, index);
}

// The call carries no on or off state, so each receiver flips its own latch.
void VehicleVisualEffects::RPC_SirineAutoSetup(int index) { SirineLatch(index); }

void VehicleVisualEffects::RPC_SirineAutoNextSetup(bool on) {
  sirineSoundOn = on;
  // With false the tone is not stepped, and the game is told the siren is off.
  if (on) SirineNext();
  SetIsSirineOn(on);
}

void VehicleVisualEffects::RPC_CarReverse(bool reverse) { PlayReverseSound(reverse); }

void VehicleVisualEffects::RPC_SetPlayerIndicator(int otherTeam) {
  if (!indicator) return;
  Transform* police = indicator->childCount() > 0 ? indicator->GetChild(0) : nullptr;
  Transform* badGuy = indicator->childCount() > 1 ? indicator->GetChild(1) : nullptr;
  bool chase = net && net->MatchIsChase();
  if (chase) team = otherTeam;
  // Outside a chase the police marker is shown whatever the team. In a chase team 0 shows the
  // second child instead, and other values the first.
  bool showPolice = !chase || team != 0;
  if (police) police->gameObject().SetActive(showPolice);
  if (badGuy) badGuy->gameObject().SetActive(!showPolice);
  indicator->gameObject().SetActive(true);
}

// Returns whether a handler was called. An unknown name, or a known one with the wrong arguments,
// falls through to false.
bool VehicleVisualEffects::ReceiveRpc(const std::string& rpcName,
                                      const std::vector<VehicleFxArg>& args) {
  // Arguments come from other clients: anything not of the declared shape is dropped.
  auto isBool = [&](size_t i) { return i < args.size() && std::holds_alternative<bool>(args[i]); };
  auto isInt = [&](size_t i) { return i < args.size() && std::holds_alternative<int>(args[i]); };
  auto b = [&](size_t i) { return std::get<bool>(args[i]); };
  auto n = [&](size_t i) { return std::get<int>(args[i]); };
  // One letter per argument, b for a flag and i for a number, with count and order exact:
  // RPC_HeadLightSetup takes (true, 2) but not (2, true). Checking before the values are read
  // keeps std::get from throwing.
  auto shape = [&](std::initializer_list<char> kinds) {
    if (args.size() != kinds.size()) return false;
    size_t i = 0;
    for (char k : kinds) {
      if (k == 'b' ? !isBool(i) : !isInt(i)) return false;
      ++i;
    }
    return true;
  };

  if (rpcName == "RPC_BrakingSetup" && shape({'b'}))
    RPC_BrakingSetup(b(0));
  else if (rpcName == "RPC_WarningLightSetup" && shape({'b'}))
    RPC_WarningLightSetup(b(0));
  else if (rpcName == "RPC_HeadLightSetup" && shape({'b', 'i'}))
    RPC_HeadLightSetup(b(0), n(1));
  else if (rpcName == "RPC_SeinSetup" && shape({'b', 'b', 'b'}))
    RPC_SeinSetup(b(0), b(1), b(2));
  else if (rpcName == "RPC_SirineSetup" && shape({'b'}))
    RPC_SirineSetup(b(0));
  else if (rpcName == "RPC_ClaxonSetup" && shape({'b'}))
    RPC_ClaxonSetup(b(0));
  else if (rpcName == "RPC_WiperSetup" && shape({'b'}))
    RPC_WiperSetup(b(0));
  else if (rpcName == "RPC_SirineManualSetup" && shape({'i', 'b'}))
    RPC_SirineManualSetup(n(0), b(1));
  else if (rpcName == "RPC_SirineAutoSetup" && shape({'i'}))
    RPC_SirineAutoSetup(n(0));
  else if (rpcName == "RPC_SirineAutoNextSetup" && shape({'b'}))
    RPC_SirineAutoNextSetup(b(0));
  else if (rpcName == "RPC_CarReverse" && shape({'b'}))
    RPC_CarReverse(b(0));
  else if (rpcName == "RPC_SetPlayerIndicator" && shape({'i'}))
    RPC_SetPlayerIndicator(n(0));
  else
    return false;
  return true;
}

void VehicleVisualEffects::Send(const char* rpc, VehicleFxTarget target,
                                std::vector<VehicleFxArg> args) {
  // Name and argument order must match a branch of ReceiveRpc, or the receiver drops the call.
  // With net null the call ends here, which is why the offline paths apply their changes
  // themselves.
  if (net) net->Send(rpc, target, args);
}

// --- sounds of the car audio or the motorbike ----------------------------------------

void VehicleVisualEffects::PlaySeinSound(bool on) {
  // isMotorbike alone picks the receiver, here and in the sound methods below; an absent component
  // means silence.
  if (isMotorbike) {
    if (bikeControl) bikeControl->PlaySeinSound(on);
  } else if (vehicleAudio) {
    vehicleAudio->PlaySeinSound(on);
  }
}

float VehicleVisualEffects::GetSeinAudioLength() const {
  // A zero result makes BlinkRoutine fall back to half a second.
  if (isMotorbike) return bikeControl ? bikeControl->GetSeinAudioLength() : 0.0f;
  return vehicleAudio ? vehicleAudio->GetSeinAudioLength() : 0.0f;
}

void VehicleVisualEffects::PlayHornSound(bool on) {
  if (isMotorbike) {
    if (bikeControl) bikeControl->PlayHornSound(on);
  } else if (vehicleAudio) {
    vehicleAudio->PlayHornSound(on);
  }
}

void VehicleVisualEffects::PlayStarterSound(bool on) {
  if (isMotorbike) {
    if (bikeControl) bikeControl->PlayStarterSound(on);
  } else if (vehicleAudio) {
    vehicleAudio->PlayStarterSound(on);
  }
}

float VehicleVisualEffects::GetStarterAudioLength() const {
  // Zero without a sound component, so EngineStartRoutine then adds no starter delay.
  if (isMotorbike) return bikeControl ? bikeControl->GetStarterAudioLength() : 0.0f;
  return vehicleAudio ? vehicleAudio->GetStarterAudioLength() : 0.0f;
}

void VehicleVisualEffects::PlayEngineSound(bool on) {
  if (isMotorbike) {
    if (bikeControl) bikeControl->PlayEngineSound(on);
  } else if (vehicleAudio) {
    vehicleAudio->PlayEngineSound(on);
  }
}

void VehicleVisualEffects::PlayReverseSound(bool on) {
  if (isMotorbike) {
    if (bikeControl) bikeControl->PlayReverseSound(on);
  } else if (vehicleAudio) {
    vehicleAudio->PlayReverseSound(on);
  }
}

void VehicleVisualEffects::PlaySirineManualSound(bool on, int index) {
  if (isMotorbike) {
    if (bikeControl) bikeControl->PlaySirineManualSound(on, index);
  } else if (vehicleAudio) {
    vehicleAudio->PlaySirineManualSound(on, index);
  }
}

void VehicleVisualEffects::PlaySirineAutoSound(bool on, int index) {
  if (isMotorbike) {
    if (bikeControl) bikeControl->PlaySirineAutoSound(on, index);
  } else if (vehicleAudio) {
    vehicleAudio->PlaySirineAutoSound(on, index);
  }
}

void VehicleVisualEffects::SetEngineFlag(bool on) {
  if (vehicleStandardInput) vehicleStandardInput->SetIsEngineOn(on);
}

// --- showcase ------------------------------------------------------------------------

void ShowcaseVehicleLights(GameObject& vehicle) {
  auto* fx = vehicle.GetComponentInChildren<VehicleVisualEffects>(true);
  if (!fx) return;
  // Calls the remote-call handlers directly, so the state is applied here and nothing is sent.
  // Step 1 is the near beam, which has to be shaped explicitly because Headlights does not run for
  // an unoccupied vehicle offline.
  fx->RPC_HeadLightSetup(true, 1);
  fx->PlaceProjector(false);
  fx->RPC_SirineSetup(true);
  fx->RPC_SeinSetup(true, false, false);
}

}  // namespace ronda
