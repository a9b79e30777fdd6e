#include "engine/kits/traffic/pedestrian_network.h"

#include <cmath>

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
  int k = pick(rng);
  for (int l : out) {
    if (l == cameFrom) continue;
    if (k-- == 0) return l;
  }
  return out[0];  // cameFrom was not among them: any
}

std::vector<int> PedestrianNetwork::LinksNear(const Vector3& center, float radius) const {
  std::vector<int> out;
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
