/*
 * Stores the walking graph as two arrays that refer to each other by index, and answers routing
 * and distance queries on it. Neither array ever loses an element, so indices held by walkers stay
 * valid. A link is recorded in its own two ends and in the link lists of both nodes, and AddLink
 * and SplitLink must keep these in step. The searches measure distance without height.
 */
#include "engine/kits/traffic/pedestrian_network.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"

namespace ronda {

int PedestrianNetwork::AddNode(const Vector3& position) {
  nodes_.push_back({position, {}});
  return int(nodes_.size()) - 1;
}

int PedestrianNetwork::AddLink(int a, int b, int crossing) {
  if (a == b || a < 0 || b < 0 || a >= nodeCount() || b >= nodeCount()) return -1;
  links_.push_back({a, b, crossing});
  int id = int(links_.size()) - 1;
  nodes_[size_t(a)].links.push_back(id);
  nodes_[size_t(b)].links.push_back(id);
  return id;
}

int PedestrianNetwork::Other(int l, int n) const {
  const Link& k = link(l);
  // A node on neither end would give a, so callers must pass one of the two.
  return k.a == n ? k.b : k.a;
}

float PedestrianNetwork::Length(int l) const {
  const Link& k = link(l);
  return Vec3::Distance(node(k.a).position, node(k.b).position);
}

Vector3 PedestrianNetwork::PointOn(int l, int from, float t) const {
  return Vec3::Lerp(node(from).position, node(Other(l, from)).position, t);
}

int PedestrianNetwork::NextLink(int at, int cameFrom, std::mt19937& rng) const {
  if (at < 0 || at >= nodeCount()) return -1;
  const std::vector<int>& out = node(at).links;
  if (out.empty()) return -1;
  if (out.size() == 1) return out[0];
  // Pick among the others: never turn back unless it is the only way.
  std::uniform_int_distribution<int> pick(0, int(out.size()) - 2);
  // With links {4, 7, 9} and cameFrom 7, the pick is 0 or 1: 0 returns 4 and 1 returns 9.
  int k = pick(rng);
  for (int l : out) {
    if (l == cameFrom) continue;
    if (k-- == 0) return l;
  }
  return out[0];  // cameFrom was not among them: any
}

namespace {
// The point of segment ab nearest to p, as t in 0..1 (horizontal).
float Project(const Vector3& a, const Vector3& b, const Vector3& p) {
  float dx = b.x - a.x, dz = b.z - a.z;
  float len2 = dx * dx + dz * dz;
  if (len2 < 1e-8f) return 0;
  // A p that lies 4 m along a 10 m link gives 40 / 100 = 0.4, however far to the side it is.
  return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f);
}
}  // namespace

int PedestrianNetwork::SplitLink(int l, const Vector3& position) {
  if (l < 0 || l >= linkCount()) return -1;
  // A copy, since b is overwritten below and AddLink may move the array.
  Link old = links_[size_t(l)];
  Vector3 a = node(old.a).position, b = node(old.b).position;
  int n = AddNode(Vec3::Lerp(a, b, Project(a, b, position)));
  // The link now ends at the new point; a new one goes on to the old end.
  links_[size_t(l)].b = n;
  nodes_[size_t(n)].links.push_back(l);
  auto& bl = nodes_[size_t(old.b)].links;
  // Otherwise walkers at the old end could still be sent along l, which no longer reaches it.
  bl.erase(std::remove(bl.begin(), bl.end(), l), bl.end());
  int added = AddLink(n, old.b, old.crossing);
  RONDA_ASSERT(added >= 0 && links_[size_t(l)].b == n, "a split link ends at the new point");
  (void)added;
  return n;
}

int PedestrianNetwork::NearestLink(const Vector3& p, float& distance, int kind) const {
  int best = -1;
  float bestD = 1e30f;
  for (int i = 0; i < linkCount(); ++i) {
    const Link& k = links_[size_t(i)];
    if (k.crossing != kind) continue;
    Vector3 a = node(k.a).position, b = node(k.b).position;
    Vector3 q = Vec3::Lerp(a, b, Project(a, b, p));
    float dx = q.x - p.x, dz = q.z - p.z;
    float d = std::sqrt(dx * dx + dz * dz);
    // On a tie the lower index stays; without a match, distance comes back as 1e30.
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  distance = bestD;
  return best;
}

std::vector<int> PedestrianNetwork::LinksNear(const Vector3& center, float radius) const {
  std::vector<int> out;
  // Both sides are squared to avoid a root: a radius of 5 is compared as 25, and the edge itself
  // counts.
  const float r2 = radius * radius;
  auto near = [&](const Vector3& p) {
    float dx = p.x - center.x, dz = p.z - center.z;
    return dx * dx + dz * dz <= r2;
  };
  for (int i = 0; i < linkCount(); ++i) {
    const Link& k = links_[size_t(i)];
    Vector3 mid = (node(k.a).position + node(k.b).position) * 0.5f;
    if (near(node(k.a).position) || near(node(k.b).position) || near(mid)) out.push_back(i);
  }
  return out;
}

}  // namespace ronda
