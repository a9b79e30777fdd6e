/*
 * Eases a transform around a closed loop of waypoints by a fixed share of the remaining gap per
 * frame. Such steps only approach the target, so a distance threshold moves it on.
 */
#include "game/world/move.h"

#include "engine/core/transform.h"

namespace ronda {

void Move::Start() {
  indexp = indexo = 0;
  if (!points.empty()) targetPos = points[0];
  if (!orients.empty()) targetOr = orients[0];
}

void Move::Update() {
  if (points.empty()) return;
  Transform& t = transform();
  currentPosiition = t.position();
  const Vector3 d = currentPosiition - targetPos;
  // The squared distance is compared: 0.5 means about 0.71 units.
  if (glm::dot(d, d) < accuracy) {
    indexp = (indexp + 1) % int(points.size());
    targetPos = points[size_t(indexp)];
    if (!orients.empty()) {
      indexo = (indexo + 1) % int(orients.size());
      targetOr = orients[size_t(indexo)];
    }
  }
  t.SetPosition(Vec3::Lerp(currentPosiition, targetPos, 0.01f));
  if (!orients.empty()) t.SetRotation(Quat::Slerp(t.rotation(), Quat::Euler(targetOr), 0.01f));
}

}  // namespace ronda
