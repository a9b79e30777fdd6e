#pragma once
// The world's graphics service: the lists of things to draw (components add
// themselves while enabled), the lighting environment, quality level, screen
// size and the backend that draws. Without a backend (tests, --headless) every
// component still exists and keeps its state; nothing is drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/render_scale_governor.h"

namespace ronda {

class Camera;
class LensFlare;
class Light;
class Material;
class ParticleSystem;
class Projector;
class Renderer;
class Texture;

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class FogMode { Linear, Exponential, ExponentialSquared };

/// What a quality level turns on; the level picks one of three presets.
struct QualityLevel {
  const char* name;
  int shadowResolution;  // texels along a side of the sun's shadow map
  float shadowDistance;  // metres from the camera that get shadows
  int antiAliasing;      // samples per pixel (0: none)
  bool bloom;
  float particleRaycastBudget;  // particle count multiplier
  ShadowQuality defaultShadows;
};

struct LightingEnvironment {
  Color ambientLight{0.42f, 0.45f, 0.52f, 1};
  float ambientIntensity = 1.0f;
  /// A "Skybox/Procedural" material; null draws the camera's clear colour.
  std::shared_ptr<Material> skybox;
  /// The directional light that is the sun; null takes the brightest enabled one.
  Light* sun = nullptr;
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.62f, 0.70f, 0.78f, 1};
  float fogDensity = 0.004f;
  float fogStartDistance = 50.0f, fogEndDistance = 400.0f;
  /// Baked sun visibility seen from above (red: 1 sun, 0 shade) for materials
  /// with "BAKED_SHADOWS"; world x, z map to uv = xz * shadeMapST.xy + .zw.
  std::shared_ptr<Texture> shadeMap;
  Vector4 shadeMapST{0, 0, 0, 0};
};

struct RenderStats {
  int cameras = 0;
  int visibleObjects = 0;
  int culledObjects = 0;
  int drawCalls = 0;
  int triangles = 0;
  int particles = 0;
};

/// Draws a world. The app installs one when it has a window.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void RenderFrame(World& world) = 0;
};

class Graphics : public WorldSystem {
 public:
  explicit Graphics(World& world);
  ~Graphics() override;
  /// The current world's service.
  static Graphics& Current() { return World::Current().Get<Graphics>(); }
  World& world() const { return world_; }

  // --- scene lists (maintained by the components) ---------------------------
  std::vector<Renderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<Projector*> projectors;
  std::vector<LensFlare*> flares;
  std::vector<ParticleSystem*> particleSystems;
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    for (T* p : list)
      if (p == item) return;
    list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == item) {
        list[i] = list.back();
        list.pop_back();
        return;
      }
  }

  // --- environment, quality, screen -----------------------------------------
  LightingEnvironment& environment() { return env_; }
  /// The sun: the environment's, else the brightest enabled directional light.
  Light* sun() const;

  int qualityLevel() const { return qualityLevel_; }
  // Display switches the app applies at the end of each frame.
  /// 1: frames wait for the display's refresh; 0: they do not.
  int vSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int count) { vSyncCount_ = count > 0 ? 1 : 0; }
  /// Samples per pixel for every quality level; -1 leaves each level's own.
  int antiAliasingOverride() const { return antiAliasing_; }
  void SetAntiAliasing(int samples) { antiAliasing_ = samples < 0 ? -1 : samples; }
  /// False: the screen never dims or sleeps while the game runs.
  bool screenMaySleep() const { return screenMaySleep_; }
  void SetScreenMaySleep(bool may) { screenMaySleep_ = may; }
  /// 0 low, 1 medium, 2 high (clamped). Also resets shadows to the level's default.
  void SetQualityLevel(int level);
  const QualityLevel& quality() const;
  static const QualityLevel& QualityPreset(int level);
  ShadowQuality shadows() const { return shadows_; }
  void SetShadows(ShadowQuality s) { shadows_ = s; }

  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  bool fullScreen() const { return fullScreen_; }
  /// The app reports the window's drawable size here.
  void SetScreenSize(int width, int height);
  /// What game code asked for; the app applies it and clears the flag.
  struct ResolutionRequest {
    int width = 0, height = 0;
    bool fullScreen = false;
    bool pending = false;
  };
  void RequestResolution(int width, int height, bool fullScreen);
  ResolutionRequest& resolutionRequest() { return request_; }
  /// 3D frames are drawn at this fraction of the window size: the reduced
  /// resolution times the player's render scale (or the governor's, on automatic).
  float renderScale() const {
    const float chosen =
        renderScaleSetting_ > 0 ? float(renderScaleSetting_) / 100.0f : governor_.scale();
    return Mathf::Clamp(renderScale_ * chosen, 0.25f, 1.0f);
  }
  /// The reduced-resolution part alone.
  float resolutionScale() const { return renderScale_; }
  void SetRenderScale(float s) { renderScale_ = Mathf::Clamp(s, 0.25f, 1.0f); }
  /// The stored 3D render-scale choice: 0 automatic (the governor keeps the
  /// frame rate), otherwise a fixed percentage, 50 to 100.
  void SetRenderScaleSetting(int percent);
  int renderScaleSetting() const { return renderScaleSetting_; }
  /// The app reports the seconds it spent on each frame; frames that drew 3D
  /// feed the governor.
  void ReportFrameTime(float seconds);
  RenderScaleGovernor& governor() { return governor_; }

  /// What the backend found out about the device (GL_RENDERER, and whether it
  /// is a CPU rasteriser); empty and false without a window. Kept across scenes.
  struct DeviceInfo {
    std::string renderer;
    bool software = false;
  };
  static DeviceInfo& Device() {
    static DeviceInfo info;
    return info;
  }

  // --- drawing --------------------------------------------------------------
  void SetBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* backend() const { return backend_; }
  bool hasBackend() const { return backend_ != nullptr; }
  RenderStats& stats() { return stats_; }
  /// Frames rendered (or culled, headless) so far.
  int frame() const { return frame_; }
  /// Renderers' visibility is worked out headless only after someone asked for it.
  void WantVisibility() { wantVisibility_ = true; }

  /// The command line asked to start at night (--night); scenes with a day and
  /// night cycle begin in the dark when set.
  static bool& StartAtNight() {
    static bool night = false;
    return night;
  }
  /// The command line's start hour (--hour), or negative when none was given.
  static float& StartHour() {
    static float hour = -1;
    return hour;
  }
  /// The command line asked for rain from the start (--rain).
  static bool& StartInRain() {
    static bool rain = false;
    return rain;
  }

  void LateFrame() override;  // particle simulation
  void Render() override;

 private:
  void CullHeadless();

  World& world_;
  LightingEnvironment env_;
  int qualityLevel_ = 1;
  int vSyncCount_ = 0;
  int antiAliasing_ = -1;
  bool screenMaySleep_ = true;
  mutable QualityLevel current_{};
  ShadowQuality shadows_ = ShadowQuality::HardOnly;
  int screenW_ = 1280, screenH_ = 720;
  bool fullScreen_ = false;
  float renderScale_ = 1.0f;
  int renderScaleSetting_ = 0;
  RenderScaleGovernor governor_;
  ResolutionRequest request_;
  RenderBackend* backend_ = nullptr;
  RenderStats stats_;
  int frame_ = 0;
  bool wantVisibility_ = false;
};

}  // namespace ronda
