#pragma once
// The OpenGL 3.3 / GLES 3.0 backend: shadow map, HDR scene with MSAA,
// sky, lit and unlit materials, spot lights and projectors, particles, lines,
// world text, lens flares, bloom and tone mapping, then the UI overlay.
// Needs a current GL context for every call; no GL types in this header.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/graphics.h"

namespace ronda {

class Texture;

class GlRenderer : public RenderBackend {
 public:
  GlRenderer();
  ~GlRenderer() override;

  /// Compiles the shaders and makes the fixed GPU objects; false, with the
  /// reason, when the context cannot run them.
  bool Init(std::string* error = nullptr);
  bool initialized() const;
  /// Whether the context is GLES (shaders were built as "#version 300 es").
  bool gles() const;
  /// The driver's GL_RENDERER text, and whether it names a CPU rasteriser
  /// (llvmpipe and the like), where the frame is drawn without HDR or MSAA.
  const std::string& rendererName() const;
  bool softwareRenderer() const;
  /// The size of the window's drawable area; the frame is composed at this size.
  void SetWindowSize(int width, int height);
  /// Drawn after the 3D frame into the window's framebuffer (the UI).
  void SetOverlay(std::function<void(int width, int height)> overlay);
  void RenderFrame(World& world) override;
  const RenderStats& lastStats() const;
  /// The GL texture name for a texture (uploaded now if needed; render
  /// textures get their target). For the UI renderer's sprites.
  uint32_t TextureHandle(Texture* texture);

  /// The GLSL source of every program, with the dialect's prefix, for tests
  /// that compile them under another context.
  struct ShaderSource {
    const char* name;
    std::string vertex, fragment;
  };
  static std::vector<ShaderSource> AllShaderSources(bool gles);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ronda
