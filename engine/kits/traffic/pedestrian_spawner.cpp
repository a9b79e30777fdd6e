/*
 * Makes the walkers at start, then on a timer brings back those that were switched off or strayed
 * too far. Start fills walkers_ and awaySince_ side by side, Update counts down to Check, and
 * Check picks walkers by index and hands them to Place. Place draws random pavement spots until
 * one passes the distance and view tests, and leaves the walker untouched when it fails, so a
 * later check can try again.
 */
#include "engine/kits/traffic/pedestrian_spawner.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/pedestrian_navigation.h"
#include "engine/kits/traffic/pedestrian_network.h"

namespace ronda {

namespace {
float Flat(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

int PedestrianSpawner::ActiveCount() const {
  int n = 0;
  for (const auto& w : walkers_)
    if (w && w->activeSelf()) ++n;
  return n;
}

void PedestrianSpawner::Start() {
  if (!create) return;
  for (int i = 0; i < amount; ++i) {
    GameObject* w = create(i);
    if (!w) continue;
    w->transform().SetParent(&transform());
    if (auto* nav = w->GetComponent<PedestrianNavigation>()) {
      nav->network = network.get();
      nav->Seed(uint32_t(rng_()));
    }
    walkers_.push_back(w);
    // Must grow together with walkers_, since Check uses one index for both; -1 means no wait is
    // running.
    awaySince_.push_back(-1);
    if (!Place(*w, true)) w->SetActive(false);
  }
}

bool PedestrianSpawner::Place(GameObject& walker, bool initial) {
  auto* nav = walker.GetComponent<PedestrianNavigation>();
  if (!network || !nav || network->linkCount() == 0) return false;
  Vector3 c = center ? center->transform().position() : transform().position();
  // Pavement links only: nobody appears in the middle of a road.
  std::vector<int> near;
  for (int l : network->LinksNear(c, spawnRadius))
    if (network->link(l).crossing < 0) near.push_back(l);
  if (near.empty()) return false;
  for (int attempt = 0; attempt < 24; ++attempt) {
    int l = near[std::uniform_int_distribution<size_t>(0, near.size() - 1)(rng_)];
    float t = std::uniform_real_distribution<float>(0.1f, 0.9f)(rng_);
    const auto& k = network->link(l);
    int toward = (rng_() & 1) ? k.a : k.b;
    Vector3 p = network->PointOn(l, network->Other(l, toward), t);
    float d = Flat(p, c);
    // A link near the centre can still reach outside the radius, so the point itself is tested.
    // With the defaults a later placement must land 20 to 70 m away.
    if (d > spawnRadius || (!initial && d < minSpawnDistance)) continue;
    if (!initial && isVisible && isVisible(p + Vector3(0, 1, 0))) continue;
    // An active walker is switched off before the move, so it changes links while inactive and is
    // enabled afresh at its new place.
    bool wasActive = walker.activeSelf();
    if (wasActive) walker.SetActive(false);
    nav->PlaceOn(l, toward, t);
    walker.SetActive(true);
    return true;
  }
  return false;
}

void PedestrianSpawner::Check() {
  Vector3 c = center ? center->transform().position() : transform().position();
  const float now = Time::time();
  for (size_t i = 0; i < walkers_.size(); ++i) {
    GameObject* w = walkers_[i].get();
    if (!w) continue;
    if (!w->activeSelf()) {
      if (awaySince_[i] < 0) awaySince_[i] = now;
      // If Place fails the stamp stays, so the next check tries again without a new delay.
      if (now - awaySince_[i] >= respawnDelay && Place(*w)) awaySince_[i] = -1;
      continue;
    }
    awaySince_[i] = -1;
    if (Flat(w->transform().position(), c) > maxDistance &&
        !(isVisible && isVisible(w->transform().position())))
      Place(*w);
  }
}

void PedestrianSpawner::Update() {
  timer_ -= Time::deltaTime();
  if (timer_ > 0) return;
  timer_ = checkInterval;
  Check();
}

}  // namespace ronda
