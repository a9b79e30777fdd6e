/*
 * Spawns particles and moves them on the CPU. OnEnable registers the system with the world's
 * Graphics and may start it; Play, Stop and Pause mostly set flags that Simulate reads. Simulate
 * first ages, moves and drops live particles, then, while playing, works out how many to add and
 * hands each to EmitOne. Random draws share one state, so the order of the draws is part of a
 * repeatable run.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"

namespace ronda {

// Keys must be in ascending time. Outside their range the end colours hold; between keys at 0 and
// 1, t = 0.25 blends a quarter of the way. Two keys at the same time make a hard step.
Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
    }
  return keys.back().color;
}

// This start value also marks the generator as unseeded: OnEnable replaces the state only while it
// still holds it.
ParticleSystem::ParticleSystem() : rng_(0x9E3779B9u) {}
ParticleSystem::~ParticleSystem() = default;

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::OnEnable() {
  // Seeded from the object id so runs repeat exactly.
  if (rng_ == 0x9E3779B9u) SetRandomSeed(uint32_t(InstanceId() * 2654435761u) ^ 0x5bd1e995u);
  Graphics::AddTo(world().Get<Graphics>().particleSystems, this);
  if (main_.playOnAwake) {
    particles_.clear();
    // Cleared first because Play does nothing for a system that is already playing.
    playing_ = false;
    Play(false);
  }
}

void ParticleSystem::OnDisable() {
  if (Graphics* g = world().Find<Graphics>()) Graphics::RemoveFrom(g->particleSystems, this);
}

// On a paused system this only resumes, keeping time, delay and carry. A fresh start resets them
// but leaves old particles alive, and forgets the last position so that movement while stopped
// emits nothing.
void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.paused_) {
      ps.paused_ = false;
      return;
    }
    if (ps.playing_) return;
    ps.playing_ = true;
    ps.time_ = 0;
    ps.delayLeft_ = ps.main_.startDelay;
    ps.emitCarry_ = 0;
    ps.hasLastPosition_ = false;
  });
}

// Without `clear`, live particles finish their lives, since Simulate keeps ageing them. The pause
// flag is dropped because it would freeze them.
void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEach(withChildren, [clear](ParticleSystem& ps) {
    ps.playing_ = false;
    ps.paused_ = false;
    if (clear) ps.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    // An idle system is not marked, or the next Play would merely lift the pause instead of
    // starting it.
    if (ps.playing_ || !ps.particles_.empty()) ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

// Reports playback, not whether the emission module is enabled. Waiting out the start delay counts
// as emitting.
bool ParticleSystem::isEmitting() const {
  if (!playing_ || paused_) return false;
  return main_.looping || time_ < main_.duration || delayLeft_ > 0;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return isEmitting() || !particles_.empty();
  for (const ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (ps->isEmitting() || !ps->particles_.empty()) return true;
  return false;
}

// The top 24 bits fit a float exactly, so the result lies in [0, 1) and never reaches 1. A state
// of zero would stay zero.
float ParticleSystem::Random01() {
  // xorshift32: small, fast and the same on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Works whether or not the system is playing; what exceeds maxParticles is dropped in EmitOne.
void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Matrix4 m = transform().localToWorldMatrix();
  for (int i = 0; i < count; ++i) EmitOne(m);
}

void ParticleSystem::EmitOne(const Matrix4& toWorld) {
  if (int(particles_.size()) >= main_.maxParticles) return;
  Particle p;
  // Used as they are for Point or a disabled shape: from the origin along local +z.
  Vector3 pos(0), dir(0, 0, 1);
  const float kTwoPi = 2 * Mathf::PI;
  if (shape_.enabled) {
    switch (shape_.shape) {
      case ParticleShape::Point:
        break;
      case ParticleShape::Cone: {
        float a = Random01() * kTwoPi;
        // The square root spreads points evenly over the disc: a draw of 0.25 gives radius 0.5,
        // which encloses a quarter of the area.
        float r = std::sqrt(Random01());
        Vector2 disc(std::cos(a) * r, std::sin(a) * r);
        pos = Vector3(disc * shape_.radius, 0);
        // The angle is measured from the axis. Particles at the rim leave at the full angle, those
        // at the centre go straight.
        float spread = std::tan(shape_.angle * Mathf::Deg2Rad);
        dir = Vec3::Normalized(Vector3(disc * spread, 1.0f));
        break;
      }
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        // Uniform z with a uniform turn covers the sphere evenly, without crowding at the poles.
        float z = Random01() * 2 - 1, a = Random01() * kTwoPi;
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {s * std::cos(a), s * std::sin(a), z};
        if (shape_.shape == ParticleShape::Hemisphere) dir.z = std::fabs(dir.z);
        // Volume grows with the cube of the radius, so a draw of 0.125 maps to 0.5.
        float r = shape_.fromVolume ? std::cbrt(Random01()) : 1.0f;
        pos = dir * (shape_.radius * r);
        break;
      }
      case ParticleShape::Box:
        pos = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * shape_.boxSize;
        dir = {0, 0, 1};
        break;
      case ParticleShape::Circle: {
        float a = Random01() * kTwoPi;
        float r = shape_.fromVolume ? std::sqrt(Random01()) : 1.0f;
        dir = {std::cos(a), std::sin(a), 0};
        pos = dir * (shape_.radius * r);
        break;
      }
    }
  }
  p.lifetime = std::max(1e-3f, main_.startLifetime.Lerp(Random01()));
  p.size = main_.startSize.Lerp(Random01());
  p.rotation = main_.startRotation.Lerp(Random01());
  p.angularVelocity = main_.angularVelocity.Lerp(Random01());
  p.color = main_.randomBetweenColors
                ? Color::Lerp(main_.startColor, main_.startColorAlt, Random01())
                : main_.startColor;
  Vector3 vel = dir * main_.startSpeed.Lerp(Random01());
  if (main_.simulationSpace == SimulationSpace::World) {
    p.position = Vector3(toWorld * Vector4(pos, 1.0f));
    // The 3x3 part turns and scales the velocity but leaves out the emitter's translation.
    p.velocity = glm::mat3(toWorld) * vel;
  } else {
    p.position = pos;
    p.velocity = vel;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0) return;
  // Age and move what is alive.
  const Vector3 gravity = Vector3(0, -9.81f, 0) * main_.gravityModifier;
  Vector3 gravityLocal = gravity;
  if (main_.simulationSpace == SimulationSpace::Local)
    gravityLocal = glm::inverse(transform().rotation()) * gravity;
  // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at zero stops strong drag from
  // reversing it.
  const float dragFactor = std::max(0.0f, 1.0f - main_.drag * dt);
  size_t keep = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + gravityLocal * dt) * dragFactor;
    Vector3 extra = velocityOverLifetime_.enabled ? velocityOverLifetime_.linear : Vector3(0);
    p.position += (p.velocity + extra) * dt;
    p.rotation += p.angularVelocity * dt;
    // Compacts in place and in order; `keep` cannot pass `i`, so no unread particle is
    // overwritten.
    particles_[keep++] = p;
  }
  particles_.resize(keep);

  if (!playing_) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // The part of the step left after the delay: 0.3 remaining and a step of 0.5 leave 0.2 for
    // emission.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  const Matrix4 m = transform().localToWorldMatrix();
  const float duration = std::max(main_.duration, 1e-3f);
  float t0 = time_, t1 = time_ + dt;
  if (emission_.enabled) {
    // Bursts whose time falls in [t0, t1), across the cycle wrap when looping.
    for (const Burst& b : emission_.bursts) {
      float bt = b.time;
      bool due = bt >= t0 && bt < t1;
      // With duration 5 and a step from 4.9 to 5.1, a burst at 0.05 counts as 5.05 and fires now;
      // the next step starts at 0.1 and skips it.
      if (main_.looping && t1 > duration && bt + duration >= t0 && bt + duration < t1) due = true;
      if (due)
        for (int i = 0; i < b.count; ++i) EmitOne(m);
    }
    // A one-shot system emits only up to its end: from 0.9 with a step of 0.3 and duration 1, 0.1
    // counts.
    float active = main_.looping ? dt : std::max(0.0f, std::min(t1, duration) - t0);
    emitCarry_ += emission_.rateOverTime * active;
    Vector3 here = transform().position();
    if (emission_.rateOverDistance > 0 && hasLastPosition_)
      emitCarry_ += emission_.rateOverDistance * Vec3::Distance(here, lastPosition_);
    lastPosition_ = here;
    hasLastPosition_ = true;
    int n = int(emitCarry_);
    // Fractions carry over, so low rates still emit: 0.6 per step gives none, then one with 0.2
    // left.
    emitCarry_ -= float(n);
    for (int i = 0; i < n; ++i) EmitOne(m);
  }
  time_ = t1;
  if (time_ >= duration) {
    if (main_.looping)
      time_ = std::fmod(time_, duration);
    else {
      // Playback ends here, while particles already emitted live on.
      time_ = duration;
      playing_ = false;
    }
  }
}

}  // namespace ronda
