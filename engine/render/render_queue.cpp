/*
 * Turns the world's renderers into sorted, batched draw lists on the CPU. Gather rebuilds
 * objects_, ApplyLod may then swap meshes in it, and BuildView and BuildShadowCasters cull that
 * shared array into lists of their own. Draw items refer to objects by index and batches to items
 * by range, so lists built before a new Gather no longer match objects_.
 */
#include "engine/render/render_queue.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace ronda {

// Assumes GL clip space, where a point is inside when each of x, y and z lies in -w..w; each plane
// is one of those six inequalities.
Frustum Frustum::FromMatrix(const Matrix4& m) {
  // Gribb-Hartmann: rows of the matrix combined give the six planes.
  Frustum f;
  // glm stores columns, so the transpose makes t[i] a row of the matrix.
  glm::mat4 t = glm::transpose(m);
  f.planes[0] = t[3] + t[0];
  f.planes[1] = t[3] - t[0];
  f.planes[2] = t[3] + t[1];
  f.planes[3] = t[3] - t[1];
  f.planes[4] = t[3] + t[2];
  f.planes[5] = t[3] - t[2];
  for (auto& p : f.planes) {
    // Dividing all four components by the normal's length makes plane distances true world units;
    // a zero normal is left alone to avoid dividing by zero.
    float len = glm::length(Vector3(p));
    if (len > 0) p /= len;
  }
  return f;
}

// Conservative test: a box is rejected only when it lies wholly behind one plane, so a box near a
// frustum corner may pass though nothing of it shows. Here r is the box's reach along the plane
// normal.
bool Frustum::Intersects(const Bounds& b) const {
  for (const Vector4& p : planes) {
    Vector3 n(p);
    float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w + r < 0) return false;
  }
  return true;
}

void RenderQueue::Gather(Graphics& graphics) {
  objects_.clear();
  objects_.reserve(graphics.renderers.size());
  for (Renderer* r : graphics.renderers) {
    if (!r->enabled() || r->sharedMaterials().empty()) continue;
    FrameObject o;
    o.renderer = r;
    o.mesh = nullptr;
    if (r->kind() == Renderer::Kind::Mesh) {
      o.mesh = static_cast<MeshRenderer*>(r)->mesh();
      // Without indices there is nothing to draw, so no object is stored.
      if (!o.mesh || o.mesh->indices.empty()) continue;
      o.model = r->transform().localToWorldMatrix();
      o.bounds = o.mesh->bounds().Transformed(o.model);
    } else {
      o.model = r->transform().localToWorldMatrix();
      o.bounds = r->bounds();
    }
    o.layerBit = 1 << (r->gameObject().layer() & 31);
    // Requiring a mesh keeps lines and text out of the casters, which lets BuildShadowCasters use
    // o.mesh unchecked.
    o.castsShadows = r->shadowCastingMode() != ShadowCasting::Off && o.mesh;
    o.receivesShadows = r->receiveShadows();
    objects_.push_back(o);
  }
}

namespace {

// The key only brings equal draws together. The mesh field keeps 22 bits of the address, so two
// meshes may share a key; Batch compares the real pointers, so they still never merge.
uint64_t StateKey(const Material& m, const Mesh* mesh, int submesh) {
  // queue | shader | material | mesh | sub-mesh, most significant first.
  uint64_t key = uint64_t(std::clamp(m.renderQueue(), 0, 4095)) << 52;
  key |= uint64_t(m.shader()) << 47;
  key |= uint64_t(m.id() & 0xFFFFFu) << 27;
  key |= (uint64_t(reinterpret_cast<uintptr_t>(mesh)) >> 4 & 0x3FFFFFu) << 5;
  key |= uint64_t(submesh & 31);
  return key;
}

}  // namespace

// Merges neighbours only, so the list must be sorted first. Items A A B give the batches {0, 2}
// and {2, 1}.
void RenderQueue::Batch(RenderList& list, bool byState) const {
  list.batches.clear();
  for (uint32_t i = 0; i < list.items.size();) {
    uint32_t j = i + 1;
    const DrawItem& a = list.items[i];
    const Mesh* mesh = objects_[a.object].mesh;
    while (j < list.items.size()) {
      const DrawItem& b = list.items[j];
      if (b.material != a.material || b.submesh != a.submesh || objects_[b.object].mesh != mesh)
        break;
      if (!byState && objects_[b.object].renderer->sortingOrder() !=
                          objects_[a.object].renderer->sortingOrder())
        break;
      ++j;
    }
    list.batches.push_back({i, j - i});
    i = j;
  }
}

// Must run after Gather, which restores the full meshes, and before any list is built. Bounds stay
// those of the full mesh. With extents of length 5 and a factor of 10 the swap comes beyond 50
// units, unless kLodMinDistance is larger.
void RenderQueue::ApplyLod(const Vector3& viewer) {
  for (FrameObject& o : objects_) {
    if (!o.mesh || !o.mesh->lod || o.mesh->lod->indices.empty()) continue;
    const float reach =
        std::max(Mesh::kLodMinDistance, glm::length(o.bounds.extents) * o.mesh->lodFactor);
    const Vector3 d = o.bounds.center - viewer;
    if (glm::dot(d, d) > reach * reach) o.mesh = o.mesh->lod.get();
  }
}

void RenderQueue::BuildView(Camera& camera, int frame, CameraView& out) const {
  out.camera = &camera;
  out.view = camera.worldToCameraMatrix();
  out.projection = camera.projectionMatrix();
  out.viewProjection = out.projection * out.view;
  out.position = camera.transform().position();
  out.frustum = Frustum::FromMatrix(out.viewProjection);
  out.opaque.Clear();
  out.transparent.Clear();
  out.special.clear();
  const int mask = camera.cullingMask();
  const Vector3 forward = camera.transform().forward();
  for (uint32_t i = 0; i < objects_.size(); ++i) {
    const FrameObject& o = objects_[i];
    if (!(mask & o.layerBit)) continue;
    if (!out.frustum.Intersects(o.bounds)) continue;
    o.renderer->MarkVisible(frame);
    if (!o.mesh) {
      out.special.push_back(i);
      continue;
    }
    if (o.renderer->shadowCastingMode() == ShadowCasting::ShadowsOnly) continue;
    const auto& mats = o.renderer->sharedMaterials();
    // Sub-meshes without a material slot are not drawn: three sub-meshes with two materials give
    // two items.
    const int slots = std::min(o.mesh->subMeshCount(), int(mats.size()));
    for (int s = 0; s < slots; ++s) {
      Material* m = mats[size_t(s)].get();
      if (!m || o.mesh->GetSubMesh(s).indexCount == 0) continue;
      // The distance is depth along the view direction, not the straight line to the camera.
      DrawItem item{0, i, int16_t(s), m, glm::dot(o.bounds.center - out.position, forward)};
      if (m->renderQueue() >= 2500) {
        // Adding 32768 makes negative orders sort first: -1 becomes 32767 and 0 becomes 32768.
        // Orders outside -32768..32767 wrap round.
        item.key = (uint64_t(std::clamp(m->renderQueue(), 0, 4095)) << 52) |
                   (uint64_t(uint32_t(o.renderer->sortingOrder() + 32768) & 0xFFFF) << 36);
        out.transparent.items.push_back(item);
      } else {
        item.key = StateKey(*m, o.mesh, s);
        out.opaque.items.push_back(item);
      }
    }
  }
  std::sort(out.opaque.items.begin(), out.opaque.items.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  std::sort(out.transparent.items.begin(), out.transparent.items.end(),
            [](const DrawItem& a, const DrawItem& b) {
              // Queue and sorting order decide first; depth only breaks ties, farthest first so
              // that nearer surfaces blend over it.
              if (a.key != b.key) return a.key < b.key;
              return a.distance > b.distance;
            });
  Batch(out.opaque, true);
  Batch(out.transparent, false);
}

void RenderQueue::BuildShadowCasters(const Matrix4& lightViewProjection, int cullingMask,
                                     RenderList& out) const {
  out.Clear();
  Frustum f = Frustum::FromMatrix(lightViewProjection);
  for (uint32_t i = 0; i < objects_.size(); ++i) {
    const FrameObject& o = objects_[i];
    if (!o.castsShadows || !(cullingMask & o.layerBit) || !f.Intersects(o.bounds)) continue;
    const auto& mats = o.renderer->sharedMaterials();
    const int slots = std::min(o.mesh->subMeshCount(), int(mats.size()));
    for (int s = 0; s < slots; ++s) {
      Material* m = mats[size_t(s)].get();
      if (!m || m->renderQueue() >= 2500 || m->shader() == ShaderKind::Skybox) continue;
      // Depth only: material does not matter, so batch by mesh alone.
      DrawItem item{(uint64_t(reinterpret_cast<uintptr_t>(o.mesh)) << 5) | uint64_t(s & 31), i,
                    int16_t(s), nullptr, 0};
      out.items.push_back(item);
    }
  }
  std::sort(out.items.begin(), out.items.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  Batch(out, true);
}

}  // namespace ronda
