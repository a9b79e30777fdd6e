#pragma once
// What the vehicle's lights and sirens need from parts of the game built
// elsewhere: the network sending, the lamp groups' lens flares, the sky, the
// wiper arms, the mesh-painting kit, the rider dummy and the garage. Each is a
// small interface its owner implements, or a hook its owner installs; absent
// ones are skipped.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.h"

namespace ronda {

class LensFlare;
class Texture;
class VehicleEvents;

// --- network ---------------------------------------------------------------------

/// Who receives a remote call: everybody including the sender, or the others.
enum class VehicleFxTarget { All, Others };

/// An argument of a light or siren remote call (they carry only flags and indices).
using VehicleFxArg = std::variant<bool, int>;

/// The send side of the vehicle's remote calls. The networked vehicle
/// implements it on the vehicle; offline there is none and nothing is sent.
/// The service delivers a call by name to VehicleVisualEffects::ReceiveRpc on
/// every receiving instance (for All, the sender's own instance too).
class IVehicleFxNet {
 public:
  virtual ~IVehicleFxNet() = default;
  virtual void Send(const std::string& rpcName, VehicleFxTarget target,
                    const std::vector<VehicleFxArg>& args) = 0;
  /// The local player's "Team" property (0 bad guy, 1 police).
  virtual int LocalPlayerTeam() const { return 1; }
  /// The running match is a chase (the team markers differ only there).
  virtual bool MatchIsChase() const { return false; }
};

// --- lens flares -----------------------------------------------------------------

/// The lens flares of one lamp group as the light logic switches them. The
/// flare brightness adjuster (LensFlareAdjustment) implements it; so does the
/// plain VehicleFlareSet below.
class IVehicleFlares {
 public:
  virtual ~IVehicleFlares() = default;
  /// Every flare of the holder on or off.
  virtual void SetFlaresOnOff(bool on) = 0;
  /// One flare of the left (`left`) or the right list on or off.
  virtual void SetFlaresLeftRightOnOff(bool left, bool on, int index) = 0;
  virtual void SetBrightness(float brightness) = 0;
  /// Whether the first flare of the holder is on (false without flares).
  virtual bool FirstFlareEnabled() const = 0;
  /// Length of the left list (the light bar animates left k with right k).
  virtual int LeftFlareCount() const = 0;
};

/// A holder of lens flares that only switches them (no brightness by angle).
class VehicleFlareSet : public Component, public IVehicleFlares {
 public:
  std::vector<LensFlare*> lensFlares;
  std::vector<LensFlare*> leftFlares;
  std::vector<LensFlare*> rightFlares;

  void SetFlaresOnOff(bool on) override;
  void SetFlaresLeftRightOnOff(bool left, bool on, int index) override;
  void SetBrightness(float brightness) override;
  bool FirstFlareEnabled() const override;
  int LeftFlareCount() const override { return int(leftFlares.size()); }
};

// --- world -----------------------------------------------------------------------

/// The city's day/night manager as vehicles see it.
class IVehicleSky {
 public:
  virtual ~IVehicleSky() = default;
  virtual bool IsNightTime() const = 0;
  virtual float SkyIntensity() const = 0;
  /// The rain-on-glass view: clear while the wipers run.
  virtual void RainGlassWiperSimulation(bool isClear) = 0;
};

/// A wiper arm of the vehicle (the world props' rotator implements it).
class IWiperArm {
 public:
  virtual ~IWiperArm() = default;
  virtual void RotateWiper() = 0;
  virtual void StopWiper() = 0;
};

// --- skin painting ---------------------------------------------------------------

/// The mesh-painting kit's paintable on a livery renderer.
class IVehiclePaintable {
 public:
  virtual ~IVehiclePaintable() = default;
  virtual void SetPaintingActive(bool active) = 0;
};

/// The mesh-painting kit's paintable texture on a livery renderer.
class IVehiclePaintableTexture {
 public:
  virtual ~IVehiclePaintableTexture() = default;
  virtual void SetTexture(std::shared_ptr<Texture> texture) = 0;
  /// The painted picture as PNG bytes (empty when there is none).
  virtual std::vector<uint8_t> EncodeToPNG() const = 0;
};

// --- rider dummy -----------------------------------------------------------------

/// The dummy rider of a motorbike driven by another player (the officer's
/// player events implement it: drive pose, uniform and helmet, nothing moved).
class IFakeRider {
 public:
  virtual ~IFakeRider() = default;
  virtual void FakePlayerEnterExitCar(VehicleEvents* vehicle, bool enter) = 0;
};

// --- hooks installed by their owners ---------------------------------------------

struct VehicleFxHooks {
  /// The city's day/night manager, or null (installed by it).
  static inline std::function<IVehicleSky*()> sky;
  /// Writes a custom livery picture under the data folder's `folder` (the media
  /// import); false when it could not be written.
  static inline std::function<bool(const std::vector<uint8_t>& png, const std::string& folder,
                                   const std::string& name)>
      saveCustomLivery;
  /// Asks the garage to reload its liveries (installed by the garage controller).
  static inline std::function<void()> reloadLiveries;
};

}  // namespace ronda
