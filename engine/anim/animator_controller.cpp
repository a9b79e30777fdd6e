/*
 * Builds the data an animator plays and computes blend-tree weights. The factories fill a motion
 * while it is still mutable and hand it back as pointer to const, so it can be shared between
 * states. The Add methods append a default entry, set its key fields and return a reference for
 * the caller to finish. That reference points into a vector, so finish with it before adding a
 * sibling, which may reallocate.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

namespace ronda {

// A null clip gives a motion whose empty() is true.
std::shared_ptr<const Motion> Motion::Clip(AnimationClipPtr clip) {
  auto m = std::make_shared<Motion>();
  m->clip = std::move(clip);
  return m;
}

std::shared_ptr<const Motion> Motion::BlendTree2D(std::string paramX, std::string paramY,
                                                  std::vector<BlendTreeChild> children) {
  auto m = std::make_shared<Motion>();
  m->blendParameterX = std::move(paramX);
  m->blendParameterY = std::move(paramY);
  m->children = std::move(children);
  return m;
}

std::vector<float> BlendWeights2D(const std::vector<Vector2>& positions, Vector2 p) {
  size_t n = positions.size();
  std::vector<float> w(n, 0.0f);
  if (n == 0) return w;
  if (n == 1) {
    w[0] = 1;
    return w;
  }
  float sum = 0;
  for (size_t i = 0; i < n; ++i) {
    float wi = 1.0f;
    Vector2 pi = positions[i];
    // The weight can only fall, so the scan stops once it reaches zero.
    for (size_t j = 0; j < n && wi > 0; ++j) {
      if (j == i) continue;
      Vector2 d = positions[j] - pi;
      float len2 = glm::dot(d, d);
      // Children at the same spot would divide by zero; skipped, they end with equal weights.
      if (len2 < 1e-10f) continue;
      // Falls from 1 at this child to 0 at the other: with children at x = 0 and 1, p at 0.25
      // gives 0.75 and 0.25.
      wi = std::min(wi, 1.0f - glm::dot(p - pi, d) / len2);
    }
    w[i] = std::max(0.0f, wi);
    sum += w[i];
  }
  if (sum <= 1e-8f) {
    // Outside every band: the nearest child.
    size_t best = 0;
    float bestD = 1e30f;
    for (size_t i = 0; i < n; ++i) {
      Vector2 d = positions[i] - p;
      float dd = glm::dot(d, d);
      if (dd < bestD) bestD = dd, best = i;
    }
    std::fill(w.begin(), w.end(), 0.0f);
    w[best] = 1;
    return w;
  }
  // Three or more children can sum above 1: at (0.5, 0.5) between (0,0), (1,0) and (0,1) each gets
  // 0.5, scaled here to a third.
  for (float& x : w) x /= sum;
  return w;
}

AnimatorState& AnimatorControllerLayer::AddState(const std::string& name, MotionPtr motion,
                                                 float speed) {
  states.push_back({});
  AnimatorState& s = states.back();
  s.name = name;
  s.motion = std::move(motion);
  s.speed = speed;
  return s;
}

AnimatorState* AnimatorControllerLayer::FindState(const std::string& name) {
  for (AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorState* AnimatorControllerLayer::FindState(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// With duplicate names the first state wins, as in FindState.
int AnimatorControllerLayer::StateIndex(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(
    const std::string& destination) {
  anyStateTransitions.push_back({});
  anyStateTransitions.back().destination = destination;
  return anyStateTransitions.back();
}

AnimatorControllerParameter& AnimatorController::AddParameter(
    const std::string& name, AnimatorControllerParameterType type) {
  parameters.push_back({});
  parameters.back().name = name;
  parameters.back().type = type;
  return parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& name) {
  layers.push_back({});
  layers.back().name = name;
  return layers.back();
}

}  // namespace ronda
