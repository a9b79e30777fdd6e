#pragma once
// The walkable graph of the traffic kit: points on the pavements joined by
// links; a link that spans a road is a crossing with its own id. Walkers go
// from point to point and pick a new link at every point. The network is plain
// data owned by whoever builds the city; agents keep a pointer to it, so it
// must outlive them.
#include <functional>
#include <random>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

class PedestrianNetwork {
 public:
  struct Node {
    Vector3 position{0, 0, 0};  // on the walking surface (y is the surface height)
    std::vector<int> links;
  };
  struct Link {
    int a = -1, b = -1;
    int crossing = -1;  // -1: pavement; else the crossing id
  };

  int AddNode(const Vector3& position);
  /// Joins two points both ways; returns the link index (-1 for a bad node or a self link).
  int AddLink(int a, int b, int crossing = -1);

  int nodeCount() const { return int(nodes_.size()); }
  int linkCount() const { return int(links_.size()); }
  const Node& node(int i) const { return nodes_.at(size_t(i)); }
  const Link& link(int i) const { return links_.at(size_t(i)); }
  /// The end of `link` that is not `node`.
  int Other(int link, int node) const;
  float Length(int link) const;
  /// A point `t` (0..1) of the way from `from` along `link`.
  Vector3 PointOn(int link, int from, float t) const;

  /// Puts a new point on `link` at `position` (projected onto it): the link
  /// then ends there and a second link carries on to its old end. Returns
  /// the new point.
  int SplitLink(int link, const Vector3& position);
  /// The link passing nearest to `p` (horizontal distance) and that distance;
  /// -1 without links. Only links with `crossing` equal to `kind` count.
  int NearestLink(const Vector3& p, float& distance, int kind = -1) const;

  /// Whether walkers may step onto crossing `id` now (installed by the city's
  /// traffic lights; unset: always).
  std::function<bool(int crossing)> crossingOpen;
  bool CanCross(int crossing) const {
    return crossing < 0 || !crossingOpen || crossingOpen(crossing);
  }

  /// The link a walker arriving at `at` along `cameFrom` takes next: a random
  /// other link, or back along `cameFrom` at a dead end. -1 for a lone point.
  int NextLink(int at, int cameFrom, std::mt19937& rng) const;

  /// Links with a point within `radius` of `center` (horizontal distance).
  std::vector<int> LinksNear(const Vector3& center, float radius) const;

 private:
  std::vector<Node> nodes_;
  std::vector<Link> links_;
};

}  // namespace ronda
