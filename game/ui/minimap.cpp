/*
 * Each late update takes the player's pose, collects the points the current mode asks for, and
 * lays them out on a fixed pool of images. The static helpers do the work without any state of
 * their own: CollectBlips reads the game manager and the mission's objects, RadarPoint turns world
 * points into radar points, and Objective picks the nearest one for the arrow and the distance
 * text. Without a player pose nothing is collected, so blips, arrow and text are all hidden.
 */
#include "game/ui/minimap.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/duty/car_busted_bar.h"
#include "game/duty/chase_manager.h"
#include "game/duty/path_trigger.h"
#include "game/duty/trigger_end_mission.h"
#include "game/duty/trigger_mission.h"
#include "game/player/player_movements.h"
#include "game/ui/helper.h"

namespace ronda {

namespace {

// Degrees clockwise from world +z seen from above: facing +z gives 0, facing +x gives 90. The
// height part of the heading is ignored.
float YawOf(const Transform& t) {
  Vector3 f = t.forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// The running mission's trigger, or none.
TriggerMission* Running() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->isMissionStarted ? gm->triggerMission.get() : nullptr;
}

}  // namespace

// Falls back to the object tagged "Player" when the game manager has no officer. On false,
// `position` and `yaw` are left as they were.
bool Minimap::PlayerPose(Vector3& position, float& yaw) {
  GameManager* gm = GameManager::Instance;
  GameObject* officer = gm ? gm->playerPolice.get() : nullptr;
  if (!officer) officer = World::Current().FindWithTag("Player");
  auto* move = officer ? officer->GetComponent<PlayerMovements>() : nullptr;
  GameObject* vehicle = gm ? gm->playerVehicle.get() : nullptr;
  const Transform* t = nullptr;
  // The vehicle counts only while the officer is inside it; on foot, an inactive officer gives no
  // pose.
  if (vehicle && move && move->InsideCar())
    t = &vehicle->transform();
  else if (officer && officer->activeInHierarchy())
    t = &officer->transform();
  if (!t) return false;
  position = t->position();
  yaw = YawOf(*t);
  return true;
}

// With no mission running, the result is the start markers of the selected mode; otherwise it
// depends on the mode of the running one. Missing objects just give fewer blips or none.
std::vector<Blip> Minimap::CollectBlips() {
  std::vector<Blip> out;
  GameManager* gm = GameManager::Instance;
  if (!gm) return out;
  TriggerMission* running = Running();
  if (!running) {
    // Where missions of this mode start.
    if (gm->gameMode >= 0 && gm->gameMode < int(gm->HUDMissions.size()))
      if (GameObject* group = gm->HUDMissions[size_t(gm->gameMode)].get();
          group && group->activeInHierarchy())
        for (TriggerMission* tm : group->GetComponentsInChildren<TriggerMission>())
          out.push_back({BlipKind::MissionMarker, tm->transform().position()});
    return out;
  }
  switch (gm->gameMode) {
    case GameModes::Raid:
      // Cars are stopped where the officer checks them.
      if (running->movePos && !gm->isVehicleFilled)
        out.push_back({BlipKind::RaidStop, running->movePos->transform().position()});
      else
        out.push_back({BlipKind::RaidStop, running->transform().position()});
      break;
    case GameModes::Escort: {
      bool next = false;
      // Only the first armed trigger, in the order the search returns them, becomes a blip.
      if (running->container)
        for (PathTrigger* pt : running->container->GetComponentsInChildren<PathTrigger>())
          if (pt->Armed()) {
            out.push_back({BlipKind::Checkpoint, pt->transform().position()});
            next = true;
            break;
          }
      // The end shows once no checkpoint is armed.
      if (!next && running->container)
        if (auto* end = running->container->GetComponentInChildren<TriggerEndMission>())
          out.push_back({BlipKind::EscortEnd, end->transform().position()});
      break;
    }
    case GameModes::Chase:
      if (ChaseManager* cm = ChaseManager::Instance)
        for (CarBustedBar* bar : cm->Bars())
          out.push_back({BlipKind::FleeingCar, bar->transform().position()});
      break;
    default:
      // The junction to direct, the hideout to clear: the mission's own place.
      out.push_back({BlipKind::MissionMarker, running->transform().position()});
      break;
  }
  return out;
}

// Takes the offset on the ground plane, turns it by the heading, scales it and pulls it back to
// the rim if needed. Heading 90 with a point 80 metres along +x: the turn gives (0, 80), and range
// 160 with radius 120 scales that to (0, 60), straight up. At 320 metres it would be (0, 240), cut
// to (0, 120).
Vector2 Minimap::RadarPoint(const Vector3& player, float yaw, const Vector3& p, float range,
                            float radius) {
  float dx = p.x - player.x, dz = p.z - player.z;
  // Turn the world so the heading points up the radar.
  float a = -yaw * Mathf::Deg2Rad;
  float x = dx * std::cos(a) + dz * std::sin(a);
  float y = -dx * std::sin(a) + dz * std::cos(a);
  Vector2 v(x, y);
  // A range of zero or less puts the points at the centre instead of dividing by zero.
  float scale = range > 0 ? radius / range : 0.0f;
  v *= scale;
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > radius && len > 0) v *= radius / len;
  return v;
}

Color Minimap::BlipColor(BlipKind kind) {
  switch (kind) {
    case BlipKind::MissionMarker:
      return Color(1.0f, 0.8f, 0.1f);
    case BlipKind::RaidStop:
      return Color(0.2f, 0.6f, 1.0f);
    case BlipKind::Checkpoint:
      return Color(0.3f, 1.0f, 0.4f);
    case BlipKind::EscortEnd:
      return Color(1.0f, 1.0f, 1.0f);
    case BlipKind::FleeingCar:
      return Color(1.0f, 0.2f, 0.15f);
  }
  return Color::White();
}

// Compares squared ground distances, so height does not count and no root is needed. On a tie the
// earlier blip wins; with no blips `out` stays untouched.
bool Minimap::Objective(const std::vector<Blip>& blips, const Vector3& player, Vector3& out) {
  float best = 1e30f;
  for (const Blip& b : blips) {
    float dx = b.position.x - player.x, dz = b.position.z - player.z;
    float d = dx * dx + dz * dz;
    if (d < best) {
      best = d;
      out = b.position;
    }
  }
  return best < 1e30f;
}

void Minimap::LateUpdate() {
  Vector3 player;
  float yaw = 0;
  bool havePlayer = PlayerPose(player, yaw);
  std::vector<Blip> found = havePlayer ? CollectBlips() : std::vector<Blip>{};
  // Blips beyond the pool's size are not drawn, but the arrow can still lead to them, since
  // Objective gets the full list.
  for (size_t i = 0; i < blips.size(); ++i) {
    Image* img = blips[i].get();
    if (!img) continue;
    bool used = i < found.size();
    if (img->gameObject().activeSelf() != used) img->gameObject().SetActive(used);
    if (!used) continue;
    img->rectTransform()->SetAnchoredPosition(
        RadarPoint(player, yaw, found[i].position, range, radius));
    img->SetColor(BlipColor(found[i].kind));
  }
  Vector3 goal;
  bool haveGoal = havePlayer && Objective(found, player, goal);
  if (objectiveArrow) {
    if (objectiveArrow->gameObject().activeSelf() != haveGoal)
      objectiveArrow->gameObject().SetActive(haveGoal);
    if (haveGoal) {
      // Range and radius 1 leave just the direction that matters here. A goal to the right gives
      // (1, 0) and an angle of -90, a quarter turn clockwise.
      Vector2 v = RadarPoint(player, yaw, goal, 1, 1);
      // The arrow's picture points up; turn it (counter-clockwise positive) onto the goal.
      float angle = std::atan2(-v.x, v.y) * Mathf::Rad2Deg;
      objectiveArrow->transform().SetLocalEulerAngles({0, 0, angle});
    }
  }
  if (objectiveText) {
    if (objectiveText->gameObject().activeSelf() != haveGoal)
      objectiveText->gameObject().SetActive(haveGoal);
    if (haveGoal) {
      float dx = goal.x - player.x, dz = goal.z - player.z;
      int metres = int(std::lround(std::sqrt(dx * dx + dz * dz)));
      objectiveText->SetText(std::to_string(metres) + " " + Helper::GetLocalizeString("METRES"));
    }
  }
}

}  // namespace ronda
