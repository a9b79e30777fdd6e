#pragma once
// The animator of a humanoid: plays an AnimatorController on the HumanoidRig
// of its object (or a child), then runs the IK pass.
//
// Each frame, after Update and the routines, the AnimationSystem evaluates
// every active animator: state machines advance and cross-fade, layers are
// blended (base, then each layer by its weight and mask), the pose is written
// to the bones, animation events are sent, and for every layer with the IK
// pass OnAnimatorIK(layer) is called on the components of the animator's
// object. The IK goals and the look-at then bend the limbs (two-bone IK) and
// turn the head, and last the object's RigBuilder applies its constraints.
//
// IK goal positions, rotations and weights keep their values from pass to
// pass until changed.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/humanoid.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace ronda {

/// The engine's humanoid IK goals, numbered as the game expects.
enum class AvatarIKGoal : int { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
/// Elbows and knees: where a bent limb points.
enum class AvatarIKHint : int { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

/// Components on an animator's object that take animation events.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& functionName) = 0;
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // whole cycles count up (1.5 = halfway through the second)
  float length = 0;          // seconds
  float speed = 1;
  bool loop = true;
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
 public:
  ~Animator() override;

  const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
  /// Sets the controller and starts every layer in its default state.
  void SetController(AnimatorControllerPtr controller);
  HumanoidRig* avatar() const { return rig_; }
  void SetAvatar(HumanoidRig* rig) { rig_ = rig; }
  /// Playback speed of every state.
  float speed = 1.0f;

  // --- parameters (unknown names are ignored; reads give 0/false) -----------
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  bool HasParameter(const std::string& name) const { return ParamIndex(name) >= 0; }

  // --- states and layers ----------------------------------------------------
  /// Jumps to a state at a normalised time (no fade). layer -1: the first
  /// layer that has the state. Unknown states are ignored.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
  /// Fades to a state over `duration` seconds.
  void CrossFade(const std::string& state, float duration, int layer = -1,
                 float normalizedTime = 0.0f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded to (empty name when none).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const { return int(layers_.size()); }
  int GetLayerIndex(const std::string& name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // --- IK (normally set inside OnAnimatorIK) --------------------------------
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[int(goal)].position; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return goals_[int(goal)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[int(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[int(goal)].rotationWeight; }
  void SetIKHintPosition(AvatarIKHint hint, const Vector3& position);
  void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
  void SetLookAtPosition(const Vector3& position);
  /// weight overall; body, head, eyes shares; clamp 0 free .. 1 no turn.
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                       float eyesWeight = 0.0f, float clampWeight = 0.5f);

  Transform* GetBoneTransform(HumanBodyBones bone) const {
    return rig_ ? rig_->bone(bone) : nullptr;
  }

  /// Advances by dt seconds and poses the rig (the animation system calls it).
  void Evaluate(float dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    float time = 0;      // normalised, counting up
    float lastTime = 0;  // before this frame's advance (events)
    bool fresh = false;  // just entered: events at its start time still fire
  };
  struct LayerRun {
    Playing current, next;
    float fade = 0, fadeDuration = 0;  // seconds into the cross-fade, its length
    float weight = 1;
  };
  struct Goal {
    Vector3 position{0, 0, 0};
    Quaternion rotation = Quat::identity;
    float positionWeight = 0, rotationWeight = 0;
  };
  struct Hint {
    Vector3 position{0, 0, 0};
    float weight = 0;
  };

  int ParamIndex(const std::string& name) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);
  void StartFade(int layer, int state, float duration, float offset);
  void UpdateLayer(int layer, float dt);
  float MotionLength(const Motion& m) const;
  bool SampleMotion(const Motion& m, float normalizedTime, HumanPose& out) const;
  bool SampleState(int layer, const Playing& p, HumanPose& out) const;
  void FireEvents(const Motion& m, float from, float to);
  void SolveIK();

  AnimatorControllerPtr controller_;
  HumanoidRig* rig_ = nullptr;
  std::vector<Param> params_;
  std::vector<LayerRun> layers_;
  std::array<Goal, 4> goals_{};
  std::array<Hint, 4> hints_{};
  Vector3 lookAtPosition_{0, 0, 0};
  float lookAtWeight_ = 0, lookAtBody_ = 0, lookAtHead_ = 1, lookAtEyes_ = 0, lookAtClamp_ = 0.5f;
};

/// Evaluates the world's animators after Update (world.Get<AnimationSystem>()).
class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}
  void AfterUpdate() override;
  void Add(Animator* a);
  void Remove(Animator* a);
  size_t count() const { return animators_.size(); }

 private:
  World& world_;
  std::vector<Animator*> animators_;
};

}  // namespace ronda
