/*
 * Relays weather state between the players of a room through named remote calls on one view.
 * Outgoing values come from the day/night manager, through the callbacks installed in Awake, or
 * from this component itself when there is no such manager. Arriving calls end in OnNetRpc, which
 * stores the values, passes them to the manager if there is one and then runs the static hooks.
 * Update stays silent until clockRunning is set, which the arrival of a start hour does.
 */
#include "game/net/weather_network.h"

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_random.h"
#include "game/core/setting_keys.h"
#include "game/net/net_link.h"
#include "game/net/photon_connection.h"
#include "game/world/day_night_manager.h"

namespace ronda {

// A component that fails to claim the singleton returns before it touches the shared callbacks.
void WeatherNetwork::Awake() {
  if (!ClaimInstance()) return;
  view_ = gameObject().GetComponent<NetView>();
  if (!view_) {
    view_ = gameObject().AddComponent<NetView>();
    view_->SetViewId(SceneViews::Weather);
  }
  // the day/night manager's send points go out through this view
  DayNightManager::net.isMasterClient = [] { return NetLink::Client().IsMasterClient(); };
  // The callbacks are static, so they look up Instance at each call instead of capturing this, and
  // do nothing while it is null.
  DayNightManager::net.sendStartHour = [](float hour, float rain) {
    if (Instance && Instance->view_)
      Instance->view_->RPC("ChangeNetworkedStartHour", net::RpcTarget::AllBuffered,
                           {wire::Value(hour), wire::Value(rain)});
  };
  DayNightManager::net.sendRainSystem = [](int on) {
    if (Instance && Instance->view_)
      Instance->view_->RPC("RPC_ChangeNetworkedRainSystem", net::RpcTarget::All,
                           {wire::Value(int32_t(on))});
  };
  DayNightManager::net.sendRainTime = [](float seconds) {
    if (Instance) Instance->SendRainTime(seconds);
  };
}

// Clears the callbacks only for the claimed instance, so destroying a duplicate leaves the live
// one connected.
void WeatherNetwork::OnDestroy() {
  if (Instance == this) DayNightManager::net = {};
  SingletonComponent<WeatherNetwork>::OnDestroy();
}

// The result is in seconds: a fixed 3 minutes gives 3 * 60 = 180.
float WeatherNetwork::PeriodLength(bool randomRainTime, float rainTimeInMin) {
  return randomRainTime ? float(GameRandom::Current().Range(180, 300)) : rainTimeInMin * 60.0f;
}

void WeatherNetwork::InitializeNetworkedWeather() {
  if (DayNightManager::Instance) {
    DayNightManager::Instance->InitializeNetworkedWeather();
    return;
  }
  if (!NetLink::Client().IsMasterClient() || !view_) return;
  float hour = Settings::GetInt("DayNightSystem", 0) != 0 ? 20.0f : 8.0f;
  // The 3 has no effect, because a random period ignores the minutes.
  view_->RPC("ChangeNetworkedStartHour", net::RpcTarget::AllBuffered,
             {wire::Value(hour), wire::Value(PeriodLength(true, 3))});
}

void WeatherNetwork::SendRainTime(float seconds) {
  if (NetLink::Client().IsMasterClient() && view_)
    view_->RPC("RPC_ChangeNetworkedRainTime", net::RpcTarget::All, {wire::Value(seconds)});
}

void WeatherNetwork::Update() {
  // with a day/night manager the rain switch is its own send point
  if (DayNightManager::Instance) return;
  // Sending each frame lets a changed RainSystem setting reach the room without change detection.
  if (!clockRunning || !view_ || !NetLink::Client().IsMasterClient() ||
      !PhotonConnection::IsOnline())
    return;
  view_->RPC("RPC_ChangeNetworkedRainSystem", net::RpcTarget::All,
             {wire::Value(int32_t(Settings::GetInt("RainSystem", 1)))});
}

bool WeatherNetwork::OnNetRpc(const std::string& name, const NetArgs& args, int) {
  if (name == "ChangeNetworkedStartHour") {
    // Values are stored before the manager and the hook run, so both can read the new state here.
    lastHour = ArgFloat(args, 0, 8);
    lastRain = ArgFloat(args, 1, 180);
    clockRunning = true;
    if (DayNightManager::Instance)
      DayNightManager::Instance->ChangeNetworkedStartHour(lastHour, lastRain);
    if (onStartHour) onStartHour(lastHour, lastRain);
  } else if (name == "RPC_ChangeNetworkedRainSystem") {
    lastRainSystem = ArgInt(args, 0);
    if (DayNightManager::Instance)
      DayNightManager::Instance->RPC_ChangeNetworkedRainSystem(lastRainSystem);
    if (onRainSystem) onRainSystem(lastRainSystem);
  } else if (name == "RPC_ChangeNetworkedRainTime") {
    // Shares lastRain with the start-hour call, so the field holds whichever countdown arrived
    // last.
    lastRain = ArgFloat(args, 0, 180);
    if (DayNightManager::Instance) DayNightManager::Instance->RPC_ChangeNetworkedRainTime(lastRain);
    if (onRainTime) onRainTime(lastRain);
  } else {
    return false;
  }
  return true;
}

}  // namespace ronda
