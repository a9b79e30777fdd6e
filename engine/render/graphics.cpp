/*
 * Keeps the settings and per-frame steps of a world's graphics. The quality, screen and scale
 * setters store clamped values that the drawing side reads back. LateFrame simulates the particle
 * systems; Render hands the world to the backend or, with none installed and visibility asked for,
 * only culls. Frame times reach the governor through ReportFrameTime, gated by the camera count in
 * stats_.
 */
#include "engine/render/graphics.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_queue.h"

namespace ronda {
namespace {

const QualityLevel kLevels[3] = {
    {"Low", 1024, 30.0f, 0, false, 0.5f, ShadowQuality::Disable},
    {"Medium", 1024, 40.0f, 0, true, 0.75f, ShadowQuality::HardOnly},
    {"High", 2048, 60.0f, 4, true, 1.0f, ShadowQuality::All},
};

}  // namespace

Graphics::Graphics(World& world) : world_(world) { SetQualityLevel(1); }
Graphics::~Graphics() = default;

const QualityLevel& Graphics::QualityPreset(int level) {
  return kLevels[Mathf::Clamp(level, 0, 2)];
}
// Each call rewrites current_, so a reference kept from earlier changes with it; copy the struct
// to compare settings.
const QualityLevel& Graphics::quality() const {
  current_ = QualityPreset(qualityLevel_);
  if (antiAliasing_ >= 0) current_.antiAliasing = antiAliasing_;
  return current_;
}

void Graphics::SetQualityLevel(int level) {
  qualityLevel_ = Mathf::Clamp(level, 0, 2);
  shadows_ = quality().defaultShadows;
}

// A chosen sun is only compared by address with the listed lights, so a pointer to a light that is
// gone is not followed. Among equally bright candidates the first in the list wins.
Light* Graphics::sun() const {
  if (env_.sun) {
    for (Light* l : lights)
      if (l == env_.sun) return l;
    // The chosen sun is switched off or gone: no sunlight.
    return nullptr;
  }
  Light* best = nullptr;
  for (Light* l : lights)
    if (l->type() == LightType::Directional && l->enabled() &&
        (!best || l->intensity() > best->intensity()))
      best = l;
  return best;
}

void Graphics::SetRenderScaleSetting(int percent) {
  // 0 or less means automatic; 30 becomes 50 and 120 becomes 100.
  const int v = percent <= 0 ? 0 : Mathf::Clamp(percent, 50, 100);
  // Repeating the present choice must leave the governor's state alone.
  if (v == renderScaleSetting_) return;
  renderScaleSetting_ = v;
  governor_.Reset();
}

void Graphics::ReportFrameTime(float seconds) {
  if (renderScaleSetting_ == 0 && stats_.cameras > 0) governor_.Report(seconds);
}

void Graphics::SetScreenSize(int width, int height) {
  screenW_ = std::max(1, width);
  screenH_ = std::max(1, height);
}

void Graphics::RequestResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) return;
  request_ = {width, height, fullScreen, true};
  if (!backend_) {
    // Nobody to resize: the request is the screen.
    SetScreenSize(width, height);
    fullScreen_ = fullScreen;
    request_.pending = false;
  }
}

void Graphics::LateFrame() {
  const float dt = world_.time().deltaTime;
  int live = 0;
  // Systems may stop or disable others while simulating; walk a copy.
  std::vector<ParticleSystem*> systems = particleSystems;
  for (ParticleSystem* ps : systems) {
    ps->Simulate(dt);
    live += ps->particleCount();
  }
  stats_.particles = live;
}

void Graphics::Render() {
  ++frame_;
  if (backend_) {
    backend_->RenderFrame(world_);
    return;
  }
  if (wantVisibility_) CullHeadless();
}

void Graphics::CullHeadless() {
  RenderQueue queue;
  queue.Gather(*this);
  CameraView view;
  stats_ = RenderStats{};
  for (Camera* cam : cameras) {
    if (!cam->enabled()) continue;
    queue.BuildView(*cam, frame_, view);
    ++stats_.cameras;
  }
}

}  // namespace ronda
