#pragma once
// A city built by the game's own scene builder, with a small English text
// table and fixed draws, for tests of the mission spine.
#include <functional>
#include <string>
#include <vector>

#include "game/core/player_data.h"
#include "tests/testkit/test_world.h"

namespace ronda {

class GameManager;
class UIManager;
class TriggerMission;
class RandomDriver;
class GameObject;
class Text;
class LocalAdService;

/// The localisation table the mission tests use (English column = key in words).
extern const char* const kMissionTestTable;
/// Loads kMissionTestTable in English into the current world.
void UseMissionTestTexts();

class MissionRig {
 public:
  /// Stores "GameMode" = mode and loads the city scene.
  explicit MissionRig(int gameMode);
  ~MissionRig();

  TestWorld tw;
  World& world() { return tw.world; }
  GameManager& gm();
  UIManager& ui();
  TriggerMission& trigger();  // the current mode's trigger
  RandomDriver& driver();     // the raid trigger's driver
  GameObject& playerCar();
  LocalAdService& ads();

  /// The reward scale every mission end draws (both mode ranges).
  void FixScale(int scale) { scale_ = scale; }
  /// The player's car drives into the current trigger.
  void EnterTrigger();
  void StartMission();
  void Frames(int n) { tw.Frames(n); }
  static std::string TextOf(const Text* text);

 private:
  int scale_ = -1;
  std::vector<RankData> savedRanks_;
};

}  // namespace ronda
