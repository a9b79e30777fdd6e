/*
 * Shows one room's data in a list row and asks the server to join that room on a click.
 * SetRoomInfo keeps a copy of the data, which OnClickJoinRoom later uses for the room name and the
 * lock.
 */
#include "game/net/room_listing.h"

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "game/net/net_link.h"
#include "game/net/photon_room.h"
#include "game/ui/helper.h"

namespace ronda {

void RoomListing::SetRoomInfo(const net::RoomInfo& info) {
  info_ = info;
  if (roomNameTxt) roomNameTxt->SetText(info.name);
  if (maxPlayerTxt)
    maxPlayerTxt->SetText(std::to_string(info.playerCount) + "/" + std::to_string(info.maxPlayers));
  // The mode text keeps what it had when the property is missing or is not an int32_t.
  auto mode = info.props.find("mode");
  if (mode != info.props.end())
    if (auto* m = std::get_if<int32_t>(&mode->second))
      if (roomModeTxt)
        roomModeTxt->SetText(Helper::GetLocalizeString("ROOM_MODE_" + std::to_string(*m)));
  if (images[0]) images[0]->SetActive(!info.isLocked);
  if (images[1]) images[1]->SetActive(info.isLocked);
  if (inputPassField) inputPassField->gameObject().SetActive(info.isLocked);
}

void RoomListing::SetRoomNo(int no) {
  if (roomNoTxt) roomNoTxt->SetText(std::to_string(no) + ".");
}

void RoomListing::OnClickJoinRoom() {
  // An open room sends an empty password, whatever the field holds.
  std::string typed = info_.isLocked && inputPassField ? inputPassField->text() : std::string();
  // the tab changes once the server has let us in (a wrong password changes nothing)
  if (PhotonRoom::Instance) PhotonRoom::Instance->tempItem = item;
  NetLink::Client().JoinRoom(info_.name, typed);
}

}  // namespace ronda
