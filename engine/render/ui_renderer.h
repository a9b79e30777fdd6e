#pragma once
// Draws the UI model (engine/ui) over the 3D frame with Dear ImGui draw lists:
// sprites (simple, sliced, tiled, filled), rich text with inline sprites, the
// caret of a focused text field, canvas-group opacity and masks. Building the
// draw data needs no GL context (benchmarks, tests); drawing does.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

class Texture;
class World;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Builds this frame's draw data from the world's canvases for a screen of
  /// width x height pixels. `time` drives the caret blink.
  void Build(World& world, int width, int height, float time);
  /// Makes the GL objects (needs a current context); false with the reason.
  bool InitGl(bool gles, std::string* error = nullptr);
  bool glReady() const;
  /// Draws what Build made into the bound framebuffer.
  void Draw();

  /// Turns a texture into a GL name (the app hands in the 3D renderer's).
  void SetTextureResolver(std::function<uint32_t(Texture*)> resolver);
  /// Textures made at run time, for RawImage::SetTextureId.
  static uint32_t RegisterTexture(std::shared_ptr<Texture> texture);
  static void UnregisterTexture(uint32_t id);

  /// A sprite by resource name ("Textures/UI/button"), loaded on first use; null when missing.
  std::shared_ptr<Texture> Sprite(const std::string& name);
  /// Whether the interface font was found (else ImGui's built-in one is used).
  bool hasUiFont() const;

  int vertexCount() const;
  int drawCommandCount() const;
  /// Where this frame's vertices are, in screen pixels from the top-left (y down).
  std::vector<Vector2> vertexPositions() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ronda
