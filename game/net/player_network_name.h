#pragma once
// The floating name tag over a player's vehicle, with the chase's bust bar
// under it; visible only while the vehicle's body is seen by a camera.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_view.h"

namespace ronda {

class CanvasGroup;
class GameObject;
class Renderer;
class Slider;
class Text;
class VehicleNetworkStatus;

class PlayerNetworkName : public Component {
 public:
  Ref<Text> playerName;
  Ref<CanvasGroup> canvasGroup;
  Ref<Slider> busterBarSlider;
  int team = 0;
  MultiplayerMode mode = MultiplayerMode::CHASE;
  Ref<GameObject> targetObject;
  Ref<Renderer> targetRenderer;
  Ref<VehicleNetworkStatus> vehicleStatus;
  bool updateOnce = false;

  void Initialize(const std::vector<int32_t>& datas);
  std::string RowText() const;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  std::string Prefix() const;
  NetView* view_ = nullptr;
  std::string ownerName_;
  bool initialized_ = false;
};

/// Streams an on-foot player's position and rotation; the copies of other
/// clients glide towards what they receive.
class PlayerNetwork : public Component, public INetObserved {
 public:
  Vector3 latestPos{0, 0, 0};
  Quaternion latestRot = Quat::identity;
  void OnSerializeWrite(wire::Writer& w) override;
  bool OnSerializeRead(wire::Reader& r) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  NetView* view_ = nullptr;
};

}  // namespace ronda
