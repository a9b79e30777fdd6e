#pragma once
// Everything the driver switches on the vehicle body: brake lights, turn
// signals ("sein") and hazard, headlights (near, far, flash), the light bar
// ("sirine" lights), horn ("claxon"), six siren tones held or latched, engine
// start and stop, the mirror ("spion"), wipers, reverse beeper and the
// steering wheel. It also applies liveries, makes the body paintable, shows
// the team marker online, paints a busted vehicle black and prepares the
// vehicles of other players. Online, the states travel as remote calls.
//
// Sounds go to the kit's car audio (cars) or to BikeControl (motorbikes).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/kits/vehicle/vehicle_audio.h"
#include "game/core/game_types.h"
#include "game/vehicles/vehicle_fx_links.h"

namespace ronda {

class BikeControl;
class Camera;
class GameObject;
class Light;
class Material;
class Projector;
class Renderer;
class Rigidbody;
class Texture;
class Transform;
class VehicleController;
class VehicleStandardInput;
class VehicleViewConfig;

/// One lamp group: renderers, the material slot of each that is the lamp, and
/// the group's lens flares.
struct MaterialSetup {
  std::vector<Renderer*> renderers;
  std::vector<int> indexes;
  IVehicleFlares* flareAdjustment = nullptr;

  void SetMaterialEmission(float emission);
  void SetMaterialIntensity(float intensity);
  void SetMaterialOffset(float x, float y);
  void SetMaterialTexture(std::shared_ptr<Texture> texture);
  void SetMaterialColor(float r, float g, float b, float a);
  /// The lamp material of entry i (made unique to its renderer), or null.
  Material* MaterialAt(size_t i) const;
  void SetFlares(bool on) const {
    if (flareAdjustment) flareAdjustment->SetFlaresOnOff(on);
  }
};

class VehicleVisualEffects : public Component, public VehicleAudioHost, public ILiveryTarget {
 public:
  static constexpr int kSirenTones = 6;

  // --- tuning and scene wiring -------------------------------------------------
  bool isMotorbike = false;
  int vehicleIndex = 0;
  MaterialSetup windowRenderer, brakeRenderer, nightRenderer, seinLeftRenderer, seinRightRenderer,
      sirineRenderer, spionRenderer, bodyRenderer;
  /// Renderers of the painted body; material slot 0 carries the livery.
  std::vector<Renderer*> liveryRenderers;
  Transform* steeringWheel = nullptr;
  float degreesOfRotation = 420.0f;
  Vector3 angles{0, 0, 0};
  bool brakes = false, prevBrakes = false;
  /// Throws the headlight beam on the road.
  Projector* headLightProjector = nullptr;
  /// Spot lights switched and shaped with the projector (may be empty).
  std::vector<Light*> headLightBeams;
  bool headlightOn = false, warningLightOn = false;
  Transform* enterCarTrans = nullptr;
  Transform* driveCarTrans = nullptr;
  bool vehicleOccupied = false;
  Camera* spionCamera = nullptr;
  int spionDayMask = -1, spionNightMask = -1;
  /// The rain layer on the windscreen.
  GameObject* wiperGlass = nullptr;
  std::vector<IWiperArm*> rotateWipers;
  GameObject* interior = nullptr;
  GameObject* fakeDriver = nullptr;
  /// Team marker: child 0 police, child 1 bad guy.
  Transform* indicator = nullptr;
  bool blinkSein = false;
  bool engineStarterOn = true;

  // --- found when enabled --------------------------------------------------------
  VehicleController* vehicleController = nullptr;
  VehicleStandardInput* vehicleStandardInput = nullptr;
  VehicleAudio* vehicleAudio = nullptr;
  VehicleViewConfig* vehicleViewConfig = nullptr;
  Rigidbody* myRigidbody = nullptr;
  BikeControl* bikeControl = nullptr;
  IVehiclePaintable* paintable = nullptr;
  IVehiclePaintableTexture* paintableTexture = nullptr;
  /// The remote-call sender; found on the vehicle when enabled if not set. Null: offline.
  IVehicleFxNet* net = nullptr;

  // --- switched state -------------------------------------------------------------
  int sirineSoundIndex = 0;
  bool sirineSoundOn = false;
  int headLightIndex = 0;
  bool spionOn = false, wiperOn = false;
  bool seinLeftOn = false, seinRightOn = false, seinHazardOn = false;
  bool claxon = false;
  bool sirineLightOn = false;
  std::array<bool, kSirenTones> sirineAutoSoundOn{};
  int hornIndex = 0;
  bool hornOn = false;
  int team = 0;

  // --- properties -----------------------------------------------------------------
  Vector3 SteeringAngles() const { return angles; }
  void SetSteeringAngles(const Vector3& a) { angles = a; }
  bool BrakesLightOn() const { return brakes; }
  void SetBrakesLightOn(bool on) { brakes = on; }
  bool HeadlightOn() const { return headlightOn; }
  void SetHeadlightOn(bool on) { headlightOn = on; }
  bool WarningLightOn() const { return warningLightOn; }
  void SetWarningLightOn(bool on) { warningLightOn = on; }
  int SirineSoundIndex() const { return sirineSoundIndex; }
  bool SirineSoundOn() const { return sirineSoundOn; }
  int HeadlightIndex() const { return headLightIndex; }
  bool SpionOn() const { return spionOn; }
  bool WiperOn() const { return wiperOn; }
  bool SeinLeftOn() const { return seinLeftOn; }
  void SetSeinLeftOn(bool on) { seinLeftOn = on; }
  bool SeinRightOn() const { return seinRightOn; }
  void SetSeinRightOn(bool on) { seinRightOn = on; }
  bool SeinHazardOn() const { return seinHazardOn; }
  void SetSeinHazardOn(bool on) { seinHazardOn = on; }
  bool Claxon() const { return claxon; }
  void SetClaxon(bool on) { claxon = on; }
  bool SirineLightOn() const { return sirineLightOn; }
  const std::array<bool, kSirenTones>& SirineAutoSoundOn() const { return sirineAutoSoundOn; }
  bool VehicleOccupied() const { return vehicleOccupied; }
  void SetVehicleOccupied(bool on) { vehicleOccupied = on; }
  /// Not occupied and the player owns this vehicle.
  bool CanEnterCar() const;
  /// Occupied, slower than 5 km/h and the handbrake toggle on.
  bool CanExitCar() const;
  bool HandbrakeOn() const;
  bool ReverseOn() const;
  bool EngineOn() const;
  /// The car audio's simulated gear (0 without one).
  int GearCar() const;
  int CameraIndex() const;
  /// Signed speed in km/h (a motorbike's own speed figure).
  float GetVehicleSpeed() const;
  /// Whether the light-bar animation is running.
  bool LightBarRunning() const;
  /// The light-bar pattern shown now (0 when off).
  int LightBarPatternIndex() const { return lightPattern_; }

  // --- operations other parts call ------------------------------------------------
  void SetLivery(std::shared_ptr<Texture> texture);
  /// A built-in texture resource ("Textures/<livery>") or a picture file's path.
  void SetLivery(const std::string& texture) override;
  void SetVehiclePaintable(bool canPaint);
  void SaveSkinCreation(const std::string& liveryName);
  void EnableWiperRender(bool show);
  void EnterExitCarSetup(bool isEnter) { vehicleOccupied = isEnter; }
  /// Prepares a vehicle driven by another player.
  void SetVehicleEffects();
  /// Sends the local player's team to every client's copy of this vehicle.
  void SetPlayerIndicator();
  void SetVehicleBustedColorSkin();
  /// Puts the headlight projector (and beams) in the far or near beam's pose and shape.
  void PlaceProjector(bool farBeam);

  // --- remote-call handlers (run on every receiving instance) ----------------------
  void RPC_BrakingSetup(bool value);
  void RPC_WarningLightSetup(bool value);
  void RPC_HeadLightSetup(bool on, int index);
  void RPC_SeinSetup(bool left, bool right, bool hazard);
  void RPC_SirineSetup(bool on);
  void RPC_ClaxonSetup(bool value);
  void RPC_WiperSetup(bool on);
  void RPC_SirineManualSetup(int index, bool on);
  void RPC_SirineAutoSetup(int index);
  void RPC_SirineAutoNextSetup(bool on);
  void RPC_CarReverse(bool reverse);
  void RPC_SetPlayerIndicator(int otherTeam);
  /// Runs the handler named `rpcName`; false (nothing done) for an unknown
  /// name or arguments of the wrong number or kind (flags must arrive as bool,
  /// indices as int). The caller has checked that the sender owns the vehicle.
  bool ReceiveRpc(const std::string& rpcName, const std::vector<VehicleFxArg>& args);

  // --- VehicleAudioHost ------------------------------------------------------------
  bool AudioVehicleOccupied() const override { return vehicleOccupied; }
  bool AudioEngineOn() const override { return EngineOn(); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  // Per-frame features.
  void SteeringWheel();
  void BrakeLights(bool online, bool mine);
  void Signals(bool online, bool mine);
  void Headlights(bool online, bool mine);
  void LightBar(bool online, bool mine);
  void Horn(bool online, bool mine);
  void EngineStart();
  void Mirror();
  void Wiper(bool online, bool mine);
  void Reverse(bool online, bool mine);
  void SirensOffline();
  void SirensOnline();
  void HeadlightIntensity();

  // Set-ups shared by the offline path and the handlers.
  void ApplyBrakeLights();
  void SeinSetup();
  void HeadlightSwitch();
  void SwitchBeam(bool on);
  void SirineSetup();
  void WiperSwitch();
  void SirineLatch(int index);
  void SirineNext();
  void SetIsSirineOn(bool on);

  Routine BlinkRoutine(int which);  // 0 left, 1 right, 2 hazard
  Routine LightRoutine();
  Routine EngineStartRoutine();

  void Send(const char* rpc, VehicleFxTarget target, std::vector<VehicleFxArg> args);

  // Sound operations of the car audio or the motorbike.
  void PlaySeinSound(bool on);
  float GetSeinAudioLength() const;
  void PlayHornSound(bool on);
  void PlayStarterSound(bool on);
  float GetStarterAudioLength() const;
  void PlayEngineSound(bool on);
  void PlayReverseSound(bool on);
  void PlaySirineManualSound(bool on, int index);
  void PlaySirineAutoSound(bool on, int index);
  void SetEngineFlag(bool on);

  RoutineHandle blinkLeft_, blinkRight_, blinkHazard_, lightRoutine_, engineRoutine_;
  int lightPattern_ = 0;
};

/// Switches a vehicle's headlights to the near beam, the light bar and its
/// left signal on, as a parked patrol car at night shows them (for showcases
/// and screenshots). Call it once the vehicle is built (outside its build
/// scope); works on any object carrying VehicleVisualEffects.
void ShowcaseVehicleLights(GameObject& vehicle);

}  // namespace ronda
