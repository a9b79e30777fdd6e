/*
 * Builds the lane graph and answers questions about it and about the cars on it. Lanes go in
 * first, Connect then adds curved turn paths between them, and BuildConflicts compares the
 * finished paths, so it has to run after the last Connect. Lanes and turns are referred to by
 * index or packed id, because pointers into these vectors go stale when they grow. The car list
 * and the focus tests serve the AI and the driver while the game runs.
 */
#include "engine/kits/traffic/traffic_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/transform.h"
#include "engine/kits/traffic/traffic_car_ai.h"

namespace ronda {

namespace {

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  auto cross = [](Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; };
  Vector2 r = b - a, s = d - c;
  float den = cross(r, s);
  // Parallel segments count as not crossing, even when they overlap.
  if (std::abs(den) < 1e-6f) return false;
  float t = cross(c - a, s) / den, u = cross(c - a, r) / den;
  // The small tolerance lets segments that just touch at their ends count as crossing.
  return t >= -1e-3f && t <= 1.001f && u >= -1e-3f && u <= 1.001f;
}

bool PathsCross(const std::vector<TrafficPoint>& p, const std::vector<TrafficPoint>& q) {
  for (size_t i = 1; i < p.size(); ++i)
    for (size_t j = 1; j < q.size(); ++j)
      if (SegmentsCross(Flat(p[i - 1].position), Flat(p[i].position), Flat(q[j - 1].position),
                        Flat(q[j].position)))
        return true;
  return false;
}

}  // namespace

void TrafficManager::Awake() {
  // The first manager to wake keeps the role; a later one doesn't replace it, and OnDestroy clears
  // Instance just for its holder.
  if (!Instance) Instance = this;
}

void TrafficManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

int TrafficManager::AddLane(TrafficLane lane) {
  lanes.push_back(std::move(lane));
  return int(lanes.size()) - 1;
}

int TrafficManager::Connect(int from, int to, int junction) {
  if (from < 0 || to < 0 || from >= int(lanes.size()) || to >= int(lanes.size())) return -1;
  TrafficLane& a = lanes[size_t(from)];
  const TrafficLane& b = lanes[size_t(to)];
  if (a.points.size() < 2 || b.points.size() < 2) return -1;
  // A connector index has to stay below the stride, or its packed id would read as a connector of
  // the next lane.
  if (int(a.connectors.size()) >= kConnectorStride) return -1;
  Vector3 p0 = a.points.back().position, p3 = b.points.front().position;
  Vector3 din = Vec3::Normalized(p0 - a.points[a.points.size() - 2].position);
  Vector3 dout = Vec3::Normalized(b.points[1].position - p3);
  float reach = Vec3::Distance(p0, p3) * 0.5f;
  // A U-turn's ends face apart: bulge it forward so the loop has room.
  if (Vec3::Magnitude(din + dout) < 0.3f) reach = std::max(reach, 4.0f);
  // Control points of a cubic Bezier curve, set along the driving directions so the turn leaves
  // and joins the lanes without a kink. From (0, 0) heading +z to (10, 10) heading +x, reach is
  // 7.07 and the middle of the curve lies near (2.35, 7.65) in x and z.
  Vector3 c1 = p0 + din * reach, c2 = p3 - dout * reach;
  TrafficConnector c;
  c.nextLane = to;
  c.junction = junction;
  constexpr int kSteps = 6;
  for (int i = 0; i <= kSteps; ++i) {
    float t = float(i) / kSteps, u = 1 - t;
    TrafficPoint pt;
    pt.position = u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
    c.points.push_back(pt);
  }
  a.connectors.push_back(std::move(c));
  if (junction >= 0) a.junctionAtEnd = junction;
  return int(a.connectors.size()) - 1;
}

void TrafficManager::BuildConflicts() {
  for (size_t la = 0; la < lanes.size(); ++la)
    for (size_t ca = 0; ca < lanes[la].connectors.size(); ++ca) {
      TrafficConnector& x = lanes[la].connectors[ca];
      // Clearing first lets the lists be rebuilt after more connectors are added.
      x.conflicts.clear();
      if (x.junction < 0) continue;
      for (size_t lb = 0; lb < lanes.size(); ++lb) {
        // Turns out of the same lane are left out: their cars come up one behind the other, and
        // the AI's gap keeping separates them.
        if (lb == la) continue;
        for (size_t cb = 0; cb < lanes[lb].connectors.size(); ++cb) {
          const TrafficConnector& y = lanes[lb].connectors[cb];
          if (y.junction != x.junction) continue;
          if (y.nextLane == x.nextLane || PathsCross(x.points, y.points))
            x.conflicts.push_back(ConnectorId(int(lb), int(cb)));
        }
      }
    }
}

TrafficConnector* TrafficManager::Connector(int id) {
  int lane = id / kConnectorStride, c = id % kConnectorStride;
  // The negative test comes first, so a bad id is turned away before anything is indexed. Id 130
  // unpacks to lane 2, connector 2.
  if (id < 0 || lane >= int(lanes.size()) || c >= int(lanes[size_t(lane)].connectors.size()))
    return nullptr;
  return &lanes[size_t(lane)].connectors[size_t(c)];
}

bool TrafficManager::NearestRoadPoint(const Vector3& p, const Vector3& forward, int& lane,
                                      int& segment) const {
  float best = std::numeric_limits<float>::max();
  bool found = false;
  Vector3 f = Vec3::Normalized(Vector3(forward.x, 0, forward.z));
  for (size_t l = 0; l < lanes.size(); ++l) {
    const TrafficLane& ln = lanes[l];
    if (ln.kind != LaneKind::Road) continue;
    for (size_t i = 0; i + 1 < ln.points.size(); ++i) {
      Vector3 a = ln.points[i].position, b = ln.points[i + 1].position;
      Vector3 ab = b - a;
      float len2 = glm::dot(ab, ab);
      if (len2 < 1e-6f) continue;
      // Both vectors have unit length, so 0.5 is the cosine of 60 degrees. A zero forward fails
      // the length test and lets every direction through.
      if (Vec3::Magnitude(f) > 0.5f && glm::dot(Vec3::Normalized(ab), f) < 0.5f) continue;
      // Projects p onto the segment, clamped to its ends. For a segment from (0, 0) to (0, 10) in
      // x and z and p at (3, 4), t is 0.4 and the distance 3.
      float t = Mathf::Clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
      float d = Vec3::Distance(p, a + ab * t);
      if (d < best) {
        best = d;
        lane = int(l);
        segment = int(i);
        found = true;
      }
    }
  }
  // When nothing matched, lane and segment still hold the caller's values.
  return found;
}

void TrafficManager::Register(TrafficCarAI* car) {
  // An AI that was disabled while its car stayed on the road is still listed when it is enabled
  // again, so duplicates are filtered here.
  if (std::find(cars_.begin(), cars_.end(), car) == cars_.end()) cars_.push_back(car);
}

void TrafficManager::Unregister(TrafficCarAI* car) {
  cars_.erase(std::remove(cars_.begin(), cars_.end(), car), cars_.end());
}

bool TrafficManager::InView(const Vector3& p, float radius) const {
  GameObject* g = viewer.get();
  if (!g) return false;
  Transform* v = &g->transform();
  Vector3 d = p - v->position();
  float dist = Vec3::Magnitude(d);
  if (dist > radius) return false;
  if (dist < 6.0f) return true;  // right by the camera: counts as seen whatever the angle
  return Vec3::Angle(v->forward(), d) < viewHalfAngle;
}

float TrafficManager::PlayerDistance(const Vector3& p) const {
  GameObject* t = player.get();
  // Infinity fails every "closer than" test, so without a player the view test alone decides about
  // physics.
  return t ? Vec3::Distance(p, t->transform().position()) : std::numeric_limits<float>::infinity();
}

}  // namespace ronda
