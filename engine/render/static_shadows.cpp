/*
 * Bakes the shade of fixed casters into a top-down map and hands it to the world's lighting
 * environment. Collect gathers casters and marks receiving materials. A bake then runs as Begin,
 * which sets the area and the per-cell caster lists, BakeRows, which casts one ray per texel, and
 * Publish, which uploads the result. LateUpdate bakes everything at once the first time and later
 * spreads a bake over frames, with the old map in use until the new one is complete.
 */
#include "engine/render/static_shadows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace ronda {

namespace {

constexpr float kLift = 0.05f;  // rays start this far above the ground

// Where a caster's shade can fall on the ground at height `y0`: the xz box
// round its own footprint and its top pushed along the sun.
struct Footprint {
  float x0, z0, x1, z1;
};

// The top of the box lands (height / toSun.y) times the sun's horizontal direction away from it.
// For a 10 m caster with toSun.y 0.5 and toSun.x 0.866, t is 20 and the shade reaches 17.3 m
// towards -x. The floor of 0.05 caps t at 20 times the height.
Footprint Shade(const Bounds& b, const Vector3& toSun, float y0) {
  const Vector3 mn = b.min(), mx = b.max();
  const float t = std::max(mx.y - y0, 0.0f) / std::max(toSun.y, 0.05f);
  const float sx = -toSun.x * t, sz = -toSun.z * t;
  return {std::min(mn.x, mn.x + sx), std::min(mn.z, mn.z + sz), std::max(mx.x, mx.x + sx),
          std::max(mx.z, mx.z + sz)};
}

// Slab test: the ray's span inside the box is narrowed axis by axis and the box is missed once the
// span is empty. Starting t0 at 0 rejects boxes behind the origin.
bool HitsBox(const Vector3& o, const Vector3& d, const Bounds& b) {
  float t0 = 0.0f, t1 = 1e9f;
  const Vector3 mn = b.min(), mx = b.max();
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces can't be divided by d; it hits only if it starts
    // between them.
    if (std::abs(d[i]) < 1e-8f) {
      if (o[i] < mn[i] || o[i] > mx[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float a = (mn[i] - o[i]) * inv, c = (mx[i] - o[i]) * inv;
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

// Dividing by the extents turns the ellipsoid into a unit sphere, leaving a quadratic in the ray's
// distance with half-coefficient hb. The floor on the extents avoids division by zero for flat
// boxes.
bool HitsEllipsoid(const Vector3& o, const Vector3& d, const Bounds& b) {
  const Vector3 e = glm::max(b.extents, Vector3(1e-4f));
  const Vector3 p = (o - b.center) / e, v = d / e;
  const float a = glm::dot(v, v), hb = glm::dot(p, v), c = glm::dot(p, p) - 1.0f;
  const float disc = hb * hb - a * c;
  if (disc < 0) return false;
  return -hb + std::sqrt(disc) > 0;  // the far hit lies ahead
}

bool Hits(const StaticShadows::Caster& c, const Vector3& o, const Vector3& d) {
  if (c.box.Contains(o)) return false;  // ground under a caster's own box is hidden anyway
  return c.round ? HitsEllipsoid(o, d, c.box) : HitsBox(o, d, c.box);
}

}  // namespace

void StaticShadows::Collect(World& world) {
  // Appends to the casters already held, so a second call on the same world adds them twice.
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    if (!r->mesh() || !r->sharedMaterial()) continue;
    const Bounds b = r->bounds();
    if (r->sharedMaterial()->blendMode() != BlendMode::Opaque) continue;
    if (r->shadowCastingMode() != ShadowCasting::Off) {
      if (b.size().y > 1.5f) casters_.push_back({b, r->gameObject().name() == "Crown"});
    } else if (b.size().y < 0.3f) {
      // Glowing discs (markers) need no shade: one lit program fewer to build.
      for (const auto& m : r->sharedMaterials()) {
        Color e;
        float strength = 0;
        if (m) m->Emission(e, strength);
        // Emission counts only with a positive strength and a colour above black. The keyword goes
        // on the shared material, so other users of that material receive it too.
        if (m && !(strength > 0 && (e.r > 0 || e.g > 0 || e.b > 0)) && !m->nightOn())
          m->EnableKeyword("BAKED_SHADOWS");
      }
    }
  }
}

// Tests one point against the casters directly, without the map. A sun at or below the horizon
// shades everything.
bool StaticShadows::Shaded(const Vector3& p, const Vector3& toSun) const {
  if (toSun.y <= 0.0f) return true;
  const Vector3 o(p.x, p.y + kLift, p.z);
  for (const Caster& c : casters_)
    if (Hits(c, o, toSun)) return true;
  return false;
}

// Replaces any bake under way. The casters' indices are stored in the cell lists, so the list must
// keep its order until Publish.
void StaticShadows::Begin(const Vector3& toSun) {
  baking_ = toSun;
  // The map covers where shade can fall, with a lit border (it clamps at the edge).
  float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
  std::vector<Footprint> prints;
  for (const Caster& c : casters_) {
    Footprint f = Shade(c.box, toSun, groundHeight);
    prints.push_back(f);
    x0 = std::min(x0, f.x0), z0 = std::min(z0, f.z0);
    x1 = std::max(x1, f.x1), z1 = std::max(z1, f.z1);
  }
  // Without casters the bounds are still inside out, so a small area round the origin is used.
  if (casters_.empty()) x0 = z0 = -1, x1 = z1 = 1;
  // The map is square and centred on the shade; footprints beyond maxArea are cut off.
  size_ = std::min(std::max(x1 - x0, z1 - z0), maxArea);
  const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
  // Widens the map by about two texels on each side; at resolution 512 that is a factor of 1.0078.
  size_ *= 1.0f + 4.0f / float(resolution);
  x0_ = cx - size_ * 0.5f;
  z0_ = cz - size_ * 0.5f;
  // u = (x - x0_) / size_, written as a scale and an offset.
  baking_st_ = Vector4(1.0f / size_, 1.0f / size_, -x0_ / size_, -z0_ / size_);
  cellCasters_.assign(size_t(cells_ * cells_), {});
  const float cell = size_ / float(cells_);
  for (size_t i = 0; i < prints.size(); ++i) {
    const Footprint& f = prints[i];
    // Clamping the range keeps footprints that reach past the map inside the grid.
    const int a = std::max(0, int((f.x0 - x0_) / cell)),
              b = std::min(cells_ - 1, int((f.x1 - x0_) / cell));
    const int c = std::max(0, int((f.z0 - z0_) / cell)),
              d = std::min(cells_ - 1, int((f.z1 - z0_) / cell));
    for (int z = c; z <= d; ++z)
      for (int x = a; x <= b; ++x) cellCasters_[size_t(z * cells_ + x)].push_back(int(i));
  }
  rows_.assign(size_t(resolution) * size_t(resolution), 255);
  nextRow_ = 0;
}

// Fills rows from..to-1 and can be called in bands. Each texel tests just the casters listed for
// its cell, with a ray from the texel's centre towards the sun.
void StaticShadows::BakeRows(int from, int to) {
  const float texel = size_ / float(resolution), cell = size_ / float(cells_);
  for (int y = from; y < to; ++y) {
    const float z = z0_ + (float(y) + 0.5f) * texel;
    const int cz = std::clamp(int((z - z0_) / cell), 0, cells_ - 1);
    for (int x = 0; x < resolution; ++x) {
      const float wx = x0_ + (float(x) + 0.5f) * texel;
      const int cx = std::clamp(int((wx - x0_) / cell), 0, cells_ - 1);
      const Vector3 o(wx, groundHeight + kLift, z);
      bool shade = false;
      for (int i : cellCasters_[size_t(cz * cells_ + cx)])
        if (Hits(casters_[size_t(i)], o, baking_)) {
          shade = true;
          break;
        }
      // The outermost ring stays lit: the map clamps beyond it.
      const bool edge = x == 0 || y == 0 || x == resolution - 1 || y == resolution - 1;
      rows_[size_t(y) * size_t(resolution) + size_t(x)] = shade && !edge ? 0 : 255;
    }
  }
}

// The texture is created again only when the resolution has changed. The shade goes into red,
// green and blue as linear data, and the transform is handed over together with the map it belongs
// to.
void StaticShadows::Publish() {
  if (!map_ || map_->width() != resolution) {
    map_ = Texture::Create(resolution, resolution);
    map_->SetName("StaticShade");
    map_->SetFilterMode(FilterMode::Bilinear);
    map_->SetWrapMode(TextureWrapMode::Clamp);
    map_->SetSRGB(false);
  }
  std::vector<uint8_t>& px = map_->mutablePixels();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const uint8_t v = rows_[i];
    px[i * 4 + 0] = px[i * 4 + 1] = px[i * 4 + 2] = v;
    px[i * 4 + 3] = 255;
  }
  map_->Apply();
  st_ = baking_st_;
  bakedFor_ = baking_;
  nextRow_ = -1;
  LightingEnvironment& env =
      world().Get<Graphics>().environment();  // this world's, whichever is current
  env.shadeMap = map_;
  env.shadeMapST = st_;
}

void StaticShadows::BakeAll(const Vector3& toSun) {
  Begin(toSun);
  BakeRows(0, resolution);
  Publish();
}

void StaticShadows::LateUpdate() {
  Light* sun = RenderSettings::sun();
  if (!sun || casters_.empty()) return;
  const Vector3 toSun = -Vec3::Normalized(sun->transform().forward());
  if (toSun.y <= 0.02f) return;  // below the horizon: keep what was baked
  if (!map_) {
    BakeAll(toSun);
    return;
  }
  // With 512 rows and 64 a frame this takes eight frames. The sun's turning meanwhile is looked at
  // once the bake is published.
  if (nextRow_ >= 0) {  // a bake under way, a band of rows a frame
    const int to = std::min(resolution, nextRow_ + rowsPerFrame);
    BakeRows(nextRow_, to);
    nextRow_ = to;
    if (nextRow_ >= resolution) Publish();
    return;
  }
  // The dot product of unit vectors is the cosine of the angle between them, so it drops below
  // cos(2 degrees), about 0.9994, once the sun has turned further. Rows are baked from the next
  // frame on.
  if (glm::dot(toSun, bakedFor_) < std::cos(retuneDegrees * Mathf::Deg2Rad)) Begin(toSun);
}

// Clears the environment's map only if it is still this component's, so a map set by another
// stays.
void StaticShadows::OnDestroy() {
  LightingEnvironment& env = world().Get<Graphics>().environment();
  if (map_ && env.shadeMap == map_) env.shadeMap.reset();
}

}  // namespace ronda
