#include "engine/automation/follow_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"

namespace ronda {

namespace {

GameObject* Named(World& world, const std::string& name) {
  for (Scene* scene : {&world.activeScene(), &world.persistentScene()})
    for (const auto& go : scene->objects())
      if (go->name() == name && !go->IsDestroying() && go->activeInHierarchy()) return go.get();
  return nullptr;
}

float Flat(const Vector3& a, const Vector3& b);

// Whether the driver can reach `p` straight on: no fixed collider (a kerb, a
// building) lies on the line a hand's breadth above the ground (objects' own
// heights). Moving bodies (cars) do not count.
bool InSight(const Vector3& from, const Vector3& p) {
  Vector3 a = from + Vector3(0, 0.08f, 0), b = p + Vector3(0, 0.08f, 0);
  Vector3 d = b - a;
  float length = Vec3::Magnitude(d);
  if (length < 1e-3f) return true;
  RaycastHit hit;
  if (!Physics::Raycast(a, d / length, hit, length, Physics::DefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore))
    return true;
  return hit.rigidbody != nullptr;
}

// "Name*": the nearest active object ahead of the driver and in sight whose
// name starts with "Name". One behind would need a turn in the street, one
// behind a block would be chased straight into the block.
GameObject* NearestNamed(World& world, const std::string& prefix, const Transform& from) {
  GameObject* best = nullptr;
  float bestScore = 1e30f;
  for (Scene* scene : {&world.activeScene(), &world.persistentScene()})
    for (const auto& go : scene->objects()) {
      if (go->IsDestroying() || !go->activeInHierarchy() || go->name().rfind(prefix, 0) != 0)
        continue;
      Vector3 p = go->transform().position();
      if (from.InverseTransformPoint(p).z < 0 || !InSight(from.position(), p)) continue;
      float score = Flat(p, from.position());
      if (score < bestScore) {
        bestScore = score;
        best = go.get();
      }
    }
  return best;
}

float Flat(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

constexpr float kCrumbSpacing = 1.5f;  // metres between trail points
constexpr float kCrumbReached = 3.5f;  // a trail point this close is passed

}  // namespace

void FollowDriver::Start(const std::string& driver, const std::string& target, double until,
                         float gap) {
  driver_ = driver;
  target_ = target;
  until_ = until;
  gap_ = gap;
  trail_.clear();
  picked_.clear();
  lastDistance_ = -1;
  stuckSince_ = reverseUntil_ = -1;
}

float FollowDriver::SteerTowards(const Vector3& local) {
  float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  return std::clamp(angle / 25.0f, -1.0f, 1.0f);
}

float FollowDriver::Pedal(float gapError, float closingSpeed) {
  return std::clamp(0.35f * gapError - 0.5f * closingSpeed, -1.0f, 1.0f);
}

void FollowDriver::Stop(World& world) {
  target_.clear();
  trail_.clear();
  auto& input = world.Get<ScriptedInput>();
  input.SetAxis("Horizontal", 0);
  input.SetAxis("Vertical", 0);
}

void FollowDriver::HoldStill(World& world, GameObject& driver, double now) {
  const Transform& d = driver.transform();
  float dt = float(now - lastTime_);
  // Speed along the car's heading (m/s): the last position lies behind it when it goes on.
  float forward =
      dt > 1e-4f && lastTime_ > 0 ? -d.InverseTransformPoint(lastPosition_).z / dt : 0.0f;
  lastPosition_ = d.position();
  lastTime_ = now;
  stuckSince_ = reverseUntil_ = -1;
  auto& input = world.Get<ScriptedInput>();
  input.SetAxis("Horizontal", 0);
  // The pedal against the motion brakes; at a stand it would start off again.
  input.SetAxis("Vertical", forward > 0.3f ? -1.0f : forward < -0.3f ? 1.0f : 0.0f);
}

void FollowDriver::Steer(World& world) {
  if (target_.empty()) return;
  const double now = world.time().unscaledTime;
  GameObject* driver = Named(world, driver_);
  GameObject* target = nullptr;
  if (!target_.empty() && target_.back() == '*') {
    // Keep after the one chosen while it is there; then take the nearest.
    target = picked_.empty() ? nullptr : Named(world, picked_);
    if (!target && driver) {
      target = NearestNamed(world, target_.substr(0, target_.size() - 1), driver->transform());
      picked_ = target ? target->name() : std::string();
      trail_.clear();
      lastDistance_ = -1;
    }
  } else {
    target = Named(world, target_);
  }
  if (driver && !target && target_.back() == '*' && now < until_) {
    // None in sight: stand and watch for one coming by.
    HoldStill(world, *driver, now);
    return;
  }
  if (!driver || !target || now >= until_) {
    Stop(world);
    return;
  }
  Transform& d = driver->transform();
  Vector3 goal = target->transform().position();
  if (trail_.empty() || Flat(trail_.back(), goal) > kCrumbSpacing) trail_.push_back(goal);
  // Drop trail points reached or left behind.
  while (trail_.size() > 1 && (Flat(trail_.front(), d.position()) < kCrumbReached ||
                               d.InverseTransformPoint(trail_.front()).z < 0))
    trail_.pop_front();
  // The distance still to drive: along the trail to the target.
  float along = Flat(d.position(), trail_.front());
  for (size_t i = 1; i < trail_.size(); ++i) along += Flat(trail_[i - 1], trail_[i]);
  along += Flat(trail_.back(), goal);

  float dt = float(now - lastTime_);
  float speed = dt > 1e-4f && lastTime_ > 0 ? Flat(d.position(), lastPosition_) / dt : 0.0f;
  lastPosition_ = d.position();
  // Aim at the trail point a little ahead, further the faster it goes.
  float reach = std::max(5.0f, 0.6f * speed);
  Vector3 aim = goal;
  for (const Vector3& p : trail_)
    if (Flat(p, d.position()) >= reach) {
      aim = p;
      break;
    }
  Vector3 local = d.InverseTransformPoint(aim);
  float steer = SteerTowards(local);
  float closing = lastDistance_ >= 0 && dt > 1e-4f ? (lastDistance_ - along) / dt : 0.0f;
  float pedal = Pedal(along - gap_, closing);
  // Slow down into a turn: the sharper it is, the lower the speed it takes.
  float turn = std::fabs(std::atan2(local.x, local.z)) * Mathf::Rad2Deg;
  float safe = turn > 60 ? 5.0f : turn > 30 ? 9.0f : turn > 15 ? 14.0f : 40.0f;
  if (speed > safe) pedal = std::min(pedal, -0.6f);
  lastDistance_ = along;
  lastTime_ = now;
  // Stuck: pushing on for a while without getting anywhere.
  if (now < reverseUntil_) {
    steer = reverseSteer_;
    pedal = -1;
  } else if (pedal > 0.3f) {
    if (stuckSince_ < 0 || Flat(d.position(), stuckFrom_) > 0.8f) {
      stuckSince_ = now;
      stuckFrom_ = d.position();
    } else if (now - stuckSince_ > 1.5) {
      reverseUntil_ = now + 1.5;
      reverseSteer_ = -steer;
      stuckSince_ = -1;
    }
  } else {
    stuckSince_ = -1;
  }
  auto& input = world.Get<ScriptedInput>();
  input.SetAxis("Horizontal", steer);
  input.SetAxis("Vertical", pedal);
}

}  // namespace ronda
