#pragma once
// The one source of randomness and of the wall clock for game logic. Both are
// services of the world, so every test gets its own, and both can be replaced:
// a test fixes draws with SetSource, and the date with SetFixedNow.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/core/world.h"

namespace ronda {

class GameRandom : public WorldSystem {
 public:
  /// Answers a draw in minInclusive..maxInclusive (both ends included).
  using Source = std::function<int(int minInclusive, int maxInclusive)>;

  explicit GameRandom(World& world);
  /// Uniform integer in minInclusive..maxInclusive; a reversed range gives minInclusive.
  int Range(int minInclusive, int maxInclusive);
  /// Replaces the draws (none restores the seeded generator).
  void SetSource(Source source) { source_ = std::move(source); }
  void Seed(uint32_t seed) { engine_.seed(seed); }

  /// The current world's generator.
  static GameRandom& Current() { return World::Current().Get<GameRandom>(); }

 private:
  std::mt19937 engine_;
  Source source_;
};

/// Local wall-clock time in whole seconds since 1970-01-01 00:00 local.
class GameClock : public WorldSystem {
 public:
  explicit GameClock(World&) {}
  int64_t NowLocalSeconds() const;
  /// Pins "now" (tests); a negative value goes back to the real clock.
  void SetFixedNow(int64_t localSeconds) { fixed_ = localSeconds; }
  static GameClock& Current() { return World::Current().Get<GameClock>(); }

  static constexpr int64_t kSecondsPerDay = 86400;
  /// Local seconds of midnight of a civil date.
  static int64_t FromDate(int year, int month, int day);
  /// "dd-MM-yyyy" of the day holding `localSeconds`.
  static std::string FormatDate(int64_t localSeconds);
  /// Midnight of the day holding `localSeconds`.
  static int64_t Midnight(int64_t localSeconds);

 private:
  int64_t fixed_ = -1;
};

}  // namespace ronda
