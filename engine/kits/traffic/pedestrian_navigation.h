#pragma once
// Where a walker of the pedestrian network is going: the link it walks, the
// point it heads for, and whether it must wait at the kerb for a crossing.
// The network is not owned and must outlive the component.
#include <random>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class PedestrianNetwork;

class PedestrianNavigation : public Component {
 public:
  const PedestrianNetwork* network = nullptr;
  /// Within this horizontal distance of its point a walker takes the next link.
  float arriveRadius = 0.6f;

  /// Puts the walker on `link` heading for its end `toward`, `t` of the way
  /// from the other end (0..1), facing along the link.
  void PlaceOn(int link, int toward, float t);

  int currentLink() const { return link_; }
  int targetNode() const { return to_; }
  /// The point the walker heads for (its own position when it has no link).
  Vector3 Target() const;
  /// The surface height under the walker on its link.
  float SurfaceHeight() const;
  /// True while the walker stands at a kerb whose crossing is closed.
  bool MustWait() const { return waiting_; }

  /// Checks arrival and picks the next link; the AI calls it every step.
  void Advance();
  void Seed(uint32_t seed) { rng_.seed(seed); }

 private:
  int link_ = -1, from_ = -1, to_ = -1;
  int pending_ = -1;  // the crossing link waited for
  bool waiting_ = false;
  std::mt19937 rng_{7};
};

}  // namespace ronda
