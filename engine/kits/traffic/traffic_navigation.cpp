/*
 * Moves a car's place through the manager's lane graph, as lane, optional turn path, segment and
 * metres along it. Current and Next turn those indices into polylines; Track (from a real
 * position) and Advance (from a distance) step through segments and call EnterNext at a polyline's
 * end. Entering a lane draws the turn at its far end at once, so ForEachAhead, and PointAhead and
 * DistanceToLaneEnd built on it, can look through the junction beforehand. Claims keep an occupant
 * count on the manager's connectors, and each must be released once.
 */
#include "engine/kits/traffic/traffic_navigation.h"

#include "engine/core/transform.h"
#include "engine/kits/traffic/traffic_manager.h"

namespace ronda {

TrafficManager* TrafficNavigation::manager() const { return TrafficManager::Instance; }

// The seed must not be 0: every shift and xor of 0 gives 0, so the car would draw the same option
// each time.
uint32_t TrafficNavigation::Draw() {
  // xorshift: cheap, and each car keeps its own sequence.
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return seed;
}

// The pointer goes straight into the manager's lane storage, so use it at once and don't keep it.
// Null means no manager or an index out of range.
const std::vector<TrafficPoint>* TrafficNavigation::Current() const {
  TrafficManager* m = manager();
  if (!m || lane < 0 || lane >= int(m->lanes.size())) return nullptr;
  TrafficLane& l = m->lanes[size_t(lane)];
  if (connector >= 0)
    return connector < int(l.connectors.size()) ? &l.connectors[size_t(connector)].points : nullptr;
  return &l.points;
}

// On a turn path this is the lane it leads to; on a lane it is the chosen turn path, and nextLane
// is then the current lane itself. Null means the path ends here.
const std::vector<TrafficPoint>* TrafficNavigation::Next(int& nextLane) const {
  TrafficManager* m = manager();
  nextLane = -1;
  if (!m || lane < 0) return nullptr;
  TrafficLane& l = m->lanes[size_t(lane)];
  if (connector >= 0) {
    nextLane = l.connectors[size_t(connector)].nextLane;
    return nextLane >= 0 ? &m->lanes[size_t(nextLane)].points : nullptr;
  }
  if (nextConnector < 0 || nextConnector >= int(l.connectors.size())) return nullptr;
  nextLane = lane;
  return &l.connectors[size_t(nextConnector)].points;
}

float TrafficNavigation::SegmentLength() const {
  const auto* pts = Current();
  if (!pts || segment + 1 >= int(pts->size())) return 0;
  return Vec3::Distance((*pts)[size_t(segment)].position, (*pts)[size_t(segment) + 1].position);
}

// Compares the heading of the lane's last leg with the last leg of each turn path, so every turn
// path needs at least two points. A dot product below -0.7 is a change of more than about 134
// degrees: a right-angle turn gives 0 and stays an option, a full reversal gives -1 and is held
// back as the U-turn.
void TrafficNavigation::ChooseTurn() {
  nextConnector = -1;
  TrafficManager* m = manager();
  if (!m || lane < 0) return;
  const TrafficLane& l = m->lanes[size_t(lane)];
  if (l.connectors.empty()) return;
  // U-turns only where nothing else leads on.
  std::vector<int> options;
  int uTurn = -1;
  Vector3 din =
      l.points.size() >= 2
          ? Vec3::Normalized(l.points.back().position - l.points[l.points.size() - 2].position)
          : Vec3::forward;
  for (size_t i = 0; i < l.connectors.size(); ++i) {
    const auto& pts = l.connectors[i].points;
    Vector3 dout = Vec3::Normalized(pts.back().position - pts[pts.size() - 2].position);
    if (glm::dot(din, dout) < -0.7f)
      uTurn = int(i);
    else
      options.push_back(int(i));
  }
  if (options.empty())
    nextConnector = uTurn;
  else
    nextConnector = options[Draw() % options.size()];
}

// ChooseTurn comes last because it reads the new lane. The old claim goes first, since the car no
// longer heads for that turn.
void TrafficNavigation::PlaceOn(int l, int s, float a) {
  ReleaseClaim();
  lane = l;
  connector = -1;
  segment = s;
  along = a;
  ChooseTurn();
}

// PlaceOn sets the start of the found segment, then Track projects the car onto it to fill in the
// metres. If no road is found, the old place and claim stay.
bool TrafficNavigation::Snap() {
  TrafficManager* m = manager();
  int l = -1, s = 0;
  if (!m || !m->NearestRoadPoint(transform().position(), transform().forward(), l, s)) return false;
  PlaceOn(l, s, 0);
  Track(transform().position());
  return true;
}

void TrafficNavigation::EnterNext() {
  TrafficManager* m = manager();
  if (!m || lane < 0) return;
  TrafficLane& l = m->lanes[size_t(lane)];
  if (connector >= 0) {
    // Read the target before lane is overwritten: the connector index only has meaning within the
    // old lane.
    int to = l.connectors[size_t(connector)].nextLane;
    ReleaseClaim();
    lane = to;
    connector = -1;
    segment = 0;
    along = 0;
    ChooseTurn();
  } else if (nextConnector >= 0) {
    // Entering a turn without a claim (a far car): take it now.
    int id = ConnectorId(lane, nextConnector);
    if (claimed != id) Claim(id);
    // lane stays the same while on the turn, because connector is an index into that lane's list.
    connector = nextConnector;
    segment = 0;
    along = 0;
  }
}

// Claiming the same id twice counts once. claimed is set only when the connector exists, so a
// later release matches a real increment.
void TrafficNavigation::Claim(int id) {
  if (claimed == id) return;
  ReleaseClaim();
  if (TrafficManager* m = manager())
    if (TrafficConnector* c = m->Connector(id)) {
      c->occupants += 1;
      claimed = id;
    }
}

void TrafficNavigation::ReleaseClaim() {
  if (claimed < 0) return;
  if (TrafficManager* m = manager())
    if (TrafficConnector* c = m->Connector(claimed))
      c->occupants = c->occupants > 0 ? c->occupants - 1 : 0;
  // Cleared even if the manager or connector is gone, so the claim can't be released a second
  // time.
  claimed = -1;
}

// Moves forward only: a position behind the segment's start is clamped to 0 metres, not put on an
// earlier segment. The guard limits one call to eight steps, so a loop of tiny segments can't hang
// it.
void TrafficNavigation::Track(const Vector3& position) {
  for (int guard = 0; guard < 8; ++guard) {
    const auto* pts = Current();
    if (!pts || pts->size() < 2) return;
    Vector3 a = (*pts)[size_t(segment)].position, b = (*pts)[size_t(segment) + 1].position;
    Vector3 ab = b - a;
    float len = Vec3::Magnitude(ab);
    // Metres along the segment by projection: from (0,0,0) to (10,0,0), a car at (4,0,3) gives 40
    // / 10 = 4. A segment of almost no length counts as passed, which avoids dividing by zero.
    float t = len > 1e-4f ? glm::dot(position - a, ab) / len : len;
    if (t < len) {
      along = Mathf::Clamp(t, 0.0f, len);
      return;
    }
    if (segment + 2 < int(pts->size())) {
      segment += 1;
    } else {
      int nextLane;
      if (!Next(nextLane)) {
        along = len;  // a dead end: stay at its last point
        return;
      }
      EnterNext();
    }
  }
}

void TrafficNavigation::Advance(float metres) {
  for (int guard = 0; guard < 16 && metres > 0; ++guard) {
    const auto* pts = Current();
    if (!pts || pts->size() < 2) return;
    float len = SegmentLength();
    if (along + metres < len) {
      along += metres;
      return;
    }
    // Spends what is left of this segment and carries the rest on: at 8 m of a 10 m segment,
    // advancing 5 m uses 2 and enters the next with 3.
    metres -= len - along;
    if (segment + 2 < int(pts->size())) {
      segment += 1;
      along = 0;
    } else {
      int nextLane;
      if (!Next(nextLane)) {
        along = len;
        return;
      }
      EnterNext();
    }
  }
}

void TrafficNavigation::ForEachAhead(
    float maxDistance, const std::function<bool(TrafficPoint&, float, bool)>& fn) const {
  TrafficManager* m = manager();
  const auto* pts = Current();
  if (!m || !pts || pts->size() < 2) return;
  // Starts negative because the walk measures from the segment's start: 3 m into a 10 m segment,
  // the first point is reported at 7 m.
  float dist = -along;
  auto& cur = const_cast<std::vector<TrafficPoint>&>(*pts);
  // The rest of the current polyline.
  for (size_t i = size_t(segment) + 1; i < cur.size(); ++i) {
    dist += Vec3::Distance(cur[i - 1].position, cur[i].position);
    if (dist > maxDistance) return;
    if (!fn(cur[i], dist, connector < 0 && i + 1 == cur.size())) return;
  }
  // The turn path (or the lane after it), then the lane after the turn.
  int nextLane;
  const auto* nxt = Next(nextLane);
  for (int hop = 0; hop < 2 && nxt; ++hop) {
    auto& n = const_cast<std::vector<TrafficPoint>&>(*nxt);
    // From a lane, hop 0 is the turn path and hop 1 the lane behind it; from a turn path, hop 0 is
    // already the lane. Point 0 is skipped below, as it is taken to coincide with the end of the
    // polyline before.
    bool isLane = connector >= 0 || hop == 1;
    for (size_t i = 1; i < n.size(); ++i) {
      dist += Vec3::Distance(n[i - 1].position, n[i].position);
      if (dist > maxDistance) return;
      if (!fn(n[i], dist, isLane && i + 1 == n.size())) return;
    }
    // Stop after one further lane: the turn at its end is drawn only on entering it.
    if (connector >= 0 || hop == 1) return;
    // After the chosen turn comes its lane.
    const TrafficConnector& c = m->lanes[size_t(lane)].connectors[size_t(nextConnector)];
    nxt = c.nextLane >= 0 ? &m->lanes[size_t(c.nextLane)].points : nullptr;
  }
}

Vector3 TrafficNavigation::PointAhead(float distance, Vector3* tangent) const {
  const auto* pts = Current();
  if (!pts || pts->size() < 2) return transform().position();
  Vector3 a = (*pts)[size_t(segment)].position, b = (*pts)[size_t(segment) + 1].position;
  Vector3 dir = Vec3::Normalized(b - a);
  Vector3 result = a + dir * along;
  if (tangent) *tangent = dir;
  // Past this line the remaining distance is above 0, so the leg that ends the walk has a length
  // and can be normalised.
  if (distance <= 0) return result;
  Vector3 prev = result;
  float left = distance;
  bool done = false;
  // The extra 1000 m lets the walk reach the point beyond the target: for 5 m ahead with the next
  // point 30 m away, a limit of 5 would stop before visiting it. If the path ends sooner, the last
  // point visited is the result.
  ForEachAhead(distance + 1000.0f, [&](TrafficPoint& p, float, bool) {
    float seg = Vec3::Distance(prev, p.position);
    if (seg >= left) {
      Vector3 d = Vec3::Normalized(p.position - prev);
      result = prev + d * left;
      if (tangent) *tangent = d;
      done = true;
      return false;
    }
    left -= seg;
    if (tangent && seg > 1e-4f) *tangent = (p.position - prev) / seg;
    prev = p.position;
    result = prev;
    return true;
  });
  (void)done;
  return result;
}

// Also 0 when there is no path to follow, so 0 alone doesn't prove the car stands at a stop point.
float TrafficNavigation::DistanceToLaneEnd() const {
  if (connector >= 0) return 0;
  float d = -1;
  ForEachAhead(1e6f, [&](TrafficPoint&, float dist, bool laneEnd) {
    if (laneEnd) {
      d = dist;
      return false;
    }
    return true;
  });
  return d < 0 ? 0 : d;
}

// A place within 4 m of the car is kept together with its drawn turn; only a larger gap costs a
// new search.
void TrafficNavigation::OnEnable() {
  // Back from being moved by someone else (a pull-over, a respawn): find the lane again.
  if (lane < 0 || Vec3::Distance(Position(), transform().position()) > 4.0f) Snap();
}

// A disabled car must not go on counting as an occupant of its turn.
void TrafficNavigation::OnDisable() { ReleaseClaim(); }

}  // namespace ronda
