/*
 * Runs a periodic check that first clears the road and then fills it. Tick drops dead references,
 * recycles cars that are inactive, far, stuck, surplus or fallen, then calls TryPlace until the
 * amount or the try limit is reached. TryPlace samples one random spot, rejects it if any distance
 * or view test fails, and otherwise sets up a pooled or new car there. Cars move between the
 * active and pool lists, and the random generator seeded in Start drives all the choices.
 */
#include "engine/kits/traffic/traffic_spawner.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_car_driver.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/traffic/traffic_navigation.h"
#include "engine/physics/rigidbody.h"

namespace ronda {

void TrafficSpawner::Start() { rng_.seed(seed); }

int TrafficSpawner::ActiveCount() const {
  int n = 0;
  for (auto& c : active_)
    if (c) ++n;
  return n;
}

// The timer starts at 0, so the first Update already runs a check.
void TrafficSpawner::Update() {
  timer_ -= Time::deltaTime();
  if (timer_ > 0) return;
  timer_ = checkInterval;
  Tick();
}

bool TrafficSpawner::Visible(TrafficManager& m, const Vector3& p) const {
  return m.InView(p, maxDistance + 60.0f);
}

// Distances ignore height, so a road above or below the player counts as near. The viewer is
// tested by radius only; the player also by the lane ahead.
bool TrafficSpawner::NearPlayerOrCamera(TrafficManager& m, const TrafficLane& lane, int segment,
                                        const Vector3& p) const {
  auto flat = [](Vector3 v) {
    v.y = 0;
    return v;
  };
  if (GameObject* v = m.viewer.get())
    if (Vec3::Distance(flat(v->transform().position()), flat(p)) < keepClearRadius) return true;
  GameObject* pl = m.player.get();
  if (!pl) return false;
  Vector3 target = flat(pl->transform().position());
  if (Vec3::Distance(target, flat(p)) < keepClearRadius) return true;
  // Walk the lane on from p: does it pass the player within approachClear?
  float walked = 0;
  Vector3 prev = flat(p);
  for (size_t i = size_t(segment) + 1; i < lane.points.size() && walked < approachClear; ++i) {
    Vector3 q = flat(lane.points[i].position);
    Vector3 seg = q - prev;
    float len = Vec3::Magnitude(seg);
    if (len > 1e-3f) {
      // The player's nearest point on this leg, as a fraction of it. Within 3 m of the leg he
      // counts as on the lane: 40 m ahead rejects the spot with an approachClear of 70, 80 m ahead
      // doesn't.
      float u = std::clamp(glm::dot(target - prev, seg) / (len * len), 0.0f, 1.0f);
      if (Vec3::Distance(prev + seg * u, target) < 3.0f && walked + len * u < approachClear)
        return true;
    }
    walked += len;
    prev = q;
  }
  return false;
}

// Erases from the active list, so callers loop from the back to keep the remaining indices valid.
void TrafficSpawner::Recycle(size_t i) {
  GameObject* car = active_[i].get();
  active_.erase(active_.begin() + long(i));
  if (!car) return;
  // A car whose AI was switched off (taken over) gets no OnDisable when its
  // object goes: take it off the manager's list here.
  if (auto* ai = car->GetComponent<TrafficCarAI>())
    if (TrafficManager* m = TrafficManager::Instance) m->Unregister(ai);
  car->SetActive(false);
  pool_.push_back(car);
}

void TrafficSpawner::Tick() {
  TrafficManager* m = TrafficManager::Instance;
  if (!m) return;
  // Must come first: the loops below dereference every entry.
  active_.erase(
      std::remove_if(active_.begin(), active_.end(), [](const Ref<GameObject>& r) { return !r; }),
      active_.end());
  // Cars taken off the road by others (a raid's stopped car) go back to the pool.
  for (size_t i = active_.size(); i-- > 0;)
    if (!active_[i]->activeSelf()) Recycle(i);
  // Left behind, stuck, or more cars than asked: off the road while unseen.
  for (size_t i = active_.size(); i-- > 0;) {
    GameObject* car = active_[i].get();
    Vector3 p = car->transform().position();
    float d = m->PlayerDistance(p);
    // Beyond 120 m a car counts as unseen even inside the view, so a stuck one at 130 m may be
    // removed.
    bool seen = Visible(*m, p) && d < 120.0f;
    auto* ai = car->GetComponent<TrafficCarAI>();
    bool stuck = ai && ai->enabled() && ai->stoppedTime > stuckSeconds;
    // Measured anew for each car, so removal stops at the target: with 27 cars and an amount of
    // 25, two unseen ones go and the next finds 25.
    bool tooMany = int(active_.size()) > amount;
    if (!seen && (d > maxDistance + 15.0f || stuck || tooMany || p.y < -20.0f)) Recycle(i);
  }
  int placed = 0;
  // The first fill may place the whole amount at once. Each check makes at most six tries per car
  // of budget, so 4 allows 24 and a crowded map can't stall the frame.
  int budget = warm_ ? amount : spawnsPerCheck;
  for (int tries = 0; ActiveCount() < amount && placed < budget && tries < budget * 6; ++tries)
    if (TryPlace(*m, warm_)) ++placed;
  // Cleared even if the first fill fell short; later checks then add the rest under the normal
  // rules.
  warm_ = false;
}

// One attempt at one random spot; false is an ordinary result and the caller just tries again.
bool TrafficSpawner::TryPlace(TrafficManager& m, bool anywhere) {
  if (vehicles.empty() || m.lanes.empty()) return false;
  std::vector<int> roads;
  roads.reserve(m.lanes.size());
  for (size_t i = 0; i < m.lanes.size(); ++i)
    if (m.lanes[i].kind == LaneKind::Road && m.lanes[i].points.size() >= 2) roads.push_back(int(i));
  if (roads.empty()) return false;
  int lane = roads[rng_() % roads.size()];
  const TrafficLane& l = m.lanes[size_t(lane)];
  int seg = int(rng_() % (l.points.size() - 1));
  Vector3 a = l.points[size_t(seg)].position, b = l.points[size_t(seg) + 1].position;
  // A 40 m segment gives a spot from 6 to 34 m along it; one of 16 m or less uses its middle.
  float len = Vec3::Distance(a, b);
  // Keep clear of the lane's ends, where cars queue and turn.
  float along = len > 16.0f ? 6.0f + float(rng_() % 1000) / 1000.0f * (len - 12.0f) : len * 0.5f;
  if (len < 1.0f) return false;
  Vector3 dir = (b - a) / len;
  Vector3 p = a + dir * along;
  float d = m.PlayerDistance(p);
  if (d > maxDistance) return false;
  // The first fill skips the view test and minDistance, but the keep-clear test below still
  // applies.
  if (anywhere ? d < 15.0f : (d < minDistance || Visible(m, p))) return false;
  if (NearPlayerOrCamera(m, l, seg, p)) return false;
  for (TrafficCarAI* c : m.cars())
    if (Vec3::Distance(c->transform().position(), p) < spawnClearance) return false;
  for (auto& o : m.obstacles)
    if (o && Vec3::Distance(o->transform().position(), p) < spawnClearance) return false;

  GameObject* car = nullptr;
  // Above 8 pooled cars one is always reused; below that it is an even chance, so new templates
  // still get onto the road. A pooled car that has since been destroyed falls through to a new
  // one.
  if (!pool_.empty() && (pool_.size() > 8 || rng_() % 2 == 0)) {
    size_t pick = rng_() % pool_.size();
    car = pool_[pick].get();
    pool_.erase(pool_.begin() + long(pick));
  }
  if (!car) {
    const TrafficSpawnEntry& e = vehicles[rng_() % vehicles.size()];
    car = world().Instantiate(e.templateName, p, Quat::LookRotation(dir));
    if (!car) return false;
    if (auto* ai = car->GetComponent<TrafficCarAI>()) ai->vehicleId = e.vehicleId;
  }
  car->transform().SetPositionAndRotation(p, Quat::LookRotation(dir));
  // A reused body would otherwise start with the speed it had when it was taken off.
  if (auto* rb = car->GetComponent<Rigidbody>()) {
    rb->SetVelocity(Vec3::zero);
    rb->SetAngularVelocity(Vec3::zero);
  }
  if (auto* nav = car->GetComponent<TrafficNavigation>()) {
    // Setting the lowest bit keeps the seed from being 0, where the navigation's generator would
    // stick. It must be set before PlaceOn, which draws the first turn.
    nav->seed = rng_() | 1u;
    nav->PlaceOn(lane, seg, along);
  }
  if (auto* drv = car->GetComponent<TrafficCarDriver>()) drv->ResetState(0);
  // An old stopped time could make the next check take the car for stuck.
  if (auto* ai = car->GetComponent<TrafficCarAI>()) ai->stoppedTime = 0;
  car->SetActive(true);
  // Runs with the car active but not yet in activeCars().
  if (onPlaced) onPlaced(*car);
  active_.push_back(car);
  return true;
}

}  // namespace ronda
