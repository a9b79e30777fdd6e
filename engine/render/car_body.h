#pragma once
// A smooth car body lofted from a side profile, in two sub-meshes: 0 the
// painted shell (livery coordinates: the side of the car laid out as the
// livery pictures are, roof band at the top), 1 the glass of the cabin.
// The car faces +z, sits on y = 0 and is centred on x = 0 and z = 0.
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace ronda {

struct CarBodyShape {
  float length = 4.6f;
  float width = 1.8f;
  /// Height of the bottom edge of the windows.
  float beltline = 0.98f;
  /// Side profile from the front (t = 0) to the back (t = 1): bottom and top
  /// heights and the half-width as a fraction of width / 2.
  struct Section {
    float t, bottom, top, halfWidth;
  };
  std::vector<Section> profile = {
      {0.00f, 0.30f, 0.62f, 0.80f}, {0.04f, 0.24f, 0.78f, 0.95f}, {0.12f, 0.22f, 0.86f, 1.00f},
      {0.30f, 0.22f, 0.95f, 1.00f}, {0.36f, 0.22f, 1.06f, 1.00f}, {0.47f, 0.22f, 1.44f, 1.00f},
      {0.70f, 0.22f, 1.45f, 1.00f}, {0.82f, 0.22f, 1.10f, 1.00f}, {0.90f, 0.22f, 1.00f, 1.00f},
      {0.97f, 0.24f, 0.96f, 0.96f}, {1.00f, 0.32f, 0.80f, 0.82f},
  };
  /// How much the cabin narrows towards the roof (0: straight sides).
  float tumblehome = 0.2f;
  /// Squareness of the cross-section (2: ellipse, higher: boxier).
  float squareness = 5.0f;
  int rings = 44;
  int around = 32;
};

std::shared_ptr<Mesh> BuildCarBody(const CarBodyShape& shape = {});

/// Where the front (or back) of the body is at a height and sideways offset,
/// for placing lamps and plates on it: the point on the shell, z outermost.
Vector3 CarBodySurfacePoint(const CarBodyShape& shape, float x, float y, bool front);

}  // namespace ronda
