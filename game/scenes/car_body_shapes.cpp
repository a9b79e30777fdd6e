/*
 * Turns a table of cross sections into a body shape that fits a given box. FittedCarBody picks the
 * table, scales its heights to the box, inserts extra sections around both axles to form the wheel
 * arches, and sorts the result along the body. Scaling has to come before the arches, because the
 * arch height is in real units taken from the wheel radius.
 */
#include "game/scenes/car_body_shapes.h"

#include <algorithm>
#include <cmath>

namespace ronda {

namespace {

// Each row is {t, bottom, top, halfWidth}, with t running from 0 to 1 along the body. Fields that
// a case does not set keep the defaults of CarBodyShape.
void Profile(CarBodyShape& s, BodyProfile profile) {
  switch (profile) {
    case BodyProfile::Sedan:
      break;  // the body's own profile
    case BodyProfile::Hatchback:
      // A short tail: the roof runs on to a steep hatch.
      s.profile = {
          {0.00f, 0.30f, 0.62f, 0.80f}, {0.05f, 0.24f, 0.80f, 0.95f}, {0.14f, 0.22f, 0.88f, 1.00f},
          {0.30f, 0.22f, 0.98f, 1.00f}, {0.37f, 0.22f, 1.10f, 1.00f}, {0.50f, 0.22f, 1.45f, 1.00f},
          {0.85f, 0.22f, 1.42f, 1.00f}, {0.95f, 0.24f, 1.22f, 0.98f}, {1.00f, 0.32f, 0.92f, 0.88f}};
      s.tumblehome = 0.18f;
      break;
    case BodyProfile::Van:
      s.profile = {{0.00f, 0.30f, 0.78f, 0.84f}, {0.05f, 0.26f, 1.02f, 0.97f},
                   {0.14f, 0.25f, 1.30f, 1.00f}, {0.24f, 0.25f, 1.62f, 1.00f},
                   {0.34f, 0.25f, 1.72f, 1.00f}, {0.92f, 0.25f, 1.74f, 1.00f},
                   {0.98f, 0.26f, 1.66f, 0.98f}, {1.00f, 0.30f, 1.20f, 0.90f}};
      s.beltline = 1.05f;
      s.tumblehome = 0.08f;
      break;
    case BodyProfile::Suv:
      s.profile = {{0.00f, 0.40f, 0.76f, 0.84f}, {0.05f, 0.35f, 0.94f, 0.97f},
                   {0.14f, 0.34f, 1.04f, 1.00f}, {0.30f, 0.34f, 1.12f, 1.00f},
                   {0.40f, 0.34f, 1.62f, 1.00f}, {0.86f, 0.34f, 1.64f, 1.00f},
                   {0.95f, 0.35f, 1.52f, 0.98f}, {1.00f, 0.40f, 1.02f, 0.90f}};
      s.beltline = 1.12f;
      s.tumblehome = 0.12f;
      break;
    case BodyProfile::Bus:
      // A flat front with a tall windscreen, straight sides and a band of windows.
      s.profile = {{0.00f, 0.30f, 1.55f, 0.92f}, {0.02f, 0.25f, 1.70f, 0.99f},
                   {0.05f, 0.25f, 1.74f, 1.00f}, {0.95f, 0.25f, 1.74f, 1.00f},
                   {0.98f, 0.25f, 1.70f, 0.99f}, {1.00f, 0.30f, 1.60f, 0.94f}};
      s.beltline = 0.98f;
      s.tumblehome = 0.04f;
      s.squareness = 8.0f;
      break;
  }
}

}  // namespace

CarBodyShape FittedCarBody(BodyProfile profile, const CarBody& b, int rings, int around,
                           bool arches) {
  CarBodyShape s;
  Profile(s, profile);
  s.length = b.size.z;
  s.width = b.size.x;
  const float top = b.groundClearance + b.size.y;
  float maxTop = 0;
  for (auto& p : s.profile) maxTop = std::max(maxTop, p.top);
  // A bus table peaks at 1.74; for a box whose top is at 3.48, k is 2 and the beltline moves from
  // 0.98 to 1.96.
  const float k = top / maxTop;
  for (auto& p : s.profile) {
    p.bottom *= k;
    p.top *= k;
  }
  s.beltline *= k;
  // Arches: sections around each axle whose bottom rises over the tyre.
  const float archTop = b.wheelRadius * 2.0f + 0.06f;
  // Half the arch's length as a fraction of the body: a wheel radius of 0.35 on a length of 4.5
  // gives 0.45 / 4.5 = 0.1.
  const float span = (b.wheelRadius + 0.1f) / s.length;
  // The axles lie evenly about the middle: a wheelbase of 2.7 on a length of 4.5 puts them at t =
  // 0.2 and 0.8.
  for (float axle : {0.5f - b.wheelbase * 0.5f / s.length, 0.5f + b.wheelbase * 0.5f / s.length}) {
    if (!arches) break;
    // Interpolates the profile at t. New sections are appended behind the original ones, so for a
    // t within the body the search stops in the original, sorted part and the first arch does not
    // distort the second.
    auto at = [&](float t) {
      CarBodyShape::Section best = s.profile.front();
      for (size_t i = 1; i < s.profile.size(); ++i)
        if (s.profile[i].t >= t) {
          const auto& a = s.profile[i - 1];
          const auto& c = s.profile[i];
          float u = (t - a.t) / std::max(c.t - a.t, 1e-4f);
          best = {t, a.bottom + (c.bottom - a.bottom) * u, a.top + (c.top - a.top) * u,
                  a.halfWidth + (c.halfWidth - a.halfWidth) * u};
          break;
        }
      return best;
    };
    for (float f : {-1.0f, -0.72f, 0.0f, 0.72f, 1.0f}) {
      CarBodyShape::Section sec = at(axle + f * span);
      // Full lift at the axle, 0.8 at 0.72 of the span and none at the ends, where the arch meets
      // the unchanged underside.
      float lift = f == 0 ? 1.0f : std::fabs(f) < 0.9f ? 0.8f : 0.0f;
      // The cap keeps the raised bottom at least 0.2 below the top of the section wherever the
      // profile is low. With bottom 0.25, archTop 0.76 and lift 0.8 the result is 0.658.
      sec.bottom = sec.bottom + (std::min(archTop, sec.top - 0.2f) - sec.bottom) * lift;
      s.profile.push_back(sec);
    }
  }
  std::sort(s.profile.begin(), s.profile.end(), [](auto& a, auto& c) { return a.t < c.t; });
  s.rings = rings;
  s.around = around;
  return s;
}

}  // namespace ronda
