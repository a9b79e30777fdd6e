/*
 * Keeps a walker's place on the pedestrian graph and chooses where it goes next. PlaceOn sets
 * link_, from_ and to_; Advance moves them on when the walker comes near to_, and Target and
 * SurfaceHeight read them. A closed crossing leaves these three as they are and parks the chosen
 * link in pending_ until it opens. Without a network or a link, the walker's own position serves
 * as target and height, and Advance does nothing.
 */
#include "engine/kits/traffic/pedestrian_navigation.h"

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/traffic/pedestrian_network.h"

namespace ronda {

namespace {
float Flat(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void PedestrianNavigation::PlaceOn(int link, int toward, float t) {
  waiting_ = false;
  pending_ = -1;
  if (!network || link < 0 || link >= network->linkCount()) {
    link_ = from_ = to_ = -1;
    return;
  }
  const auto& k = network->link(link);
  to_ = toward == k.a ? k.a : k.b;
  from_ = network->Other(link, to_);
  link_ = link;
  Vector3 p = network->PointOn(link, from_, Mathf::Clamp01(t));
  Vector3 dir = network->node(to_).position - network->node(from_).position;
  dir.y = 0;
  transform().SetPosition(p);
  if (Vec3::Magnitude(dir) > 1e-4f)
    transform().SetRotation(Quat::LookRotation(Vec3::Normalized(dir)));
}

Vector3 PedestrianNavigation::Target() const {
  if (!network || to_ < 0) return transform().position();
  return network->node(to_).position;
}

float PedestrianNavigation::SurfaceHeight() const {
  if (!network || link_ < 0) return transform().position().y;
  const Vector3 a = network->node(from_).position, b = network->node(to_).position;
  float len = Flat(a, b);
  if (len < 1e-4f) return b.y;
  // Measured back from b: 4 m short of it on a 10 m link gives t = 0.6.
  float t = Mathf::Clamp01(1.0f - Flat(transform().position(), b) / len);
  return Mathf::Lerp(a.y, b.y, t);
}

void PedestrianNavigation::Advance() {
  if (!network || link_ < 0) return;
  // The choice made on arrival stands; NextLink is not asked again while waiting.
  if (waiting_) {
    // At the kerb: step onto the crossing once it opens.
    if (!network->CanCross(network->link(pending_).crossing)) return;
    waiting_ = false;
    from_ = to_;
    to_ = network->Other(pending_, from_);
    link_ = pending_;
    pending_ = -1;
    return;
  }
  if (Flat(transform().position(), Target()) > arriveRadius) return;
  int next = network->NextLink(to_, link_, rng_);
  if (next < 0) return;
  // A crossing is judged once, at the kerb: the rest of it is walked through.
  int crossing = network->link(next).crossing;
  // SplitLink gives both halves the same crossing id, so a walker passes a point in mid-road
  // without waiting there.
  bool onIt = crossing >= 0 && network->link(link_).crossing == crossing;
  if (!onIt && !network->CanCross(crossing)) {
    waiting_ = true;
    pending_ = next;
    return;
  }
  // from_ must take the point just reached first, because Other looks for the end opposite it.
  from_ = to_;
  to_ = network->Other(next, from_);
  link_ = next;
  RONDA_ASSERT(to_ >= 0 && to_ != from_, "a walker's link runs between two points");
}

}  // namespace ronda
