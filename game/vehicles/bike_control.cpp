/*
 * Simulates a motorbike on two wheel colliders, with gearbox, boost, lean and engine audio. Awake
 * builds the colliders and stores the rest poses that later steps start from. FixedUpdate turns
 * input into throttle and steering, shifts, brakes, drives the wheels and derives speed and
 * motorRPM, from which EngineSounds sets volumes and pitch. Update reads the manual gear keys and
 * uses the same speed and steering for the visible lean, wheelie and handlebar. An empty bike is
 * silenced and a crashed one is left to the physics.
 */
#include "game/vehicles/bike_control.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/core/key_bindings.h"
#include "game/vehicles/engine_sound_bridges.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {
// Covers a fixed share of the remaining gap per call without using the frame time, so its callers
// depend on running at the steady physics rate.
float Ease(float current, float target, float rate) { return Mathf::Lerp(current, target, rate); }

// Leaves a playing source alone, which allows a call on each physics step without restarting the
// loop.
void EnsureLoop(AudioSource* s) {
  if (s && s->clip() && !s->isPlaying() && s->isActiveAndEnabled()) {
    s->SetLoop(true);
    s->Play();
  }
}
}  // namespace

// A bike without a visual effects component counts as occupied, so it can still be driven and
// heard.
bool BikeControl::Occupied() const {
  return !vehicleVisualEffects || vehicleVisualEffects->vehicleOccupied;
}

void BikeControl::Awake() {
  vehicleVisualEffects = GetComponent<VehicleVisualEffects>();
  // Inactive children are searched too, as the object may be switched off at this point;
  // PlayEngineSound toggles it later.
  if (!mSK_Camera_RES) {
    if (auto* res = GetComponentInChildren<MSK_Camera_RES>(true))
      mSK_Camera_RES = &res->gameObject();
  }
  // In neutral the wheels get no motor torque, and an automatic bike has no neutral step to shift
  // out of.
  if (bikeSetting.automaticGear) NeutralGear = false;
  myRigidbody = GetComponent<Rigidbody>();
  // The handlebar's rest rotation, taken before any steering, because Update multiplies the
  // steering angle onto it.
  if (bikeSetting.bikeSteer) SteerRotation = bikeSetting.bikeSteer->localRotation();

  const ConnectWheel& cw = bikeWheels.wheels;
  // The order is fixed: index 0 is the steered front wheel, index 1 the driven back wheel.
  // FixedUpdate takes index 1 as the rear and Update reads the handlebar angle from index 0.
  CreateWheel(0, cw.wheelFront, cw.AxleFront, false, bikeSetting.maxSteerAngle);
  CreateWheel(1, cw.wheelBack, cw.AxleBack, true, 0);
}

void BikeControl::CreateWheel(int index, Transform* mesh, Transform* axle, bool drive,
                              float maxSteer) {
  WheelComponent& w = wheels[index];
  w.wheel = mesh;
  w.axle = axle;
  w.drive = drive;
  w.maxSteer = maxSteer;
  if (axle) w.startPos = axle->localPosition();
  // Without a mesh the wheel gets no collider; the loops over the wheels skip such an entry.
  if (!mesh) return;
  GameObject* go =
      world().CreateGameObject(mesh->gameObject().name() + "WheelCollider", &transform());
  go->SetLayer(gameObject().layer());
  // The position comes from the mesh but the rotation from the bike, so a mesh modelled at another
  // angle does not tilt the collider.
  go->transform().SetPositionAndRotation(mesh->position(), transform().rotation());
  Vector3 lp = go->transform().localPosition();
  // Centres the collider sideways, so a slightly offset mesh does not put the two wheels on
  // different tracks.
  go->transform().SetLocalPosition({0, lp.y, lp.z});
  auto* wc = go->AddComponent<WheelCollider>();
  const WheelSetting& s = bikeWheels.setting;
  wc->SetSuspensionDistance(s.Distance);
  JointSpring spring = wc->suspensionSpring();
  spring.spring = bikeSetting.springs;
  spring.damper = bikeSetting.dampers;
  wc->SetSuspensionSpring(spring);
  wc->SetRadius(s.Radius);
  wc->SetMass(s.Weight);
  WheelFrictionCurve f = wc->forwardFriction();
  f.extremumSlip = 0.4f;
  f.asymptoteSlip = 0.8f;
  f.asymptoteValue = 0.5f;
  f.stiffness = bikeSetting.stiffness;
  wc->SetForwardFriction(f);
  WheelFrictionCurve sd = wc->sidewaysFriction();
  sd.extremumSlip = 0.2f;
  sd.asymptoteSlip = 0.5f;
  sd.asymptoteValue = 0.75f;
  sd.stiffness = bikeSetting.stiffness;
  wc->SetSidewaysFriction(sd);
  w.collider = wc;
}

void BikeControl::Update() {
  float dt = Time::deltaTime();
  // Skipping the rest leaves the body in its last pose. Horn and siren sources are not in the list
  // and keep their state when the rider gets off.
  if (!Occupied()) {
    for (AudioSource* s :
         {bikeSounds.IdleEngine, bikeSounds.LowEngine, bikeSounds.HighEngine, bikeSounds.lowCrash,
          bikeSounds.nitro, bikeSounds.switchGear, bikeSounds.sein, bikeSounds.starter})
      StopAudio(s);
    if (bikeSounds.reverse) bikeSounds.reverse->SetEnabled(false);
    PlayEngineSound(false);
    return;
  }
  bool engineOn = !vehicleVisualEffects || vehicleVisualEffects->EngineOn();
  PlayEngineSound(engineOn);

  // Read per frame and not in FixedUpdate, because a key press is reported for one frame and could
  // fall between two physics steps.
  if (activeControl && !bikeSetting.automaticGear) {
    if (Input::GetKeyDown(Keys::GearUp)) ShiftUp();
    if (Input::GetKeyDown(Keys::GearDown)) ShiftDown();
  }

  steer2 = Mathf::LerpAngle(steer2, -steer * bikeSetting.maxSteerAngle, 10.0f * dt);
  // The lean grows with speed up to 100. With steer2 at -20, maxTurn at 1.5 and a speed of 50 the
  // target is -20 * 1.5 * 0.5 = -15 degrees.
  MotorRotation = Mathf::LerpAngle(
      MotorRotation, steer2 * bikeSetting.maxTurn * Mathf::Clamp(speed / 100.0f, 0.0f, 1.0f),
      5.0f * dt);

  // Uses the collider's angle, not the raw input, so the handlebar shows the steering as narrowed
  // by speed.
  if (bikeSetting.bikeSteer && wheels[0].collider)
    bikeSetting.bikeSteer->SetLocalRotation(
        SteerRotation * Quat::AngleAxis(wheels[0].collider->steerAngle(), Vec3::up));

  // The body goes back to its neutral pose and the roll correction below is skipped, so it does
  // not fight the tumbling.
  if (crash) {
    if (bikeSetting.MainBody) bikeSetting.MainBody->SetLocalRotation(Quat::identity);
    Wheelie = 0;
    return;
  }

  // Picks the roll to correct towards: 0 when upright, 180 when tipped past 90 to either side. At
  // a roll of 170 the correction is 180 - 170 = 10 degrees instead of a swing right back over.
  float roll = transform().eulerAngles().z;
  flipRotate = (roll > 90.0f && roll < 270.0f) ? 180.0f : 0.0f;

  Wheelie = Mathf::Clamp(Wheelie, 0.0f, bikeSetting.maxWheelie);
  if (shifting) {
    // The front rises more slowly at speed: at 100 the divisor is 2, giving half of speedWheelie
    // per second. The floor of 0.01 prevents a division by zero.
    Wheelie += bikeSetting.speedWheelie * dt / std::max(speed / 50.0f, 0.01f);
  } else {
    Wheelie = Mathf::MoveTowards(Wheelie, 0.0f, bikeSetting.speedWheelie * 2.0f * 1.3f * dt);
  }

  float localRoll = transform().localEulerAngles().z;
  // Lean and wheelie go to the body model only. The rigidbody receives just the roll correction,
  // so the wheel colliders stay upright beneath a leaning bike.
  deltaRotation1 = Quat::Euler(-Wheelie, 0, flipRotate - localRoll + MotorRotation);
  deltaRotation2 = Quat::Euler(0, 0, flipRotate - localRoll);
  if (myRigidbody) myRigidbody->MoveRotation(myRigidbody->rotation() * deltaRotation2);
  if (bikeSetting.MainBody) bikeSetting.MainBody->SetLocalRotation(deltaRotation1);
}

void BikeControl::FixedUpdate() {
  if (!myRigidbody) return;
  float dt = Time::deltaTime();
  BikeSetting& bs = bikeSetting;
  // A velocity of 10 gives 27, the scale in which the speed limits and gear thresholds are
  // compared. The magnitude carries no direction.
  speed = Vec3::Magnitude(myRigidbody->velocity()) * 2.7f;

  // Constraints and centre of mass change only with the bike's situation.
  int mode = isShowInGarage ? 0 : (crash ? 1 : 2);
  if (mode != constraintMode_) {
    constraintMode_ = mode;
    if (mode == 0) {
      myRigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
      myRigidbody->SetCenterOfMass(Vec3::zero);
    } else if (mode == 1) {
      myRigidbody->SetConstraints(RigidbodyConstraints::None);
      myRigidbody->SetCenterOfMass(Vec3::zero);
    } else {
      // Roll is frozen while riding because two wheels in line would not balance by themselves;
      // Update controls it instead. A crash lifts the constraints so that the bike can fall over.
      myRigidbody->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
      myRigidbody->SetCenterOfMass(bs.shiftCentre);
    }
  }

  // With accel at 0 the wheel loop applies its 3000 holding brake, which keeps a bike without a
  // driver from rolling away.
  if (!activeControl) {
    steer = 0;
    accel = 0;
    shift = false;
    brake = false;
  } else if (controlMode == ControlMode::simple) {
    steer = steerInput;
    accel = throttleInput;
    brake = brakeInput > 0 || handbrakeInput > 0;
    shift = Input::GetKey(Keys::BikeShift) || Input::GetKey(Keys::BikeShiftRight);
    if (crash) {
      steer = 0;
      accel = 0;
      brake = false;
      shift = false;
    }
  } else {
    // A forward value wins over a backward one. Steering moves by at most 0.07 per step, so going
    // from centre to full lock takes 15 steps.
    accel = accelFwd != 0 ? accelFwd : accelBack;
    steer = Mathf::MoveTowards(steer, steerAmount, 0.07f);
  }

  const std::vector<float>& gears = bs.gears;
  int gearCount = int(gears.size());
  // An automatic bike uses gear 0 as reverse, entered from first by pulling back at almost no
  // speed. The upshift also asks for a speed above 10, so high revs at a standstill do not run
  // through the gears.
  if (bs.automaticGear) {
    if (currentGear == 1 && accel < 0 && speed < 1)
      ShiftDown();
    else if (currentGear == 0 && accel > 0 && speed < 5)
      ShiftUp();
    else if (motorRPM > bs.shiftUpRPM && accel > 0 && speed > 10 && !brake)
      ShiftUp();
    else if (motorRPM < bs.shiftDownRPM && currentGear > 1)
      ShiftDown();
  }

  if (speed < 1) Backward = true;
  if (currentGear != 0) Backward = false;
  if (currentGear == 0 && Backward && gearCount > 0 && speed < -10.0f * gears[0]) accel = -accel;

  // Approaches accel * 5500 by a tenth of the gap per step: full throttle from rest gives 550,
  // then 1045. The result caps how fast the driven wheel may turn before its torque is cut.
  wantedRPM = 0.9f * wantedRPM + 0.1f * accel * 5500.0f;

  float rpmSum = 0;
  int driven = 0;
  bool anyGrounded = false;
  for (int i = 0; i < 2; ++i) {
    WheelComponent& w = wheels[i];
    WheelCollider* col = w.collider;
    if (!col) continue;
    bool rear = i == 1;
    if (w.drive) {
      // In neutral, and when braking in the low gears, engine speed comes from the throttle, since
      // the wheel's own speed says nothing about the revs then.
      if (NeutralGear)
        rpmSum += bs.idleRPM * 2.0f * accel;
      else if (brake && currentGear < 2)
        rpmSum += accel * bs.idleRPM;
      else
        rpmSum += col->rpm();
      ++driven;
    }
    // Switches only on a mismatch: a crash turns the collider off, and the end of the crash turns
    // it on again.
    if (col->enabled() == crash) col->SetEnabled(!crash);

    // The brake alone acts on the rear wheel, while a negative accel brakes both.
    if ((brake || accel < 0) && (rear || accel < 0)) {
      if (brake && accel > 0)
        slip = Ease(slip, bs.slipBrake, accel * 0.01f);
      else
        slip = Ease(slip, 1.0f, speed > 1 ? 0.002f : 0.02f);
      wantedRPM = 0;
      col->SetBrakeTorque(bs.brakePower);
      w.rotation = w_rotate;
    } else {
      col->SetBrakeTorque(accel == 0 ? 3000.0f : 0.0f);
      slip = Ease(slip, 1.0f, 0.02f);
      w_rotate = w.rotation;
    }

    if (rear) {
      // A higher slip lowers the rear tyre's grip: at 2 the stiffness is halved and the back can
      // slide out. The floor keeps the division defined.
      float k = bs.stiffness / std::max(slip, 0.01f);
      WheelFrictionCurve f = col->forwardFriction();
      f.stiffness = k;
      col->SetForwardFriction(f);
      WheelFrictionCurve s = col->sidewaysFriction();
      s.stiffness = k;
      col->SetSidewaysFriction(s);
    }

    // Power shift; evaluated in both wheel passes.
    if (shift && currentGear > 1 && speed > 50 && shifmotor) {
      shifting = true;
      // powerShift is the boost reserve. Once it is empty shifmotor blocks the boost until the
      // reserve has climbed past 20. With both wheel passes counted it drains by 20 and refills by
      // 10 a second, so a full 100 lasts about five seconds.
      if (powerShift == 0) shifmotor = false;
      powerShift = Mathf::MoveTowards(powerShift, 0.0f, 10.0f * dt);
      if (AudioSource* n = bikeSounds.nitro) {
        n->SetVolume(Mathf::MoveTowards(n->volume(), 1.0f, 10.0f * dt));
        if (!n->isPlaying()) PlayAudio(n);
      }
      curTorque = powerShift > 0 ? bs.shiftPower : bs.bikePower;
    } else {
      shifting = false;
      if (powerShift > 20) shifmotor = true;
      if (AudioSource* n = bikeSounds.nitro) {
        n->SetVolume(Mathf::MoveTowards(n->volume(), 0.0f, 2.0f * dt));
        if (n->volume() <= 0) StopAudio(n);
      }
      powerShift = Mathf::MoveTowards(powerShift, 100.0f, 5.0f * dt);
      curTorque = bs.bikePower;
    }

    // Revolutions per minute times 360 / 60 are degrees per second, so 60 rpm is one full turn a
    // second. The remainder keeps the angle from growing without end.
    w.rotation = std::fmod(w.rotation + dt * col->rpm() * 360.0f / 60.0f, 360.0f);
    if (w.wheel) w.wheel->SetLocalRotation(Quat::Euler(w.rotation, 0, 0));

    WheelHit hit;
    bool touching = col->isActiveAndEnabled() && col->GetGroundHit(hit);
    float travel = bikeWheels.setting.Distance;
    // During a wheelie the front wheel counts as off the ground although its collider may still
    // touch, because only the body model is raised.
    if (touching && (rear || Wheelie == 0)) {
      Vector3 centre = col->transform().TransformPoint(col->center());
      // How far the suspension hangs out, measured along the bike's up axis. A centre 0.5 above
      // the contact with a radius of 0.3 gives 0.2, so the axle sits 0.2 below its rest height.
      float extension = glm::dot(centre - hit.point, transform().up()) - col->radius();
      if (w.axle) {
        Vector3 lp = w.axle->localPosition();
        lp.y = Mathf::Clamp(w.startPos.y - extension, w.startPos.y - travel, w.startPos.y + travel);
        w.axle->SetLocalPosition(lp);
      }
      myRigidbody->SetAngularDrag(crash ? 0.0f : 10.0f);
      // grounded ends up with the state of the last wheel visited; anyGrounded remembers a contact
      // of either one, which the airborne test needs.
      grounded = true;
      anyGrounded = true;
    } else {
      grounded = false;
      if (w.axle) {
        Vector3 lp = w.axle->localPosition();
        lp.y = w.startPos.y - travel;
        w.axle->SetLocalPosition(lp);
      }
    }
  }
  if (!anyGrounded && wheels[0].collider && wheels[1].collider) {
    // Airborne: pull the bike back down.
    myRigidbody->SetCenterOfMass({0, 0.2f, 0});
    // Matches no mode, so the next step applies constraints and centre of mass again after this
    // override.
    constraintMode_ = -1;
    myRigidbody->SetAngularDrag(1.0f);
    myRigidbody->AddForce(Vec3::up * -10000.0f);
  }

  float average = driven >= 2 ? rpmSum / float(driven) : rpmSum;
  // A gear outside the table gives a ratio of 0 and so no new drive torque.
  float ratio = currentGear >= 0 && currentGear < gearCount ? gears[size_t(currentGear)] : 0.0f;
  // Takes in 5 percent of the new value per step: a wheel at 400 rpm with a ratio of 10 aims at
  // 4000, which moves 3000 to 3050.
  motorRPM = std::fabs(average * ratio) * 0.05f + motorRPM * 0.95f;
  // Falling back to 5200 instead of holding 5500 makes the engine flutter at its limit.
  if (motorRPM > 5500) motorRPM = 5200;
  // Each entry covers one step of revs; if the step were 250, then 1100 rpm would use entry 4.
  // Revs past the end use the last entry.
  int idx = Mathf::Clamp(int(std::floor(motorRPM / efficiencyTableStep)), 0,
                         int(efficiencyTable.size()) - 1);
  float efficiency = efficiencyTable.empty() ? 1.0f : efficiencyTable[size_t(idx)];

  for (WheelComponent& w : wheels) {
    if (!w.drive || !w.collider) continue;
    WheelCollider* col = w.collider;
    if (std::fabs(col->rpm()) > std::fabs(wantedRPM) || brake || accel == 0 || NeutralGear) {
      col->SetMotorTorque(0);
      continue;
    }
    // Nine tenths of the previous torque carry over: a constant share of 100 gives 100, 190, 271
    // and so on towards 1000.
    float torque = curTorque * ratio * efficiency + 0.9f * col->motorTorque();
    // The torque builds up step by step to far more than a tyre can put
    // down, and a spinning tyre grips only half as well as a rolling one, so
    // traction control holds it at the peak grip, and under the grip of a
    // spinning tyre until the wheel is back with the road.
    WheelHit hit;
    if (col->GetGroundHit(hit)) {
      const WheelFrictionCurve& f = col->forwardFriction();
      float s = std::fabs(hit.forwardSlip);
      float mu = s <= f.extremumSlip ? f.extremumValue : 0.9f * f.Evaluate(s);
      // Load times friction times radius is the torque the tyre can pass on: 1000 * 1 * 1.5 * 0.3
      // = 450. The clamp works in both directions.
      float grip = hit.force * mu * f.stiffness * col->radius();
      torque = Mathf::Clamp(torque, -grip, grip);
    }
    bool forwardGear = currentGear > 0;
    float limit = forwardGear ? bs.LimitForwardSpeed : bs.LimitBackwardSpeed;
    if (speed < limit) {
      col->SetMotorTorque(torque);
    } else {
      col->SetMotorTorque(0);
      // Cutting the drive would not slow a bike going downhill, so it is braked too. The wheel
      // loop sets the brake anew on the next step.
      col->SetBrakeTorque(2000);
    }
  }

  for (WheelComponent& w : wheels) {
    if (!w.collider) continue;
    // Steering narrows as speed rises: with a maximum angle of 30 the full lock holds up to speed
    // 30 and is halved to 15 degrees at 60. The lower bound of 1 stops slow riding from widening
    // it.
    float narrow = Mathf::Clamp(speed / std::max(bs.maxSteerAngle, 1.0f), 1.0f,
                                std::max(bs.maxSteerAngle, 1.0f));
    w.collider->SetSteerAngle(steer * w.maxSteer / narrow);
  }

  EngineSounds();
}

void BikeControl::EngineSounds() {
  BikeSetting& bs = bikeSetting;
  BikeSounds& s = bikeSounds;
  bool engineOn = Occupied() && (!vehicleVisualEffects || vehicleVisualEffects->EngineOn());
  if (engineOn) {
    EnsureLoop(s.IdleEngine);
    EnsureLoop(s.LowEngine);
    EnsureLoop(s.HighEngine);
  } else {
    StopAudio(s.IdleEngine);
    StopAudio(s.LowEngine);
    StopAudio(s.HighEngine);
  }
  // The floor of 1 avoids a division by zero when both rev settings are equal.
  float span = std::max(bs.shiftUpRPM - bs.idleRPM, 1.0f);
  // Gives 1.2 at idle revs and 2.2 at the upshift point; well below idle it rests at 1, which
  // selects the idle mix further down.
  Pitch = Mathf::Clamp((motorRPM - bs.idleRPM) / span + 1.2f, 1.0f, 10.0f);
  shiftTime = Mathf::MoveTowards(shiftTime, 0.0f, 0.1f);
  auto vol = [](AudioSource* a) { return a ? a->volume() : 0.0f; };
  auto setVol = [](AudioSource* a, float v) {
    if (a) a->SetVolume(v);
  };
  if (Pitch != 1.0f && currentGear != 0) {
    setVol(s.IdleEngine, Ease(vol(s.IdleEngine), 1.8f - Pitch, 0.1f));
    // PitchDelay still holds the previous step's pitch, so this asks whether the revs are rising.
    // After a shift the low loop plays until shiftTime runs out, about 10 steps after an upshift
    // and 20 after a downshift.
    if ((Pitch > PitchDelay || accel > 0) && shiftTime == 0) {
      setVol(s.HighEngine, Ease(vol(s.HighEngine), 1.0f, 0.2f));
      setVol(s.LowEngine, Ease(vol(s.LowEngine), 0.0f, 0.2f));
    } else {
      setVol(s.HighEngine, Ease(vol(s.HighEngine), 0.0f, 0.2f));
      setVol(s.LowEngine, Ease(vol(s.LowEngine), 1.0f, 0.2f));
    }
    if (s.HighEngine) s.HighEngine->SetPitch(Pitch);
    if (s.LowEngine) s.LowEngine->SetPitch(Pitch);
    PitchDelay = Pitch;
  } else {
    setVol(s.IdleEngine, Ease(vol(s.IdleEngine), 1.0f, 0.1f));
    setVol(s.LowEngine, Ease(vol(s.LowEngine), 0.5f, 0.1f));
    setVol(s.HighEngine, Ease(vol(s.HighEngine), 0.0f, 0.1f));
  }
}

// In a manual gearbox, gear 0 means neutral while NeutralGear is set and reverse while it is not,
// so going up runs reverse, neutral, first. An automatic goes from 0 straight to 1.
void BikeControl::ShiftUp() {
  float now = Time::timeSinceLevelLoad();
  if (now < shiftDelay) return;
  int top = int(bikeSetting.gears.size()) - 1;
  if (currentGear >= top) return;
  if (bikeSetting.automaticGear || currentGear > 0) {
    ++currentGear;
  } else if (NeutralGear) {  // manual, out of neutral into first
    currentGear = 1;
    NeutralGear = false;
  } else {  // manual, out of reverse into neutral
    NeutralGear = true;
  }
  shiftTime = 1;
  // The time from which a shift in either direction is accepted again: one second after an
  // upshift, 0.1 after a downshift.
  shiftDelay = now + 1.0f;
  PlayAudio(bikeSounds.switchGear);
}

void BikeControl::ShiftDown() {
  float now = Time::timeSinceLevelLoad();
  if (now < shiftDelay) return;
  // Reverse is the lowest step, but neutral shares its gear number and may still go down.
  if (currentGear <= 0 && !NeutralGear) return;
  if (bikeSetting.automaticGear) {
    --currentGear;
  } else if (currentGear == 0) {  // neutral into reverse
    NeutralGear = false;
  } else if (currentGear >= 2) {
    --currentGear;
  } else {  // first into neutral
    currentGear = 0;
    NeutralGear = true;
  }
  shiftTime = 2;
  shiftDelay = now + 0.1f;
  PlayAudio(bikeSounds.switchGear);
}

void BikeControl::ResetVehicle() {
  if (GameObject* respawn = world().FindWithTag("Respawn")) {
    // Set 1.6 above the respawn point so the bike drops onto the ground. Local positions are
    // copied, so both objects need the same parent space.
    transform().SetLocalPosition(respawn->transform().localPosition() + Vec3::up * 1.6f);
    transform().SetLocalRotation(respawn->transform().localRotation());
  }
  // Without this the bike would carry its old motion to the new place.
  if (myRigidbody) {
    myRigidbody->SetVelocity(Vec3::zero);
    myRigidbody->SetAngularVelocity(Vec3::zero);
  }
}

// Stops the bike once without holding it: while control is active, the next FixedUpdate reads the
// input again.
void BikeControl::ForceStop() {
  if (myRigidbody) {
    myRigidbody->SetVelocity(Vec3::zero);
    myRigidbody->SetAngularVelocity(Vec3::zero);
  }
  steer = 0;
  accel = 0;
  shift = false;
  brake = false;
  motorRPM = 0;
}

void BikeControl::OnCollisionEnter(Collision&) { PlayAudio(bikeSounds.lowCrash); }

// Acts only on a change, since Update calls it every frame.
void BikeControl::PlayEngineSound(bool on) {
  if (mSK_Camera_RES && mSK_Camera_RES->activeSelf() != on) mSK_Camera_RES->SetActive(on);
}

void BikeControl::PlaySeinSound(bool on) {
  AudioSource* s = bikeSounds.sein;
  if (!s) return;
  if (on) {
    if (!s->isPlaying()) s->Play();
  } else {
    s->Stop();
  }
}

float BikeControl::GetSeinAudioLength() const {
  AudioSource* s = bikeSounds.sein;
  // Half a second stands in when there is no source or clip, so a caller always gets a usable
  // duration.
  return s && s->clip() ? s->clip()->length() : 0.5f;
}

void BikeControl::PlayHornSound(bool on) {
  if (bikeSounds.horn && bikeSounds.horn->enabled() != on) bikeSounds.horn->SetEnabled(on);
}

void BikeControl::PlayReverseSound(bool on) {
  if (bikeSounds.reverse && bikeSounds.reverse->enabled() != on) bikeSounds.reverse->SetEnabled(on);
}

void BikeControl::PlaySirineManualSound(bool on, int index) {
  AudioSource* s = bikeSounds.sirineManual;
  // An index outside the clip list changes nothing, so switching the siren off needs a valid index
  // as well.
  if (!s || index < 0 || index >= int(bikeSounds.sirineClips.size())) return;
  if (s->clip() != bikeSounds.sirineClips[size_t(index)])
    s->SetClip(bikeSounds.sirineClips[size_t(index)]);
  if (s->enabled() != on) s->SetEnabled(on);
}

void BikeControl::PlaySirineAutoSound(bool on, int index) {
  AudioSource* s = bikeSounds.sirineAuto;
  if (!s || index < 0 || index >= int(bikeSounds.sirineClips.size())) return;
  // Switched off before the clip is set, so each call restarts the siren; the manual one keeps
  // running when called again with the same clip.
  s->SetEnabled(false);
  s->SetClip(bikeSounds.sirineClips[size_t(index)]);
  if (on) s->SetEnabled(true);
}

void BikeControl::PlayStarterSound(bool on) {
  if (!bikeSounds.starter) return;
  if (on)
    bikeSounds.starter->Play();
  else
    bikeSounds.starter->Stop();
}

float BikeControl::GetStarterAudioLength() const {
  AudioSource* s = bikeSounds.starter;
  return s && s->clip() ? s->clip()->length() : 1.0f;
}

void BikeControl::StopAudio(AudioSource* source) {
  if (source && source->isPlaying()) source->Stop();
}

void BikeControl::PlayAudio(AudioSource* source) {
  if (source) source->Play();
}

}  // namespace ronda
