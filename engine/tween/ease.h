#pragma once
// Easing curves: t in 0..1 to a progress that starts at 0 and ends at 1 (Back
// and Elastic overshoot on the way; Shake and Punch swing and come back to 0).
namespace ronda {

enum class EaseType {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBounce,
  OutBounce,
  InOutBounce,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  Spring,
  Shake,
  Punch,
};

/// The integer ease codes stored in UI elements' tuning data, in the order of the
/// common tweening library's ease-type enumeration. Codes 35..38 name loop kinds
/// rather than curves and ease linearly, like 0.
namespace EaseCode {
enum : int {
  notUsed = 0,
  linear,
  easeOutQuad,
  easeInQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  easeSpring,
  easeShake,
  punch,
  once,
  clamp,
  pingPong,
  animationCurve,
};
}  // namespace EaseCode

namespace Ease {
/// Progress at `t` (clamped to 0..1); exactly 0 at t = 0, and exactly 1 at t = 1
/// except for Shake and Punch, which end at exactly 0.
float Evaluate(EaseType type, float t);
/// The curve of an ease code; unknown codes ease linearly.
EaseType FromCode(int code);
}  // namespace Ease

}  // namespace ronda
