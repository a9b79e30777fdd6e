#include "game/scenes/city_minimap.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/minimap.h"
#include "game/ui/mission_notice.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {
constexpr int kBlips = 12;
constexpr float kRadarSize = 260;
}  // namespace

void BuildCityMinimap(World& /*world*/, UIManager& hud) {
  auto* canvas = hud.GetComponent<RectTransform>();
  if (!canvas) return;
  // Left, between the mission notice and the steering controls.
  RectTransform* radar =
      UIKit::Anchored(canvas, "Minimap", {0, 1}, {30, -310}, {kRadarSize, kRadarSize});
  UIKit::Picture(radar, "Textures/UI/button_round", Color(0.05f, 0.08f, 0.12f, 0.72f))
      ->SetRaycastTarget(false);
  RectTransform* ring = UIKit::Rect(radar, "Ring", {0, 0}, {kRadarSize * 0.5f, kRadarSize * 0.5f});
  UIKit::Picture(ring, "Textures/UI/button_round", Color(1, 1, 1, 0.08f))->SetRaycastTarget(false);
  auto* map = radar->gameObject().AddComponent<Minimap>();
  map->radius = kRadarSize * 0.5f - 12;
  for (int i = 0; i < kBlips; ++i) {
    RectTransform* dot = UIKit::Rect(radar, "Blip" + std::to_string(i), {0, 0}, {26, 26});
    Image* img = UIKit::Picture(dot, "Textures/UI/joystick_knob");
    img->SetRaycastTarget(false);
    dot->gameObject().SetActive(false);
    map->blips.push_back(img);
  }
  // The player in the middle, heading up.
  RectTransform* me = UIKit::Rect(radar, "Player", {0, 0}, {34, 34});
  me->transform().SetLocalEulerAngles({0, 0, 90});
  UIKit::Picture(me, "Textures/UI/icon_arrow_right", Color(1, 1, 1, 1))->SetRaycastTarget(false);

  // The objective arrow and its distance beside the radar.
  RectTransform* arrow = UIKit::Anchored(canvas, "ObjectiveArrow", {0, 1},
                                         {30 + kRadarSize + 65, -310 - 85}, {90, 90});
  arrow->SetPivot({0.5f, 0.5f});  // it turns about its middle
  RectTransform* arrowPic = UIKit::Rect(arrow, "Picture", {0, 0}, {90, 90});
  arrowPic->transform().SetLocalEulerAngles(
      {0, 0, 90});  // the picture points right; the arrow points up
  UIKit::Picture(arrowPic, "Textures/UI/icon_arrow_right", Color(1.0f, 0.85f, 0.2f, 1))
      ->SetRaycastTarget(false);
  map->objectiveArrow = arrow;
  Text* distance = UIKit::Label(canvas, "ObjectiveDistance", {0, 0}, {200, 50}, "", 30);
  auto* dr = distance->rectTransform();
  dr->SetAnchors({0, 1}, {0, 1});
  dr->SetPivot({0, 1});
  dr->SetAnchoredPosition({30 + kRadarSize + 10, -310 - 140});
  map->objectiveText = distance;

  // Drawn right after the controls, under every panel of the HUD (the driver's
  // papers, the mission and end-of-mission panels).
  if (Transform* controls = canvas->transform().Find("ControlPanel")) {
    int at = controls->GetSiblingIndex() + 1;
    for (RectTransform* rt : {radar, arrow, distance->rectTransform()})
      rt->transform().SetSiblingIndex(at++);
  }

  auto* notice = radar->gameObject().AddComponent<MissionNotice>();
  notice->notice = hud.noticeEffect;
}

}  // namespace ronda
