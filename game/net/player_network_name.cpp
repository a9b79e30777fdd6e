/*
 * Keeps a name tag above a networked vehicle and, in a second component, smooths a remote player's
 * movement. Initialize links the tag to its vehicle from the shared set-up array; after that
 * Update follows the bust state and LateUpdate the screen position, and both do nothing until that
 * link is made. PlayerNetwork sends its transform from the owner, while the copies on other
 * clients store the latest values and move towards them in Update.
 */
#include "game/net/player_network_name.h"

#include <algorithm>
#include <cctype>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/net/net_link.h"
#include "game/net/photon_connection.h"
#include "game/net/vehicle_network_status.h"
#include "game/ui/helper.h"

namespace ronda {

void PlayerNetworkName::Awake() { view_ = gameObject().GetComponent<NetView>(); }

std::string PlayerNetworkName::Prefix() const {
  if (mode != MultiplayerMode::CHASE) return "";
  return team == Teams::POLICE ? "T1-" : "T2-";
}

std::string PlayerNetworkName::RowText() const {
  return playerName ? playerName->text() : std::string();
}

void PlayerNetworkName::Initialize(const std::vector<int32_t>& d) {
  if (d.size() < 8) return;
  team = d[2];
  // The number arrives over the network, so it is limited to 0 to 3 before it becomes an enum; a 7
  // would turn into 3.
  mode = MultiplayerMode(std::clamp(int(d[7]), 0, 3));
  ownerName_ = view_ ? view_->OwnerNickname() : std::string();
  if (NetView* v = NetLink::Find(d[4])) {
    targetObject = &v->gameObject();
    vehicleStatus = v->gameObject().GetComponent<VehicleNetworkStatus>();
    // Takes the first child with this name that has a renderer. Without one, targetRenderer stays
    // empty and LateUpdate treats the body as visible.
    for (Transform* t : v->gameObject().GetComponentsInChildren<Transform>(true))
      if (t->gameObject().name() == "body_full")
        if (auto* r = t->gameObject().GetComponent<Renderer>()) {
          targetRenderer = r;
          break;
        }
  }
  if (playerName) playerName->SetText(Prefix() + ownerName_);
  if (busterBarSlider)
    busterBarSlider->gameObject().SetActive(mode == MultiplayerMode::CHASE &&
                                            team == Teams::BAD_GUY);
  initialized_ = true;
}

void PlayerNetworkName::Update() {
  if (!initialized_) return;
  // The tag removes itself once its vehicle is gone, and also when Initialize could not find the
  // vehicle's view.
  if (!targetObject) {
    Destroy(&gameObject());
    return;
  }
  if (!vehicleStatus) return;
  // The bar follows the vehicle's value until the bust. Then updateOnce lets the final text, the
  // half-transparent colour and the full bar be set a single time, in chase mode only.
  if (!vehicleStatus->isBusted) {
    if (busterBarSlider) busterBarSlider->SetValueWithoutNotify(vehicleStatus->SliderValue());
  } else if (!updateOnce && mode == MultiplayerMode::CHASE) {
    updateOnce = true;
    std::string busted = Helper::GetLocalizeString("BUSTED");
    std::transform(busted.begin(), busted.end(), busted.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (playerName) {
      playerName->SetText(Prefix() + ownerName_ + " (" + busted + ")");
      Color c = playerName->color();
      c.a = 0.5f;
      playerName->SetColor(c);
    }
    if (busterBarSlider) busterBarSlider->SetValueWithoutNotify(busterBarSlider->maxValue());
  }
}

void PlayerNetworkName::LateUpdate() {
  if (!initialized_ || !targetObject) return;
  bool visible = targetRenderer ? targetRenderer->isVisible() : true;
  Camera* cam = Camera::main();
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (cam && rect) {
    Vector3 screen =
        cam->WorldToScreenPoint(targetObject->transform().position() + Vector3(0, 2.2f, 0));
    // A depth of zero or less means the point is not in front of the camera, where its projected
    // position would mislead, so the tag is hidden.
    if (screen.z <= 0) visible = false;
    if (Canvas* canvas = rect->rootCanvas()) {
      Vector2 screenSize = world().Get<UISystem>().screenSize();
      Vector2 canvasSize = canvas->size();
      // Guards the divisions below. The position is scaled from screen to canvas units: x 960 on a
      // 1920 wide screen with a 1280 wide canvas becomes 640.
      if (screenSize.x > 0 && screenSize.y > 0)
        rect->SetPosition(
            {screen.x / screenSize.x * canvasSize.x, screen.y / screenSize.y * canvasSize.y});
    }
  }
  // Hiding by alpha leaves the object active, so this method can show it again.
  if (canvasGroup) canvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
}

void PlayerNetwork::Awake() { view_ = gameObject().GetComponent<NetView>(); }

// Seven floats, position then rotation as x, y, z, w; OnSerializeRead must take them in the same
// order.
void PlayerNetwork::OnSerializeWrite(wire::Writer& w) {
  Vector3 p = transform().position();
  Quaternion q = transform().rotation();
  for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) w.F32(f);
}

bool PlayerNetwork::OnSerializeRead(wire::Reader& r) {
  // The braces matter: they guarantee that the reads run from left to right, which parentheses
  // would not.
  Vector3 p{r.F32(), r.F32(), r.F32()};
  float x = r.F32(), y = r.F32(), z = r.F32(), w = r.F32();
  // A short packet or a position that is not finite is refused before the targets change, so the
  // copy keeps heading for the last good one.
  if (!r.ok() || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  latestPos = p;
  // The quaternion's constructor takes w first, although it arrives last.
  latestRot = glm::normalize(Quaternion(w, x, y, z));
  return true;
}

void PlayerNetwork::Update() {
  if (!PhotonConnection::IsOnline() || !view_ || view_->IsMine()) return;
  // Covers a share of the remaining distance each frame: 0.08 of it at a frame time of 0.02 s.
  // Frames longer than 0.25 s would give more than 1 and overshoot the target, hence the clamp.
  float k = std::clamp(Time::deltaTime() * 4.0f, 0.0f, 1.0f);
  transform().SetPosition(glm::mix(transform().position(), latestPos, k));
  transform().SetRotation(glm::slerp(transform().rotation(), latestRot, k));
}

}  // namespace ronda
