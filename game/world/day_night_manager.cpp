/*
 * Runs the day clock, the change between dry and rainy weather, and the lighting that follows from
 * both. ChangeNetworkedStartHour sets the clock and opens Update, which then advances time, counts
 * down to the next weather change and to lightning, and ends in UpdateDayNight, which writes sun,
 * sky and ambient light. Two routines run beside it: WeatherTransition blends to the other weather
 * over five seconds and flips isRaining at its end, and LightningSequence plays flashes. They
 * share state with Update through transitionElapsed, isLightning and isCurrentlyTransition.
 */
#include "game/world/day_night_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_random.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/ui/sound_manager.h"
#include "game/world/rotate_object.h"

namespace ronda {

namespace {
constexpr float kTransitionSeconds = 5.0f;
constexpr float kRainVolume = 0.2f;
}  // namespace

void DayNightManager::Awake() {
  Instance = this;
  // The hook reads Instance at each call, so it yields whichever manager registered last.
  VehicleFxHooks::sky = [] { return static_cast<IVehicleSky*>(Instance); };
}

void DayNightManager::OnDestroy() {
  // A manager that has been replaced must not clear the registration of the one that replaced it.
  if (Instance != this) return;
  Instance = nullptr;
  VehicleFxHooks::sky = nullptr;
}

float DayNightManager::RandomRange(float a, float b) {
  const int steps = 10000;
  return a + (b - a) * float(GameRandom::Current().Range(0, steps)) / float(steps);
}

float DayNightManager::PeriodLength() {
  return randomRainTime ? RandomRange(180, 300) : rainTimeInMin * 60;
}

void DayNightManager::Start() {
  if (OnlineState::IsOnline()) return;  // the master's start hour comes by remote call
  if (isTimePaused)
    startHour = pauseHour;
  else
    startHour = Settings::GetInt(SettingKeys::DayNightSystem, 0) != 0 ? 20.0f : 8.0f;
  // The command line's start hour (screenshots, trials) wins over the setting.
  if (Graphics::StartHour() >= 0)
    startHour = Graphics::StartHour();
  else if (Graphics::StartAtNight())
    startHour = 20;
  // Starting in rain means the first weather change falls due after 0.1 s; the countdown runs only
  // while the rain system is on.
  elapsedRainTime = Graphics::StartInRain() ? 0.1f : PeriodLength();
  ChangeNetworkedStartHour(startHour, elapsedRainTime);
}

void DayNightManager::InitializeNetworkedWeather() {
  if (!net.isMasterClient || !net.isMasterClient()) return;
  startHour = Settings::GetInt(SettingKeys::DayNightSystem, 0) != 0 ? 20.0f : 8.0f;
  elapsedRainTime = PeriodLength();
  if (net.sendStartHour) net.sendStartHour(startHour, elapsedRainTime);
}

void DayNightManager::ChangeNetworkedStartHour(float h, float rain) {
  elapsedRainTime = rain;
  startHour = h;
  float sum = 0;
  // Averages 100 samples of the curve; Update divides by this, so the curve shapes the pace over a
  // day without changing its mean.
  for (int i = 0; i < 100; ++i) sum += timeCurve.Evaluate(float(i) * 0.01f);
  timeCurveNormalization = sum / 100.0f;
  elapsedLightningTime = flashLightTimeInSec;
  timeOfDay = h / 24.0f;
  // Real seconds into the day: with a 24-minute day an hour lasts 60 s, so 8 o'clock is 480.
  elapsedTime = h * (oneDayInMin * 60.0f / 24.0f);
  // The clock as it will read, so the first frame's night test is not the
  // midnight of an unset clock.
  time = h / 24.0f;
  hour = std::floor(h);
  minute = std::floor((h - hour) * 60.0f);
  if (rainWaterEffect) rainWaterEffect->SetActive(false);
  if (rainRenderTexture) rainRenderTexture->SetActive(false);
  if (!mainCamera)
    if (GameObject* c = world().FindWithTag("MainCamera")) mainCamera = c->GetComponent<Camera>();
  if (!mainPlayer) mainPlayer = world().FindWithTag("Player");
  isInitialize = true;
  Log::Info("ChangeNetworkedStartHour");
}

void DayNightManager::RPC_ChangeNetworkedRainSystem(int on) { useRainSystem = on; }

void DayNightManager::RPC_ChangeNetworkedRainTime(float seconds) {
  // If a blend is already running this call starts nothing, and only the countdown below is
  // replaced.
  StartWeatherTransition();
  elapsedRainTime = seconds;
}

std::string DayNightManager::ClockText(float dayFraction, bool use24) {
  // Whole minutes of the day first: the hour and minute of 13:05 must not come
  // out as 13:04 through rounding of the fraction.
  const int total = int(std::floor(double(dayFraction) * 1440.0 + 1e-3));
  const int h = total / 60, m = total % 60;
  int shown = !use24 && h > 12 ? h - 12 : h;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d : %02d", shown, m);
  std::string text = buf;
  if (!use24) text += dayFraction > 0.5f ? " pm" : " am";
  return text;
}

void DayNightManager::Update() {
  if (!isInitialize || isTimePaused) return;
  const float dt = Time::deltaTime();
  const float dayLength = oneDayInMin * 60.0f;

  // 1. Clock speed: game seconds per real second.
  const float base = 24.0f / (oneDayInMin / 60.0f);
  const float norm = timeCurveNormalization > 0 ? timeCurveNormalization : 1.0f;
  // A 24-minute day gives a base of 60 game seconds per real second; a curve value of twice the
  // mean makes it 120.
  timeScale = base * timeCurve.Evaluate(elapsedTime / dayLength) / norm;

  // 2. Time and weather.
  timeOfDay += dt * timeScale / 86400.0f;
  // Two clocks run side by side: timeOfDay follows the curve and turns the sky, elapsedTime runs
  // evenly and gives the hour shown and the night test. The wrap below restarts both together.
  elapsedTime += dt;
  isNightTime = hour < 6 || hour >= 18;  // the clock of the previous frame
  if (timeOfDay > 1) {
    elapsedTime = 0;
    timeOfDay -= 1;
  }
  const bool online = OnlineState::IsOnline();
  const bool master = online && net.isMasterClient && net.isMasterClient();
  bool weather = true;
  if (!online) {
    useRainSystem = Settings::GetInt(SettingKeys::RainSystem, 1);
  } else if (master) {
    int mine = Settings::GetInt(SettingKeys::RainSystem, 1);
    if (net.sendRainSystem) net.sendRainSystem(mine);
  }
  if (useRainSystem == 0) weather = false;
  if (weather) {
    elapsedRainTime -= dt;
    if (elapsedRainTime <= 0) {
      if (!online) {
        StartWeatherTransition();
        elapsedRainTime = PeriodLength();
      } else if (master && net.sendRainTime) {
        // The handler, on every client including this one, starts the change.
        net.sendRainTime(PeriodLength());
      }
    }
    if (isRaining && !isLightning) {
      elapsedLightningTime -= dt;
      if (elapsedLightningTime <= 0) {
        // RainLighting sees this flag later in the same update and starts the flashes;
        // LightningSequence clears it, which lets the countdown run again.
        isLightning = true;
        elapsedLightningTime = flashLightTimeInSec;
      }
    }
  }

  // 3. Clock text.
  time = elapsedTime / dayLength;
  hour = std::floor(time * 24.0f);
  minute = std::floor((time * 24.0f - hour) * 60.0f);
  if (clockText) clockText->SetText(ClockText(time, use24Clock));

  // 4. Sky.
  UpdateDayNight();
}

// UpdateDayNight makes the moon the scene's sun at night, so callers light whichever body shines.
Light* DayNightManager::SceneSun() const { return RenderSettings::sun(); }

Material* DayNightManager::Sky() const { return skybox ? skybox.get() : RenderSettings::skybox(); }

void DayNightManager::SetSky(const Color& tint, float exposure) {
  if (Material* sky = Sky()) {
    sky->SetColor("_Tint", tint);
    sky->SetFloat("_Exposure", exposure);
  }
}

void DayNightManager::ApplyLight(float intensity, const Color& color, float shadowStrength) {
  if (Light* l = SceneSun()) {
    l->SetIntensity(intensity);
    l->SetColor(color);
    l->SetShadowStrength(shadowStrength);
  }
}

void DayNightManager::UpdateDayNight() {
  if (dailyRotation) dailyRotation->SetLocalRotation(Quat::Euler(0, 0, timeOfDay * 360.0f));
  // The light that is the sun now: the moon at night.
  Light* now = isNightTime ? moon : sun;
  if (now) RenderSettings::SetSun(now);
  if (sun) sun->SetEnabled(!isNightTime);
  if (moon) moon->SetEnabled(isNightTime);
  // Forward dotted with straight down is the sine of the height: 1 overhead, 0 at the horizon.
  if (Light* l = now ? now : SceneSun())
    sunIntensity = Mathf::Clamp01(glm::dot(l->transform().forward(), Vector3(0, -1, 0)));
  // Dusk and dawn: how far the sun is below the horizon, whichever light shines.
  sunHeight_ = sun ? glm::dot(sun->transform().forward(), Vector3(0, -1, 0))
                   : (isNightTime ? -sunIntensity : sunIntensity);
  moonHeight_ = moon ? glm::dot(moon->transform().forward(), Vector3(0, -1, 0)) : -sunHeight_;
  const float u = Mathf::Clamp01((sunHeight_ - twilightLow) / (twilightHigh - twilightLow));
  // A smooth step turned round: 1 is full night, 0 full day. With u at 0.25 the step is 0.156, so
  // twilight is 0.844. twilightLow and twilightHigh must differ, since their gap is the divisor.
  twilight = 1.0f - u * u * (3.0f - 2.0f * u);
  skyIntensity = (isRaining ? rainIntensity : sunBaseIntensity) + sunIntensity * sunVariation;
  for (auto& m : dayNightMats) {
    if (!m) continue;
    if (isNightTime)
      m->EnableKeyword("NIGHT_ON");
    else
      m->DisableKeyword("NIGHT_ON");
  }
  // While a blend runs the routine owns rainBlend, so it is set here only when transitionElapsed
  // is negative, its idle value.
  if (transitionElapsed < 0) rainBlend = isRaining ? 1.0f : 0.0f;
  if (currWeather == Weather::Storm)
    RainLighting();
  else
    DryLighting();
  ApplySkyWeather();
  if (mainCamera) mainCamera->SetCullingMask(isNightTime ? mainCameraNightMask : mainCameraDayMask);
}

DayNightManager::Look DayNightManager::TargetLook(bool rain) const {
  const float day = Mathf::Clamp01(sunHeight_), night = Mathf::Clamp01(moonHeight_);
  Look d, n;
  if (rain) {
    d = {rainColor.Evaluate(day), rainAmbientColor.Evaluate(day), 0.1f, 0.2f};
    n = {rainMoonColor.Evaluate(night), rainMoonAmbientColor.Evaluate(night), 0.1f, 0.2f};
  } else {
    d = {sunColor.Evaluate(day), ambientColor.Evaluate(day), 0.1f + day * sunVariation, 1.0f};
    n = {moonColor.Evaluate(night), ambientMoonColor.Evaluate(night), 0.1f, 0.2f};
  }
  // Mixing by twilight rather than by isNightTime avoids a jump in colour at the hour the lights
  // change: in dry weather the shadow strength passes through 0.6 at twilight 0.5.
  const float t = twilight;
  return {Color::Lerp(d.color, n.color, t), Color::Lerp(d.ambient, n.ambient, t),
          Mathf::Lerp(d.exposure, n.exposure, t), Mathf::Lerp(d.shadow, n.shadow, t)};
}

// Rain turns the sky's own gradient grey and draws the cloud over it.
void DayNightManager::ApplySkyWeather() {
  Material* sky = Sky();
  if (!sky || !sky->HasProperty("_SkyTop")) return;
  // The material is overwritten below, so its own colours are read once; a later read would return
  // the greyed ones, and the dry sky could not be restored.
  if (!haveBaseSky_) {
    baseSkyTop_ = sky->GetColor("_SkyTop");
    baseSkyHorizon_ = sky->GetColor("_SkyHorizon");
    haveBaseSky_ = true;
  }
  auto luma = [](const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  const float top = luma(baseSkyTop_), horizon = luma(baseSkyHorizon_);
  // Midway between the brightness of both colours: 0.4 at the top and 0.8 at the horizon give 0.6.
  const float overcast = (top + horizon) * 0.5f;
  const Color greyTop(overcast * 0.92f, overcast * 0.94f, overcast * 0.98f);
  const Color greyHorizon(horizon * 0.97f, horizon * 0.98f, horizon);
  const float k = Mathf::Clamp01(rainBlend) * rainGreySky;
  sky->SetColor("_SkyTop", Color::Lerp(baseSkyTop_, greyTop, k));
  sky->SetColor("_SkyHorizon", Color::Lerp(baseSkyHorizon_, greyHorizon, k));
  sky->SetFloat("_CloudCover", Mathf::Clamp01(rainBlend));
}

void DayNightManager::DryLighting() {
  const Look look = TargetLook(false);
  // Kept in fields because WeatherTransition starts its blend from them.
  skyColor = look.color;
  skyAmbientColor = look.ambient;
  skyShadowStrength = look.shadow;
  skyExposure = look.exposure;
  ApplyLight(skyIntensity, skyColor, skyShadowStrength);
  SetSky(skyColor, skyExposure);
  RenderSettings::SetAmbientLight(skyAmbientColor);
}

void DayNightManager::RainLighting() {
  if (mainPlayer && rainWaterEffect) {
    Vector3 p = mainPlayer->transform().position();
    rainWaterEffect->transform().SetPosition({p.x, rainYOffset, p.z});
  }
  const Look look = TargetLook(true);
  skyColor = look.color;
  skyAmbientColor = look.ambient;
  // isCurrentlyTransition means a flash sequence is under way, not a weather change; without it
  // each frame of isLightning would start another sequence.
  if (!isLightning || isCurrentlyTransition) {
    skyExposure = 0.1f;
    if (Material* sky = Sky()) sky->SetFloat("_Exposure", 0.1f);
    if (Light* l = SceneSun()) {
      l->SetIntensity(skyIntensity);
      l->SetColor(skyColor);
    }
  } else {
    StartRoutine(LightningSequence());
  }
  skyShadowStrength = 0.2f;
  if (Light* l = SceneSun()) l->SetShadowStrength(0.2f);
  if (Material* sky = Sky()) sky->SetColor("_Tint", skyColor);
  RenderSettings::SetAmbientLight(skyAmbientColor);
}

Routine DayNightManager::LightningSequence() {
  isCurrentlyTransition = true;
  ++lightningSequences;
  const int flashes = GameRandom::Current().Range(2, 4);
  for (int i = 0; i < flashes; ++i) {
    float r = RandomRange(0.1f, 0.5f);
    if (Material* sky = Sky()) sky->SetFloat("_Exposure", r);
    if (Light* l = SceneSun()) {
      l->SetIntensity(r + 1);
      l->SetColor(Color::White());
    }
    co_await WaitForSeconds{RandomRange(0.05f, 0.2f)};
    if (Material* sky = Sky()) sky->SetFloat("_Exposure", 0.1f);
    if (Light* l = SceneSun()) {
      // skyIntensity and skyColor are read after the wait, so the flash ends on the current rain
      // values.
      l->SetIntensity(skyIntensity);
      l->SetColor(skyColor);
    }
    co_await WaitForSeconds{RandomRange(0.05f, 0.1f)};
  }
  isCurrentlyTransition = false;
  isLightning = false;
}

void DayNightManager::StartWeatherTransition() {
  // One change at a time: a second expiry while blending waits for the next period.
  if (transitionElapsed >= 0) return;
  StartRoutine(WeatherTransition());
}

Routine DayNightManager::WeatherTransition() {
  // A value of 0 or more marks the blend as running; StartWeatherTransition refuses another until
  // it is negative again.
  transitionElapsed = 0;
  const float startExposure = skyExposure;
  // Copied, because UpdateDayNight rewrites these fields each frame during the blend.
  const Color startColor = skyColor, startAmbient = skyAmbientColor;
  // The goal is the opposite of the present weather, so dry and rain alternate; its look is worked
  // out once and stays fixed for the whole blend.
  const bool rainComing = !isRaining;
  const Look to = TargetLook(rainComing);
  const Color toColor = to.color, toAmbient = to.ambient;
  const float toExposure = to.exposure;
  SoundManager* sound = SoundManager::Instance;
  while (transitionElapsed < kTransitionSeconds) {
    // After 2 of 5 seconds t is 0.4: coming rain has blend 0.4 and volume 0.08, ending rain 0.6
    // and 0.12.
    const float t = Mathf::Clamp01(transitionElapsed / kTransitionSeconds);
    rainBlend = rainComing ? t : 1.0f - t;
    ApplySkyWeather();
    const Color c = Color::Lerp(startColor, toColor, t);
    if (Light* l = SceneSun()) l->SetColor(c);
    SetSky(c, Mathf::Lerp(startExposure, toExposure, t));
    RenderSettings::SetAmbientLight(Color::Lerp(startAmbient, toAmbient, t));
    if (sound)
      sound->SetWeatherVolume(rainComing ? Mathf::Lerp(0, kRainVolume, t)
                                         : Mathf::Lerp(kRainVolume, 0, t));
    co_await NextFrame{};
    transitionElapsed += Time::deltaTime();
  }
  // The loop ends without a pass at t = 1, so the end values are set afterwards: the volume here,
  // rainBlend by UpdateDayNight once transitionElapsed is -1.
  if (sound) sound->SetWeatherVolume(rainComing ? kRainVolume : 0.0f);
  transitionElapsed = -1;
  isRaining = rainComing;
  currWeather = isRaining ? Weather::Storm : Weather::Cloudy;
  if (rainWaterEffect) rainWaterEffect->SetActive(isRaining);
  if (rainRenderTexture) rainRenderTexture->SetActive(isRaining);
  if (sound) sound->PlayAmbientSoundEffect(AmbientSounds::RAINY, isRaining);
  // Sent last, so listeners find isRaining and currWeather already changed.
  if (EventSystemManager::Instance) EventSystemManager::Instance->OnWeatherRain(isRaining);
}

// Clear glass and moving wipers go together: the flag picks the texture and starts or stops each
// wiper.
void DayNightManager::RainGlassWiperSimulation(bool isClear) {
  if (rainBackRenderer)
    if (Material* m = rainBackRenderer->sharedMaterial())
      m->SetMainTexture(isClear ? rainBackClearTexture : rainBackFullTexture);
  for (RotateObject* w : rainGlassRotateWipers) {
    if (!w) continue;
    if (isClear)
      w->RotateWiper();
    else
      w->StopWiper();
  }
}

}  // namespace ronda
