#pragma once
// The four components that feed the engine-sound kit from the vehicle physics
// and choose which of its instances is heard: OrvikToRes (desktop kit, cars),
// OrvikToResMob (mobile kit, cars), MSKToRES_Mobile (mobile kit, motorbikes)
// and MSK_Camera_RES (exterior or helmet instance by camera view).
//
// They sit on the vehicle's engine-sound object (or its children), which the
// vehicle switches on only while it is occupied and its engine runs.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace ronda {

class AudioSource;
class BikeControl;
class GameObject;
class EngineSound;
class EngineSoundLite;
class VehicleAudio;
class VehicleController;
class VehicleVisualEffects;

enum class ReleaseGasPedal { True = 0, False = 1 };

class OrvikToRes : public Component {
 public:
  EngineSound* res = nullptr;
  VehicleAudio* va = nullptr;
  VehicleController* vc = nullptr;
  ReleaseGasPedal ReleaseGasPedalAtShifting = ReleaseGasPedal::True;
  float waitAtShifting = 0.2f;
  int lastGear = 0;
  bool gearChanging = false;
  GameObject* car = nullptr;

  void ReleasePedalSetting();

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  Routine Shifting(float seconds);
  float waitCopy_ = 0.2f;
  float wait_ = 0.2f;  // the prepared wait
  RoutineHandle shiftRoutine_;
};

class OrvikToResMob : public Component {
 public:
  EngineSoundLite* res_mob = nullptr;
  VehicleAudio* va = nullptr;
  VehicleController* vc = nullptr;
  /// A silent clip that replaces the car audio's own engine loop.
  AudioClipPtr noneClip;
  int lastGear = 0;
  bool gearChanging = false;
  GameObject* car = nullptr;
  float waitAtShifting = 0.2f;
  /// Engine-speed change rates while the handbrake holds the car, rpm per second.
  float accelerationSpeed = 1000;
  float decelerationSpeed = 1200;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  Routine Shifting(float seconds);
  float waitCopy_ = 0.2f;
  float wait_ = 0.2f;
  RoutineHandle shiftRoutine_;
};

class MSKToRES_Mobile : public Component {
 public:
  BikeControl* msk = nullptr;
  float gasPedalSensity = 0.01f;
  EngineSoundLite* resMob = nullptr;
  int currentSavedGear = 0;
  GameObject* bike = nullptr;
  AudioSource* highEngine = nullptr;
  AudioSource* lowEngine = nullptr;
  AudioSource* idleEngine = nullptr;
  /// How long the kit hears a gear change before the new gear counts.
  float waitAtShifting = 0.2f;

 protected:
  void Start() override;
  void Update() override;

 private:
  float shiftingFor_ = -1;  // time into the current gear change, -1 when none
};

class MSK_Camera_RES : public Component {
 public:
  VehicleVisualEffects* vehicleEffects = nullptr;
  GameObject* exteriorRES = nullptr;
  GameObject* helmetRES = nullptr;
  int helmetCameraID = 2;
  int currentCam = 0;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace ronda
