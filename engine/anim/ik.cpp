/*
 * Solves limb and look-at poses directly in world space, without iterating. Both solvers rest on
 * FromToRotation for their swing and write their results straight into the Transforms. The limb
 * solver reads joint positions again after each turn, so `lower` must move with `upper`, and `end`
 * with `lower`.
 */
#include "engine/anim/ik.h"

#include <cmath>

#include "engine/core/transform.h"

namespace ronda {

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
  if (glm::dot(a, a) < 0.5f || glm::dot(b, b) < 0.5f) return Quat::identity;
  float c = glm::dot(a, b);
  if (c > 0.999999f) return Quat::identity;
  // The cross product vanishes here and s below would approach zero, so the axis is chosen
  // separately. Vec3::right fails when `a` lies along X, hence the second try with up.
  if (c < -0.999999f) {
    // Opposite: half a turn about any axis at right angles.
    Vector3 axis = glm::cross(Vec3::right, a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3::up, a);
    return glm::angleAxis(Mathf::PI, Vec3::Normalized(axis));
  }
  Vector3 axis = glm::cross(a, b);
  // s is twice the cosine of the half angle, which gives the quaternion without trigonometry. For
  // a right angle c is 0, s is 1.414, and w and the axis length are both 0.707.
  float s = std::sqrt((1 + c) * 2);
  return glm::normalize(Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

namespace {

void RotateWorld(Transform& t, const Quaternion& q) {
  t.SetRotation(glm::normalize(q * t.rotation()));
}

float AngleBetween(const Vector3& a, const Vector3& b) {
  float d = glm::dot(Vec3::Normalized(a), Vec3::Normalized(b));
  // Rounding can push the dot product slightly past 1, where acos would return NaN.
  return std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
}

}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                    const Vector3& hint, float weight) {
  weight = Mathf::Clamp01(weight);
  if (weight <= 0) return;
  Quaternion upperStart = upper.rotation(), lowerStart = lower.rotation();

  Vector3 a = upper.position(), b = lower.position(), c = end.position();
  float lab = Vec3::Magnitude(b - a), lcb = Vec3::Magnitude(c - b);
  if (lab < 1e-5f || lcb < 1e-5f) return;
  // Margin that keeps the limb from becoming fully straight or fully folded, where its bending
  // plane is undefined. Lengths 0.30 and 0.26 limit the reach to about 0.0406 to 0.5594.
  const float eps = 0.001f * (lab + lcb);
  float lat =
      Mathf::Clamp(Vec3::Magnitude(target - a), std::fabs(lab - lcb) + eps, lab + lcb - eps);

  // 1. Bend the middle joint so that the limb spans `lat`.
  float bendNow = AngleBetween(a - b, c - b);
  // Law of cosines for the inner angle at the middle joint, where a straight limb has 180 degrees.
  // Lengths 0.3 and 0.4 with a reach of 0.5 give 0, a right angle.
  float cosWanted = (lab * lab + lcb * lcb - lat * lat) / (2 * lab * lcb);
  float bendWanted = std::acos(Mathf::Clamp(cosWanted, -1.0f, 1.0f));
  Vector3 n = glm::cross(a - b, c - b);
  if (glm::dot(n, n) < 1e-10f) {
    // Straight limb: bend away from the hint.
    Vector3 away = a + (a - hint);
    n = glm::cross(a - b, Vec3::ProjectOnPlane(away - b, a - b));
    // The hint lies on the limb's own line and gives no plane, so fixed axes are tried.
    if (glm::dot(n, n) < 1e-10f) n = glm::cross(a - b, Vec3::forward);
    if (glm::dot(n, n) < 1e-10f) n = glm::cross(a - b, Vec3::right);
  }
  RotateWorld(lower, glm::angleAxis(bendWanted - bendNow, Vec3::Normalized(n)));

  // 2. Swing the upper bone so that the end lies on the line to the target.
  c = end.position();
  RotateWorld(upper, FromToRotation(c - a, target - a));

  // 3. Twist about that line so that the middle joint points toward the hint.
  Vector3 axis = Vec3::Normalized(target - a);
  if (glm::dot(axis, axis) > 0.5f) {
    b = lower.position();
    Vector3 mid = Vec3::ProjectOnPlane(b - a, axis);
    Vector3 want = Vec3::ProjectOnPlane(hint - a, axis);
    // No twist is defined when the hint or the middle joint lies on the line. Otherwise, turning
    // about it leaves the end in place.
    if (glm::dot(mid, mid) > 1e-10f && glm::dot(want, want) > 1e-10f) {
      float angle = Vec3::SignedAngle(mid, want, axis);
      RotateWorld(upper, Quat::AngleAxis(angle, axis));
    }
  }

  if (weight < 1) {
    upper.SetRotation(glm::slerp(upperStart, upper.rotation(), weight));
    lower.SetRotation(glm::slerp(lowerStart, lower.rotation(), weight));
  }
}

void AimBone(Transform& bone, const Vector3& localAxis, const Vector3& target, float weight,
             float maxDegrees) {
  weight = Mathf::Clamp01(weight);
  if (weight <= 0) return;
  Vector3 axisNow = bone.rotation() * localAxis;
  Vector3 want = target - bone.position();
  Quaternion turn = FromToRotation(axisNow, want);
  float angle = Quat::Angle(Quat::identity, turn);
  // The cap comes before the weight: a 90 degree turn capped at 60 with weight 0.5 turns the bone
  // by 30.
  if (angle > maxDegrees && angle > 1e-4f)
    turn = glm::slerp(Quat::identity, turn, maxDegrees / angle);
  turn = glm::slerp(Quat::identity, turn, weight);
  bone.SetRotation(glm::normalize(turn * bone.rotation()));
}

}  // namespace ronda
