#pragma once
// Small types shared by the mission spine and the subsystems that plug into it.
// Mode content built elsewhere (traffic lights, escorted cars, the traffic
// spawner, the vehicle's brakes) is reached through these interfaces, so the
// mission controller never needs to know the concrete classes.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

/// Career game modes, the values stored under "GameMode".
namespace GameModes {
inline constexpr int Traffic = 0;
inline constexpr int Raid = 1;
inline constexpr int Escort = 2;
inline constexpr int Chase = 3;
inline constexpr int Criminal = 4;
inline constexpr int Count = 5;
}  // namespace GameModes

/// A traffic light a traffic-control mission takes over.
class ITrafficLightMission {
 public:
  virtual ~ITrafficLightMission() = default;
  /// true: the mission's manual cycle; false: back to the normal cycle.
  virtual void StartTrafficMission(bool start) = 0;
};

/// An escorted car's distance tracker.
class IEscortDistance {
 public:
  virtual ~IEscortDistance() = default;
  /// Set while the car is farther from the player's vehicle than it may be.
  virtual bool IsStuck() const = 0;
};

/// The traffic system's car spawner.
class ITrafficSpawner {
 public:
  virtual ~ITrafficSpawner() = default;
  virtual void SetAmount(int amount) = 0;
  virtual void SetMaxDistance(float distance) = 0;
};

/// Something on a vehicle that can bring it to a dead stop (car or motorbike).
class IVehicleStop {
 public:
  virtual ~IVehicleStop() = default;
  virtual void StopVehicle() = 0;
};

/// A fleeing car's busting bar as the HUD sees it (the chase's CarBustedBar
/// implements it; the hub's enemy-in-distance event carries it).
class IBustedBar {
 public:
  virtual ~IBustedBar() = default;
  /// Bar fill, 0..1.
  virtual float SliderValue() const = 0;
};

/// A vehicle's lights-and-livery component as the city set-up sees it.
class ILiveryTarget {
 public:
  virtual ~ILiveryTarget() = default;
  /// `texture` is a built-in resource name ("Textures/<livery>") or the path of
  /// the player's imported picture in the user data folder.
  virtual void SetLivery(const std::string& texture) = 0;
};

/// The component behind a reference, seen through one of the interfaces above
/// (none when the object is gone or does not implement it).
template <class I>
I* As(const Ref<Component>& ref) {
  return dynamic_cast<I*>(ref.get());
}

/// Whether the game runs an online match: "Multiplayer" is 1 and the
/// multiplayer connection says it is connected and ready.
struct OnlineState {
  /// Installed by the multiplayer connection; unset means never connected.
  static inline std::function<bool()> connectedAndReady;
  static bool IsOnline();
};

}  // namespace ronda
