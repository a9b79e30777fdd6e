/*
 * Copies engine speed, road speed, pedal and shift state from a car or motorbike into the
 * engine-sound component each frame, and swaps the exterior and helmet sound objects when the
 * camera view changes. Start finds the vehicle's components on the root object and stores the
 * current gear as a baseline. A gear that differs from the baseline opens a short window in which
 * the pedal is reported released and the shift flag set; when it ends, the baseline is read again.
 * Cars time that window with a coroutine, the bike with a counter in its update.
 */
#include "game/vehicles/engine_sound_bridges.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kits/engine_sound/engine_sound.h"
#include "engine/kits/vehicle/vehicle_audio.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

// --- OrvikToRes -------------------------------------------------------------------

void OrvikToRes::Start() {
  car = &transform().root()->gameObject();
  res = GetComponent<EngineSound>();
  va = car->GetComponent<VehicleAudio>();
  vc = car->GetComponent<VehicleController>();
  if (res && va) res->maxRPMLimit = va->maxRpm;
  if (res && vc) res->carMaxSpeed = vc->maxSpeedForward;
  // Without this baseline, a car already in another gear would open a shift window on the first
  // update.
  if (va) lastGear = va->simulatedGear();
  waitCopy_ = wait_ = waitAtShifting;
}

void OrvikToRes::OnEnable() {
  // A shift cut short by the engine-sound object switching off must not leave
  // the pedal held released for good.
  gearChanging = false;
  if (res) res->isShifting = false;
  // Gear changes made while the object was off are taken over silently. The checks matter because
  // this can run before Start has filled the pointers.
  if (va) lastGear = va->simulatedGear();
}

Routine OrvikToRes::Shifting(float seconds) {
  co_await WaitForSeconds(seconds);
  gearChanging = false;
  if (res) res->isShifting = false;
  // The gear is read again after the wait, so going from 2 to 3 to 4 within one window is heard as
  // a single shift.
  if (va) lastGear = va->simulatedGear();
}

void OrvikToRes::ReleasePedalSetting() {
  ReleaseGasPedalAtShifting = ReleaseGasPedalAtShifting == ReleaseGasPedal::True
                                  ? ReleaseGasPedal::False
                                  : ReleaseGasPedal::True;
}

void OrvikToRes::Update() {
  if (!res || !va || !vc) return;
  res->engineCurrentRPM = va->engineRpm();
  res->carCurrentSpeed = vc->speed();
  // During a shift window the pedal is left alone, which keeps it released. Otherwise a negative
  // throttle counts as pressed too, so only zero releases it.
  if (!gearChanging) {
    float throttle = vc->throttleInput;
    res->gasPedalPressing = throttle > 0;
    if (throttle < 0) res->gasPedalPressing = true;
    if (throttle == 0) res->gasPedalPressing = false;
  }
  int gear = va->simulatedGear();
  res->isReversing = gear == -1;
  if (ReleaseGasPedalAtShifting == ReleaseGasPedal::True && gear != lastGear && !gearChanging) {
    // Set before the coroutine starts, so later updates cannot open a second window while this one
    // runs.
    gearChanging = true;
    res->isShifting = true;
    res->gasPedalPressing = false;
    shiftRoutine_ = StartRoutine(Shifting(wait_));
  }
  // A changed wait is picked up after the shift test, so it applies from the next shift and never
  // alters one already running.
  if (waitAtShifting != waitCopy_) {
    waitCopy_ = waitAtShifting;
    wait_ = waitAtShifting;
  }
}

// --- OrvikToResMob ----------------------------------------------------------------

void OrvikToResMob::Start() {
  car = &transform().root()->gameObject();
  res_mob = GetComponent<EngineSoundLite>();
  va = car->GetComponent<VehicleAudio>();
  vc = car->GetComponent<VehicleController>();
  if (res_mob && va) res_mob->maxRPMLimit = va->maxRpm;
  if (res_mob && vc) res_mob->carMaxSpeed = vc->maxSpeedForward;
  if (va) {
    lastGear = va->simulatedGear();
    // The kit's own engine loop goes quiet: the synthesiser replaces it.
    va->SetEngineClip(noneClip);
  }
  waitCopy_ = wait_ = waitAtShifting;
}

void OrvikToResMob::OnEnable() {
  gearChanging = false;
  if (res_mob) res_mob->isShifting = false;
  if (va) lastGear = va->simulatedGear();
}

Routine OrvikToResMob::Shifting(float seconds) {
  co_await WaitForSeconds(seconds);
  gearChanging = false;
  // The kit's shifting flag needs no reset here, since Update copies it from gearChanging every
  // frame.
  if (va) lastGear = va->simulatedGear();
}

void OrvikToResMob::Update() {
  if (!res_mob || !va || !vc) return;
  float dt = Time::deltaTime();
  res_mob->isShifting = gearChanging;
  res_mob->carCurrentSpeed = vc->speed();
  float throttle = vc->throttleInput;
  // A reference into the kit's own field, so free revving builds on the value left by the previous
  // frame.
  float& rpm = res_mob->engineCurrentRPM;
  // The unclamped lerp adds rate times dt: at 1000 rpm per second and a dt of 0.02, each frame
  // adds 20 rpm. Limits are tested before the step, so the value may pass them by up to one step.
  // Releasing the handbrake returns straight to the car audio's engine speed.
  if (vc->handbrakeInput > 0) {
    // Held by the handbrake, the driver revs freely.
    if (throttle > 0 && rpm <= res_mob->maxRPMLimit)
      rpm = Mathf::LerpUnclamped(rpm, rpm + accelerationSpeed, dt);
    else if (throttle <= 0 && rpm > va->idleRpm)
      rpm = Mathf::LerpUnclamped(rpm, rpm - decelerationSpeed, dt);
  } else {
    rpm = va->engineRpm();
  }
  // Here only a positive throttle counts as pressed, unlike in OrvikToRes.
  if (!gearChanging) res_mob->gasPedalPressing = throttle > 0;
  int gear = va->simulatedGear();
  if (res_mob->enableReverseGear) res_mob->isReversing = gear == -1;
  if (gear != lastGear && !gearChanging) {
    gearChanging = true;
    res_mob->isShifting = true;
    res_mob->gasPedalPressing = false;
    shiftRoutine_ = StartRoutine(Shifting(wait_));
  }
  if (waitAtShifting != waitCopy_) {
    waitCopy_ = waitAtShifting;
    wait_ = waitAtShifting;
  }
}

// --- MSKToRES_Mobile --------------------------------------------------------------

void MSKToRES_Mobile::Start() {
  bike = &transform().root()->gameObject();
  msk = bike->GetComponent<BikeControl>();
  resMob = GetComponent<EngineSoundLite>();
  if (resMob) resMob->maxRPMLimit = 5400;
  if (msk) {
    highEngine = msk->bikeSounds.HighEngine;
    lowEngine = msk->bikeSounds.LowEngine;
    idleEngine = msk->bikeSounds.IdleEngine;
    // The kit replaces the bike's own engine loops.
    for (AudioSource* s : {highEngine, lowEngine, idleEngine})
      if (s && &s->gameObject() != bike) s->gameObject().SetActive(false);
    if (resMob) resMob->carMaxSpeed = msk->bikeSetting.LimitForwardSpeed;
    currentSavedGear = msk->currentGear;
  }
}

// Feeds the kit from the bike. The order matters: the shift flag is first copied from the bike,
// then press() may override it for a gear change.
void MSKToRES_Mobile::Update() {
  if (!msk) {
    if (bike) msk = bike->GetComponent<BikeControl>();
    return;
  }
  if (!resMob) return;
  // The idle speed is added on top, so with idleRPM at 700 a motorRPM of 0 is reported as 700.
  resMob->engineCurrentRPM = msk->motorRPM + msk->bikeSetting.idleRPM;
  resMob->carCurrentSpeed = msk->speed;
  resMob->isShifting = msk->shift;

  // A gear change is heard as a short release with the shifting flag set;
  // after it the new gear counts as the current one.
  if (shiftingFor_ >= 0) {
    // The timer keeps running even if the pedal is let go, and on expiry whatever gear is then
    // engaged becomes the saved one.
    shiftingFor_ += Time::deltaTime();
    if (shiftingFor_ >= waitAtShifting) {
      shiftingFor_ = -1;
      currentSavedGear = msk->currentGear;
    }
  }
  auto press = [&]() {
    // The gear is compared only while the pedal is down, so a change made while coasting is heard
    // at the next press.
    if (msk->currentGear == currentSavedGear) {
      resMob->gasPedalPressing = true;
    } else {
      resMob->gasPedalPressing = false;
      resMob->isShifting = true;
      // Started only when idle; restarting it each frame would keep the window from ever ending.
      if (shiftingFor_ < 0) shiftingFor_ = 0;
    }
  };
  if (msk->controlMode == BikeControl::ControlMode::simple) {
    float v = Input::GetAxis("Vertical");
    // Inside the dead band around zero the pedal is released. At or below its negative edge
    // neither branch runs, and the pedal keeps its last state.
    if (v >= gasPedalSensity)
      press();
    else if (v > -gasPedalSensity)
      resMob->gasPedalPressing = false;
  } else {
    // Only full forward input counts as pressed in this mode.
    if (msk->accelFwd == 1)
      press();
    else
      resMob->gasPedalPressing = false;
  }
}

// --- MSK_Camera_RES ---------------------------------------------------------------

void MSK_Camera_RES::Start() {
  vehicleEffects = transform().root()->gameObject().GetComponent<VehicleVisualEffects>();
  // Remembering the starting view means Update switches objects only once the index changes.
  currentCam = vehicleEffects ? vehicleEffects->CameraIndex() : 0;
  if (helmetRES) helmetRES->SetActive(false);
}

void MSK_Camera_RES::Update() {
  if (!vehicleEffects) return;
  int cam = vehicleEffects->CameraIndex();
  if (cam == currentCam) return;
  currentCam = cam;
  // The two objects are set to opposite states, so both are never left on after a switch.
  bool helmet = cam == helmetCameraID;
  if (helmetRES) helmetRES->SetActive(helmet);
  if (exteriorRES) exteriorRES->SetActive(!helmet);
}

}  // namespace ronda
