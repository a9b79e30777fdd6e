#pragma once
// The guide line of a mission route: a line from just ahead of the player's car
// through the waypoints still ahead. Each crossed route checkpoint drops the
// first remaining waypoint.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class LineRenderer;
class MeshRenderer;

class PathMission : public Component {
 public:
  std::vector<Ref<GameObject>> listPositions;
  float lineWidth = 1.0f;
  int lineCounter = 0;
  int newPositionCount = 0;
  /// The line's points (what the line renderer draws).
  std::vector<Vector3> newPositions;
  Vector3 targetPosition{0, 0, 0};
  /// The line renderer on the same object (found when enabled).
  Ref<LineRenderer> line;
  Ref<MeshRenderer> meshRenderer;
  bool showGizmo = true;
  float gizmoSize = 0.1f;
  Color gizmoColor = Color::Blue();

  /// Handler of the hub's line-path event.
  void OnPlayerTriggerLinePath(bool active);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace ronda
