#include "engine/kits/traffic/traffic_car_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/traffic/traffic_navigation.h"

namespace ronda {

namespace {
int NextReservationId() {
  // Lights use their own ids; cars count down from a range lights never reach.
  static int next = 1 << 30;
  return next++;
}
float SafeSpeed(float distance, float decel) {
  return distance <= 0 ? 0.0f : std::sqrt(2.0f * decel * distance);
}
}  // namespace

void TrafficCarAI::Awake() {
  nav_ = GetComponent<TrafficNavigation>();
  reservationId_ = NextReservationId();
}

void TrafficCarAI::OnEnable() {
  if (TrafficManager* m = TrafficManager::Instance) m->Register(this);
}

void TrafficCarAI::OnDisable() {
  // A disabled AI (the car was taken over) still stands on the road.
  if (gameObject().activeInHierarchy() && !IsDestroying()) return;
  if (TrafficManager* m = TrafficManager::Instance) m->Unregister(this);
}

void TrafficCarAI::OnDestroy() {
  if (TrafficManager* m = TrafficManager::Instance) m->Unregister(this);
}

void TrafficCarAI::Update() { Think(Time::deltaTime()); }

float TrafficCarAI::RemainingOnTurn() const {
  TrafficManager* m = TrafficManager::Instance;
  if (!m || !nav_ || !nav_->OnTurn()) return 0;
  const auto& pts = m->lanes[size_t(nav_->lane)].connectors[size_t(nav_->connector)].points;
  float rest = -nav_->along;
  for (size_t i = size_t(nav_->segment) + 1; i < pts.size(); ++i)
    rest += Vec3::Distance(pts[i - 1].position, pts[i].position);
  return rest;
}

float TrafficCarAI::GapAhead(TrafficManager& m) {
  // Samples of the path ahead; anything within half a lane of one is in the way.
  Vector3 samples[16];
  Vector3 dirs[16];
  float dists[16];
  int n = 0;
  Vector3 prev = nav_->Position();
  float acc = 0;
  samples[n] = prev;
  dirs[n] = transform().forward();
  dists[n++] = 0;
  // Points may lie far apart: walk on past the look distance and cut the
  // segment there, so a long straight is sampled all the way.
  nav_->ForEachAhead(lookDistance + 200.0f, [&](TrafficPoint& p, float d, bool) {
    float segStart = d - Vec3::Distance(prev, p.position);
    Vector3 dir = Vec3::Normalized(p.position - prev);
    float end = std::min(d, lookDistance);
    while (n < 16 && end - acc > 3.0f) {
      acc += 3.0f;
      samples[n] = prev + dir * (acc - segStart);
      dirs[n] = dir;
      dists[n++] = acc;
    }
    if (n < 16 && d <= lookDistance) {
      samples[n] = p.position;
      dirs[n] = dir;
      dists[n++] = d;
      acc = d;
    }
    prev = p.position;
    return n < 16 && d < lookDistance;
  });
  Vector3 me = transform().position();
  Vector3 fwd = transform().forward();
  float gap = 1e9f;
  bool walker = false, isWalker = false;
  auto consider = [&](const Vector3& other, float keepBack = 0) {
    Vector3 d = other - me;
    float dsq = d.x * d.x + d.z * d.z;
    if (dsq > (lookDistance + 5) * (lookDistance + 5) || dsq < 0.01f) return;
    if (d.x * fwd.x + d.z * fwd.z <= 0.5f) return;  // beside or behind
    for (int i = 0; i < n; ++i) {
      float ex = other.x - samples[i].x, ez = other.z - samples[i].z;
      if (ex * ex + ez * ez < 1.7f * 1.7f) {
        // Along the path from the sample to the other's centre.
        float along = dists[i] + ex * dirs[i].x + ez * dirs[i].z - keepBack;
        if (along - carLength < gap) {
          gap = along - carLength;
          walker = isWalker;
        }
        return;
      }
    }
  };
  for (TrafficCarAI* c : m.cars())
    if (c != this) consider(c->transform().position());
  GameObject* back = m.keepBackFrom.get();
  Vector3 backAt = back ? back->transform().position() : Vec3::zero;
  for (auto& o : m.obstacles)
    if (GameObject* g = o.get())
      if (g->activeInHierarchy()) {
        Vector3 p = g->transform().position();
        bool kept = back && Vec3::Distance(p, backAt) < 3.0f;
        consider(p, kept ? m.keepBackGap : 0.0f);
      }
  // A car kept waiting long enough edges on past people who wait for it.
  isWalker = true;
  if (impatience_ <= 0)
    for (auto& o : m.walkers)
      if (GameObject* g = o.get())
        if (g->activeInHierarchy()) consider(g->transform().position());
  walkerAhead_ = walker;
  return gap;
}

void TrafficCarAI::Think(float dt) {
  TrafficManager* m = TrafficManager::Instance;
  if (!m || !nav_ || nav_->lane < 0) {
    targetSpeed = 0;
    return;
  }
  stoppedTime = std::abs(currentSpeed) < 0.5f ? stoppedTime + dt : 0.0f;
  // Kept standing (behind someone, or yielding) for long: a short spell of
  // going on regardless breaks a wait in which each side waits for the other.
  if (impatience_ > 0)
    impatience_ -= dt;
  else if (stoppedTime > patience && ((hold == Hold::Car && walkerAhead_) || hold == Hold::Yield)) {
    impatience_ = 2.0f;
    stoppedTime = 0;
  }
  const TrafficLane& lane = m->lanes[size_t(nav_->lane)];
  float v = lane.speedKmh / 3.6f;
  hold = Hold::None;
  const float front = carLength * 0.5f + 0.8f;

  // Slow for the turn ahead, or drive it slowly; near the turn's end the car
  // is out of the crossing paths and lets the next one go.
  float turn = turnSpeedKmh / 3.6f;
  if (nav_->OnTurn()) {
    v = std::min(v, turn);
    if (RemainingOnTurn() < 7.0f) nav_->ReleaseClaim();
  }

  // Points reserved by someone else, and the end of the road.
  bool committed = nav_->claimed >= 0;
  float brakeDistance = currentSpeed * currentSpeed / (2.0f * 7.0f);
  nav_->ForEachAhead(lookDistance, [&](TrafficPoint& p, float d, bool /*laneEnd*/) {
    if (p.reservationID != 0 && p.reservationID != reservationId_) {
      // Too close to stop: a car already committed to its turn drives on.
      if (!(committed && d - front < brakeDistance)) {
        float s = SafeSpeed(d - front, comfortDecel);
        if (s < v) {
          v = s;
          hold = Hold::StopPoint;
        }
        return false;
      }
    }
    return true;
  });

  // Held at the line: the turn is not ours yet.
  if (hold == Hold::StopPoint && !nav_->OnTurn()) nav_->ReleaseClaim();

  // The junction: claim the turn before entering it, or wait at the line.
  if (!nav_->OnTurn()) {
    float toEnd = nav_->DistanceToLaneEnd();
    if (nav_->nextConnector < 0) {
      float s = SafeSpeed(toEnd - front + 0.5f, comfortDecel);
      if (s < v) {
        v = s;
        hold = Hold::DeadEnd;
      }
    } else {
      int id = ConnectorId(nav_->lane, nav_->nextConnector);
      TrafficConnector* c = m->Connector(id);
      float vt = std::sqrt(turn * turn + 2.0f * comfortDecel * std::max(0.0f, toEnd));
      v = std::min(v, vt);
      float commit =
          std::max(6.0f, currentSpeed * currentSpeed / (2.0f * comfortDecel) + front + 2.0f);
      if (c && c->junction >= 0 && toEnd < commit && nav_->claimed != id &&
          hold != Hold::StopPoint) {
        bool clear = impatience_ > 0;
        if (!clear) {
          clear = true;
          for (int other : c->conflicts)
            if (TrafficConnector* oc = m->Connector(other))
              if (oc->occupants > 0) clear = false;
        }
        if (clear) {
          nav_->Claim(id);
        } else {
          float s = SafeSpeed(toEnd - front, comfortDecel);
          if (s < v) {
            v = s;
            hold = Hold::Yield;
          }
        }
      }
    }
  }

  // The car ahead (a fleeing car on its circuit does not care).
  float gap = lane.kind == LaneKind::Circuit ? 1e9f : GapAhead(*m);
  if (gap < 1e8f) {
    float s = SafeSpeed(gap - minGap, comfortDecel);
    if (s < v) {
      v = s;
      hold = Hold::Car;
    }
  }
  targetSpeed = v < 0.3f ? 0.0f : v;
}

}  // namespace ronda
