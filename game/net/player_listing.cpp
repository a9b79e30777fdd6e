/*
 * Draws one player's row and keeps it current. SetPlayerInfo ties the row to an actor number, and
 * later property updates redraw it only when they concern that actor. SetPlayerText does all the
 * drawing and works from the player's full property set, not from the changed entries.
 */
#include "game/net/player_listing.h"

#include "engine/ui/graphic.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_link.h"
#include "game/ui/helper.h"

namespace ronda {

void PlayerListing::OnEnable() { NetLink::Client().AddListener(this); }
void PlayerListing::OnDisable() { NetLink::Client().RemoveListener(this); }

void PlayerListing::SetPlayerInfo(const net::NetPlayer& player) {
  actor = player.actor;
  SetPlayerText(player);
}

void PlayerListing::SetPlayerText(const net::NetPlayer& player) {
  if (nameTxt) nameTxt->SetText(player.nickname);
  auto words =
      Helper::GetLocalizeStrings({"POLICE", "BAD_GUY", "INROOM_READY", "INROOM_NOT_READY"});
  for (size_t i = 0; i < localize.size() && i < words.size(); ++i) localize[i] = words[i];
  // Returns whether the key is present; a value of another type leaves the field at its old
  // number. A missing key makes the caller skip that part, so the row keeps what it showed before.
  auto get = [&](const char* key, int& out) {
    auto it = player.props.find(key);
    if (it == player.props.end()) return false;
    if (auto* v = std::get_if<int32_t>(&it->second)) out = *v;
    return true;
  };
  if (get(PlayerKeys::Team, Team)) {
    bool police = Team == Teams::POLICE;
    if (teamTxt) teamTxt->SetText(police ? localize[0] : localize[1]);
    if (teamImg) teamImg->SetColor(Helper::ConvertHexColor(police ? "#3065B5" : "#D94130"));
  }
  if (get(PlayerKeys::Ready, Ready) && readyTxt)
    readyTxt->SetText(Ready == 1 ? "<color=#28A97B>" + localize[2]
                                 : "<color=#FFFFFF>" + localize[3]);
  if (get(PlayerKeys::Car, Car)) {
    // The index starts at 0 and the label at 1, so Car 0 reads "Kendaraan 1". An index without a
    // picture still updates the label but leaves the old image.
    if (carNameTxt) carNameTxt->SetText("Kendaraan " + std::to_string(Car + 1));
    if (currCarImg && Car >= 0 && size_t(Car) < listCarImgs.size())
      currCarImg->SetSprite(listCarImgs[size_t(Car)]);
  }
}

void PlayerListing::OnPlayerPropertiesUpdate(const net::NetPlayer& player, const net::Props&) {
  if (player.actor == actor) SetPlayerText(player);
}

}  // namespace ronda
