#pragma once
// A fresh world per test, with its own temporary user data folder.
//
//   TEST(Thing, Works) {
//     TestWorld tw;
//     auto* go = tw.world.CreateGameObject("x");
//     tw.world.StepFrames(10);
//   }
#include <string>

#include "engine/core/world.h"

namespace ronda {

class TestWorld {
 public:
  TestWorld();
  ~TestWorld();
  World world;
  /// The temporary user data folder (removed when the test ends).
  const std::string& dataDir() const { return dataDir_; }
  /// Runs frames at `fps` until `seconds` of game time have passed.
  void Run(float seconds, float fps = 30.0f) { world.RunFor(seconds, 1.0f / fps); }
  void Frames(int n, float fps = 30.0f) { world.StepFrames(n, 1.0f / fps); }

 private:
  std::string dataDir_;
};

/// A new empty temporary folder (removed by the caller or at exit).
std::string MakeTempDir(const std::string& prefix = "ronda-test");

}  // namespace ronda
