/*
 * Finds the mesh point under a world ray and paints into the texels whose surface lies near a
 * world point. Raycast works in the mesh's local space and reports its hit in world space;
 * HitScreen compares those hits across active surfaces. Brush and decal both go through Rasterise,
 * which walks the triangles in texture space and asks a callback for each texel's colour.
 * SetSource must come first, since painting does nothing without the texture it creates.
 */
#include "engine/kits/paint/paint_surface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace ronda {

namespace {

// Möller–Trumbore; t along a unit direction.
bool RayTriangle(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b,
                 const Vector3& c, float& t, float& u, float& v) {
  Vector3 e1 = b - a, e2 = c - a;
  Vector3 p = glm::cross(d, e2);
  float det = glm::dot(e1, p);
  // A determinant near zero means the ray runs parallel to the triangle. Its sign is ignored, so
  // triangles are hit from either side.
  if (std::fabs(det) < 1e-9f) return false;
  float inv = 1.0f / det;
  Vector3 s = o - a;
  u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  Vector3 q = glm::cross(s, e1);
  v = glm::dot(d, q) * inv;
  if (v < 0 || u + v > 1) return false;
  t = glm::dot(e2, q) * inv;
  // Hits behind the origin, or practically on it, do not count.
  return t > 1e-5f;
}

Color Blend(const Color& under, const Color& over) {
  // The result is opaque whatever alpha the texel had; only the new colour's alpha sets the mix.
  float a = Mathf::Clamp01(over.a);
  return Color(under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a,
               under.b + (over.b - under.b) * a, 1.0f);
}

}  // namespace

MeshRenderer* PaintSurface::renderer() const { return GetComponent<MeshRenderer>(); }

void PaintSurface::SetSource(const std::shared_ptr<Texture>& source, int size) {
  int w = source ? source->width() : size, h = source ? source->height() : size;
  texture_ = Texture::Create(w, h, Color::White());
  if (source) texture_->mutablePixels() = source->pixels();
  texture_->SetFilterMode(FilterMode::Bilinear);
  texture_->Apply();
  if (MeshRenderer* r = renderer(); r && r->materialCount() > 0)
    r->materialAt(0)->SetTexture(Material::kMainTex, texture_);
}

std::vector<uint8_t> PaintSurface::EncodeToPNG() const {
  return texture_ ? texture_->EncodeToPNG() : std::vector<uint8_t>();
}

bool PaintSurface::Raycast(const Ray& ray, PaintHit& hit) const {
  MeshRenderer* r = renderer();
  const Mesh* mesh = r ? r->mesh() : nullptr;
  if (!mesh) return false;
  const Transform& tf = transform();
  // Moving the ray into local space once saves transforming every vertex. A second point one world
  // unit along gives the local direction, which is then made unit length, so t is a local length.
  Vector3 o = tf.InverseTransformPoint(ray.origin);
  Vector3 far = tf.InverseTransformPoint(ray.origin + Vec3::Normalized(ray.direction));
  Vector3 d = far - o;
  float scale = glm::length(d);
  if (scale < 1e-9f) return false;
  d /= scale;
  bool found = false;
  float best = 0;
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    const MeshVertex& a = mesh->vertices[mesh->indices[i]];
    const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
    const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
    float t, u, v;
    if (!RayTriangle(o, d, a.position, b.position, c.position, t, u, v)) continue;
    if (found && t >= best) continue;
    found = true;
    best = t;
    Vector3 local = o + d * t;
    hit.surface = const_cast<PaintSurface*>(this);
    hit.point = tf.TransformPoint(local);
    hit.normal = Vec3::Normalized(
        tf.TransformDirection(glm::cross(b.position - a.position, c.position - a.position)));
    // u and v are the weights of b and c, and a takes the rest, so the three add up to 1.
    hit.uv = a.uv * (1 - u - v) + b.uv * u + c.uv * v;
    hit.distance = glm::length(hit.point - ray.origin);
  }
  return found;
}

bool PaintSurface::HitScreen(const Camera& camera, const Vector2& screen, PaintHit& hit) {
  Ray ray = camera.ScreenPointToRay(Vector3(screen.x, screen.y, 0));
  bool found = false;
  for (PaintSurface* s : World::Current().FindObjectsOfType<PaintSurface>(false)) {
    if (!s->paintingActive) continue;
    PaintHit h;
    // Distances are compared in world units, because each surface's local t depends on its own
    // scale.
    if (s->Raycast(ray, h) && (!found || h.distance < hit.distance)) {
      hit = h;
      found = true;
    }
  }
  return found;
}

int PaintSurface::Rasterise(const Vector3& centre, float radius,
                            const std::function<Color(const Vector3&, const Vector3&)>& paint) {
  MeshRenderer* r = renderer();
  const Mesh* mesh = r ? r->mesh() : nullptr;
  // Refusing a radius of zero or less also protects BrushSphere's callback, which divides by it.
  if (!mesh || !texture_ || radius <= 0) return 0;
  const Transform& tf = transform();
  const int w = texture_->width(), h = texture_->height();
  int painted = 0;
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    const MeshVertex* v[3] = {&mesh->vertices[mesh->indices[i]],
                              &mesh->vertices[mesh->indices[i + 1]],
                              &mesh->vertices[mesh->indices[i + 2]]};
    Vector3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = tf.TransformPoint(v[k]->position);
    // Skip triangles whose box misses the sphere.
    Vector3 lo = glm::min(p[0], glm::min(p[1], p[2])), hi = glm::max(p[0], glm::max(p[1], p[2]));
    // The box point closest to the centre gives a cheap lower bound on the triangle's distance, so
    // no reachable triangle is skipped.
    Vector3 nearest = glm::clamp(centre, lo, hi);
    if (glm::length(nearest - centre) > radius) continue;
    Vector3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    if (glm::length(n) < 1e-12f) continue;
    n = Vec3::Normalized(n);
    Vector2 t[3];
    for (int k = 0; k < 3; ++k) t[k] = Vector2(v[k]->uv.x * float(w), v[k]->uv.y * float(h));
    // Twice the signed area in texels. Dividing by it below cancels the sign, so triangles with
    // mirrored texture coordinates work too; those with no area are skipped.
    float area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
    if (std::fabs(area) < 1e-9f) continue;
    // The bounds are clamped to the texture, so coordinates outside 0..1 do not wrap round.
    int x0 = std::max(0, int(std::floor(std::min({t[0].x, t[1].x, t[2].x}))));
    int x1 = std::min(w - 1, int(std::ceil(std::max({t[0].x, t[1].x, t[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({t[0].y, t[1].y, t[2].y}))));
    int y1 = std::min(h - 1, int(std::ceil(std::max({t[0].y, t[1].y, t[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Texels are tested at their centres, hence the half.
        Vector2 c(float(x) + 0.5f, float(y) + 0.5f);
        float b1 = ((c.x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (c.y - t[0].y)) / area;
        float b2 = ((t[1].x - t[0].x) * (c.y - t[0].y) - (c.x - t[0].x) * (t[1].y - t[0].y)) / area;
        float b0 = 1 - b1 - b2;
        // The small tolerance keeps rounding from leaving gaps along edges shared by two
        // triangles.
        if (b0 < -1e-4f || b1 < -1e-4f || b2 < -1e-4f) continue;
        Vector3 wp = p[0] * b0 + p[1] * b1 + p[2] * b2;
        if (glm::length(wp - centre) > radius) continue;
        Color col = paint(wp, n);
        if (col.a <= 0) continue;
        // Triangles sharing texels each blend into them, so the count is of writes, not of
        // distinct texels.
        texture_->SetPixel(x, y, Blend(texture_->GetPixel(x, y), col));
        ++painted;
      }
  }
  // One Apply after the whole stroke, and none when nothing changed.
  if (painted > 0) texture_->Apply();
  return painted;
}

int PaintSurface::BrushSphere(const Vector3& centre, float radius, const Color& color) {
  return Rasterise(centre, radius, [&](const Vector3& p, const Vector3&) {
    // Full strength holds out to two thirds of the radius, then fades to nothing. At 0.9 of the
    // radius k is 0.1, so alpha is scaled by 0.3.
    float k = 1.0f - glm::length(p - centre) / radius;  // soft rim
    Color c = color;
    c.a *= Mathf::Clamp01(k * 3.0f);
    return c;
  });
}

int PaintSurface::StampDecal(const PaintHit& at, const Texture& decal, const Color& tint,
                             float size) {
  if (size <= 0 || decal.width() <= 0) return 0;
  Vector3 n = Vec3::Normalized(at.normal);
  // The helper must not be parallel to the normal, or the cross product would vanish;
  // near-vertical normals therefore use the x axis.
  Vector3 helper = std::fabs(n.y) < 0.9f ? Vec3::up : Vector3(1, 0, 0);
  Vector3 tangent = Vec3::Normalized(glm::cross(helper, n));
  Vector3 bitangent = glm::cross(n, tangent);
  float half = size * 0.5f;
  // The sphere has to hold the decal's corners, which lie about 1.41 halves from the centre. For
  // size 1 they are 0.71 away and the radius is 0.75.
  return Rasterise(at.point, half * 1.5f, [&](const Vector3& p, const Vector3& triNormal) {
    if (glm::dot(triNormal, n) < 0.3f) return Color(0, 0, 0, 0);  // the far side and edges
    Vector3 d = p - at.point;
    // Offsets from the hit become 0..1 across the decal, with the hit at 0.5. For size 2, an
    // offset of 1 along the tangent gives u = 1, the edge.
    float u = glm::dot(d, tangent) / size + 0.5f, v = glm::dot(d, bitangent) / size + 0.5f;
    if (u < 0 || u > 1 || v < 0 || v > 1) return Color(0, 0, 0, 0);
    Color c = decal.GetPixelBilinear(u, v);
    return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
  });
}

PaintHit PaintSurface::Mirror(const PaintHit& hit, const Transform& root) {
  // Only point and normal are mirrored. Surface, uv and distance remain those of the original hit,
  // so a caller needing the mirrored texel has to raycast again.
  PaintHit m = hit;
  Vector3 lp = root.InverseTransformPoint(hit.point);
  Vector3 ln = root.InverseTransformDirection(hit.normal);
  lp.x = -lp.x;
  ln.x = -ln.x;
  m.point = root.TransformPoint(lp);
  m.normal = Vec3::Normalized(root.TransformDirection(ln));
  return m;
}

}  // namespace ronda
