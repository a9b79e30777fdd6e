/*
 * Builds the graph that pedestrians walk on, either from a regular grid of blocks or from the
 * sidewalk and crossing lanes of a lane graph. Both ways lay the pavement nodes and links first
 * and then hang the crossings on them, so that order has to stay. A crossing is three links that
 * carry its index in `crossings` as their id. An entry is therefore pushed exactly when an id is
 * taken, or ids and entries drift apart.
 */
#include "game/scenes/sidewalks.h"

#include <array>
#include <cmath>

#include "engine/kits/traffic/pedestrian_network.h"
#include "engine/kits/traffic/traffic_lane.h"

namespace ronda {

namespace {

// Points along one straight stretch, ends included, no gap longer than `spacing`.
std::vector<float> Stops(float a, float b, float spacing) {
  // Rounding up keeps each piece within the spacing, and the minimum of 1 avoids a division by
  // zero on an empty stretch. From 0 to 40 with spacing 15, n is 3 and the stops are 0, 13.3, 26.7
  // and 40.
  int n = std::max(1, int(std::ceil((b - a) / spacing)));
  std::vector<float> out;
  for (int i = 0; i <= n; ++i) out.push_back(a + (b - a) * float(i) / float(n));
  return out;
}

}  // namespace

Sidewalks BuildSidewalks(const SidewalkGrid& g) {
  Sidewalks out;
  out.network = std::make_shared<PedestrianNetwork>();
  PedestrianNetwork& net = *out.network;
  const int nx = int(g.xs.size()), nz = int(g.zs.size());
  // corner[i][j][k]: block (i, j)'s corners, k = 0 (-x,-z), 1 (+x,-z), 2 (+x,+z), 3 (-x,+z).
  std::vector<std::array<int, 4>> corner(size_t(nx * nz));
  const float y = g.pavementHeight;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      float x0 = g.xs[size_t(i)].a + g.inset, x1 = g.xs[size_t(i)].b - g.inset;
      float z0 = g.zs[size_t(j)].a + g.inset, z1 = g.zs[size_t(j)].b - g.inset;
      if (x1 <= x0 || z1 <= z0) continue;
      const Vector3 c[4] = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
      std::array<int, 4> ids{};
      for (int k = 0; k < 4; ++k) ids[size_t(k)] = net.AddNode(c[k]);
      // Each side, split so no link is longer than the spacing.
      for (int k = 0; k < 4; ++k) {
        Vector3 a = c[k], b = c[(k + 1) % 4];
        float len = Vec3::Distance(a, b);
        std::vector<float> t = Stops(0, len, g.spacing);
        int prev = ids[size_t(k)];
        // The first and last stops are corner nodes that already exist, so only the stops between
        // them become new nodes. Sharing the corners is what closes the four sides into one loop.
        for (size_t s = 1; s + 1 < t.size(); ++s) {
          int mid = net.AddNode(Vec3::Lerp(a, b, t[s] / len));
          net.AddLink(prev, mid);
          prev = mid;
        }
        net.AddLink(prev, ids[size_t((k + 1) % 4)]);
      }
      corner[size_t(i * nz + j)] = ids;
    }

  // A crossing: kerb point, down onto the road, across, up onto the far kerb.
  auto cross = [&](int from, int to, bool alongX) {
    Vector3 a = net.node(from).position, b = net.node(to).position;
    int id = int(out.crossings.size());
    out.crossings.push_back({(a + b) * 0.5f, alongX});
    Vector3 dir = Vec3::Normalized(b - a);
    // The walking line lies `inset` inside the block, so 2.0 + 0.3 puts the road point 0.3 m past
    // the kerb. With a block edge at x = 50 the walker leaves from 48 and reaches road level at
    // 50.3.
    float edge = g.inset + 0.3f;  // just past the kerb
    Vector3 r1 = a + dir * edge, r2 = b - dir * edge;
    r1.y = r2.y = g.roadHeight;
    int n1 = net.AddNode(r1), n2 = net.AddNode(r2);
    net.AddLink(from, n1, id);
    net.AddLink(n1, n2, id);
    net.AddLink(n2, to, id);
  };
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      const auto& here = corner[size_t(i * nz + j)];
      // Looking only at the next block in x and in z visits each road between two neighbours once.
      // Each pair gets two crossings, one at either end of the facing sides.
      if (i + 1 < nx) {
        const auto& east = corner[size_t((i + 1) * nz + j)];
        cross(here[1], east[0], true);
        cross(here[2], east[3], true);
      }
      if (j + 1 < nz) {
        const auto& north = corner[size_t(i * nz + j + 1)];
        cross(here[3], north[0], false);
        cross(here[2], north[1], false);
      }
    }
  return out;
}

Sidewalks SidewalksFromLanes(const std::vector<TrafficLane>& lanes, float roadHeight,
                             float kerbReach) {
  Sidewalks out;
  auto net = std::make_shared<PedestrianNetwork>();
  for (const TrafficLane& lane : lanes) {
    if (lane.kind != LaneKind::Sidewalk || lane.points.size() < 2) continue;
    std::vector<Vector3> pts;
    for (const TrafficPoint& p : lane.points) pts.push_back(p.position);
    // A lane whose ends nearly meet is a ring. Its last point is dropped, so that the closing link
    // runs back to the first node and not to a near copy of it.
    bool loop = Vec3::Distance(pts.front(), pts.back()) < 0.2f;
    if (loop) pts.pop_back();
    int first = net->AddNode(pts[0]), prev = first;
    for (size_t i = 1; i < pts.size(); ++i) {
      int n = net->AddNode(pts[i]);
      net->AddLink(prev, n);
      prev = n;
    }
    // With only two points left, a closing link would double the one already there.
    if (loop && pts.size() > 2) net->AddLink(prev, first);
  }
  if (net->linkCount() == 0) return out;

  // Each crossing once: its two lanes (one each way) share the same ground.
  std::vector<std::pair<Vector3, Vector3>> done;
  for (size_t li = 0; li < lanes.size(); ++li) {
    const TrafficLane& lane = lanes[li];
    if (lane.kind != LaneKind::Crossing || lane.points.size() < 2) continue;
    Vector3 a = lane.points.front().position, b = lane.points.back().position;
    bool seen = false;
    // The ends are compared both ways round, because the lane for the opposite direction runs from
    // b to a over the same ground.
    for (auto& [x, y] : done)
      if ((Vec3::Distance(x, a) < 0.5f && Vec3::Distance(y, b) < 0.5f) ||
          (Vec3::Distance(x, b) < 0.5f && Vec3::Distance(y, a) < 0.5f))
        seen = true;
    if (seen) continue;
    // Noted before the distance test, so the twin of a rejected crossing is skipped as well.
    done.push_back({a, b});
    float da = 0, db = 0;
    int la = net->NearestLink(a, da), lb = net->NearestLink(b, db);
    if (la < 0 || lb < 0 || da > 2.5f || db > 2.5f) continue;
    int na = net->SplitLink(la, a);
    int nb = net->SplitLink(lb, b);
    int id = int(out.crossings.size());
    Vector3 dir = Vec3::Normalized(Vector3(b.x - a.x, 0, b.z - a.z));
    // `dir` is flat and of unit length, so an x part above 0.5 either way counts as running along
    // x. The lane index is kept to lead back to the source lane.
    out.crossings.push_back({(a + b) * 0.5f, std::fabs(dir.x) > 0.5f, int(li)});
    Vector3 r1 = net->node(na).position + dir * kerbReach,
            r2 = net->node(nb).position - dir * kerbReach;
    r1.y = r2.y = roadHeight;
    int n1 = net->AddNode(r1), n2 = net->AddNode(r2);
    net->AddLink(na, n1, id);
    net->AddLink(n1, n2, id);
    net->AddLink(n2, nb, id);
  }
  out.network = net;
  return out;
}

}  // namespace ronda
