#pragma once
// Offline play holds still while the game asks the player something: the
// world's game time stops (time scale 0, so no physics steps, and the mission
// clock, traffic, animation, particles and the day/night clock stand) and the
// world's sounds pause. Input, the interface, the question itself and
// automation scripts run on unscaled time and go on. Online nothing stops: the
// other players keep playing.
//
//   if (world.Get<GamePause>().Hold()) ...;  // later: Release()
#include "engine/core/world.h"

namespace ronda {

class GamePause : public WorldSystem {
 public:
  explicit GamePause(World& world) : world_(world) {}

  /// Stops the world's game time and sounds; false (and nothing changes)
  /// online or while already held. Takes effect from the next frame on.
  bool Hold();
  /// Resumes exactly where Hold stopped (the time scale it found); nothing
  /// when not held.
  void Release();
  bool held() const { return held_; }

 private:
  World& world_;
  bool held_ = false;
  float timeScale_ = 1.0f;  // found at Hold
};

}  // namespace ronda
