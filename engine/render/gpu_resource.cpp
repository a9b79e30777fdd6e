/*
 * Holds one process-wide, mutex-guarded queue that carries dropped GPU names from any thread to
 * whoever empties it.
 */
#include "engine/render/gpu_resource.h"

#include <mutex>
#include <utility>

namespace ronda {
namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::vector<GpuRelease>& Queue() {
  static std::vector<GpuRelease> q;
  return q;
}
}  // namespace

void ReleaseGpuSlot(GpuKind kind, const GpuSlot& slot) {
  if (!slot.object && !slot.object2 && !slot.object3) return;
  std::lock_guard lock(Mutex());
  Queue().push_back({kind, slot});
}

std::vector<GpuRelease> TakeGpuReleases() {
  std::lock_guard lock(Mutex());
  // Leaves an empty vector behind, so each entry is handed out once.
  return std::exchange(Queue(), {});
}

}  // namespace ronda
