#pragma once
// The police motorbike's physics controller: two wheel colliders built from
// the wheel and axle objects (front steered, rear driven), a six-step gearbox
// with an engine-efficiency curve, braking with a rear-wheel skid, a
// nitro-like power shift with wheelie, a body kept upright while the visible
// body leans into turns, the bike's own sound sources and the sound operations
// the car audio offers for cars.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class AudioSource;
class GameObject;
class Rigidbody;
class Transform;
class VehicleVisualEffects;
class WheelCollider;

/// Empty marker of the motorbike template.
class BikeAnimator : public Component {};

class BikeControl : public Component {
 public:
  enum class ControlMode { simple = 1, touch = 2 };

  struct ConnectWheel {
    Transform* wheelFront = nullptr;
    Transform* wheelBack = nullptr;
    Transform* AxleFront = nullptr;
    Transform* AxleBack = nullptr;
  };
  struct WheelSetting {
    float Radius = 0.3f;
    float Weight = 1000.0f;
    float Distance = 0.2f;  // suspension travel
  };
  struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
  };
  /// Rider hand and foot targets for the rider's inverse kinematics.
  struct BikePosition {
    Transform* leftHand = nullptr;
    Transform* rightHand = nullptr;
    Transform* leftFoot = nullptr;
    Transform* rightFoot = nullptr;
  };
  struct BikeSounds {
    AudioSource* IdleEngine = nullptr;
    AudioSource* LowEngine = nullptr;
    AudioSource* HighEngine = nullptr;
    AudioSource* lowCrash = nullptr;
    AudioSource* nitro = nullptr;
    AudioSource* switchGear = nullptr;
    AudioSource* sein = nullptr;
    AudioSource* reverse = nullptr;
    AudioSource* horn = nullptr;
    AudioSource* sirineAuto = nullptr;
    AudioSource* sirineManual = nullptr;
    std::vector<AudioClipPtr> sirineClips;
    AudioClipPtr claxonClip;
    AudioSource* starter = nullptr;
  };
  struct HitGround {
    std::string tag = "street";
    bool grounded = false;
    AudioClipPtr brakeSound;
    AudioClipPtr groundSound;
    Color brakeColor;
  };
  struct BikeSetting {
    bool showNormalGizmos = false;
    std::vector<HitGround> hitGround{HitGround{}};
    GameObject* bikerMan = nullptr;
    GameObject* cameraSwitchView = nullptr;
    Transform* MainBody = nullptr;
    Transform* bikeSteer = nullptr;
    float maxWheelie = 40;
    float speedWheelie = 30;
    float slipBrake = 3;
    float springs = 35000;
    float dampers = 4000;
    float bikePower = 120;
    float shiftPower = 150;
    float brakePower = 8000;
    Vector3 shiftCentre{0, -0.6f, 0};
    float maxSteerAngle = 30;
    float maxTurn = 1.5f;
    float shiftDownRPM = 1500;
    float shiftUpRPM = 4000;
    float idleRPM = 700;
    float stiffness = 1;
    bool automaticGear = true;
    std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
    float LimitBackwardSpeed = 60;
    float LimitForwardSpeed = 220;
  };
  struct WheelComponent {
    Transform* wheel = nullptr;
    Transform* axle = nullptr;
    WheelCollider* collider = nullptr;
    Vector3 startPos{0, 0, 0};
    float rotation = 0;
    float maxSteer = 0;
    bool drive = false;
    float pos_y = 0;
  };

  ControlMode controlMode = ControlMode::simple;
  bool activeControl = true;
  BikeWheels bikeWheels;
  BikePosition bikePosition;
  BikeSounds bikeSounds;
  BikeSetting bikeSetting;

  Quaternion SteerRotation = Quat::identity;
  bool grounded = true;
  float MotorRotation = 0;
  bool crash = false;
  float steer = 0, steerInput = 0;
  bool brake = false;
  float brakeInput = 0, handbrakeInput = 0;
  float slip = 1;
  bool Backward = false;
  float steer2 = 0;
  float accel = 0, throttleInput = 0;
  bool shifmotor = true;
  float curTorque = 100;
  float powerShift = 100;
  bool shift = false;
  float flipRotate = 0;
  /// Rigid-body speed in m/s times 2.7; every speed threshold uses this unit.
  float speed = 0;
  std::vector<float> efficiencyTable{0.6f,  0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f,
                                     1.0f,  0.95f, 0.8f, 0.7f,  0.6f, 0.5f,  0.45f, 0.4f,
                                     0.36f, 0.33f, 0.3f, 0.2f,  0.1f, 0.05f};
  float efficiencyTableStep = 250;
  float shiftDelay = 0, Pitch = 1, PitchDelay = 0, shiftTime = 0;
  int currentGear = 0;  // 0 = reverse
  bool NeutralGear = true;
  float motorRPM = 0, wantedRPM = 0, w_rotate = 0;
  Rigidbody* myRigidbody = nullptr;
  bool shifting = false;
  float Wheelie = 0;
  Quaternion deltaRotation1 = Quat::identity, deltaRotation2 = Quat::identity;
  float accelFwd = 0, accelBack = 0, steerAmount = 0;
  WheelComponent wheels[2];
  bool isShowInGarage = false;
  VehicleVisualEffects* vehicleVisualEffects = nullptr;
  /// The engine-sound object (the child carrying MSK_Camera_RES).
  GameObject* mSK_Camera_RES = nullptr;

  void ResetVehicle();
  void ForceStop();
  void ShiftUp();
  void ShiftDown();

  void PlayEngineSound(bool on);
  void PlaySeinSound(bool on);
  float GetSeinAudioLength() const;
  void PlayHornSound(bool on);
  void PlayReverseSound(bool on);
  void PlaySirineManualSound(bool on, int index);
  void PlaySirineAutoSound(bool on, int index);
  void PlayStarterSound(bool on);
  float GetStarterAudioLength() const;
  static void StopAudio(AudioSource* source);
  static void PlayAudio(AudioSource* source);

  /// Whether a driver sits on it (the effects component says; none: always).
  bool Occupied() const;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  void CreateWheel(int index, Transform* mesh, Transform* axle, bool drive, float maxSteer);
  void EngineSounds();
  int constraintMode_ = -1;
};

}  // namespace ronda
