#include "engine/kits/gallery/file_drop.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/kits/gallery/gallery_picker.h"

namespace ronda {

bool DropFileOnWindow(World& world, const std::string& path) {
  // An empty path would read as "cancelled" to the request.
  if (!path.empty() && world.Get<GalleryPicker>().Drop(path)) {
    Log::Info("Dropped file taken: " + path);
    return true;
  }
  Log::Info("Dropped file ignored: no picture or sound asked for");
  return false;
}

}  // namespace ronda
