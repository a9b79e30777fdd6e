#pragma once
// Registers the game's scenes ("start", "garage_scene", "city_1_scene") and
// templates with the engine; the app calls it once at start-up.
namespace ronda {
void RegisterGameScenes();
}  // namespace ronda
