#pragma once
// The weather's remote calls: the master's start hour and rain countdown
// (buffered for late joiners), its rain switch every frame while the clock
// runs, and each new rain countdown. Carries the city's day/night manager's
// send points and hands it what arrives; the hooks below are for other
// listeners.
#include <functional>

#include "engine/core/singleton_component.h"
#include "game/net/net_view.h"

namespace ronda {

class WeatherNetwork : public SingletonComponent<WeatherNetwork>, public INetRpcHandler {
 public:
  static inline std::function<void(float hour, float rainSeconds)> onStartHour;
  static inline std::function<void(int rainSystem)> onRainSystem;
  static inline std::function<void(float seconds)> onRainTime;

  /// Master only: sends the start hour (20 at night, else 8) and a first rain countdown.
  void InitializeNetworkedWeather();
  /// Master only, when its rain countdown expires.
  void SendRainTime(float seconds);
  /// A rain period: 180..300 s when random, else the fixed minutes.
  static float PeriodLength(bool randomRainTime, float rainTimeInMin);

  bool clockRunning = false;
  float lastHour = -1, lastRain = -1;
  int lastRainSystem = -1;

  bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  NetView* view_ = nullptr;
};

}  // namespace ronda
