#pragma once
// The city's clock and sky. A game day lasts `oneDayInMin` real minutes, its
// speed shaped by `timeCurve`; the clock turns the sun and moon rig, picks the
// sky, light and ambient colours from gradients by the sun's height, switches
// the night keyword on `dayNightMats` and the main camera's culling mask, and
// writes the HUD clock. A weather countdown alternates dry ("Cloudy") and rain
// ("Storm") periods with a 5 s blend; rain follows the officer, lightning
// flashes only while it rains, and the in-car rain-on-glass view is wiped while
// the wipers run. Online, only the master client's countdown and rain switch
// count; it sends them through `net` (installed by the multiplayer code).
//
// One per city scene (static Instance). Vehicles reach it through
// VehicleFxHooks::sky while it exists. Times are real seconds unless named.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"  // Gradient
#include "game/vehicles/vehicle_fx_links.h"

namespace ronda {

class Camera;
class GameObject;
class Light;
class Material;
class Renderer;
class RotateObject;
class Text;
class Texture;
class Transform;

class DayNightManager : public Component, public IVehicleSky {
 public:
  enum class Weather { Cloudy = 0, Storm = 1 };

  static inline DayNightManager* Instance = nullptr;

  /// What the multiplayer code installs: whether this client is the room's
  /// master, and the three remote calls (sent to all; the start hour buffered).
  struct NetworkLink {
    std::function<bool()> isMasterClient;
    std::function<void(float hour, float rainSeconds)> sendStartHour;
    std::function<void(int rainSystem)> sendRainSystem;
    std::function<void(float rainSeconds)> sendRainTime;
  };
  static inline NetworkLink net;

  GameObject* mainPlayer = nullptr;
  Camera* mainCamera = nullptr;
  int mainCameraDayMask = -1, mainCameraNightMask = -1;
  float oneDayInMin = 30;
  float startHour = 8;
  float pauseHour = 11;
  bool use24Clock = true;
  bool isTimePaused = false;
  Curve timeCurve;
  Text* clockText = nullptr;
  Transform* dailyRotation = nullptr;
  Light* sun = nullptr;
  Light* moon = nullptr;
  float sunBaseIntensity = 0.5f;
  float sunVariation = 0.5f;
  Gradient sunColor, ambientColor, moonColor, ambientMoonColor;
  std::vector<std::shared_ptr<Material>> dayNightMats;
  GameObject* rainWaterEffect = nullptr;
  GameObject* rainRenderTexture = nullptr;
  Renderer* rainBackRenderer = nullptr;
  std::shared_ptr<Texture> rainBackClearTexture, rainBackFullTexture;
  std::vector<RotateObject*> rainGlassRotateWipers;
  bool randomRainTime = true;
  float rainTimeInMin = 60;
  float rainIntensity = 0.5f;
  float rainYOffset = 20;
  Gradient rainColor, rainAmbientColor, rainMoonColor, rainMoonAmbientColor;
  float flashLightTimeInSec = 10;
  /// Dusk fades into night (and night into dawn) while the sun's height, as
  /// the sine of its elevation, falls from `twilightHigh` to `twilightLow`;
  /// the day and night colours, light and exposure are blended over it.
  float twilightHigh = 0.1f, twilightLow = -0.2f;
  /// How far rain turns the sky's own blue to grey and covers it in cloud.
  float rainGreySky = 0.85f;
  /// The skybox material ("_Tint", "_Exposure"); the scene's when null.
  std::shared_ptr<Material> skybox;

  // State (read by tests and the dump; written by the manager).
  bool isRaining = false;
  bool isLightning = false;
  bool isCurrentlyTransition = false;
  float elapsedTime = 0;
  float time = 0;
  float hour = 0, minute = 0;
  float timeOfDay = 0;
  float timeScale = 100;
  float timeCurveNormalization = 0;
  float elapsedLightningTime = 0;
  float elapsedRainTime = 0;
  float sunIntensity = 0;
  float skyShadowStrength = 0, skyExposure = 0;
  Color skyColor, skyAmbientColor;
  Weather currWeather = Weather::Cloudy;
  bool isNightTime = false;
  float skyIntensity = 0;
  bool isInitialize = false;
  int useRainSystem = 0;
  /// Seconds into the running weather blend (negative: none running).
  float transitionElapsed = -1;
  /// 0 by day, 1 by night, blended through dusk and dawn by the sun's height.
  float twilight = 0;
  /// 0 dry, 1 raining, following the weather blend.
  float rainBlend = 0;
  /// Lightning sequences started so far (for tests and the dump).
  int lightningSequences = 0;

  // IVehicleSky
  bool IsNightTime() const override { return isNightTime; }
  float SkyIntensity() const override { return skyIntensity; }
  void RainGlassWiperSimulation(bool isClear) override;

  /// Starts the clock at `hour` with `rainSeconds` to the next weather change.
  void ChangeNetworkedStartHour(float hour, float rainSeconds);
  /// On the master client: picks and sends the start hour and rain countdown.
  void InitializeNetworkedWeather();
  void RPC_ChangeNetworkedRainSystem(int on);
  void RPC_ChangeNetworkedRainTime(float seconds);

  /// The clock text for a day fraction (0 midnight, 0.5 noon).
  static std::string ClockText(float dayFraction, bool use24Clock);
  /// A new dry or rain period length in seconds.
  float PeriodLength();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void UpdateDayNight();
  /// The sky, light and ambient the weather and the time of day ask for now.
  struct Look {
    Color color, ambient;
    float exposure, shadow;
  };
  Look TargetLook(bool rain) const;
  void ApplySkyWeather();
  void DryLighting();
  void RainLighting();
  void ApplyLight(float intensity, const Color& color, float shadowStrength);
  void SetSky(const Color& tint, float exposure);
  void StartWeatherTransition();
  Routine WeatherTransition();
  Routine LightningSequence();
  float RandomRange(float a, float b);
  Material* Sky() const;
  Light* SceneSun() const;
  float sunHeight_ = 0, moonHeight_ = 0;  // sines of their elevations
  Color baseSkyTop_, baseSkyHorizon_;
  bool haveBaseSky_ = false;
};

}  // namespace ronda
