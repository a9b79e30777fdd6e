#pragma once
// One row of the lobby's room list. The room's password never reaches the
// lobby: the row shows only whether the room is locked, and the server checks
// the typed password when the player joins.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/kits/net/room_client.h"

namespace ronda {

class GameObject;
class InputField;
class Text;

class RoomListing : public Component {
 public:
  Ref<Text> roomNoTxt, roomNameTxt, roomModeTxt, maxPlayerTxt;
  std::array<Ref<GameObject>, 2> images;  // 0 open room, 1 locked room
  Ref<InputField> inputPassField;
  int item = 81;  // the menu action whose tab shows once joined (in-room tab)

  void SetRoomInfo(const net::RoomInfo& info);
  void SetRoomNo(int no);
  void OnClickJoinRoom();
  const net::RoomInfo& RoomInfo() const { return info_; }
  bool IsLocked() const { return info_.isLocked; }

 private:
  net::RoomInfo info_;
};

}  // namespace ronda
