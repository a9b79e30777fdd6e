#pragma once
// Inverse kinematics on Transforms: the analytic two-bone solver (upper bone,
// lower bone, end) the animator uses for hands and feet, and a look-at turn.
#include "engine/core/math.h"

namespace ronda {

class Transform;

/// Shortest rotation turning direction `from` into `to` (identity for zero vectors).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

/// Bends upper→lower→end so that `end` reaches `target` (or as close as the
/// limb's length allows, keeping it slightly bent), with the middle joint
/// turned toward `hint`. `weight` blends from the current pose (0) to the
/// solved one (1). Only rotations of `upper` and `lower` change.
void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                    const Vector3& hint, float weight);

/// Turns `bone` so that its axis `localAxis` points toward `target`, by
/// `weight`, turning at most `maxDegrees`.
void AimBone(Transform& bone, const Vector3& localAxis, const Vector3& target, float weight,
             float maxDegrees = 180.0f);

}  // namespace ronda
