#pragma once
// Where a generator writes, and the list of what it wrote.
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/synth.h"

namespace gen {

struct Context {
  std::string root;     // the generated assets folder
  std::string preview;  // optional folder for contact sheets ("" = none)
  bool stats = false;   // print loudness and pitch figures of each sound
  std::vector<std::string> written;

  /// Saves "<root>/<name>.png" (name like "Textures/UI/icon_horn").
  void Png(const std::string& name, const Canvas& c);
  /// Saves "<root>/<name>.jpg" (opaque pictures: liveries, photos, ground).
  void Jpg(const std::string& name, const Canvas& c, int quality = 92);
  void Wav(const std::string& name, const Buffer& mono);
  void Wav(const std::string& name, const Stereo& stereo);
  /// A grid of pictures written to the preview folder, for looking at a set.
  void Sheet(const std::string& file, const std::vector<Canvas>& items, int columns, int cell);
  bool failed = false;
};

// One function per group of assets; each writes every file of its group.
void GenerateLiveries(Context& ctx);
void GenerateUi(Context& ctx);  // light bar strip, icons, buttons, rich-text sprites
void GenerateStickers(Context& ctx);
void GeneratePeople(Context& ctx);  // driver photos, profile picture, luggage items
void GenerateWorld(Context& ctx);   // ground, road, building, rain and particle textures
void GenerateSirens(Context& ctx);
void GenerateEffects(Context& ctx);  // horn, tick, starter, wiper, beeper, click, cries, ...
void GenerateMusic(Context& ctx);    // music loop, jingles, rain loop

}  // namespace gen
