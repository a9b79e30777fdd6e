/*
 * Builds an animator controller whose clips compute their poses from functions of time. The first
 * call to EnemyAnimatorController creates it and later calls return the same object, so a change
 * to it reaches every user. The base layer chooses the body pose from the bools, and the second
 * layer adds the shot.
 */
#include "game/player/enemy_animator.h"

#include "engine/anim/human_poses.h"

namespace ronda {

namespace {

using PT = AnimatorControllerParameterType;

AnimationClipPtr Clip(std::string name, float length, bool loop,
                      std::function<HumanPose(float)> sample) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  c->sample = std::move(sample);
  return c;
}

// Still at 0, side-stepping at ±1 (the blend's second axis stays 0).
MotionPtr Strafe(const std::string& name, bool crouched) {
  // The children sit at -1, 0 and 1 on "horizontal", so an input of 0.5 blends the still pose with
  // the step to that side.
  std::vector<BlendTreeChild> children;
  children.push_back({{0, 0}, Motion::Clip(Clip(name + " Still", 2.0f, true, [crouched](float t) {
                        return HumanPoses::Aim(t, {0, 0}, crouched);
                      }))});
  for (float side : {-1.0f, 1.0f})
    children.push_back(
        {{side, 0}, Motion::Clip(Clip(name + " Step", 0.7f, true, [crouched, side](float t) {
           return HumanPoses::Aim(t, {side, 0}, crouched);
         }))});
  return Motion::BlendTree2D("horizontal", "unused", std::move(children));
}

}  // namespace

AnimatorControllerPtr EnemyAnimatorController() {
  static AnimatorControllerPtr shared = [] {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddParameter("horizontal", PT::Float);
    ctl->AddParameter("unused", PT::Float);
    for (const char* b : {"isJumping", "isAiming", "isCrouching"}) ctl->AddParameter(b, PT::Bool);
    ctl->AddParameter("isShooting", PT::Trigger);

    AnimatorControllerLayer& base = ctl->AddLayer("Base Layer");
    base.iKPass = true;
    base.AddState("Aim", Strafe("Aim", false));
    base.AddState("Crouch Aim", Strafe("Crouch Aim", true));
    base.AddState("Jump", Motion::Clip(Clip("Jump", 0.8f, false, HumanPoses::Jump)));
    base.defaultState = "Aim";
    // The transition to Aim has no condition and is the fallback, so Jump and Crouch Aim are added
    // ahead of it.
    base.AddAnyStateTransition("Jump").If("isJumping").Duration(0.1f);
    base.AddAnyStateTransition("Crouch Aim").If("isCrouching").Duration(0.2f);
    base.AddAnyStateTransition("Aim").Duration(0.2f);

    AnimatorControllerLayer& shoot = ctl->AddLayer("Shoot");
    // Limits the recoil to the upper body, so the legs keep their strafe during a shot.
    shoot.mask = AvatarMask::UpperBody();
    shoot.AddState("Empty");
    // Returns to Empty after one full play of the 0.3 second clip.
    shoot
        .AddState("Pistol Shoot",
                  Motion::Clip(Clip("Pistol Shoot", 0.3f, false, HumanPoses::PistolRecoil)))
        .AddTransition("Empty")
        .ExitTime(1.0f)
        .Duration(0.1f);
    shoot.AddAnyStateTransition("Pistol Shoot").If("isShooting").Duration(0.02f);
    shoot.defaultState = "Empty";
    return AnimatorControllerPtr(ctl);
  }();
  return shared;
}

}  // namespace ronda
