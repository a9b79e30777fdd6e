/*
 * Tracks one vehicle's standing in a match: race progress in one mode, the busted bar in another.
 * In a race, OnTriggerEnter feeds PassCheckpoint, Update turns the count into distanceTraveled,
 * and CompareTo orders vehicles by it. In a chase, the owner of a BAD_GUY vehicle runs UpdateZone
 * and StepBar in each frame and sends the outcome, which the other clients take over in OnNetRpc.
 * The opponents in statusList link the zone methods to the bar through updateBar.
 */
#include "game/net/vehicle_network_status.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/duty/checkpoint.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/net_link.h"
#include "game/ui/ui_manager.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

void VehicleNetworkStatus::Awake() {
  view_ = gameObject().GetComponent<NetView>();
  input_ = gameObject().GetComponent<VehicleStandardInput>();
  effects_ = gameObject().GetComponent<VehicleVisualEffects>();
}

void VehicleNetworkStatus::Start() {
  if (auto* mgm = MultiplayerGameManager::Instance) {
    multiplayerMode = mgm->mode;
    lapTotal = mgm->totalLap > 0 ? mgm->totalLap : lapTotal;
    currentWaypoint = mgm->GetStartupCheckPoint();
  }
  if (view_) playerName = view_->OwnerNickname();
}

void VehicleNetworkStatus::OnEnable() { NetLink::Client().AddListener(this); }
void VehicleNetworkStatus::OnDisable() { NetLink::Client().RemoveListener(this); }

void VehicleNetworkStatus::OnDestroy() {
  // others hold this status in their lists; take it out of every one
  if (World::HasCurrent()) {
    // ZoneStay reads the transform of every entry, so a pointer left in another vehicle's list
    // would be used after this one is gone.
    for (auto* other : world().FindObjectsOfType<VehicleNetworkStatus>(true)) {
      auto& l = other->statusList;
      l.erase(std::remove(l.begin(), l.end(), this), l.end());
    }
  }
  if (auto* mgm = MultiplayerGameManager::Instance) {
    auto& l = mgm->vehicleNetworkList;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }
}

// A negative result puts this vehicle ahead. Finished vehicles come first, by position; the others
// follow, the greater distance first.
int VehicleNetworkStatus::CompareTo(const VehicleNetworkStatus& o) const {
  bool fa = state == kFinished, fb = o.state == kFinished;
  if (fa != fb) return fa ? -1 : 1;
  if (fa) return position < o.position ? -1 : (position > o.position ? 1 : 0);
  if (distanceTraveled > o.distanceTraveled) return -1;
  if (distanceTraveled < o.distanceTraveled) return 1;
  return 0;
}

void VehicleNetworkStatus::CorrectedTimeAndPosition(int pos) {
  state = kFinished;
  position = pos;
}

void VehicleNetworkStatus::StepBar(float dt) {
  if (isBusted) return;
  if (updateBar) {
    // The bust comes one step after the bar has passed maxBar: with a maxBar of 100, a bar at 99
    // and steps of 2, one call gives 101 and the next sets isBusted and puts the bar back to 100.
    if (barValue <= float(maxBar)) {
      barValue += dt * float(incSpeed);
    } else {
      isBusted = true;
      barValue = float(maxBar);
    }
  } else {
    barValue -= dt * float(decSpeed);
    if (barValue <= float(minBar)) barValue = float(minBar);
  }
}

void VehicleNetworkStatus::ZoneStay(VehicleNetworkStatus* other) {
  if (!other || other == this || other->Team == Team) return;
  if (std::find(statusList.begin(), statusList.end(), other) == statusList.end())
    statusList.push_back(other);
  float nearest = 1e9f;
  for (auto* s : statusList)
    nearest = std::min(nearest, glm::distance(s->transform().position(), transform().position()));
  // The flag is only raised here. An opponent that drops back beyond 10 but stays in the zone
  // keeps the bar filling, until ZoneExit empties the list.
  if (!statusList.empty() && nearest < 10.0f) updateBar = true;
}

void VehicleNetworkStatus::ZoneExit(VehicleNetworkStatus* other) {
  statusList.erase(std::remove(statusList.begin(), statusList.end(), other), statusList.end());
  if (statusList.empty()) updateBar = false;
}

void VehicleNetworkStatus::UpdateZone() {
  for (auto* other : world().FindObjectsOfType<VehicleNetworkStatus>()) {
    if (other == this || !other->gameObject().CompareTag("PlayerCar")) continue;
    bool inside =
        glm::distance(other->transform().position(), transform().position()) <= zoneRadius;
    bool known = std::find(statusList.begin(), statusList.end(), other) != statusList.end();
    if (inside)
      ZoneStay(other);
    else if (known)
      ZoneExit(other);
  }
}

void VehicleNetworkStatus::PassCheckpoint(Checkpoint* cp, bool isOwner) {
  // Only the expected checkpoint counts, so one hit out of order changes nothing.
  if (!cp || cp != currentWaypoint.get() || state != kRacing) return;
  waypointsPassed += 1;
  if (cp->isStartFinish) {
    lapCount += 1;
    if (isOwner && MultiplayerGameManager::Instance)
      MultiplayerGameManager::Instance->SetLapCount(std::min(lapCount, lapTotal));
  }
  // With a lapTotal of 2, the crossing that takes lapCount to 3 ends the race, and the count goes
  // back to 2.
  if (lapCount > lapTotal) {
    state = kFinished;
    lapCount = lapTotal;
  }
  currentWaypoint = cp->next.get();
}

void VehicleNetworkStatus::OnTriggerEnter(Collider& other) {
  if (multiplayerMode != MultiplayerMode::RACE) return;
  if (auto* cp = other.gameObject().GetComponent<Checkpoint>())
    PassCheckpoint(cp, view_ && view_->IsMine());
}

void VehicleNetworkStatus::Update() {
  if (multiplayerMode == MultiplayerMode::RACE && state == kRacing) {
    float d = currentWaypoint
                  ? glm::distance(transform().position(), currentWaypoint->transform().position())
                  : 0;
    // Each checkpoint is worth 1000: three passed and 200 units to the next give 3800. The order
    // holds while no next checkpoint is more than 1000 units away.
    distanceTraveled = 1000.0f - d + 1000.0f * float(waypointsPassed);
  }
  if (multiplayerMode == MultiplayerMode::RACE && state == kFinished &&
      NetLink::Client().IsMasterClient() && view_)
    view_->RPC("CorrectedTimeAndPosition", net::RpcTarget::All, {wire::Value(int32_t(position))});
  if (multiplayerMode != MultiplayerMode::CHASE || Team != Teams::BAD_GUY || !view_ ||
      !view_->IsMine())
    return;
  // The zone is checked first so that the bar steps with this frame's updateBar.
  UpdateZone();
  StepBar(Time::deltaTime());
  if (isBusted && updateOnce) {
    // Clearing the flag limits the busted call to one, while the status below is sent in every
    // frame.
    updateOnce = false;
    view_->RPC("RPC_DoSomethingWhenBusted", net::RpcTarget::All);
  }
  view_->RPC("RPC_ReceiveStatus", net::RpcTarget::Others,
             {wire::Value(isBusted), wire::Value(barValue), wire::Value(updateBar)});
}

bool VehicleNetworkStatus::OnNetRpc(const std::string& name, const NetArgs& args, int) {
  if (name == "RPC_ReceiveStatus") {
    isBusted = ArgBool(args, 0);
    barValue = ArgFloat(args, 1);
    updateBar = ArgBool(args, 2);
  } else if (name == "RPC_DoSomethingWhenBusted") {
    if (effects_) {
      effects_->SetVehicleOccupied(false);
      effects_->SetVehicleBustedColorSkin();
    }
    if (view_ && view_->IsMine() && UIManager::Instance)
      UIManager::Instance->HideControlPanel(true);
  } else if (name == "CorrectedTimeAndPosition") {
    CorrectedTimeAndPosition(ArgInt(args, 0, position));
  } else {
    return false;
  }
  return true;
}

void VehicleNetworkStatus::OnPlayerLeftRoom(const net::NetPlayer& player) {
  // by actor, not nickname: two players may share one
  auto it = std::find_if(statusList.begin(), statusList.end(), [&](VehicleNetworkStatus* s) {
    return s->view() && s->view()->ownerActor == player.actor;
  });
  if (it != statusList.end()) statusList.erase(it);
  // ZoneExit is not run for a vehicle taken out here, so the bar's flag is lowered here as well.
  if (statusList.empty()) updateBar = false;
}

}  // namespace ronda
