/*
 * Turns a time fraction into eased progress and translates integer codes into curve types.
 * Evaluate clamps the time, answers both ends exactly, then applies one formula per type; the
 * polynomial and bounce curves share small helpers, with the slow-start, slow-stop and two-sided
 * forms derived from each other by mirroring. Nothing here keeps state, so calls are independent
 * of each other.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace ronda {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness. As 7.5625 is 2.75 squared, the first reaches 1 at t = 1/2.75;
// each later one is centred on its own dip and lifted so that it touches 1 at both edges. The
// second bottoms out at 0.75 and at t = 2/2.75 gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Repeated multiplication keeps the sign of a negative base, which OutBack needs for its cube of t
// - 1.
float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float In(float t, int n) { return Pow(t, n); }
// In turned half way round: Out(0.25, 2) is 1 - 0.75 * 0.75 = 0.4375.
float Out(float t, int n) { return 1 - Pow(1 - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 3 the first ends at 4 * 0.125 and the
// second starts at 1 - 1/2.
float InOut(float t, int n) {
  return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

}  // namespace

namespace Ease {

// Time is held to 0..1 but the result is not: the back, elastic, spring, shake and punch curves
// leave that range on the way.
float Evaluate(EaseType type, float t) {
  if (!(t > 0)) t = 0;  // also catches NaN
  if (t > 1) t = 1;
  // Exact ends avoid a visible step: the InExpo formula would give 2^-10, about 0.001, at t = 0.
  if (t == 0) return 0;
  // Shake and Punch finish where they began, so they end at 0.
  if (t == 1) return (type == EaseType::Shake || type == EaseType::Punch) ? 0.0f : 1.0f;
  // c3 is c1 + 1 so that InBack ends at c3 - c1 = 1. c1 sets how far it pulls back, about -0.1
  // near t = 0.42.
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::InQuad:
      return In(t, 2);
    case EaseType::OutQuad:
      return Out(t, 2);
    case EaseType::InOutQuad:
      return InOut(t, 2);
    case EaseType::InCubic:
      return In(t, 3);
    case EaseType::OutCubic:
      return Out(t, 3);
    case EaseType::InOutCubic:
      return InOut(t, 3);
    case EaseType::InQuart:
      return In(t, 4);
    case EaseType::OutQuart:
      return Out(t, 4);
    case EaseType::InOutQuart:
      return InOut(t, 4);
    case EaseType::InQuint:
      return In(t, 5);
    case EaseType::OutQuint:
      return Out(t, 5);
    case EaseType::InOutQuint:
      return InOut(t, 5);
    case EaseType::InSine:
      return 1 - std::cos(t * kPi / 2);
    case EaseType::OutSine:
      return std::sin(t * kPi / 2);
    case EaseType::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case EaseType::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case EaseType::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case EaseType::InOutExpo:
      // Each half runs through the whole exponent range of 10, and both give 0.5 in the middle.
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case EaseType::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case EaseType::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseType::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case EaseType::InBounce:
      return 1 - OutBounce(1 - t);
    case EaseType::OutBounce:
      return OutBounce(t);
    case EaseType::InOutBounce:
      // Two half-size bounces, the first reversed: t = 0.25 uses OutBounce(0.5) = 0.765625 and
      // gives about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case EaseType::InBack:
      return c3 * t * t * t - c1 * t * t;
    case EaseType::OutBack:
      // t - 1 is negative, so the cube pulls down while the square pushes up; at t = 0.5 the
      // result is already about 1.088.
      return 1 + c3 * Pow(t - 1, 3) + c1 * Pow(t - 1, 2);
    case EaseType::InOutBack:
      return t < 0.5f ? (Pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (Pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case EaseType::InElastic:
      // The sine repeats every 0.3 of t while its size doubles every 0.1. The offset 10.75 puts
      // the sine at -1 for t = 1, so the curve arrives at 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case EaseType::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case EaseType::InOutElastic: {
      // Gives a swing every 0.225 of t. At t = 0.5 the sine is -1, so both halves meet at 0.5.
      const float c5 = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    // The power of 1 - t damps the swing and the last factor shrinks to 1, so the curve runs into
    // the exact end value.
    case EaseType::Spring: {
      // Overshoots and settles, as the spring ease of the tweening library.
      float s = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
                (1 + 1.2f * (1 - t));
      return s;
    }
    // Three full swings; the first peak, near t = 0.083, is about 0.92.
    case EaseType::Shake:
      // Swings around the start and comes back, fading out.
      return std::sin(t * kPi * 6) * (1 - t);
    // The ramp t * 8 reaches 1 at t = 0.125, just where the sine first peaks, so there is no step;
    // the value there is 0.875 squared, about 0.77.
    case EaseType::Punch:
      // Jumps to the target, then wobbles back to the start.
      return std::sin(t * kPi * 4) * std::pow(1 - t, 2) * (t < 0.125f ? t * 8 : 1);
  }
  // Reached only by a type without a case, which then moves linearly.
  return t;
}

// Spelled out case by case, so the codes and the enum need not share numeric values.
EaseType FromCode(int code) {
  using namespace EaseCode;
  switch (code) {
    case linear:
      return EaseType::Linear;
    case easeOutQuad:
      return EaseType::OutQuad;
    case easeInQuad:
      return EaseType::InQuad;
    case easeInOutQuad:
      return EaseType::InOutQuad;
    case easeInCubic:
      return EaseType::InCubic;
    case easeOutCubic:
      return EaseType::OutCubic;
    case easeInOutCubic:
      return EaseType::InOutCubic;
    case easeInQuart:
      return EaseType::InQuart;
    case easeOutQuart:
      return EaseType::OutQuart;
    case easeInOutQuart:
      return EaseType::InOutQuart;
    case easeInQuint:
      return EaseType::InQuint;
    case easeOutQuint:
      return EaseType::OutQuint;
    case easeInOutQuint:
      return EaseType::InOutQuint;
    case easeInSine:
      return EaseType::InSine;
    case easeOutSine:
      return EaseType::OutSine;
    case easeInOutSine:
      return EaseType::InOutSine;
    case easeInExpo:
      return EaseType::InExpo;
    case easeOutExpo:
      return EaseType::OutExpo;
    case easeInOutExpo:
      return EaseType::InOutExpo;
    case easeInCirc:
      return EaseType::InCirc;
    case easeOutCirc:
      return EaseType::OutCirc;
    case easeInOutCirc:
      return EaseType::InOutCirc;
    case easeInBounce:
      return EaseType::InBounce;
    case easeOutBounce:
      return EaseType::OutBounce;
    case easeInOutBounce:
      return EaseType::InOutBounce;
    case easeInBack:
      return EaseType::InBack;
    case easeOutBack:
      return EaseType::OutBack;
    case easeInOutBack:
      return EaseType::InOutBack;
    case easeInElastic:
      return EaseType::InElastic;
    case easeOutElastic:
      return EaseType::OutElastic;
    case easeInOutElastic:
      return EaseType::InOutElastic;
    case easeSpring:
      return EaseType::Spring;
    case easeShake:
      return EaseType::Shake;
    case punch:
      return EaseType::Punch;
    // An unknown code still gives a usable curve instead of an error.
    default:
      return EaseType::Linear;
  }
}

}  // namespace Ease

}  // namespace ronda
