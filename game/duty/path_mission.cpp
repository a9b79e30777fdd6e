/*
 * Keeps a fixed-size array of line points in step with a dwindling set of waypoints. Enabling
 * copies the waypoint positions and hides their meshes. Each hub event only raises lineCounter;
 * the next frame of a running mission shifts the points by that count and hands them to the line
 * renderer.
 */
#include "game/duty/path_mission.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"

namespace ronda {

void PathMission::OnEnable() {
  EventSystemManager::onPlayerTriggerLinePath.Add(this, &PathMission::OnPlayerTriggerLinePath);
  if (!line) line = GetComponent<LineRenderer>();
  if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
  newPositionCount = int(listPositions.size());
  newPositions.assign(size_t(newPositionCount), Vec3::zero);
  lineCounter = 0;
  for (int i = 0; i < newPositionCount; ++i) {
    if (GameObject* wp = listPositions[size_t(i)].get()) {
      if (auto* mesh = wp->GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
      newPositions[size_t(i)] = wp->transform().position();
    }
  }
  if (line) {
    line->SetWidth(lineWidth);
    line->SetPositions(newPositions);
  }
  transform().SetLocalEulerAngles({90, 0, 0});
}

void PathMission::OnDisable() {
  EventSystemManager::onPlayerTriggerLinePath.Remove(this, &PathMission::OnPlayerTriggerLinePath);
}

void PathMission::OnPlayerTriggerLinePath(bool /*active*/) { lineCounter += 1; }

void PathMission::Update() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->IsMissionStarted()) return;
  int n = int(listPositions.size()) - lineCounter;
  if (newPositions.empty()) return;
  // Point 0 follows the car even once every checkpoint was crossed.
  if (GameObject* car = gm->PlayerVehicle()) {
    Transform& t = car->transform();
    targetPosition = t.position() + 2.0f * t.forward();
    newPositions[0] = targetPosition;
  }
  // The array is not shortened, so points from n on keep their last position. With 4 waypoints and
  // one crossed, n is 3: points 1 and 2 take waypoints 2 and 3, while point 3 stays on waypoint 3,
  // folding the tail onto the route's end.
  for (int i = 1; i < n && i < int(newPositions.size()); ++i) {
    size_t wp = size_t(lineCounter) + size_t(i);
    if (wp < listPositions.size() && listPositions[wp])
      newPositions[size_t(i)] = listPositions[wp]->transform().position();
  }
  if (line) line->SetPositions(newPositions);
}

}  // namespace ronda
