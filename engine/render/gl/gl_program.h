#pragma once
// Shader programs: one GLSL body compiled as "#version 330 core" on desktop
// and "#version 300 es" on GLES, with uniform locations looked up by name.
#include <string>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"

namespace ronda::gl {

enum class GlslDialect { Core330, Es300 };

/// The "#version" line and precision statements for a dialect.
std::string GlslPrefix(GlslDialect dialect);

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// Compiles and links; false with the compiler's log in `error`.
  bool Build(GlslDialect dialect, const std::string& defines, const char* vertex,
             const char* fragment, std::string* error);
  GLuint id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  /// -1 when the program has no such active uniform.
  GLint Loc(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

// Sources shared by the renderer and the shader compile test.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kPostVertex;
extern const char* const kCopyFragment;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;

}  // namespace ronda::gl
