#pragma once
// The GPU side of a mesh or texture, owned by the backend that uploaded it.
// Assets outlive no GL context they never met: a destroyed asset queues its
// objects here and the backend deletes them at its next frame.
#include <cstdint>
#include <vector>

namespace ronda {

struct GpuSlot {
  uint32_t object = 0;   // buffer or texture name
  uint32_t object2 = 0;  // index buffer, depth buffer, framebuffer ...
  uint32_t object3 = 0;
  uint64_t uploaded = 0;  // asset version the GPU copy matches (0: none)
  uint32_t owner = 0;     // the backend (GL context) that made the objects
  int width = 0, height = 0;
};

enum class GpuKind { Mesh, Texture, RenderTarget };

/// Queues a slot's objects for deletion by the backend (thread-safe).
void ReleaseGpuSlot(GpuKind kind, const GpuSlot& slot);
struct GpuRelease {
  GpuKind kind;
  GpuSlot slot;
};
/// Takes everything queued so far (the backend calls this once a frame).
std::vector<GpuRelease> TakeGpuReleases();

}  // namespace ronda
