/*
 * Streams an owned vehicle's motion and input, and makes remote copies follow what was received.
 * OnSerializeWrite and OnSerializeRead share one field order; a read that passes its checks
 * replaces remote, and Update then eases the copy towards it frame by frame. Start acts only
 * online and differs by ownership: the owner is put in the car and sends its livery, while a
 * remote copy only gets its effects set. Light and siren calls go out through Send and come in
 * through OnNetRpc.
 */
#include "game/net/vehicle_network_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/event_system_manager.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/net_link.h"
#include "game/net/photon_connection.h"
#include "game/net/vehicle_network_skin.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {
double LocalTime() { return double(Time::realtimeSinceStartup()); }
}  // namespace

// k is the share of the gap closed in this step: a dt of 0.02 gives 0.08, and 0.25 or more gives
// 1, a jump straight to the target. A state 0.1 seconds old with a velocity of 20 puts the
// position target 2 units ahead of latestPos.
void SmoothTowards(const RemoteVehicleState& s, double now, float dt, Vector3& pos, Quaternion& rot,
                   Vector3& vel, Vector3& angVel) {
  float k = std::clamp(dt * 4.0f, 0.0f, 1.0f);
  pos = glm::mix(pos, s.Predicted(now), k);
  rot = glm::slerp(rot, s.latestRot, k);
  vel = glm::mix(vel, s.latestVelocity, k);
  angVel = glm::mix(angVel, s.latestAngularVelocity, k);
}

void VehicleNetworkController::Awake() {
  view_ = gameObject().GetComponent<NetView>();
  input_ = gameObject().GetComponent<VehicleStandardInput>();
  effects_ = gameObject().GetComponent<VehicleVisualEffects>();
  events_ = gameObject().GetComponent<VehicleEvents>();
  skin_ = gameObject().GetComponent<VehicleNetworkSkin>();
  body_ = gameObject().GetComponent<Rigidbody>();
}

// A vehicle without a NetView counts as owned, so remote smoothing never runs on it.
bool VehicleNetworkController::IsMine() const { return !view_ || view_->IsMine(); }

void VehicleNetworkController::Start() {
  if (!PhotonConnection::IsOnline()) return;
  if (!IsMine()) {
    if (effects_) effects_->SetVehicleEffects();
    return;
  }
  // the player drives this vehicle from the first frame
  if (events_ && EventSystemManager::Instance) {
    if (GameObject* officer = world().FindWithTag("Player"))
      if (effects_ && effects_->enterCarTrans)
        officer->transform().SetPositionAndRotation(effects_->enterCarTrans->position(),
                                                    effects_->enterCarTrans->rotation());
    events_->playerInTriggerArea = true;
    EventSystemManager::Instance->OnAnyPlayerEnterExitCar(events_, true);
  }
  if (effects_) effects_->SetPlayerIndicator();
  if (skin_) skin_->SetVehicleLivery();
}

void VehicleNetworkController::Update() {
  // Until a first state is accepted remote holds only defaults, and following it would drag the
  // copy to the origin.
  if (IsMine() || !remote.HasData() || !PhotonConnection::IsOnline()) return;
  Vector3 pos = transform().position();
  Quaternion rot = transform().rotation();
  Vector3 vel = body_ ? body_->velocity() : Vector3(0);
  Vector3 ang = body_ ? body_->angularVelocity() : Vector3(0);
  SmoothTowards(remote, LocalTime(), Time::deltaTime(), pos, rot, vel, ang);
  if (body_) {
    body_->SetPosition(pos);
    body_->SetRotation(rot);
    body_->SetVelocity(vel);
    body_->SetAngularVelocity(ang);
  } else {
    transform().SetPositionAndRotation(pos, rot);
  }
  if (input_)
    input_->SetTargetInput(remote.recSteer, remote.recIsEngineOn ? remote.recThrottle : 0.0f,
                           remote.recBrake, remote.recHandbrake);
}

void VehicleNetworkController::OnSerializeWrite(wire::Writer& w) {
  Vector3 p = transform().position();
  Quaternion q = transform().rotation();
  Vector3 v = body_ ? body_->velocity() : Vector3(0);
  Vector3 a = body_ ? body_->angularVelocity() : Vector3(0);
  // The order here is the wire format: 17 floats, with the quaternion as x, y, z, w, then one
  // bool. OnSerializeRead must be changed together with it.
  for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, a.x, a.y, a.z}) w.F32(f);
  w.F32(input_ ? input_->Steer() : 0);
  w.F32(input_ ? input_->Throttle() : 0);
  w.F32(input_ ? input_->Brake() : 0);
  w.F32(input_ ? input_->Handbrake() : 0);
  w.Bool(input_ ? input_->IsEngineOn() : true);
}

bool VehicleNetworkController::OnSerializeRead(wire::Reader& r) {
  // Reads go into a copy, so a short or refused stream leaves remote untouched.
  RemoteVehicleState s = remote;
  s.latestPos = {r.F32(), r.F32(), r.F32()};
  // The parts are read in separate declarators because the evaluation order of arguments in
  // parentheses is not fixed, and the constructor takes w first.
  float x = r.F32(), y = r.F32(), z = r.F32(), w = r.F32();
  s.latestRot = glm::normalize(Quaternion(w, x, y, z));
  s.latestVelocity = {r.F32(), r.F32(), r.F32()};
  s.latestAngularVelocity = {r.F32(), r.F32(), r.F32()};
  s.recSteer = r.F32();
  s.recThrottle = r.F32();
  s.recBrake = r.F32();
  s.recHandbrake = r.F32();
  s.recIsEngineOn = r.Bool();
  if (!r.ok()) return false;
  for (float f : {s.latestPos.x, s.latestPos.y, s.latestPos.z, s.latestVelocity.x,
                  s.latestVelocity.y, s.latestVelocity.z})
    if (!std::isfinite(f)) return false;  // a broken stream keeps the last good state
  // The stamp is the local arrival time, on the same clock Update reads, so the clocks of two
  // machines are never compared.
  s.updateTime = LocalTime();
  remote = s;
  return true;
}

bool VehicleNetworkController::OnNetRpc(const std::string& name, const NetArgs& args, int) {
  if (!effects_ || name.rfind("RPC_", 0) != 0) return false;
  std::vector<VehicleFxArg> fx;
  // Send puts only bools and 32-bit integers on the wire, so an argument of another type refuses
  // the whole call.
  for (auto& a : args) {
    if (auto* b = std::get_if<bool>(&a))
      fx.emplace_back(*b);
    else if (auto* i = std::get_if<int32_t>(&a))
      fx.emplace_back(int(*i));
    else
      return false;
  }
  return effects_->ReceiveRpc(name, fx);
}

void VehicleNetworkController::Send(const std::string& rpcName, VehicleFxTarget target,
                                    const std::vector<VehicleFxArg>& args) {
  if (!view_) return;
  NetArgs out;
  for (auto& a : args) {
    if (auto* b = std::get_if<bool>(&a))
      out.emplace_back(*b);
    else
      out.emplace_back(int32_t(std::get<int>(a)));
  }
  view_->RPC(rpcName, target == VehicleFxTarget::All ? net::RpcTarget::All : net::RpcTarget::Others,
             out);
}

int VehicleNetworkController::LocalPlayerTeam() const {
  const net::NetPlayer* me = NetLink::Client().localPlayer();
  // POLICE is the answer when there is no local player, no team property, or one that is not an
  // int32_t.
  if (!me) return Teams::POLICE;
  auto it = me->props.find(PlayerKeys::Team);
  if (it == me->props.end()) return Teams::POLICE;
  auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : Teams::POLICE;
}

bool VehicleNetworkController::MatchIsChase() const {
  return MultiplayerGameManager::Instance &&
         MultiplayerGameManager::Instance->mode == MultiplayerMode::CHASE;
}

}  // namespace ronda
