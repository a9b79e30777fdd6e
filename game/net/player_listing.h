#pragma once
// One row of the in-room player list: name, team, ready state and vehicle,
// refreshed when that player's properties change.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/kits/net/room_client.h"

namespace ronda {

class Image;
class Text;

class PlayerListing : public Component, public net::RoomClientListener {
 public:
  Ref<Text> nameTxt, teamTxt, readyTxt, carNameTxt;
  Ref<Image> currCarImg, teamImg;
  std::vector<std::string> listCarImgs;  // one picture per vehicle index
  int actor = 0;
  int Team = -1, Ready = 0, Car = 0;
  std::array<std::string, 4> localize;  // police, bad guy, ready, not ready

  void SetPlayerInfo(const net::NetPlayer& player);
  void SetPlayerText(const net::NetPlayer& player);
  void OnPlayerPropertiesUpdate(const net::NetPlayer& player, const net::Props& changed) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ronda
