#pragma once
// The CPU half of drawing a frame, shared by every backend and by headless
// visibility: gather what is drawable, cull it per camera, sort it and group
// equal mesh/material pairs into instanced batches.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace ronda {

class Camera;
class Graphics;
class Material;
class Mesh;
class Renderer;

struct Frustum {
  Vector4 planes[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
  static Frustum FromMatrix(const Matrix4& viewProjection);
  bool Intersects(const Bounds& b) const;
};

/// A drawable thing this frame, in world space.
struct FrameObject {
  Renderer* renderer;
  const Mesh* mesh;  // null for lines and text
  Matrix4 model;
  Bounds bounds;
  int layerBit;
  bool castsShadows;
  bool receivesShadows;
};

struct DrawItem {
  uint64_t key;
  uint32_t object;  // index into the frame's objects
  int16_t submesh;
  Material* material;
  float distance;  // from the camera, for transparent sorting
};

/// Consecutive items sharing mesh, sub-mesh and material: one instanced draw.
struct DrawBatch {
  uint32_t first;
  uint32_t count;
};

struct RenderList {
  std::vector<DrawItem> items;
  std::vector<DrawBatch> batches;
  void Clear() {
    items.clear();
    batches.clear();
  }
};

struct CameraView {
  Camera* camera = nullptr;
  Matrix4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  Vector3 position{0, 0, 0};
  Frustum frustum;
  RenderList opaque;              // front to back by state
  RenderList transparent;         // back to front
  std::vector<uint32_t> special;  // lines and text (objects), drawn with the transparent pass
};

class RenderQueue {
 public:
  /// Step 1 each frame: world matrices and bounds of every enabled renderer.
  void Gather(Graphics& graphics);
  /// Step 1b: meshes far from `viewer` (the main camera) are drawn, and cast
  /// shadows, with their cheaper stand-ins for the whole frame.
  void ApplyLod(const Vector3& viewer);
  /// Step 2 per camera: cull, sort and batch; marks what it keeps visible on `frame`.
  void BuildView(Camera& camera, int frame, CameraView& out) const;
  /// Shadow casters inside a light's view-projection box, batched.
  void BuildShadowCasters(const Matrix4& lightViewProjection, int cullingMask,
                          RenderList& out) const;

  const std::vector<FrameObject>& objects() const { return objects_; }
  /// Groups a sorted list's consecutive equal draws (byState: ignore sorting order).
  void Batch(RenderList& list, bool byState) const;

 private:
  std::vector<FrameObject> objects_;
};

}  // namespace ronda
