#pragma once
// A prop that eases through a loop of waypoints: each frame it moves 1 % of
// the way to the current point (and turns 1 % towards its orientation); once
// within sqrt(`accuracy`) of it, the next point and orientation (after the
// last, the first again) become the target. Positions are world space,
// orientations Euler degrees; `points` and `orients` have the same length.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class Move : public Component {
 public:
  std::vector<Vector3> points;
  std::vector<Vector3> orients;
  float accuracy = 0.5f;
  Vector3 currentPosiition{0};
  Vector3 targetPos{0};
  Vector3 targetOr{0};
  int indexp = 0, indexo = 0;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace ronda
