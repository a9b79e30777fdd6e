#pragma once
// Particle systems for rain, smoke, muzzle flashes and impacts. They simulate
// headless too (so pooled effects know when they have finished); drawing is
// the backend's business.
//
//   auto* ps = go->AddComponent<ParticleSystem>();
//   ps->main().startLifetime = {0.4f, 0.8f};
//   ps->emission().rateOverTime = 0;
//   ps->emission().bursts = {{0.0f, 20}};
//   ps->Play();
//   ...  if (!ps->IsAlive()) ReturnToPool();
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace ronda {

class Material;

/// A constant or a random value between two constants.
struct MinMax {
  float min = 0, max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float lo, float hi) : min(lo), max(hi) {}
  float Lerp(float t) const { return min + (max - min) * t; }
};

/// Colour and alpha along a particle's life (0 born, 1 dead); keys sorted by time.
struct Gradient {
  struct Key {
    float time;
    Color color;
  };
  std::vector<Key> keys;
  Gradient() = default;
  Gradient(std::vector<Key> k) : keys(std::move(k)) {}
  Color Evaluate(float t) const;
};

enum class ParticleShape { Point, Cone, Sphere, Hemisphere, Box, Circle };
enum class SimulationSpace { Local, World };
enum class ParticleRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };

struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  float age = 0;       // seconds lived
  float lifetime = 1;  // seconds it lives
  float size = 1;
  float rotation = 0;  // degrees about the view axis
  float angularVelocity = 0;
  Color color{1, 1, 1, 1};
};

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool looping = true;
    float startDelay = 0.0f;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    MinMax startRotation{0.0f};
    MinMax angularVelocity{0.0f};
    Color startColor{1, 1, 1, 1};
    Color startColorAlt{1, 1, 1, 1};  // each particle picks between the two
    bool randomBetweenColors = false;
    float gravityModifier = 0.0f;
    float drag = 0.0f;  // fraction of velocity lost per second
    int maxParticles = 1000;
    bool playOnAwake = true;
    SimulationSpace simulationSpace = SimulationSpace::Local;
  };
  struct Burst {
    float time = 0;
    int count = 10;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    float rateOverDistance = 0.0f;  // per metre the emitter moves
    std::vector<Burst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f;  // cone half angle, degrees
    float radius = 1.0f;
    Vector3 boxSize{1, 1, 1};
    /// Emit from the shape's volume (else from its base or surface).
    bool fromVolume = false;
  };
  struct ColorOverLifetime {
    bool enabled = false;
    Gradient color;
  };
  struct SizeOverLifetime {
    bool enabled = false;
    float start = 1.0f, end = 1.0f;  // multipliers at birth and death (linear)
  };
  struct VelocityOverLifetime {
    bool enabled = false;
    Vector3 linear{0, 0, 0};  // added speed, in the simulation space
  };
  struct RendererModule {
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 1.0f;    // stretched: length per size
    float velocityScale = 0.0f;  // stretched: extra length per unit of speed
    /// Null draws soft white dots with additive blending.
    std::shared_ptr<Material> material;
  };

  ParticleSystem();
  ~ParticleSystem() override;

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  ShapeModule& shape() { return shape_; }
  ColorOverLifetime& colorOverLifetime() { return colorOverLifetime_; }
  SizeOverLifetime& sizeOverLifetime() { return sizeOverLifetime_; }
  VelocityOverLifetime& velocityOverLifetime() { return velocityOverLifetime_; }
  RendererModule& renderer() { return renderer_; }
  const RendererModule& renderer() const { return renderer_; }

  /// Starts (or resumes) emitting; with children, systems below too.
  void Play(bool withChildren = true);
  /// Stops emitting; live particles finish unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Advances by `dt` seconds (the world does this every frame).
  void Simulate(float dt);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const;
  bool isStopped() const { return !playing_ && particles_.empty(); }
  /// Emitting or holding particles (this system, and with children those below).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return int(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  void SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne(const Matrix4& toWorld);
  float Random01();
  template <class F>
  void ForEach(bool withChildren, F&& fn);

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  ColorOverLifetime colorOverLifetime_;
  SizeOverLifetime sizeOverLifetime_;
  VelocityOverLifetime velocityOverLifetime_;
  RendererModule renderer_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;  // into the cycle, after the delay
  float delayLeft_ = 0;
  float emitCarry_ = 0;
  Vector3 lastPosition_{0, 0, 0};
  bool hasLastPosition_ = false;
  uint32_t rng_;
};

}  // namespace ronda
