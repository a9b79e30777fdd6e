/*
 * Runs a layered animation state machine and poses a humanoid rig with it, then bends the result
 * with inverse kinematics. AnimationSystem calls Evaluate for each registered animator in
 * AfterUpdate; that advances all layers, samples and blends their poses, applies the result, fires
 * clip events and ends with the IK pass. Parameters set by name steer the transitions and the
 * blend trees. params_ and layers_ run parallel to the controller's own lists, so SetController
 * must rebuild both. Playback time is normalized: 1.0 is one full pass of a motion, and the whole
 * part counts finished loops.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ik.h"
#include "engine/anim/rig.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace ronda {

namespace {

using B = HumanBodyBones;
using PT = AnimatorControllerParameterType;

// The joint chain that SolveIK bends for one goal: end is brought to the target, and hintDir
// supplies the bend direction when no hint has weight.
struct Limb {
  B upper, lower, end;
  Vector3 hintDir;  // where the middle joint points, character space
};

// Indexed by AvatarIKGoal: elbows point back and out, knees forward.
constexpr Limb kLimbs[4] = {
    {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, {-0.1f, 0, 1}},
    {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, {0.1f, 0, 1}},
    {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, {-0.5f, -0.2f, -1}},
    {B::RightUpperArm, B::RightLowerArm, B::RightHand, {0.5f, -0.2f, -1}},
};

// Built on floor, so negative times wrap forwards too: 2.25 gives 0.25 and -0.25 gives 0.75.
float Frac(float t) { return t - std::floor(t); }

}  // namespace

// The system holds raw pointers, so a destroyed animator has to leave its list. The check comes
// first because there may be no current world left at that point.
Animator::~Animator() {
  if (World::HasCurrent())
    if (auto* sys = world().Find<AnimationSystem>()) sys->Remove(this);
}

void Animator::Awake() {
  // A rig that has already been assigned is kept; the search only fills a gap.
  if (!rig_) rig_ = GetComponentInChildren<HumanoidRig>(true);
}

void Animator::OnEnable() { world().Get<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
  if (auto* sys = world().Find<AnimationSystem>()) sys->Remove(this);
}

// Starts from scratch: parameter values, playing states, fades and layer weights are all lost.
// With a null controller both lists stay empty, and Evaluate is left with just the IK work.
void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  params_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters)
    params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  for (size_t l = 0; l < controller_->layers.size(); ++l) {
    const auto& layer = controller_->layers[l];
    LayerRun run;
    // The base layer is always at full weight, whatever its defaultWeight says.
    run.weight = l == 0 ? 1.0f : layer.defaultWeight;
    int start = layer.defaultState.empty() ? 0 : layer.StateIndex(layer.defaultState);
    // An unknown default state falls back to the first one. A layer without states gets -1, which
    // UpdateLayer and SampleState take as nothing to play.
    if (start < 0 || start >= int(layer.states.size())) start = layer.states.empty() ? -1 : 0;
    run.current.state = start;
    run.current.fresh = true;
    layers_.push_back(run);
  }
}

// --- parameters ----------------------------------------------------------------

int Animator::ParamIndex(const std::string& name) const {
  if (!controller_) return -1;
  // The index found here is valid in both controller_->parameters and params_. For an unknown name
  // the -1 turns setters into no-ops and makes getters return zero or false.
  for (size_t i = 0; i < controller_->parameters.size(); ++i)
    if (controller_->parameters[i].name == name) return int(i);
  return -1;
}

// The declared type is not checked. Each setter writes its own slot, and ConditionsHold later
// picks the slot to read by type and mode.
void Animator::SetFloat(const std::string& name, float value) {
  int i = ParamIndex(name);
  if (i >= 0) params_[i].f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  int i = ParamIndex(name);
  if (i >= 0) params_[i].i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
  int i = ParamIndex(name);
  if (i >= 0) params_[i].b = value;
}
// Triggers share the bool slot. One stays set until a transition that names it is taken or
// ResetTrigger clears it, so it can wait several frames.
void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }
float Animator::GetFloat(const std::string& name) const {
  int i = ParamIndex(name);
  return i >= 0 ? params_[i].f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  int i = ParamIndex(name);
  return i >= 0 ? params_[i].i : 0;
}
bool Animator::GetBool(const std::string& name) const {
  int i = ParamIndex(name);
  return i >= 0 && params_[i].b;
}

// All conditions must hold, so a transition without conditions passes at once. A condition on an
// unknown parameter fails the whole transition.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    int i = ParamIndex(c.parameter);
    if (i < 0) return false;
    PT type = controller_->parameters[i].type;
    const Param& p = params_[i];
    float v = type == PT::Float ? p.f : type == PT::Int ? float(p.i) : (p.b ? 1.0f : 0.0f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = p.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !p.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Ints are compared as ints, with the threshold cut to a whole number: 2.7 matches the
        // value 2.
        ok = type == PT::Int ? p.i == int(c.threshold) : v == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = type == PT::Int ? p.i != int(c.threshold) : v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called only once a transition is really taken. Plain bools keep their value; just the triggers
// among the conditions are cleared.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    int i = ParamIndex(c.parameter);
    if (i >= 0 && controller_->parameters[i].type == PT::Trigger) params_[i].b = false;
  }
}

// --- states and layers -----------------------------------------------------------

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  // A duration of zero takes the hard-cut branch of CrossFade.
  CrossFade(state, 0.0f, layer, normalizedTime);
}

// A negative layer means the first layer that has a state of this name. Unknown states and layers
// out of range are ignored.
void Animator::CrossFade(const std::string& state, float duration, int layer,
                         float normalizedTime) {
  if (!controller_) return;
  if (layer < 0) {
    for (size_t l = 0; l < controller_->layers.size(); ++l)
      if (controller_->layers[l].StateIndex(state) >= 0) {
        layer = int(l);
        break;
      }
  }
  if (layer < 0 || layer >= int(layers_.size())) return;
  int idx = controller_->layers[layer].StateIndex(state);
  if (idx < 0) return;
  if (duration <= 0) {
    LayerRun& run = layers_[layer];
    // Restarts the state even if it is already playing, and drops any fade in progress.
    run.current = {idx, normalizedTime, normalizedTime, true};
    run.next = {};
    run.fade = run.fadeDuration = 0;
  } else {
    StartFade(layer, idx, duration, normalizedTime);
  }
}

void Animator::StartFade(int layer, int state, float duration, float offset) {
  LayerRun& run = layers_[layer];
  // A layer holds just two states, so an interrupted fade has to give one up. At 0.3 s of a 0.5 s
  // fade (0.6) the target becomes the new source; at 0.2 s (0.4) the old source stays and the
  // target is dropped.
  if (run.next.state >= 0 && run.fadeDuration > 0 && run.fade / run.fadeDuration >= 0.5f)
    run.current = run.next;  // interrupted past halfway: the faded-to state carries on
  if (duration <= 0) {
    run.current = {state, offset, offset, true};
    run.next = {};
    run.fade = run.fadeDuration = 0;
    return;
  }
  run.next = {state, offset, offset, true};
  run.fade = 0;
  run.fadeDuration = duration;
}

// During a fade this still reports the state being left; GetNextAnimatorStateInfo reports the one
// being entered. A state with a blend tree counts as looping.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!controller_ || layer < 0 || layer >= int(layers_.size())) return info;
  const LayerRun& run = layers_[layer];
  if (run.current.state < 0) return info;
  const AnimatorState& s = controller_->layers[layer].states[run.current.state];
  info.name = s.name;
  info.normalizedTime = run.current.time;
  info.speed = s.speed;
  if (s.motion) {
    info.length = MotionLength(*s.motion);
    info.loop = s.motion->clip ? s.motion->clip->loop : true;
  }
  return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!controller_ || layer < 0 || layer >= int(layers_.size())) return info;
  const LayerRun& run = layers_[layer];
  if (run.next.state < 0) return info;
  const AnimatorState& s = controller_->layers[layer].states[run.next.state];
  info.name = s.name;
  info.normalizedTime = run.next.time;
  info.speed = s.speed;
  if (s.motion) info.length = MotionLength(*s.motion);
  return info;
}

// A valid next state is the mark of a running fade; StartFade sets it and UpdateLayer clears it
// when the fade is complete.
bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < int(layers_.size()) && layers_[layer].next.state >= 0;
}

int Animator::GetLayerIndex(const std::string& name) const {
  if (!controller_) return -1;
  for (size_t l = 0; l < controller_->layers.size(); ++l)
    if (controller_->layers[l].name == name) return int(l);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < int(layers_.size()) ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is refused because the base pose is always applied in full.
  if (layer > 0 && layer < int(layers_.size())) layers_[layer].weight = Mathf::Clamp01(weight);
}

// --- IK --------------------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
  goals_[int(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  // The slerp in SolveIK needs a unit quaternion.
  goals_[int(goal)].rotation = glm::normalize(rotation);
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  // SolveIK does not reset the weights, so a goal stays in force on later frames until its weight
  // is set back to 0.
  goals_[int(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[int(goal)].rotationWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKHintPosition(AvatarIKHint hint, const Vector3& position) {
  hints_[int(hint)].position = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
  hints_[int(hint)].weight = Mathf::Clamp01(weight);
}
void Animator::SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  lookAtWeight_ = Mathf::Clamp01(weight);
  lookAtBody_ = Mathf::Clamp01(bodyWeight);
  lookAtHead_ = Mathf::Clamp01(headWeight);
  lookAtEyes_ = Mathf::Clamp01(eyesWeight);
  lookAtClamp_ = Mathf::Clamp01(clampWeight);
}

// --- evaluation --------------------------------------------------------------------

float Animator::MotionLength(const Motion& m) const {
  // Length in seconds. It never comes out as zero or less, because UpdateLayer divides by it.
  if (m.clip) return m.clip->length > 0 ? m.clip->length : 1.0f;
  if (m.children.empty()) return 1.0f;
  std::vector<Vector2> pos;
  for (const auto& c : m.children) pos.push_back(c.position);
  std::vector<float> w =
      BlendWeights2D(pos, {GetFloat(m.blendParameterX), GetFloat(m.blendParameterY)});
  // A blend tree's length is the weighted mean of its children: 1 s at 0.25 and 2 s at 0.75 give
  // 1.75 s. It therefore shifts with the blend parameters, and so does the pace of normalized
  // time.
  float len = 0;
  for (size_t i = 0; i < w.size(); ++i)
    if (w[i] > 0 && m.children[i].motion) len += w[i] * MotionLength(*m.children[i].motion);
  return len > 0 ? len : 1.0f;
}

// Samples at normalized time t: looping clips wrap, others hold their last pose. False means
// nothing could be sampled, and the caller must then not use out. Children of a blend tree all get
// the same t, which keeps their cycles in step.
bool Animator::SampleMotion(const Motion& m, float t, HumanPose& out) const {
  if (m.clip) {
    if (!m.clip->sample) return false;
    out = m.clip->sample(m.clip->loop ? Frac(t) : Mathf::Clamp01(t));
    return true;
  }
  if (m.children.empty()) return false;
  std::vector<Vector2> pos;
  for (const auto& c : m.children) pos.push_back(c.position);
  std::vector<float> w =
      BlendWeights2D(pos, {GetFloat(m.blendParameterX), GetFloat(m.blendParameterY)});
  float total = 0;
  bool any = false;
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] <= 1e-5f || !m.children[i].motion) continue;
    HumanPose child;
    if (!SampleMotion(*m.children[i].motion, t, child)) continue;
    total += w[i];
    if (!any) {
      out = child;
      any = true;
    } else {
      // Blending by share of the running total gives each child its due weight. With 0.5, 0.25 and
      // 0.25 the second is mixed in at 0.25 / 0.75 and the third at 0.25 / 1, which leaves shares
      // of 0.5, 0.25 and 0.25. Skipped children drop out of the total.
      BlendPose(out, child, w[i] / total, AvatarMask::All());
    }
  }
  return any;
}

bool Animator::SampleState(int layer, const Playing& p, HumanPose& out) const {
  if (p.state < 0) return false;
  const AnimatorState& s = controller_->layers[layer].states[p.state];
  return s.motion && SampleMotion(*s.motion, p.time, out);
}

void Animator::FireEvents(const Motion& m, float from, float to) {
  // Events count in the range after from, up to and including to, so one that falls exactly on a
  // frame boundary fires once. No progress, or backward playback, fires nothing.
  if (to <= from) return;
  if (!m.clip) {
    if (m.children.empty()) return;
    std::vector<Vector2> pos;
    for (const auto& c : m.children) pos.push_back(c.position);
    std::vector<float> w =
        BlendWeights2D(pos, {GetFloat(m.blendParameterX), GetFloat(m.blendParameterY)});
    // Only the heaviest child fires, otherwise two blended walk clips would each report their own
    // footsteps.
    size_t best = size_t(std::max_element(w.begin(), w.end()) - w.begin());
    if (m.children[best].motion) FireEvents(*m.children[best].motion, from, to);
    return;
  }
  std::vector<std::string> names;
  for (const AnimationEvent& e : m.clip->events) {
    if (!m.clip->loop) {
      if (from < e.time && e.time <= to) names.push_back(e.functionName);
      continue;
    }
    // Checks the event in each loop touched by the step. From 1.9 to 2.1, an event at 0.95 fires
    // as 1.95 and one at 0.05 as 2.05; a long frame can fire the same event several times.
    for (float k = std::floor(from); k <= std::floor(to); k += 1.0f)
      if (from < k + e.time && k + e.time <= to) names.push_back(e.functionName);
  }
  if (names.empty()) return;
  // Names and receivers are both collected before the first call, so the handlers run outside the
  // loops over the clip's events and the object's components.
  std::vector<IAnimationEventReceiver*> receivers;
  for (const auto& c : gameObject().components())
    if (c->enabled())
      if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.push_back(r);
  for (const std::string& n : names)
    for (IAnimationEventReceiver* r : receivers) r->OnAnimationEvent(n);
}

// Advances the playing states, completes a fade that is due, then starts at most one transition.
void Animator::UpdateLayer(int l, float dt) {
  const AnimatorControllerLayer& layer = controller_->layers[l];
  LayerRun& run = layers_[l];
  if (run.current.state < 0) return;

  auto advance = [&](Playing& p) {
    const AnimatorState& s = layer.states[p.state];
    float len = s.motion ? MotionLength(*s.motion) : 1.0f;
    // A state that has just started gets a lastTime slightly before its start; without that an
    // event at time 0 would fall outside the range FireEvents checks.
    p.lastTime = p.fresh ? p.time - 1e-5f : p.time;
    p.fresh = false;
    // Converts seconds to normalized time: 0.5 s of a 2 s motion at speed 1 adds 0.25.
    p.time += dt * s.speed * speed / len;
  };
  advance(run.current);
  if (run.next.state >= 0) {
    advance(run.next);
    run.fade += dt;
    if (run.fade >= run.fadeDuration) {
      // The target carries on from the time it reached while fading in, so there is no jump.
      run.current = run.next;
      run.next = {};
      run.fade = run.fadeDuration = 0;
    }
  }

  // The playing (or faded-to) state's own transitions, then the any-state list.
  const Playing& from = run.next.state >= 0 ? run.next : run.current;
  bool decided = false;
  // A state's own transitions wait until no fade is running. The any-state list below is checked
  // during a fade too and can interrupt it.
  if (run.next.state < 0) {
    for (const AnimatorStateTransition& t : layer.states[from.state].transitions) {
      // Time is not wrapped here, so an exit time of 0.9 is met from 0.9 onwards, through all
      // later loops.
      if (t.hasExitTime && from.time < t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      int dest = layer.StateIndex(t.destination);
      // A transition to an unknown state is passed over before its triggers are consumed, so a
      // later one can still use them.
      if (dest < 0) continue;
      ConsumeTriggers(t);
      StartFade(l, dest, t.duration, t.offset);
      decided = true;
      break;
    }
  }
  if (!decided) {
    for (const AnimatorStateTransition& t : layer.anyStateTransitions) {
      if (!ConditionsHold(t)) continue;
      int dest = layer.StateIndex(t.destination);
      if (dest < 0) continue;
      int playing = run.next.state >= 0 ? run.next.state : run.current.state;
      // Stops the search instead of trying the next entry: the first any-state transition that
      // matches decides, even if its target is already playing. Without this check a condition
      // that stays true would restart the fade every frame. Its triggers stay set.
      if (dest == playing && !t.canTransitionToSelf) break;
      ConsumeTriggers(t);
      StartFade(l, dest, t.duration, t.offset);
      break;
    }
  }
}

void Animator::Evaluate(float dt) {
  if (controller_ && !layers_.empty()) {
    // Layers update in order and share the parameters, so a trigger consumed by a lower layer is
    // already gone for the layers above it in this frame.
    for (int l = 0; l < int(layers_.size()); ++l) UpdateLayer(l, dt);

    if (rig_) {
      HumanPose pose;
      for (int l = 0; l < int(layers_.size()); ++l) {
        const AnimatorControllerLayer& layer = controller_->layers[l];
        const LayerRun& run = layers_[l];
        HumanPose a, b;
        bool hasA = SampleState(l, run.current, a);
        bool hasB = run.next.state >= 0 && SampleState(l, run.next, b);
        // The share of the state being entered, from 0 to 1.
        float t = run.fadeDuration > 0 ? Mathf::Clamp01(run.fade / run.fadeDuration) : 1.0f;
        float weight = l == 0 ? 1.0f : run.weight;
        HumanPose layerPose;
        if (hasA && hasB) {
          layerPose = a;
          BlendPose(layerPose, b, t, AvatarMask::All());
        } else if (hasA) {
          layerPose = a;
          // If only one side of a fade has a pose, the layer's weight falls or rises instead, so
          // the layers below show through. On the base layer this has no effect, as its pose is
          // taken whole.
          if (run.next.state >= 0) weight *= 1 - t;  // fading out to nothing
        } else if (hasB) {
          layerPose = b;
          weight *= t;  // fading in from nothing
        } else {
          // A layer with nothing to sample leaves the pose built by the lower layers as it is.
          continue;
        }
        if (l == 0) {
          pose = layerPose;
        } else if (layer.blendingMode == AnimatorLayerBlendingMode::Additive) {
          AddPose(pose, layerPose, weight, layer.mask);
        } else {
          BlendPose(pose, layerPose, weight, layer.mask);
        }
      }
      rig_->ApplyPose(pose);
    }

    // Events fire after the pose is applied, so receivers find the bones where this frame puts
    // them. During a fade only the state being entered fires; if the fade began in this frame, its
    // two times are still equal and nothing fires.
    for (int l = 0; l < int(layers_.size()); ++l) {
      const LayerRun& run = layers_[l];
      const Playing& p = run.next.state >= 0 ? run.next : run.current;
      if (p.state < 0) continue;
      const AnimatorState& s = controller_->layers[l].states[p.state];
      if (s.motion) FireEvents(*s.motion, p.lastTime, p.time);
    }
  }

  // The IK pass.
  if (controller_) {
    std::vector<Component*> hooks;
    for (const auto& c : gameObject().components())
      if (c->enabled()) hooks.push_back(c.get());
    // Components get one OnAnimatorIK call for each layer marked for IK. This comes before SolveIK
    // so that the goals they set take effect in the same frame.
    for (int l = 0; l < int(controller_->layers.size()); ++l) {
      if (!controller_->layers[l].iKPass) continue;
      for (Component* c : hooks) c->OnAnimatorIK(l);
    }
  }
  // Runs even without a controller. The rig builder comes last and works on the pose that IK has
  // left.
  SolveIK();
  if (auto* rb = GetComponent<RigBuilder>())
    if (rb->enabled()) rb->Evaluate();
}

// Works from the trunk outwards: chest, head, then limbs. Turning the chest moves the head and
// arms, so hands placed earlier would be pulled off their targets.
void Animator::SolveIK() {
  if (!rig_) return;
  Quaternion body = transform().rotation();
  if (lookAtWeight_ > 0) {
    // Turns the clamp into the largest turn allowed: 0 gives 180 degrees, 0.5 gives 90 and 1 gives
    // none.
    float maxDeg = 180.0f * (1.0f - lookAtClamp_);
    if (Transform* chest = rig_->bone(B::Chest))
      AimBone(*chest, Vec3::forward, lookAtPosition_, lookAtWeight_ * lookAtBody_ * 0.5f, maxDeg);
    if (Transform* head = rig_->bone(B::Head))
      AimBone(*head, Vec3::forward, lookAtPosition_, lookAtWeight_ * lookAtHead_, maxDeg);
  }
  for (int g = 0; g < 4; ++g) {
    const Goal& goal = goals_[g];
    if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
    const Limb& limb = kLimbs[g];
    Transform* upper = rig_->bone(limb.upper);
    Transform* lower = rig_->bone(limb.lower);
    Transform* end = rig_->bone(limb.end);
    if (!upper || !lower || !end) continue;
    if (goal.positionWeight > 0) {
      // The default hint lies half a unit from the middle joint, in the limb's own direction
      // turned with the body. A weighted hint pulls it towards the given position; goals_, hints_
      // and kLimbs are all read with the same index.
      Vector3 hint = lower->position() + body * Vec3::Normalized(limb.hintDir) * 0.5f;
      const Hint& h = hints_[g];
      if (h.weight > 0) hint = hint + (h.position - hint) * h.weight;
      // The weight is applied by moving the target, which is why the solver is called with 1. With
      // the hand at height 1, the goal at 2 and a weight of 0.25, the target is at 1.25.
      Vector3 target = end->position() + (goal.position - end->position()) * goal.positionWeight;
      SolveTwoBoneIK(*upper, *lower, *end, target, hint, 1.0f);
    }
    // Must follow the position solve, since bending the upper joints also turns the end bone.
    if (goal.rotationWeight > 0)
      end->SetRotation(glm::slerp(end->rotation(), goal.rotation, goal.rotationWeight));
  }
}

// --- system -----------------------------------------------------------------------

void AnimationSystem::Add(Animator* a) {
  // A second entry would make the animator advance twice in a frame.
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
    animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

void AnimationSystem::AfterUpdate() {
  float dt = world_.time().deltaTime;
  // Event and IK callbacks may enable, disable or destroy animators and so change animators_
  // during the loop. Animators added meanwhile wait for the next frame.
  std::vector<Animator*> list = animators_;
  for (Animator* a : list) {
    // Compares addresses only, before the pointer is used, so an animator that was removed and
    // destroyed by an earlier callback is never touched.
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
    if (a->isActiveAndEnabled()) a->Evaluate(dt);
  }
}

}  // namespace ronda
