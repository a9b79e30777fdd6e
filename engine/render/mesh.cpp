#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace ronda {
namespace {

constexpr float kPi = Mathf::PI;

struct Builder {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    MeshVertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    mesh->vertices.push_back(v);
    return uint32_t(mesh->vertices.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    mesh->indices.insert(mesh->indices.end(), {a, b, c});
  }
  // A grid of (cols+1) x (rows+1) vertices starting at `base`, row-major.
  void Grid(uint32_t base, int cols, int rows) {
    // Cells, not vertices, are counted here. With base 0 and one cell the corners are 0 1 / 2 3,
    // giving triangles (0,1,3) and (0,3,2) that share the diagonal 0-3.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        uint32_t i0 = base + r * (cols + 1) + c;
        uint32_t i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
        Tri(i0, i1, i3);
        Tri(i0, i3, i2);
      }
  }
  // Normals must be set on all vertices by now, since they decide which way the triangles are
  // turned.
  std::shared_ptr<Mesh> Finish(const char* name) {
    mesh->name = name;
    mesh->OrientToNormals();
    mesh->MarkChanged();
    return mesh;
  }
};

// The six faces of a box: normal, and the two in-face axes (u to the right,
// v up, seen from outside).
struct Face {
  Vector3 n, u, v;
};
// On these faces u x v points against n, so Grid's triangles start out reversed and
// OrientToNormals swaps them.
constexpr Face kFaces[6] = {
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // back of the box seen from +z
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // front, towards -z
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

}  // namespace

// Clamps before scaling so that a bright channel cannot spill into its neighbour's byte. Rounds to
// nearest: 0.5 becomes 127.5 and then 128; opaque red packs to 0xFF0000FF.
uint32_t PackColor(const Color& c) {
  auto b = [](float v) { return uint32_t(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// The slot belongs to this one object. Copying is deleted in the header, as a copy would release
// the same slot a second time.
Mesh::~Mesh() { ReleaseGpuSlot(GpuKind::Mesh, gpu_); }

// Without sub-meshes the index is ignored and the whole list is returned. Otherwise an index out
// of range yields an empty range rather than an error.
SubMesh Mesh::GetSubMesh(int i) const {
  if (submeshes.empty()) return {0, uint32_t(indices.size())};
  if (i < 0 || i >= int(submeshes.size())) return {0, 0};
  return submeshes[size_t(i)];
}

void Mesh::MarkChanged() {
  ++version_;
  lod.reset();  // no longer the same shape
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices[0].position, mx = mn;
  for (const auto& v : vertices) {
    mn = glm::min(mn, v.position);
    mx = glm::max(mx, v.position);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

// Takes the winding as given and derives normals from it, the reverse of OrientToNormals. Vertices
// shared by several triangles come out smooth; duplicated ones keep a hard edge.
void Mesh::RecalculateNormals() {
  for (auto& v : vertices) v.normal = Vector3(0);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    auto& a = vertices[indices[i]];
    auto& b = vertices[indices[i + 1]];
    auto& c = vertices[indices[i + 2]];
    // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so large
    // triangles weigh more in the shared normal.
    Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (auto& v : vertices) v.normal = Vec3::Normalized(v.normal);
}

// Takes the normals as given and fixes the winding. Triangles without area, as at a sphere's pole,
// give a dot product of zero and stay as they are. One or two leftover indices at the end are
// ignored.
void Mesh::OrientToNormals() {
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto& a = vertices[indices[i]];
    const auto& b = vertices[indices[i + 1]];
    const auto& c = vertices[indices[i + 2]];
    Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
      std::swap(indices[i + 1], indices[i + 2]);
  }
}

void Mesh::Append(const Mesh& other, const Matrix4& m, Color tint, int slot) {
  const uint32_t base = uint32_t(vertices.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale. It needs
  // a matrix whose 3x3 part can be inverted, so no axis may be scaled to zero.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // A mirroring matrix, such as scale (-1, 1, 1) with determinant -1, turns triangles inside out;
  // swapping two corners below restores the winding.
  const bool flip = glm::determinant(glm::mat3(m)) < 0;
  for (MeshVertex v : other.vertices) {
    v.position = Vector3(m * Vector4(v.position, 1.0f));
    v.normal = Vec3::Normalized(nm * v.normal);
    Color c{(v.color & 255) / 255.0f, ((v.color >> 8) & 255) / 255.0f,
            ((v.color >> 16) & 255) / 255.0f, (v.color >> 24) / 255.0f};
    v.color = PackColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    vertices.push_back(v);
  }
  std::vector<uint32_t> added;
  added.reserve(other.indices.size());
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base,
             c = other.indices[i + 2] + base;
    if (flip) std::swap(b, c);
    added.insert(added.end(), {a, b, c});
  }
  if (slot < 0) {
    // Into the last sub-mesh (or the single implicit one).
    indices.insert(indices.end(), added.begin(), added.end());
    // Growing the count is enough because the last sub-mesh is expected to end where the index
    // list ends.
    if (!submeshes.empty()) submeshes.back().indexCount += uint32_t(added.size());
  } else {
    // Keep sub-meshes contiguous: rebuild the index list slot by slot.
    std::vector<std::vector<uint32_t>> slots(std::max<size_t>(size_t(slot) + 1, submeshes.size()));
    // A mesh without sub-meshes is treated as slot 0. Appending 6 indices at slot 2 to such a mesh
    // of 36 gives ranges {0,36}, {36,0} and {36,6}; the skipped slot stays as an empty range.
    if (submeshes.empty() && !indices.empty()) slots[0] = indices;
    for (size_t s = 0; s < submeshes.size(); ++s)
      slots[s].assign(indices.begin() + submeshes[s].firstIndex,
                      indices.begin() + submeshes[s].firstIndex + submeshes[s].indexCount);
    slots[size_t(slot)].insert(slots[size_t(slot)].end(), added.begin(), added.end());
    indices.clear();
    submeshes.clear();
    for (auto& s : slots) {
      submeshes.push_back({uint32_t(indices.size()), uint32_t(s.size())});
      indices.insert(indices.end(), s.begin(), s.end());
    }
  }
  MarkChanged();
}

namespace {
// Far away a quarter of the triangles does: the stand-in of a rounded primitive.
void WithLod(Mesh& mesh, std::shared_ptr<Mesh> low) {
  // Must run after Finish, whose MarkChanged would clear it again.
  mesh.lod = std::move(low);
  mesh.lodFactor = 25.0f;
}
}  // namespace

// Corners are not shared between faces, so there are 24 vertices and the edges stay hard. A size
// of (2, 4, 6) puts the corners at (±1, ±2, ±3).
std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
  Builder b;
  const Vector3 h = size * 0.5f;
  for (const Face& f : kFaces) {
    uint32_t base = uint32_t(b.mesh->vertices.size());
    for (int j = 0; j <= 1; ++j)
      for (int i = 0; i <= 1; ++i) {
        Vector3 p = f.n + f.u * float(i * 2 - 1) + f.v * float(j * 2 - 1);
        b.Vertex(p * h, f.n, {float(i), float(j)});
      }
    b.Grid(base, 1, 1);
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vector3& size, float radius, int segments) {
  const Vector3 h = size * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  segments = std::clamp(segments, 1, 16);
  if (radius <= 0) return Box(size);
  const Vector3 inner = h - Vector3(radius);
  // Samples along one face axis of half-length e: dense in the two rounded bands.
  auto samples = [&](float e) {
    std::vector<float> s;
    // Half-length of the flat middle. With e = 1, radius 0.25 and one segment the samples are -1,
    // -0.75, 0.75 and 1.
    float flat = e - radius;
    for (int k = 0; k <= segments; ++k)
      s.push_back(-flat - radius * std::cos(kPi * 0.5f * k / segments));
    for (int k = 0; k <= segments; ++k) {
      float x = flat + radius * std::sin(kPi * 0.5f * k / segments);
      // With no flat middle both bands meet at 0; keeping both samples would add a column of
      // zero-area cells.
      if (k == 0 && flat <= 1e-5f) continue;
      s.push_back(x);
    }
    return s;
  };
  Builder b;
  for (const Face& f : kFaces) {
    auto ax = [&](const Vector3& a) { return std::fabs(glm::dot(a, h)); };
    std::vector<float> us = samples(ax(f.u)), vs = samples(ax(f.v));
    uint32_t base = uint32_t(b.mesh->vertices.size());
    for (size_t j = 0; j < vs.size(); ++j)
      for (size_t i = 0; i < us.size(); ++i) {
        Vector3 p = f.n * ax(f.n) + f.u * us[i] + f.v * vs[j];
        // The nearest point of the inner box. Over the flat middle the offset is straight along
        // the face normal and the point stays put; near edges and corners it slants, which rounds
        // them.
        Vector3 c = glm::clamp(p, -inner, inner);
        Vector3 n = p - c;
        n = glm::length(n) < 1e-6f ? f.n : glm::normalize(n);
        Vector2 uv{(us[i] / ax(f.u)) * 0.5f + 0.5f, (vs[j] / ax(f.v)) * 0.5f + 0.5f};
        b.Vertex(c + n * radius, n, uv);
      }
    b.Grid(base, int(us.size()) - 1, int(vs.size()) - 1);
  }
  auto mesh = b.Finish("RoundedBox");
  if (segments > 1) WithLod(*mesh, RoundedBox(size, radius, 1));
  return mesh;
}

// Side and caps have separate vertices because their normals differ at the rim. The first column
// is repeated at the end, so the texture's u can reach 1 at the seam.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  const float hy = height * 0.5f;
  uint32_t base = uint32_t(b.mesh->vertices.size());
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * i / segments;
      Vector3 n{std::cos(a), 0, std::sin(a)};
      b.Vertex(n * radius + Vector3(0, j ? hy : -hy, 0), n, {float(i) / segments, float(j)});
    }
  b.Grid(base, segments, 1);
  for (int cap = 0; cap <= 1; ++cap) {
    Vector3 n{0, cap ? 1.0f : -1.0f, 0};
    uint32_t centre = b.Vertex(n * hy, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * i / segments;
      Vector3 d{std::cos(a), 0, std::sin(a)};
      b.Vertex(d * radius + n * hy, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    // A fan around the centre; the last triangle ends on the repeated rim vertex, so no index has
    // to wrap.
    for (int i = 0; i < segments; ++i) b.Tri(centre, centre + 1 + i, centre + 2 + i);
  }
  auto mesh = b.Finish("Cylinder");
  if (segments > 8) WithLod(*mesh, Cylinder(radius, height, 8));
  return mesh;
}

// Both poles are full rows of coincident vertices, which keeps the grid regular at the cost of
// zero-area triangles there.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b;
  for (int j = 0; j <= rings; ++j) {
    float theta = kPi * j / rings;  // from the bottom pole up
    for (int i = 0; i <= segments; ++i) {
      float phi = 2 * kPi * i / segments;
      Vector3 n{-std::sin(theta) * std::cos(phi), -std::cos(theta),
                -std::sin(theta) * std::sin(phi)};
      b.Vertex(n * radius, n, {float(i) / segments, float(j) / rings});
    }
  }
  b.Grid(0, segments, rings);
  auto mesh = b.Finish("Sphere");
  if (segments > 8 || rings > 6)
    WithLod(*mesh, Sphere(radius, std::min(segments, 8), std::min(rings, 6)));
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
  segments = std::max(segments, 4);
  radius = std::max(radius, 1e-4f);
  const float half = std::max(height * 0.5f - radius, 0.0f);  // centre of each cap
  // Matches the step around the axis: 16 segments give 4 rings per quarter turn, 22.5 degrees both
  // ways.
  const int capRings = std::max(segments / 4, 2);
  Builder b;
  // Rings from the bottom pole to the top: bottom cap, the straight part, top cap.
  std::vector<std::pair<float, float>> rings;  // (latitude angle, y offset)
  for (int j = 0; j <= capRings; ++j)
    rings.push_back({-kPi * 0.5f + kPi * 0.5f * j / capRings, -half});
  // The equator appears in both caps, at -half and at half, and the cells between those two rows
  // form the straight part.
  for (int j = 0; j <= capRings; ++j) rings.push_back({kPi * 0.5f * j / capRings, half});
  // Spreads v over the full height: with height 2 and radius 0.5 the upper joint at y = 0.5 gets v
  // = 0.75. The fallback avoids dividing by zero.
  const float total = height > 0 ? height : 2 * radius;
  for (size_t j = 0; j < rings.size(); ++j) {
    auto [lat, yo] = rings[j];
    for (int i = 0; i <= segments; ++i) {
      float phi = 2 * kPi * i / segments;
      Vector3 n{std::cos(lat) * std::cos(phi), std::sin(lat), std::cos(lat) * std::sin(phi)};
      Vector3 p = n * radius + Vector3(0, yo, 0);
      b.Vertex(p, n, {float(i) / segments, p.y / total + 0.5f});
    }
  }
  b.Grid(0, segments, int(rings.size()) - 1);
  return b.Finish("Capsule");
}

// Subdivisions add vertices without changing the shape; the cap of 512 limits the grid to 513 x
// 513 vertices.
std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions, float uvRepeat) {
  subdivisions = std::clamp(subdivisions, 1, 512);
  Builder b;
  for (int j = 0; j <= subdivisions; ++j)
    for (int i = 0; i <= subdivisions; ++i) {
      float u = float(i) / subdivisions, v = float(j) / subdivisions;
      b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0},
               {u * uvRepeat, v * uvRepeat});
    }
  b.Grid(0, subdivisions, subdivisions);
  return b.Finish("Plane");
}

// Texture u grows with x and v with y, so the picture reads upright from the -z side.
std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
  Builder b;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 1; ++i)
      b.Vertex({(i - 0.5f) * width, (j - 0.5f) * height, 0}, {0, 0, -1}, {float(i), float(j)});
  b.Grid(0, 1, 1);
  return b.Finish("Quad");
}

}  // namespace ronda
