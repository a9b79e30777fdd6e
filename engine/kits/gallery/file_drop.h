#pragma once
// A file dropped on the game's window. It answers the open gallery request
// (GalleryPicker) as if the player had picked it in the browser; with nothing
// asked for it is ignored and logged, and nothing is read or written. The
// window's event loop and the automation scripts' "drop" both deliver drops
// here, so a script sees exactly what the window does.
#include <string>

namespace ronda {

class World;

/// True when the file answered an open request.
bool DropFileOnWindow(World& world, const std::string& path);

}  // namespace ronda
