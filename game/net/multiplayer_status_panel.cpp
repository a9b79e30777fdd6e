/*
 * Feeds the online HUD clock: Start hides the clock and statistics, and the first SetText call
 * reveals them.
 */
#include "game/net/multiplayer_status_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/net/photon_connection.h"

namespace ronda {

void MultiplayerStatusPanel::Start() {
  // Offline the whole panel object is switched off.
  gameObject().SetActive(PhotonConnection::IsOnline());
  if (clockObj) clockObj->SetActive(false);
  if (clockTxt) clockTxt->SetText("03:00");
  if (containerPlayerStats) containerPlayerStats->SetActive(false);
}

void MultiplayerStatusPanel::SetText(const std::string& text) {
  // The activeSelf tests spare repeated clock updates from activating objects that are already
  // shown.
  if (clockObj && !clockObj->activeSelf()) clockObj->SetActive(true);
  if (containerPlayerStats && !containerPlayerStats->activeSelf())
    containerPlayerStats->SetActive(true);
  if (clockTxt) clockTxt->SetText(text);
}

std::string MultiplayerStatusPanel::ClockText() const {
  return clockTxt ? clockTxt->text() : std::string();
}

}  // namespace ronda
