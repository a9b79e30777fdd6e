#pragma once
// The HUD's radar: a round map turning with the player (his heading is up),
// with blips for what the current mode asks of him (its mission markers, the
// raid stop, the escort's next checkpoint or end, the fleeing cars), and the
// objective arrow under it pointing at the nearest of them with its distance.
// Blips beyond the radar's range sit on its rim, so they still show the way.
// The blip images are children of the radar built with it; the component
// only moves, tints and hides them.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class Image;
class RectTransform;
class Text;

/// What the radar shows a blip for.
enum class BlipKind { MissionMarker, RaidStop, Checkpoint, EscortEnd, FleeingCar };

struct Blip {
  BlipKind kind;
  Vector3 position;
};

class Minimap : public Component {
 public:
  /// World metres from the centre to the rim.
  float range = 160.0f;
  /// Canvas units from the centre to the rim.
  float radius = 120.0f;
  std::vector<Ref<Image>> blips;  // pool, used in order
  Ref<RectTransform> objectiveArrow;
  Ref<Text> objectiveText;

  /// What the current mode asks of the player now, from the mission controller
  /// and the mode's content.
  static std::vector<Blip> CollectBlips();
  /// Where a world point goes on the radar (canvas units from its centre) for
  /// a player at `player` heading `yaw` degrees; clamped to `radius`.
  static Vector2 RadarPoint(const Vector3& player, float yaw, const Vector3& p, float range,
                            float radius);
  static Color BlipColor(BlipKind kind);
  /// The point the objective arrow leads to: the nearest blip (none: false).
  static bool Objective(const std::vector<Blip>& blips, const Vector3& player, Vector3& out);

  /// The player's position and heading: his vehicle while he drives, else him.
  static bool PlayerPose(Vector3& position, float& yaw);

 protected:
  void LateUpdate() override;
};

}  // namespace ronda
