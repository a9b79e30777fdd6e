/*
 * Fills a player's row from an array of numbers and then keeps its text in step with the vehicle
 * it points to. Initialize must run first, as Update does nothing until initialized_ is set. From
 * then on Update picks the text by mode and reads the busted flag or the position from
 * vehicleStatus. OnDestroy takes the row out of the match manager's list.
 */
#include "game/net/player_network_status.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/net_link.h"
#include "game/net/vehicle_network_status.h"
#include "game/ui/helper.h"

namespace ronda {

void PlayerNetworkStatus::Awake() { view_ = gameObject().GetComponent<NetView>(); }

std::string PlayerNetworkStatus::Prefix() const {
  if (mode != MultiplayerMode::CHASE) return "";
  return team == Teams::POLICE ? "(T1) " : "(T2) ";
}

void PlayerNetworkStatus::Initialize(const std::vector<int32_t>& d) {
  // d[7] is the highest index read, so a shorter array leaves the row uninitialised and Update
  // idle.
  if (d.size() < 8) return;
  mySlot = d[0];
  team = d[2];
  order = d[3];
  // An out-of-range mode is pulled to the nearest end before the cast, so 7 becomes 3.
  mode = MultiplayerMode(std::clamp(int(d[7]), 0, 3));
  ownerName_ = view_ ? view_->OwnerNickname() : std::string();
  if (playerStats) playerStats->SetText(Prefix() + ownerName_);
  if (image)
    image->SetColor(Helper::ConvertHexColor(
        mode == MultiplayerMode::CHASE && team == Teams::BAD_GUY ? "#D23F2E" : "#2D72D9"));
  if (NetView* v = NetLink::Find(d[4])) {
    targetObject = &v->gameObject();
    vehicleStatus = v->gameObject().GetComponent<VehicleNetworkStatus>();
  }
  initialized_ = true;
}

bool PlayerNetworkStatus::IsBusted() const { return vehicleStatus && vehicleStatus->isBusted; }
int PlayerNetworkStatus::RacePosition() const {
  return vehicleStatus ? vehicleStatus->position : 99;
}
std::string PlayerNetworkStatus::RowText() const {
  return playerStats ? playerStats->text() : std::string();
}

void PlayerNetworkStatus::Update() {
  if (!initialized_) return;
  // A row whose view was not found in Initialize has no target either, and is removed at its first
  // Update.
  if (!targetObject) {
    Destroy(&gameObject());
    return;
  }
  switch (mode) {
    case MultiplayerMode::CHASE:
      if (!updateOnce && IsBusted() && playerStats) {
        updateOnce = true;
        playerStats->SetText(Prefix() + ownerName_ + " (Busted)");
        Color c = playerStats->color();
        c.a = 0.5f;
        playerStats->SetColor(c);
      }
      break;
    case MultiplayerMode::FREE:
      if (playerStats) playerStats->SetText(std::to_string(mySlot + 1) + ". " + ownerName_);
      break;
    case MultiplayerMode::RACE:
    case MultiplayerMode::DRIFT:
      // tempPosition remembers the number last shown, so the text is rebuilt only when the
      // position changes.
      if (RacePosition() != tempPosition && playerStats) {
        tempPosition = RacePosition();
        playerStats->SetText("(" + std::to_string(tempPosition) + ") " + ownerName_);
      }
      break;
  }
}

void PlayerNetworkStatus::OnDestroy() {
  if (auto* mgm = MultiplayerGameManager::Instance) {
    auto& l = mgm->playerStatusLists;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }
}

}  // namespace ronda
