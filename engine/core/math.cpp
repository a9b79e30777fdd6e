/*
 * Implements the vector, quaternion, smoothing and colour helpers, mostly as functions without
 * side effects. Degenerate input such as a zero vector gets a defined result instead of a division
 * by zero. Angles go in and out in degrees and become radians only around the glm and standard
 * library calls.
 */
#include "engine/core/math.h"

#include <cstdio>
#include <cstring>

namespace ronda {
namespace Vec3 {

float Magnitude(const Vector3& v) { return glm::length(v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
Vector3 Normalized(const Vector3& v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vector3(0);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float m = glm::length(v);
  return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = glm::length(d);
  // The zero test matters when maxDelta is negative: the first comparison then fails even at the
  // target, and the division below would be by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length allows a normal of any length: v (1, 2, 0) with normal (0, 2,
  // 0) gives 4 / 4 = 1 and the result (1, 0, 0).
  return v - normal * (glm::dot(v, normal) / sq);
}
float Angle(const Vector3& a, const Vector3& b) {
  float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  float c = Mathf::Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
  float angle = Angle(a, b);
  // Sign gives 1 for zero, so opposite vectors yield +180.
  float s = Mathf::Sign(glm::dot(axis, glm::cross(a, b)));
  return angle * s;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Mathf::Clamp01(t);
}

}  // namespace Vec3

namespace Quat {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}

Quaternion Euler(float x, float y, float z) {
  // Quaternion products act from right to left, so the factor applied first is written last.
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Y * X * Z: read the rotation matrix.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line and only their combination
    // can be read. It all goes into y: Euler(90, 50, 20) comes back as about (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Snaps rounding noise around zero: -0.0001 has just become 359.9999 and should read as 0.
    if (d >= 359.9995f) d = 0.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Vec3::Normalized(forward);
  if (glm::dot(f, f) < 1e-10f) return identity;
  Vector3 r = glm::cross(up, f);
  // An up that is zero or parallel to f gives no right vector. World up replaces it, unless f
  // itself is nearly vertical, when the X axis is used.
  if (glm::dot(r, r) < 1e-10f) r = glm::cross(std::fabs(f.y) < 0.99f ? Vec3::up : Vec3::right, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  // The columns are where the X, Y and Z axes end up, which must be in this order for +Z to face
  // f.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Mathf::Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(a, b));
  d = std::min(d, 1.0f);
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The cap prevents overshoot: 90 degrees apart with a limit of 30 gives a third of the way,
  // while a limit of 120 gives 1.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Quat

namespace Mathf {
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // No time passed (the game holds still): nothing moves, and the overshoot
  // guard below must not divide by zero.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of e^-x that stays between 0 and 1 for positive x, however long the
  // step.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits the gap to what maxSpeed covers in smoothTime. The working target moves to match, while
  // original keeps the real one for the overshoot check.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Equal sides mean the real target was reached or passed: going from 0 to 10, an output of 10.2
  // makes both true, so it is set to 10 and the velocity becomes 0.
  if ((original - current > 0.0f) == (output > original)) {
    output = original;
    velocity = (output - original) / deltaTime;
  }
  return output;
}
}  // namespace Mathf

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

bool Color::TryParseHtml(const std::string& text, Color& out) {
  struct Named {
    const char* name;
    Color c;
  };
  static const Named names[] = {
      {"red", {1, 0, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"blue", {0, 0, 1, 1}},
      {"darkblue", {0, 0, 0.627f, 1}},
      {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
      {"purple", {0.502f, 0, 0.502f, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"silver", {0.753f, 0.753f, 0.753f, 1}},
      {"grey", {0.502f, 0.502f, 0.502f, 1}},
      {"black", {0, 0, 0, 1}},
      {"orange", {1, 0.647f, 0, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}},
      {"maroon", {0.502f, 0, 0, 1}},
      {"green", {0, 0.502f, 0, 1}},
      {"olive", {0.502f, 0.502f, 0, 1}},
      {"navy", {0, 0, 0.502f, 1}},
      {"teal", {0, 0.502f, 0.502f, 1}},
      {"aqua", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
  };
  if (text.empty()) return false;
  if (text[0] != '#') {
    std::string lower;
    for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : names)
      if (lower == n.name) {
        out = n.c;
        return true;
      }
    return false;
  }
  std::string hex = text.substr(1);
  // Rejects bad digits up front, because nib assumes a valid one.
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  auto nib = [](char c) -> int {
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
  };
  // Alpha stays 1 when the text has no alpha digits.
  float v[4] = {1, 1, 1, 1};
  if (hex.size() == 3 || hex.size() == 4) {
    // Times 17 repeats the digit, so 8 becomes 0x88 = 136, and F reaches the full 255.
    for (size_t i = 0; i < hex.size(); ++i) v[i] = nib(hex[i]) * 17 / 255.0f;
  } else if (hex.size() == 6 || hex.size() == 8) {
    for (size_t i = 0; i < hex.size() / 2; ++i)
      v[i] = (nib(hex[2 * i]) * 16 + nib(hex[2 * i + 1])) / 255.0f;
  } else {
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

std::string Color::ToHtmlRGB() const {
  // Clamping first keeps each channel within two hex digits, so the text fits buf; 0.5 rounds to
  // 128 and prints as 80.
  auto byte = [](float f) { return int(std::lround(Mathf::Clamp01(f) * 255.0f)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(r), byte(g), byte(b));
  return buf;
}

}  // namespace ronda
