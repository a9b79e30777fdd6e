#pragma once
// A networked vehicle's driving state: the owner streams position, rotation,
// velocities and the driver's input; the other clients steer their copy
// towards a position predicted from the last state and feed it the received
// input, so wheels, lights and sounds follow the remote driver. Also the
// vehicle's send side of its light and siren calls.
#include "engine/core/math.h"
#include "game/net/net_view.h"
#include "game/vehicles/vehicle_fx_links.h"
#include "game/vehicles/vehicle_network.h"

namespace ronda {

class Rigidbody;
class VehicleStandardInput;
class VehicleVisualEffects;
class VehicleEvents;
class VehicleNetworkSkin;

/// The last received stream of a remote vehicle, and the smoothing that
/// follows it (pure, so the rules can be checked without a network).
struct RemoteVehicleState {
  Vector3 latestPos{0, 0, 0};
  Quaternion latestRot = Quat::identity;
  Vector3 latestVelocity{0, 0, 0}, latestAngularVelocity{0, 0, 0};
  double updateTime = 0;
  float recSteer = 0, recThrottle = 0, recBrake = 0, recHandbrake = 0;
  bool recIsEngineOn = true;

  bool HasData() const { return latestPos != Vector3(0, 0, 0); }
  /// Where the vehicle should be `now`, extrapolated from the last state.
  Vector3 Predicted(double now) const {
    return latestPos + latestVelocity * float(now - updateTime);
  }
};

/// One smoothing step: the pose moves towards the prediction by dt × 4 (at most all the way).
void SmoothTowards(const RemoteVehicleState& s, double now, float dt, Vector3& pos, Quaternion& rot,
                   Vector3& vel, Vector3& angVel);

class VehicleNetworkController : public Component,
                                 public INetObserved,
                                 public INetRpcHandler,
                                 public IVehicleFxNet,
                                 public IVehicleNetworkView {
 public:
  RemoteVehicleState remote;

  // INetObserved
  void OnSerializeWrite(wire::Writer& w) override;
  bool OnSerializeRead(wire::Reader& r) override;
  // INetRpcHandler: the light and siren calls go to the visual effects
  bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) override;
  // IVehicleFxNet
  void Send(const std::string& rpcName, VehicleFxTarget target,
            const std::vector<VehicleFxArg>& args) override;
  int LocalPlayerTeam() const override;
  bool MatchIsChase() const override;
  // IVehicleNetworkView
  bool IsMine() const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  NetView* view_ = nullptr;
  VehicleStandardInput* input_ = nullptr;
  VehicleVisualEffects* effects_ = nullptr;
  VehicleEvents* events_ = nullptr;
  VehicleNetworkSkin* skin_ = nullptr;
  Rigidbody* body_ = nullptr;
};

}  // namespace ronda
