#pragma once
// Triangle meshes: interleaved vertices, sub-meshes (one per material slot),
// bounds, and builders for the primitive shapes. Front faces wind clockwise
// seen from outside, in the engine's left-handed frame (x right, y up, z forward).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_resource.h"

namespace ronda {

struct MeshVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 1, 0};
  Vector2 uv{0, 0};
  uint32_t color = 0xFFFFFFFFu;  // RGBA8, r in the low byte
};

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

uint32_t PackColor(const Color& c);

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  /// Index ranges per material slot; empty means one slot with every index.
  std::vector<SubMesh> submeshes;
  /// A cheaper stand-in drawn far away: beyond max(kLodMinDistance, `lodFactor`
  /// x the drawn object's bounding radius) from the camera. The rounded
  /// primitives come with one; editing the mesh (MarkChanged) drops it.
  std::shared_ptr<Mesh> lod;
  float lodFactor = 0;
  static constexpr float kLodMinDistance = 18.0f;

  int subMeshCount() const { return submeshes.empty() ? 1 : int(submeshes.size()); }
  SubMesh GetSubMesh(int i) const;
  const Bounds& bounds() const { return bounds_; }
  int triangleCount() const { return int(indices.size() / 3); }

  /// Call after editing vertices or indices: recomputes bounds, re-uploads.
  void MarkChanged();
  void RecalculateNormals();
  /// Turns each triangle so its winding agrees with its vertex normals.
  void OrientToNormals();
  /// Appends another mesh moved by `m`, tinted, as part of sub-mesh `slot`.
  void Append(const Mesh& other, const Matrix4& m = Matrix4(1.0f), Color tint = Color::White(),
              int slot = -1);
  uint64_t version() const { return version_; }
  GpuSlot& gpu() const { return gpu_; }

  // --- primitives (centred on the origin) -----------------------------------
  static std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
  /// A box with edges and corners rounded by `radius`, `segments` steps per quarter turn.
  static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 4);
  /// Upright (along y).
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                        int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// Upright; `height` includes both rounded ends.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
  /// Flat in x-z facing up; texture coordinates repeat `uvRepeat` times across.
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1,
                                     float uvRepeat = 1.0f);
  /// In x-y facing -z (towards a camera that looks along +z).
  static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
  mutable GpuSlot gpu_;
};

}  // namespace ronda
