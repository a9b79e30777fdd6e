/*
 * Builds the officer's animator controller in code. MakeClip wraps a pose function as a clip,
 * Locomotion arranges nine such clips into a direction blend tree, and OfficerAnimatorController
 * puts them into a full-body base layer and an upper-body recoil layer. The base layer's states
 * are chosen by any-state transitions alone, so the order in which those are added is part of the
 * behaviour.
 */
#include "game/player/officer_animator.h"

#include "engine/anim/human_poses.h"

namespace ronda {

namespace {

using PT = AnimatorControllerParameterType;

AnimationClipPtr MakeClip(std::string name, float length, bool loop,
                          std::function<HumanPose(float)> sample,
                          std::vector<AnimationEvent> events = {}) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  c->sample = std::move(sample);
  c->events = std::move(events);
  return c;
}

// Given to the moving clips only; the idle clips carry no events, so standing still raises no
// "Step".
const std::vector<AnimationEvent> kSteps = {{0.0f, "Step"}, {0.5f, "Step"}};

/// Idle at the centre, a stride in each of the eight directions around it.
MotionPtr Locomotion(const std::string& name, float stepLength,
                     std::function<HumanPose(float, Vector2)> pose) {
  std::vector<BlendTreeChild> children;
  children.push_back({{0, 0}, Motion::Clip(MakeClip(name + " Idle", 3.0f, true, [pose](float t) {
                        return pose(t, {0, 0});
                      }))});
  // All eight lie at distance 1 from the idle centre: for a diagonal, 0.7071 squared twice adds up
  // to about 1.
  const Vector2 dirs[] = {{0, 1},
                          {0, -1},
                          {1, 0},
                          {-1, 0},
                          {0.7071f, 0.7071f},
                          {-0.7071f, 0.7071f},
                          {0.7071f, -0.7071f},
                          {-0.7071f, -0.7071f}};
  // Each lambda holds its own copies of pose and d, since the clips outlive both this call and the
  // loop variable.
  for (Vector2 d : dirs)
    children.push_back({d, Motion::Clip(MakeClip(
                               name + " Move", stepLength, true,
                               [pose, d](float t) { return pose(t, d); }, kSteps))});
  return Motion::BlendTree2D("horizontal", "vertical", std::move(children));
}

}  // namespace

AnimatorControllerPtr OfficerAnimatorController() {
  // Built on the first call and shared from then on: every caller gets the same controller, so a
  // change made through one pointer shows for all.
  static AnimatorControllerPtr shared = [] {
    auto ctl = std::make_shared<AnimatorController>();
    for (const char* f : {"horizontal", "vertical"}) ctl->AddParameter(f, PT::Float);
    for (const char* b :
         {"isJumping", "isAiming", "isEnterCar", "isCrouching", "isControlTraffic", "isMotorbike"})
      ctl->AddParameter(b, PT::Bool);

    AnimatorControllerLayer& base = ctl->AddLayer("Base Layer");
    base.iKPass = true;
    // Only the centre child passes a zero direction, so it alone gets the idle pose; the other
    // eight stride.
    base.AddState("Locomotion", Locomotion("Run", 0.7f, [](float t, Vector2 d) {
                    return glm::dot(d, d) > 0 ? HumanPoses::Stride(t, d, 1.0f)
                                              : HumanPoses::Idle(t);
                  }));
    base.AddState("Crouch", Locomotion("Crouch", 1.1f, [](float t, Vector2 d) {
                    return HumanPoses::Crouch(t, d);
                  }));
    base.AddState("Aim", Locomotion("Aim", 0.7f, [](float t, Vector2 d) {
                    return HumanPoses::Aim(t, d, false);
                  }));
    base.AddState("Crouch Aim", Locomotion("Crouch Aim", 1.1f, [](float t, Vector2 d) {
                    return HumanPoses::Aim(t, d, true);
                  }));
    base.AddState("Jump",
                  Motion::Clip(MakeClip("Jump", 0.8f, false, HumanPoses::Jump, {{0.0f, "Jump"}})));
    base.AddState("Traffic Control", Motion::Clip(MakeClip("Traffic Control", 2.0f, true,
                                                           HumanPoses::TrafficDirecting)));
    base.AddState("Drive", Motion::Clip(MakeClip("Drive", 1.0f, true,
                                                 [](float) { return HumanPoses::SeatedCar(); })));
    base.AddState("Ride", Motion::Clip(MakeClip("Ride", 1.0f, true,
                                                [](float) { return HumanPoses::SeatedBike(); })));
    base.defaultState = "Locomotion";
    // Order is priority, so the narrower condition has to come first. With isCrouching and
    // isAiming both set, "Crouch Aim" is met before "Crouch" and "Aim"; placed after them it would
    // never be chosen. The two seated states exclude each other through isMotorbike.
    base.AddAnyStateTransition("Drive").If("isEnterCar").IfNot("isMotorbike").Duration(0.2f);
    base.AddAnyStateTransition("Ride").If("isEnterCar").If("isMotorbike").Duration(0.2f);
    base.AddAnyStateTransition("Jump").If("isJumping").Duration(0.1f);
    base.AddAnyStateTransition("Crouch Aim").If("isCrouching").If("isAiming").Duration(0.2f);
    base.AddAnyStateTransition("Crouch").If("isCrouching").Duration(0.25f);
    base.AddAnyStateTransition("Aim").If("isAiming").Duration(0.2f);
    base.AddAnyStateTransition("Traffic Control").If("isControlTraffic").Duration(0.3f);
    // Having no condition, this is the fallback when no flag above applies, and it must stay last.
    base.AddAnyStateTransition("Locomotion").Duration(0.2f);

    // The second layer added, hence index 1, the one PlayerAnimations::PlayShootAnimation plays
    // on. The mask leaves the legs to the base layer, so he can shoot while walking.
    AnimatorControllerLayer& shoot = ctl->AddLayer("Shoot");
    shoot.mask = AvatarMask::UpperBody();
    shoot.AddState("Empty");
    // No transition leads into the recoil; it has to be played directly. Exit time 1 lets the clip
    // run to its end before it blends back over 0.1.
    shoot
        .AddState("Pistol Shoot Mask_fb",
                  Motion::Clip(MakeClip("Pistol Shoot", 0.3f, false, HumanPoses::PistolRecoil,
                                        {{0.0f, "Shoot"}})))
        .AddTransition("Empty")
        .ExitTime(1.0f)
        .Duration(0.1f);
    shoot.defaultState = "Empty";
    return AnimatorControllerPtr(ctl);
  }();
  return shared;
}

}  // namespace ronda
