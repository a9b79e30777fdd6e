#pragma once
// The data an Animator plays: parameters, layers of states with transitions,
// and motions (procedural clips or 2D blend trees of them). Built in code:
//
//   auto ctl = std::make_shared<AnimatorController>();
//   ctl->AddParameter("isJumping", AnimatorControllerParameterType::Bool);
//   auto& base = ctl->AddLayer("Base Layer");
//   base.AddState("Idle", Motion::Clip(idleClip));
//   base.AddState("Jump", Motion::Clip(jumpClip));
//   base.AddAnyStateTransition("Jump").If("isJumping");
//
// Transitions of the playing state are tried in order, then the layer's
// any-state transitions in order; the first whose conditions all hold starts
// a cross-fade. An any-state transition that leads to the state already
// playing (or being faded to) ends the search without fading, unless
// canTransitionToSelf is set, so any-state transitions work as a priority list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/humanoid.h"
#include "engine/core/math.h"

namespace ronda {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

/// A call made when a clip's normalised time passes `time` (0..1).
struct AnimationEvent {
  float time = 0;
  std::string functionName;
};

/// A procedural clip: a pose for each normalised time.
struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = true;
  std::function<HumanPose(float normalizedTime)> sample;
  std::vector<AnimationEvent> events;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

struct Motion;
struct BlendTreeChild {
  Vector2 position{0, 0};
  std::shared_ptr<const Motion> motion;
};

/// A clip, or a 2D freeform blend tree over two float parameters (children
/// weighted by gradient-band interpolation of their positions). Empty: the
/// state poses nothing and its layer is left out.
struct Motion {
  AnimationClipPtr clip;
  std::string blendParameterX, blendParameterY;
  std::vector<BlendTreeChild> children;

  bool empty() const { return !clip && children.empty(); }
  static std::shared_ptr<const Motion> Clip(AnimationClipPtr clip);
  static std::shared_ptr<const Motion> BlendTree2D(std::string paramX, std::string paramY,
                                                   std::vector<BlendTreeChild> children);
};
using MotionPtr = std::shared_ptr<const Motion>;

/// Weights of blend-tree children at `p` (freeform cartesian gradient bands);
/// they sum to 1, and a point on a child gives that child alone.
std::vector<float> BlendWeights2D(const std::vector<Vector2>& positions, Vector2 p);

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorStateTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.15f;    // cross-fade, seconds
  bool hasExitTime = false;  // also wait for the source's normalised time
  float exitTime = 1.0f;
  bool canTransitionToSelf = false;  // any-state transitions only
  float offset = 0;                  // normalised start time of the destination

  AnimatorStateTransition& If(const std::string& p) { return Add(AnimatorConditionMode::If, p, 0); }
  AnimatorStateTransition& IfNot(const std::string& p) {
    return Add(AnimatorConditionMode::IfNot, p, 0);
  }
  AnimatorStateTransition& Greater(const std::string& p, float v) {
    return Add(AnimatorConditionMode::Greater, p, v);
  }
  AnimatorStateTransition& Less(const std::string& p, float v) {
    return Add(AnimatorConditionMode::Less, p, v);
  }
  AnimatorStateTransition& Equals(const std::string& p, int v) {
    return Add(AnimatorConditionMode::Equals, p, float(v));
  }
  AnimatorStateTransition& NotEqual(const std::string& p, int v) {
    return Add(AnimatorConditionMode::NotEqual, p, float(v));
  }
  AnimatorStateTransition& Duration(float seconds) {
    duration = seconds;
    return *this;
  }
  AnimatorStateTransition& ExitTime(float t) {
    hasExitTime = true;
    exitTime = t;
    return *this;
  }

 private:
  AnimatorStateTransition& Add(AnimatorConditionMode m, const std::string& p, float v) {
    conditions.push_back({m, p, v});
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  MotionPtr motion;
  float speed = 1.0f;
  std::vector<AnimatorStateTransition> transitions;

  AnimatorStateTransition& AddTransition(const std::string& destination) {
    transitions.push_back({});
    transitions.back().destination = destination;
    return transitions.back();
  }
};

enum class AnimatorLayerBlendingMode { Override, Additive };

struct AnimatorControllerLayer {
  std::string name;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorStateTransition> anyStateTransitions;
  float defaultWeight = 1.0f;  // the base layer always counts as 1
  AvatarMask mask = AvatarMask::All();
  AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
  /// The IK pass (OnAnimatorIK) runs for this layer.
  bool iKPass = false;

  AnimatorState& AddState(const std::string& name, MotionPtr motion = nullptr, float speed = 1.0f);
  AnimatorState* FindState(const std::string& name);
  const AnimatorState* FindState(const std::string& name) const;
  int StateIndex(const std::string& name) const;  // -1 when absent
  AnimatorStateTransition& AddAnyStateTransition(const std::string& destination);
};

struct AnimatorController {
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  AnimatorControllerParameter& AddParameter(const std::string& name,
                                            AnimatorControllerParameterType type);
  AnimatorControllerLayer& AddLayer(const std::string& name);
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace ronda
