#include "game/net/weather_network.h"

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_random.h"
#include "game/core/setting_keys.h"
#include "game/net/net_link.h"
#include "game/net/photon_connection.h"

namespace ronda {

void WeatherNetwork::Awake() {
  if (!ClaimInstance()) return;
  view_ = gameObject().GetComponent<NetView>();
  if (!view_) {
    view_ = gameObject().AddComponent<NetView>();
    view_->SetViewId(SceneViews::Weather);
  }
}

float WeatherNetwork::PeriodLength(bool randomRainTime, float rainTimeInMin) {
  return randomRainTime ? float(GameRandom::Current().Range(180, 300)) : rainTimeInMin * 60.0f;
}

void WeatherNetwork::InitializeNetworkedWeather() {
  if (!NetLink::Client().IsMasterClient() || !view_) return;
  float hour = Settings::GetInt("DayNightSystem", 0) != 0 ? 20.0f : 8.0f;
  view_->RPC("ChangeNetworkedStartHour", net::RpcTarget::AllBuffered,
             {wire::Value(hour), wire::Value(PeriodLength(true, 3))});
}

void WeatherNetwork::SendRainTime(float seconds) {
  if (NetLink::Client().IsMasterClient() && view_)
    view_->RPC("RPC_ChangeNetworkedRainTime", net::RpcTarget::All, {wire::Value(seconds)});
}

void WeatherNetwork::Update() {
  if (!clockRunning || !view_ || !NetLink::Client().IsMasterClient() || !PhotonConnection::IsOnline()) return;
  view_->RPC("RPC_ChangeNetworkedRainSystem", net::RpcTarget::All,
             {wire::Value(int32_t(Settings::GetInt("RainSystem", 1)))});
}

bool WeatherNetwork::OnNetRpc(const std::string& name, const NetArgs& args, int) {
  if (name == "ChangeNetworkedStartHour") {
    lastHour = ArgFloat(args, 0, 8);
    lastRain = ArgFloat(args, 1, 180);
    clockRunning = true;
    if (onStartHour) onStartHour(lastHour, lastRain);
  } else if (name == "RPC_ChangeNetworkedRainSystem") {
    lastRainSystem = ArgInt(args, 0);
    if (onRainSystem) onRainSystem(lastRainSystem);
  } else if (name == "RPC_ChangeNetworkedRainTime") {
    lastRain = ArgFloat(args, 0, 180);
    if (onRainTime) onRainTime(lastRain);
  } else {
    return false;
  }
  return true;
}

}  // namespace ronda
