/*
 * Draws a world through OpenGL. Frame gathers the render queue, sets up sun, sky and fog, renders
 * the shadow map and then the cameras that are due, and finally brings the picture to the window
 * before the overlay runs. RenderCamera goes from a depth pre-pass through the opaque list, sky
 * and transparent list to sprites, which share one vertex batch. Lit draws pick a shader variant
 * by feature bits, and a variant gets the per-view values once per view. Meshes and textures keep
 * their GL names in slots stamped with the renderer's owner number. Init has to succeed first,
 * with the context current.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_text.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/projector.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"

namespace ronda {

using gl::Program;

namespace {

// Source of the owner numbers: a slot stamped with another renderer's number is recognised and its
// GL names are not used.
std::atomic<uint32_t> g_nextOwner{1};

// Turns a display colour into linear light with a plain 2.2 power: 0.5 becomes about 0.22, while 0
// and 1 stay put. Negatives are clamped first because pow of a negative base gives NaN. Values
// above 1 are kept and grow, so 2 becomes about 4.6.
Vector3 Linear(const Color& c) {
  return {std::pow(std::max(c.r, 0.0f), 2.2f), std::pow(std::max(c.g, 0.0f), 2.2f),
          std::pow(std::max(c.b, 0.0f), 2.2f)};
}
// Particle shaders read their tint at twice its value, so grey 0.5 means unchanged.
Color Doubled(const Color& c) { return {c.r * 2, c.g * 2, c.b * 2, c.a * 2}; }
// Alpha is coverage, not light, so it passes through unconverted.
Vector4 Linear4(const Color& c) {
  Vector3 l = Linear(c);
  return {l.x, l.y, l.z, c.a};
}

// Vertex of the particle, line, text and flare quads, already in world space and with linear
// colour. Init describes this layout to attributes 0, 1 and 2, so a new or retyped field needs a
// matching change there.
struct SpriteVertex {
  Vector3 position;
  Vector2 uv;
  Vector4 color;
};

// With samples above 0, drawing goes to msFbo and its renderbuffers, and PostProcess resolves the
// colour into the texture of fbo. A name of 0 means the object was not made. EnsureRenderTexture
// fills this struct by position, so the order of the fields matters.
struct RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int width = 0, height = 0, samples = 0;
  GLenum format = 0;
};

// Looks for the name of a known CPU rasteriser anywhere in the driver's renderer string. A match
// switches on the cheaper paths: 8-bit targets, drawing straight into the window, at most two
// lights and half-size copies of large textures.
bool IsSoftwareRenderer(const std::string& name) {
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
    if (name.find(cpu) != std::string::npos) return true;
  return false;
}

// GL ignores the name 0 when deleting, so an empty or partly filled target can be passed. The
// reset at the end makes the next EnsureTarget see no framebuffer and build a new one.
void DeleteTarget(RenderTarget& t) {
  GLuint fbos[2] = {t.fbo, t.msFbo};
  glDeleteFramebuffers(2, fbos);
  glDeleteTextures(1, &t.color);
  GLuint rbs[3] = {t.depth, t.msColor, t.msDepth};
  glDeleteRenderbuffers(3, rbs);
  t = RenderTarget{};
}

// Uniform locations of one variant. Variant fills them by position, so the order here must match
// its list exactly. A uniform that a variant does not use is -1, and setting it does nothing.
struct LitLocations {
  GLint viewProj, mainST, color, mainTex, emissionMap, emission, gloss, metal, receiveShadows,
      cameraPos, sunDir, sunColor, ambient, skyTop, skyHorizon, skyGround, shadowMap, shadowMatrix,
      shadowParams, fog, fogColor, lightCount, lightPos, lightDir, lightColor, projCount,
      projMatrix, projColor, projPos, projIgnore, layerBit, shadeMap, shadeST;
};

// Feature bits of a lit program variant.
enum : uint32_t {
  kShadowHard = 1u << 0,
  kShadowSoft = 1u << 1,
  kLights = 1u << 2,
  kProjectors = 1u << 3,
  kFogShift = 4,  // two bits: fog mode + 1 (0 off)
  kGlossy = 1u << 6,
  kEmissive = 1u << 7,
  kUnlit = 1u << 8,
  kToneMap = 1u << 9,
  kVertexLit = 1u << 10,  // with kLights: the lights per vertex
  // Stored as the count less one: three lights put 2 into bits 11 and 12, and LitDefines turns
  // that back into LIGHTS 3. Two bits hold 1 to 4, which is also the size of the arrays in
  // ViewUniforms.
  kLightCountShift = 11,  // two bits each: how many lights and projectors, less one
  kProjCountShift = 13,
  kBakedShadow = 1u << 15,  // without a shadow map: the baked shade map is the sun's visibility
};

// Glossiness at which a material moves to the GLOSSY variant: 0.4 itself qualifies, 0.39 does not.
constexpr float kGlossyFrom = 0.4f;

// Spells the feature bits out as #define lines for the shader text. Each switch is written even
// when it is 0, so the names are defined in every variant. With kLights and 1 in its count bits
// the result has LIGHTS 2; without kLights the count bits are ignored and it has LIGHTS 0.
std::string LitDefines(uint32_t bits) {
  std::string d;
  d += "#define SHADOWS " +
       std::to_string(bits & kShadowSoft   ? 2
                      : bits & kShadowHard ? 1
                                           : 0) +
       "\n";
  // Loops of a fixed length: a software rasteriser runs a loop's every pass.
  d += "#define LIGHTS " +
       std::to_string(bits & kLights ? 1 + ((bits >> kLightCountShift) & 3) : 0) + "\n";
  // Lighting per vertex has no meaning without lights, so both bits are needed.
  d += "#define VERTEXLIT " + std::to_string(bits & kLights && bits & kVertexLit ? 1 : 0) + "\n";
  d += "#define PROJECTORS " +
       std::to_string(bits & kProjectors ? 1 + ((bits >> kProjCountShift) & 3) : 0) + "\n";
  d += "#define FOG " + std::to_string((bits >> kFogShift) & 3) + "\n";
  // A real shadow map takes precedence: with either shadow bit set the baked shade stays off.
  d += "#define BAKEDSHADOW " +
       std::to_string(bits & kBakedShadow && !(bits & (kShadowHard | kShadowSoft)) ? 1 : 0) + "\n";
  d += "#define GLOSSY " + std::to_string(bits & kGlossy ? 1 : 0) + "\n";
  d += "#define EMISSIVE " + std::to_string(bits & kEmissive ? 1 : 0) + "\n";
  d += "#define UNLIT " + std::to_string(bits & kUnlit ? 1 : 0) + "\n";
  d += "#define TONEMAP " + std::to_string(bits & kToneMap ? 1 : 0) + "\n";
  return d;
}

// viewStamp names the last view whose values were sent to this program. It starts at 0 while views
// count from 1, so a new variant gets them on its first use.
struct LitVariant {
  Program program;
  LitLocations L{};
  uint64_t viewStamp = 0;
  bool ok = false;
};

}  // namespace

namespace {
// RONDA_GL_PROFILE=1 prints where the GPU time of each frame goes (it waits
// for each pass to finish, so frames get slower while it is on).
struct PassTimer {
  // The variable only has to exist; its value is not read.
  bool on = std::getenv("RONDA_GL_PROFILE") != nullptr;
  std::chrono::steady_clock::time_point t = std::chrono::steady_clock::now();
  std::string line;
  // Adds the milliseconds since the previous mark to the line. glFinish waits for the queued GPU
  // work, so it is charged to the pass that issued it and not to a later one.
  void Mark(const char* name) {
    if (!on) return;
    glFinish();
    auto now = std::chrono::steady_clock::now();
    char buf[64];
    std::snprintf(buf, sizeof buf, " %s %.2f", name,
                  std::chrono::duration<double, std::milli>(now - t).count());
    line += buf;
    t = now;
  }
  std::string extra;
  // Runs when Frame returns, which puts all marks of a frame into one log line.
  ~PassTimer() {
    if (on && !line.empty()) Log::Info("gl ms:" + line + extra);
  }
};
}  // namespace

struct GlRenderer::Impl {
  uint32_t owner = g_nextOwner++;
  // Set at the very end of a successful Init. Until then RenderFrame and Release do nothing and
  // TextureHandle returns 0.
  bool ready = false;
  bool isGles = false;
  GLenum hdrFormat = GL_RGBA16F;
  Program depth, sky, sprite, bright, blur, composite;
  Program skyDirect, spriteDirect, copy;  // tone-mapped, for frames drawn straight into the window
  std::string rendererName;
  bool software = false;  // a CPU rasteriser: every pixel and pass costs
  bool direct = false;    // this frame: no HDR target, no post passes
  gl::GlslDialect dialect = gl::GlslDialect::Core330;
  // Keyed by the exact feature bits. A failed build stays in the map with ok false, so it is
  // compiled and logged once and not again at each draw.
  std::unordered_map<uint32_t, std::unique_ptr<LitVariant>> variants;
  // The lit program taken to be bound. It has to be cleared whenever another program gets bound
  // before lit draws; otherwise UseVariant skips its Use and the uniforms go to the wrong program.
  LitVariant* current = nullptr;  // in use
  uint64_t viewStamp = 0;         // bumped per camera view
  // Feature bits common to the draws of a view: shadows, fog, lights, projectors and tone mapping.
  // DrawList adds the material's bits and takes away lights and projectors that do not reach a
  // draw.
  uint32_t viewBits = 0;
  // Per-view values every variant gets when first used in the view.
  struct ViewUniforms {
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPos{0};
    int lightCount = 0, projCount = 0;
    // The fourth components carry data: the range in lightPos, the cosine of the outer cone in
    // lightDir (-2 for point lights) and the cosine of the inner cone in lightColor.
    Vector4 lightPos[4], lightDir[4], lightColor[4];
    Matrix4 projMatrix[4];
    // projColor.w tells the two kinds apart: -1 for multiply projectors, whose strength is in x,
    // and 1 for the others, which carry a linear colour. projPos.w is the far distance.
    Vector4 projColor[4], projPos[4];
    GLint projIgnore[4] = {0, 0, 0, 0};
  } vu;
  // Holds the model matrices of one render list at a time. UploadInstances for a list must
  // therefore be followed by the drawing of that list before the next list is uploaded.
  GLuint instanceVbo = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint spriteVao = 0, spriteVbo = 0;
  GLsizeiptr spriteCapacity = 0;
  // A core profile refuses to draw without a bound vertex array, so the full-screen triangles,
  // which have no attributes, bind this empty one.
  GLuint emptyVao = 0;
  GLuint whiteTex = 0, blackTex = 0, cloudTex = 0;
  // The render texture a camera is filling at the moment, otherwise null. Sampling a texture that
  // is also the draw target is undefined in GL, so TextureId answers with the black one for it.
  Texture* drawingInto = nullptr;
  GLuint shadowTex = 0, shadowFbo = 0;
  int shadowRes = 0;
  RenderTarget scene;
  // The blur goes from one to the other and back, since a pass must not read the target it writes.
  RenderTarget bloom[2];
  int windowW = 1280, windowH = 720;
  std::function<void(int, int)> overlay;
  RenderQueue queue;
  CameraView view;
  RenderList shadowList;
  RenderList occluders;
  // Scratch lists kept as members so that their memory is reused from frame to frame.
  std::vector<float> instances;
  std::vector<SpriteVertex> sprites;
  RenderStats stats;
  // A software rasteriser starts on what was sent only at a flush; sent in
  // bands, its threads draw one band while this thread prepares the next.
  static constexpr int kDrawsPerFlush = 48;
  int drawsSinceFlush = 0;
  // Counts a lit draw and, on a software rasteriser, keeps the bands going: 100 lit draws in a row
  // flush after the 48th and the 96th, and the last four wait for a later flush.
  void Drawn() {
    ++stats.drawCalls;
    if (software && ++drawsSinceFlush >= kDrawsPerFlush) Flush();
  }
  void Flush() {
    if (!software) return;
    glFlush();
    drawsSinceFlush = 0;
  }
  std::vector<Vector4> lightReach, projReach;  // this view's lights and projectors: centre, radius
  PassTimer* timer = nullptr;                  // set during a frame
  void Mark(const char* name) {
    if (timer) timer->Mark(name);
  }
  float time = 0;  // game time: the clouds stand while the game is paused
  int frame = 0;

  // Per-frame environment.
  Graphics* g = nullptr;
  bool shadowOn = false;
  bool softShadows = false;
  Matrix4 shadowMatrix{1.0f};
  float shadowTexel = 0;
  float shadowDistance = 50;
  float shadowStrength = 1;
  GLuint shadeTex = 0;  // the scene's baked shade map this frame, 0 without
  Vector4 shadeST{0};
  Vector3 sunDir{0.3f, 0.8f, 0.3f};
  Vector3 sunColor{0, 0, 0};
  Vector3 ambient{0.2f, 0.2f, 0.2f};
  Vector3 skyTop, skyHorizon, skyGround;
  Vector3 skyTint{1, 1, 1};
  float skyExposure = 1;
  float sunSize = 0.04f;
  float cloudCover = 0;  // 0 fair-weather clouds, 1 overcast
  // x is 0 without fog and otherwise the mode number plus one; y is the density, z the start and w
  // the end distance. x also goes into viewBits and becomes the FOG define.
  Vector4 fog{0, 0, 0, 0};
  Vector3 fogColor{0, 0, 0};

  bool Init(std::string* error);
  LitVariant* Variant(uint32_t bits, std::string* error = nullptr);
  void UseVariant(LitVariant& v);
  uint32_t MaterialBits(const Material& m) const;
  void Release();
  void ProcessReleases();
  GLuint TextureId(Texture* t);
  bool EnsureMesh(const Mesh& m);
  /// The texture, depth buffer and framebuffer of a render texture, made or resized as needed.
  RenderTarget EnsureRenderTexture(RenderTexture& rt);
  void EnsureTarget(RenderTarget& t, int w, int h, int samples, bool withDepth, GLenum format = 0);
  Program& SkyProgram() { return direct ? skyDirect : sky; }
  Program& SpriteProgram() { return direct ? spriteDirect : sprite; }
  void Frame(World& world);
  void SetupEnvironment(Camera* mainCamera);
  void RenderShadowMap(Camera& cam, Light& sun);
  void RenderCamera(Camera& cam, GLuint fbo, const Rect& viewport);
  void UploadInstances(const RenderList& list);
  void BindInstances(const Mesh& mesh, uint32_t first);
  void DepthPrepass(const RenderList& list, const CameraView& v);
  void DrawList(const RenderList& list, bool transparent);
  void SetLitViewUniforms(const CameraView& v);
  void SetMaterial(const Material& m, bool receiveShadows);
  void DrawSky(const CameraView& v);
  void DrawParticles(const CameraView& v);
  void DrawLines(const CameraView& v);
  void DrawTexts(const CameraView& v);
  void DrawFlares(const CameraView& v);
  void FlushSprites(GLuint texture, int mode, BlendMode blend, bool depthWrite,
                    const CameraView& v);
  void PostProcess(int sceneW, int sceneH);
};

namespace {

// Tileable fractal noise for the clouds (red) and sparse stars (green).
GLuint MakeCloudTexture() {
  const int n = 256;
  // Repeatable hash of a lattice point to a number from 0 to 1. The arithmetic is done in uint32_t
  // because overflow wraps there, while it would be undefined for int.
  auto hash = [](int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
  };
  // Value noise: the four lattice corners round the point are blended with smoothstep weights
  // (0.25 becomes about 0.16, 0.5 stays 0.5). The slope is zero at the cell borders, so no creases
  // show along the grid.
  auto noise = [&](float x, float y, int cells, int seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto h = [&](int a, int b) {
      // Wrapping the corner index makes the right edge meet the left: with 4 cells, corner 4 reads
      // corner 0. Adding the cell count before the second remainder also brings a negative index
      // into range, so -1 reads corner 3.
      return hash((a % cells + cells) % cells, (b % cells + cells) % cells, seed);
    };
    float a = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * fx;
    float b = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
  };
  std::vector<uint8_t> px(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Five octaves with amplitudes 0.55, 0.275 and so on add up to at most about 1.07, hence the
      // clamp to 1 when the byte is written. In each octave the picture spans a whole number of
      // cells, from 4 up to 64, which keeps the sum tileable.
      float v = 0, amp = 0.55f;
      int cells = 4;
      for (int o = 0; o < 5; ++o) {
        v += amp * noise(float(x) * cells / n, float(y) * cells / n, cells, o);
        amp *= 0.5f;
        cells *= 2;
      }
      // About 3 texels in 1000 become stars. A second seed sets their brightness, so it does not
      // depend on the value that chose them.
      float star = hash(x, y, 99) > 0.997f ? hash(x, y, 7) : 0.0f;
      uint8_t* p = &px[(size_t(y) * n + x) * 4];
      p[0] = uint8_t(std::min(1.0f, v) * 255);
      p[1] = uint8_t(star * 255);
      p[2] = 0;
      p[3] = 255;
    }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

// Sets the blend state for draws that follow. Callers return to Opaque when they finish, so a pass
// can count on blending being off at its start.
void SetBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Separate factors for alpha let coverage build up properly: 0.5 over 0.5 leaves 0.75 in the
      // target. With the colour factors the source alpha would be multiplied by itself, and the
      // result would be 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // The target keeps its full weight, so such a draw only adds light, scaled by its alpha.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case BlendMode::Multiply:
      glEnable(GL_BLEND);
      // Source times target: white leaves the picture as it is and black turns it black.
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
  }
}

}  // namespace

// Builds the fixed programs, then the helper buffers and textures, picks the colour format and
// sets `ready` last. The first failure returns false, with the shader's name and log in `error`.
bool GlRenderer::Impl::Init(std::string* error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    if (error) *error = "no current OpenGL context";
    return false;
  }
  // GLES contexts put "OpenGL ES" into their version string and desktop contexts do not; this
  // decides the GLSL dialect of all programs.
  isGles = std::strstr(version, "OpenGL ES") != nullptr;
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  rendererName = name ? name : "";
  software = IsSoftwareRenderer(rendererName);
  const gl::GlslDialect d = isGles ? gl::GlslDialect::Es300 : gl::GlslDialect::Core330;
  dialect = d;
  // sky and sprite are built twice: the plain ones write linear light for PostProcess, while the
  // direct ones are compiled with TONEMAP 1 because a direct frame has no post pass.
  struct Build {
    Program* p;
    const char* vs;
    const char* fs;
    const char* name;
    const char* defines;
  } builds[] = {
      {&depth, gl::kDepthVertex, gl::kDepthFragment, "depth", ""},
      {&sky, gl::kSkyVertex, gl::kSkyFragment, "sky", "#define TONEMAP 0\n"},
      {&sprite, gl::kSpriteVertex, gl::kSpriteFragment, "sprite", "#define TONEMAP 0\n"},
      {&skyDirect, gl::kSkyVertex, gl::kSkyFragment, "sky (direct)", "#define TONEMAP 1\n"},
      {&spriteDirect, gl::kSpriteVertex, gl::kSpriteFragment, "sprite (direct)",
       "#define TONEMAP 1\n"},
      {&bright, gl::kPostVertex, gl::kBrightFragment, "bright", ""},
      {&copy, gl::kPostVertex, gl::kCopyFragment, "copy", ""},
      {&blur, gl::kPostVertex, gl::kBlurFragment, "blur", ""},
      {&composite, gl::kPostVertex, gl::kCompositeFragment, "composite", ""},
  };
  for (const Build& b : builds) {
    std::string why;
    if (!b.p->Build(d, b.defines, b.vs, b.fs, &why)) {
      if (error) *error = std::string(b.name) + " shader: " + why;
      return false;
    }
  }
  // The plainest and the fullest lit variants must build; others build on first use.
  for (uint32_t bits : {0u,
                        kShadowSoft | kLights | kProjectors | (3u << kFogShift) | kGlossy |
                            kEmissive | 3u << kLightCountShift | 3u << kProjCountShift,
                        kUnlit | kShadowHard | (1u << kFogShift)}) {
    std::string why;
    // Compiling these now turns a lit shader that the driver rejects into a failed Init. A variant
    // that fails later only loses its draws and logs an error.
    if (!Variant(bits, &why)) {
      if (error) *error = "lit shader: " + why;
      return false;
    }
  }

  glGenBuffers(1, &instanceVbo);
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &spriteVao);
  glGenBuffers(1, &spriteVbo);
  // The vertex array records the attribute layout together with the buffer bound at each pointer
  // call, so FlushSprites can draw without describing the vertices again.
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, color));
  glBindVertexArray(0);

  // One white texel is bound wherever a picture is missing, so that samplers read 1 in each
  // channel.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex);
  glBindTexture(GL_TEXTURE_2D, whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const uint8_t black[4] = {0, 0, 0, 255};
  glGenTextures(1, &blackTex);
  glBindTexture(GL_TEXTURE_2D, blackTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  cloudTex = MakeCloudTexture();

  // Half-float colour targets keep lamp and sun highlights for bloom; fall back
  // to 8 bits where the context cannot render to them. A software rasteriser
  // draws straight into the window and keeps every target at 8 bits.
  hdrFormat = software ? GL_RGBA8 : GL_RGBA16F;
  // A 4 by 4 trial target in the wanted format shows whether the context can render to it.
  // EnsureTarget ends with framebuffer 0 bound, so the trial must be bound again before the check.
  EnsureTarget(bloom[0], 4, 4, 0, false);
  glBindFramebuffer(GL_FRAMEBUFFER, bloom[0].fbo);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    hdrFormat = GL_RGBA8;
  }
  DeleteTarget(bloom[0]);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ready = true;
  return true;
}

// Returns the lit program for a set of feature bits, building it when it is asked for the first
// time; null means that the build failed, now or earlier. Building binds the new program behind
// UseVariant's back, which is why `current` is cleared at the end.
LitVariant* GlRenderer::Impl::Variant(uint32_t bits, std::string* error) {
  auto it = variants.find(bits);
  if (it != variants.end()) return it->second->ok ? it->second.get() : nullptr;
  auto v = std::make_unique<LitVariant>();
  std::string why;
  v->ok = v->program.Build(dialect, LitDefines(bits), gl::kLitVertex, gl::kLitFragment, &why);
  if (!v->ok) {
    Log::Error("lit shader variant " + std::to_string(bits) + " failed: " + why);
    if (error) *error = why;
  } else {
    Program& p = v->program;
    v->L = {p.Loc("u_viewProj"),     p.Loc("u_mainST"),      p.Loc("u_color"),
            p.Loc("u_mainTex"),      p.Loc("u_emissionMap"), p.Loc("u_emission"),
            p.Loc("u_gloss"),        p.Loc("u_metal"),       p.Loc("u_receiveShadows"),
            p.Loc("u_cameraPos"),    p.Loc("u_sunDir"),      p.Loc("u_sunColor"),
            p.Loc("u_ambient"),      p.Loc("u_skyTop"),      p.Loc("u_skyHorizon"),
            p.Loc("u_skyGround"),    p.Loc("u_shadowMap"),   p.Loc("u_shadowMatrix"),
            p.Loc("u_shadowParams"), p.Loc("u_fog"),         p.Loc("u_fogColor"),
            p.Loc("u_lightCount"),   p.Loc("u_lightPos"),    p.Loc("u_lightDir"),
            p.Loc("u_lightColor"),   p.Loc("u_projCount"),   p.Loc("u_projMatrix"),
            p.Loc("u_projColor"),    p.Loc("u_projPos"),     p.Loc("u_projIgnore"),
            p.Loc("u_layerBit"),     p.Loc("u_shadeMap"),    p.Loc("u_shadeST")};
    // Samplers keep their unit as part of the program's state, so setting them once is enough: 0
    // for the picture, 1 for emission, 2 for the shadow map and 3 for the shade map. glUniform
    // acts on the program in use, hence the Use before it.
    p.Use();
    glUniform1i(v->L.mainTex, 0);
    glUniform1i(v->L.emissionMap, 1);
    glUniform1i(v->L.shadowMap, 2);
    glUniform1i(v->L.shadeMap, 3);
  }
  // Taken before the move, after which `v` is empty.
  LitVariant* raw = v.get();
  variants.emplace(bits, std::move(v));
  current = nullptr;
  return raw->ok ? raw : nullptr;
}

// Binds a variant and, on its first use in a view, sends the per-view values. Uniforms stay with
// their program, so going from one variant to another and back within a view sends nothing the
// second time.
void GlRenderer::Impl::UseVariant(LitVariant& v) {
  if (current != &v) {
    v.program.Use();
    current = &v;
  }
  if (v.viewStamp == viewStamp) return;
  v.viewStamp = viewStamp;
  const LitLocations& L = v.L;
  glUniformMatrix4fv(L.viewProj, 1, GL_FALSE, glm::value_ptr(vu.viewProjection));
  glUniform3fv(L.cameraPos, 1, glm::value_ptr(vu.cameraPos));
  glUniform3fv(L.sunDir, 1, glm::value_ptr(sunDir));
  glUniform3fv(L.sunColor, 1, glm::value_ptr(sunColor));
  glUniform3fv(L.ambient, 1, glm::value_ptr(ambient));
  Vector3 sk = skyTint * skyExposure;
  // Lit shaders get the sky colours with tint and exposure already multiplied in, while DrawSky
  // sends the factors apart.
  Vector3 top = skyTop * sk, hor = skyHorizon * sk, gnd = skyGround * sk;
  glUniform3fv(L.skyTop, 1, glm::value_ptr(top));
  glUniform3fv(L.skyHorizon, 1, glm::value_ptr(hor));
  glUniform3fv(L.skyGround, 1, glm::value_ptr(gnd));
  glUniformMatrix4fv(L.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  // x is the strength, z the width of a shadow texel in world units and w the shadow distance.
  glUniform4f(L.shadowParams, shadowStrength, 0.0f, shadowTexel, shadowDistance);
  glUniform4fv(L.shadeST, 1, glm::value_ptr(shadeST));
  glUniform4fv(L.fog, 1, glm::value_ptr(fog));
  glUniform3fv(L.fogColor, 1, glm::value_ptr(fogColor));
  glUniform1i(L.lightCount, vu.lightCount);
  // Entries past the count are left over from earlier views, so only the first lightCount are
  // sent.
  if (vu.lightCount) {
    glUniform4fv(L.lightPos, vu.lightCount, glm::value_ptr(vu.lightPos[0]));
    glUniform4fv(L.lightDir, vu.lightCount, glm::value_ptr(vu.lightDir[0]));
    glUniform4fv(L.lightColor, vu.lightCount, glm::value_ptr(vu.lightColor[0]));
  }
  glUniform1i(L.projCount, vu.projCount);
  if (vu.projCount) {
    glUniformMatrix4fv(L.projMatrix, vu.projCount, GL_FALSE, glm::value_ptr(vu.projMatrix[0]));
    glUniform4fv(L.projColor, vu.projCount, glm::value_ptr(vu.projColor[0]));
    glUniform4fv(L.projPos, vu.projCount, glm::value_ptr(vu.projPos[0]));
    glUniform1iv(L.projIgnore, vu.projCount, vu.projIgnore);
  }
}

// Feature bits that follow from the material alone. Unlit and particle kinds return early and take
// on no shade, gloss or emission bits; fog, shadow and tone-mapping bits still join them from
// viewBits in DrawList.
uint32_t GlRenderer::Impl::MaterialBits(const Material& m) const {
  const ShaderKind k = m.shader();
  if (k == ShaderKind::Unlit || k == ShaderKind::UnlitTransparent ||
      k == ShaderKind::ParticlesAdditive || k == ShaderKind::ParticlesAlpha)
    return kUnlit;
  uint32_t bits = 0;
  // Highlights and sky reflections only where they show (paint, glass, polished
  // metal); matt roads and walls skip that work per pixel.
  if (shadeTex && m.bakedShadows()) bits |= kBakedShadow;
  // Vertex lighting is used on software rasterisers only. The else leaves the gloss code out for
  // such materials, even when they are glossy.
  if (software && m.vertexLights())
    bits |= kVertexLit;
  else if (m.GetFloat(Material::kGlossiness) >= kGlossyFrom)
    bits |= kGlossy;
  Color e;
  float strength = 0;
  m.Emission(e, strength);
  // The night glow counts without any emission colour, because SetMaterial adds the night colour
  // on top of the emission.
  if (((e.r > 0 || e.g > 0 || e.b > 0) && strength > 0) || m.nightOn()) bits |= kEmissive;
  return bits;
}

// Called from the destructor, so the context must still be current when the renderer is destroyed.
// Clearing `ready` turns further calls into no-ops.
void GlRenderer::Impl::Release() {
  if (!ready) return;
  glDeleteBuffers(1, &instanceVbo);
  glDeleteBuffers(1, &spriteVbo);
  glDeleteVertexArrays(1, &spriteVao);
  glDeleteVertexArrays(1, &emptyVao);
  glDeleteTextures(1, &whiteTex);
  glDeleteTextures(1, &blackTex);
  glDeleteTextures(1, &cloudTex);
  glDeleteTextures(1, &shadowTex);
  glDeleteFramebuffers(1, &shadowFbo);
  DeleteTarget(scene);
  DeleteTarget(bloom[0]);
  DeleteTarget(bloom[1]);
  ready = false;
}

// GL objects can be deleted only while their context is current, so releases are collected
// elsewhere and worked off here, at the start of Frame.
void GlRenderer::Impl::ProcessReleases() {
  for (const GpuRelease& r : TakeGpuReleases()) {
    // Each context numbers its objects by itself: name 5 of another one may be a live object here,
    // so foreign entries are skipped and not deleted.
    if (r.slot.owner != owner) continue;  // another (gone) context's objects
    if (r.kind == GpuKind::Mesh) {
      glDeleteVertexArrays(1, &r.slot.object);
      // A mesh slot holds the vertex array, the vertex buffer and the index buffer. In the branch
      // below, a render texture uses the same three places for colour, depth and framebuffer, and
      // a plain texture uses the first alone.
      GLuint b[2] = {r.slot.object2, r.slot.object3};
      glDeleteBuffers(2, b);
    } else {
      glDeleteTextures(1, &r.slot.object);
      glDeleteRenderbuffers(1, &r.slot.object2);
      glDeleteFramebuffers(1, &r.slot.object3);
    }
  }
}

// Returns the GL name to bind, uploading first when the slot is empty or the texture's version has
// moved on. An upload binds on whichever unit is active and replaces what was there. Null textures
// and those without a size give the white texture.
GLuint GlRenderer::Impl::TextureId(Texture* t) {
  if (!t) return whiteTex;
  GpuSlot& s = t->gpu();
  if (t->isRenderTexture()) {
    // A camera never samples the texture it is drawing into (a mirror that sees itself).
    if (t == drawingInto) return blackTex;
    EnsureRenderTexture(*static_cast<RenderTexture*>(t));
    return s.object ? s.object : whiteTex;
  }
  if (t->width() <= 0 || t->height() <= 0) return whiteTex;
  // A slot from another context is forgotten, not deleted, since its names mean nothing in this
  // one.
  if (s.owner != owner) s = GpuSlot{};
  if (s.object && s.uploaded == t->version()) return s.object;
  if (t->pixelsReleased()) {
    // Only the sampling settings can have changed: the pixels are on the GPU alone.
    if (!s.object) return whiteTex;
    glBindTexture(GL_TEXTURE_2D, s.object);
    GLint wrap = t->wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    s.uploaded = t->version();
    return s.object;
  }
  if (!s.object) glGenTextures(1, &s.object);
  s.owner = owner;
  glBindTexture(GL_TEXTURE_2D, s.object);
  // Rows of four-byte pixels need no padding at this alignment; setting it undoes any other value
  // left by earlier GL code.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const bool mips = t->filterMode() == FilterMode::Trilinear;
  // A software rasteriser keeps every texture in main memory and draws at a
  // reduced scale: mip-mapped pictures of 512 and more go up at half size.
  int w = t->width(), h = t->height();
  const uint8_t* data = t->pixels().data();
  std::vector<uint8_t> half;
  // Both sides must be even so that each target pixel has a full 2 by 2 block: 1024 x 512 goes up
  // as 512 x 256, while 1023 x 512 stays whole.
  if (software && mips && w >= 512 && h >= 512 && w % 2 == 0 && h % 2 == 0) {
    half.resize(size_t(w / 2) * size_t(h / 2) * 4);
    for (int y = 0; y < h / 2; ++y)
      for (int x = 0; x < w / 2; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int xx, int yy) { return int(data[(size_t(yy) * w + xx) * 4 + c]); };
          // Averages the block per channel. The added 2 rounds to nearest instead of down: 10, 10,
          // 11 and 11 make 42, and 44 / 4 gives 11.
          half[(size_t(y) * (w / 2) + x) * 4 + c] =
              uint8_t((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                       at(2 * x + 1, 2 * y + 1) + 2) /
                      4);
        }
    w /= 2;
    h /= 2;
    data = half.data();
  }
  // With the sRGB format the sampler hands out linear light; RGBA8 hands out the values as stored.
  glTexImage2D(GL_TEXTURE_2D, 0, t->sRGB() ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, data);
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  GLint mag = t->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // Trilinear filtering doubles the texel reads of every pixel; a software
  // rasteriser blends within the nearest mip level only.
  const GLint trilinear = software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  // A mip-map filter on a texture without mip levels leaves it incomplete and unusable for
  // sampling, so one is chosen only when the levels were generated above.
  GLint min = t->filterMode() == FilterMode::Point ? GL_NEAREST : mips ? trilinear : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  GLint wrap = t->wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  s.uploaded = t->version();
  // The pixels may go only after the upload has read them. From then on a new version takes the
  // short path above, which can change the wrap mode alone.
  if (t->gpuOnly()) t->ReleasePixels();
  // The texture's own size, not w and h, which may have been halved.
  s.width = t->width();
  s.height = t->height();
  return s.object;
}

// Returns the target of a render texture. With the size unchanged the objects in the slot are
// reused; otherwise they are deleted and made anew, so the GL name can change and has to be
// fetched through TextureId for each bind.
RenderTarget GlRenderer::Impl::EnsureRenderTexture(RenderTexture& rt) {
  // Render textures keep texture, depth buffer and framebuffer in their slot.
  GpuSlot& s = rt.gpu();
  if (s.owner != owner) s = GpuSlot{};
  if (s.object && s.width == rt.width() && s.height == rt.height())
    return RenderTarget{s.object3, s.object, s.object2, 0, 0, 0, s.width, s.height, 0, hdrFormat};
  if (s.object) {
    glDeleteTextures(1, &s.object);
    glDeleteRenderbuffers(1, &s.object2);
    glDeleteFramebuffers(1, &s.object3);
  }
  RenderTarget t;
  EnsureTarget(t, rt.width(), rt.height(), 0, rt.depthBits() > 0);
  // Fresh texture storage has undefined contents, and a material may sample it before its camera
  // has drawn for the first time.
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.object = t.color;
  s.object2 = t.depth;
  s.object3 = t.fbo;
  s.owner = owner;
  s.width = t.width;
  s.height = t.height;
  s.uploaded = 1;
  return t;
}

// Makes a target, or remakes it when size, sample count or format differ; otherwise it returns at
// once, so it can be called each frame. Format 0 means hdrFormat, and sizes below 1 are raised to
// 1. withDepth is not compared, so one target must be requested with the same value each time.
void GlRenderer::Impl::EnsureTarget(RenderTarget& t, int w, int h, int samples, bool withDepth,
                                    GLenum format) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!format) format = hdrFormat;
  if (t.fbo && t.width == w && t.height == h && t.samples == samples && t.format == format) return;
  DeleteTarget(t);
  t.width = w;
  t.height = h;
  t.samples = samples;
  t.format = format;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, GL_RGBA,
               format == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  // With multisampling the depth buffer belongs to msFbo, where the drawing happens; fbo then only
  // receives the resolved colour.
  if (withDepth && samples == 0) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (samples > 0) {
    glGenFramebuffers(1, &t.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
    glGenRenderbuffers(1, &t.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
    glGenRenderbuffers(1, &t.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
  }
  // Any framebuffer the caller had bound is gone after a rebuild, so callers bind their target
  // after this call and not before it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Uploads a mesh that is new or whose version has changed. False means it has no vertices or no
// indices to send, and the callers then skip the batch. After an upload no vertex array is bound.
bool GlRenderer::Impl::EnsureMesh(const Mesh& m) {
  GpuSlot& s = m.gpu();
  if (s.owner != owner) s = GpuSlot{};
  if (s.object && s.uploaded == m.version()) return true;
  if (m.vertices.empty() || m.indices.empty()) return false;
  if (!s.object) {
    glGenVertexArrays(1, &s.object);
    glGenBuffers(1, &s.object2);
    glGenBuffers(1, &s.object3);
    glBindVertexArray(s.object);
    glBindBuffer(GL_ARRAY_BUFFER, s.object2);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
    glEnableVertexAttribArray(3);
    // The colour bytes are normalised on the way in: 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(MeshVertex, color));
    // The index buffer binding is part of the vertex array, so a later upload gets it back by
    // binding the array. The GL_ARRAY_BUFFER binding is not, which is why the vertex buffer is
    // bound again below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.object3);
    // Attributes 4 to 7 are the four columns of the model matrix and advance once per instance.
    // Their pointers are left to BindInstances, because they move with each batch.
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(GLuint(4 + i));
      glVertexAttribDivisor(GLuint(4 + i), 1);
    }
    s.owner = owner;
  } else {
    glBindVertexArray(s.object);
  }
  glBindBuffer(GL_ARRAY_BUFFER, s.object2);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)),
               m.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  s.uploaded = m.version();
  return true;
}

// Packs one 64-byte matrix per item in list order, so item i starts at byte i * 64 and a batch
// finds its matrices from b.first on. Sorting or batching a list must therefore happen before this
// call.
void GlRenderer::Impl::UploadInstances(const RenderList& list) {
  instances.resize(list.items.size() * 16);
  const auto& objs = queue.objects();
  for (size_t i = 0; i < list.items.size(); ++i)
    std::memcpy(&instances[i * 16], glm::value_ptr(objs[list.items[i].object].model), 64);
  GLsizeiptr bytes = GLsizeiptr(instances.size() * sizeof(float));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  if (bytes > instanceCapacity) {
    // Grows at least twofold, so a slowly growing scene does not need a new size each frame: with
    // 6400 bytes in place, a need of 6464 makes it 12800.
    instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for the last frame.
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

// OpenGL 3.3 has no draw call with a base instance, so the attribute pointers move to the batch
// instead: first = 10 starts at byte 640, with the columns 16 bytes apart. A pointer call takes
// the buffer bound at that moment, so instanceVbo has to be bound before it.
void GlRenderer::Impl::BindInstances(const Mesh& mesh, uint32_t first) {
  glBindVertexArray(mesh.gpu().object);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const size_t base = size_t(first) * 64;
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(GLuint(4 + i), 4, GL_FLOAT, GL_FALSE, 64, (void*)(base + size_t(i) * 16));
}

// Converts the frame's sun, ambient light, sky and fog into the linear values the passes share. It
// runs before RenderShadowMap, which needs sunDir, and before SetLitViewUniforms, which turns fog
// into a feature bit.
void GlRenderer::Impl::SetupEnvironment(Camera* mainCamera) {
  LightingEnvironment& env = g->environment();
  Light* sun = g->sun();
  if (sun) {
    // The light shines along its forward axis; sunDir points the other way, towards the sun.
    sunDir = -Vec3::Normalized(sun->transform().forward());
    sunColor = Linear(sun->color()) * sun->intensity();
    shadowStrength = sun->shadowStrength();
  } else {
    // Without a sun the direction is still a unit vector, and the black colour keeps it from
    // adding light.
    sunDir = Vec3::Normalized(Vector3(0.3f, 0.8f, 0.3f));
    sunColor = Vector3(0);
    shadowStrength = 0;
  }
  ambient = Linear(env.ambientLight) * env.ambientIntensity;
  shadeTex = env.shadeMap ? TextureId(env.shadeMap.get()) : 0;
  shadeST = env.shadeMapST;
  Material* skybox = env.skybox.get();
  if (skybox && skybox->shader() == ShaderKind::Skybox) {
    // Linear(0.5) is about 0.218, and 0.218 * 4.6 is about 1.
    skyTint = Linear(skybox->GetColor(Material::kTint)) * 4.6f;  // grey 0.5 tints by 1
    skyExposure = std::max(0.0f, skybox->GetFloat(Material::kExposure));
    sunSize = Mathf::Clamp(skybox->GetFloat(Material::kSunSize), 0.0f, 0.5f);
    static const int kCloudCover = Material::PropertyToID("_CloudCover");
    cloudCover = Mathf::Clamp01(skybox->GetFloat(kCloudCover));
    skyTop = Linear(skybox->GetColor(Material::kSkyTop));
    skyHorizon = Linear(skybox->GetColor(Material::kSkyHorizon));
    skyGround = Linear(skybox->GetColor(Material::kGroundColor));
  } else {
    // Without a skybox material the main camera's background serves as sky and horizon, and half
    // of it as ground. With no main camera either, it is a dark grey of 0.2.
    Vector3 bg = mainCamera ? Linear(mainCamera->backgroundColor()) : Vector3(0.2f);
    skyTint = Vector3(1);
    skyExposure = 1;
    cloudCover = 0;
    skyTop = skyHorizon = bg;
    skyGround = bg * 0.5f;
  }
  if (env.fog) {
    fog = Vector4(float(int(env.fogMode) + 1), env.fogDensity, env.fogStartDistance,
                  env.fogEndDistance);
    fogColor = Linear(env.fogColor);
  } else {
    fog = Vector4(0);
  }
}

// Draws the depth of the shadow casters as seen from the sun and leaves shadowMatrix, shadowTexel
// and shadowDistance for the lit shaders. It needs the gathered queue and sunDir. Its own
// framebuffer and viewport stay set, so the caller sets both again.
void GlRenderer::Impl::RenderShadowMap(Camera& cam, Light& sun) {
  const QualityLevel& q = g->quality();
  // A changed quality resolution replaces the map; on the first call the names are 0 and deleting
  // them does nothing.
  if (shadowRes != q.shadowResolution || !shadowTex) {
    glDeleteTextures(1, &shadowTex);
    glDeleteFramebuffers(1, &shadowFbo);
    shadowRes = q.shadowResolution;
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowRes, shadowRes, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // In compare mode a fetch returns the outcome of the depth test instead of the stored depth,
    // and linear filtering can blend the outcomes of neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so drawing and reading of colour are switched off;
    // GL 3.3 would otherwise count it as incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  // A box around the near part of the camera's view, snapped to whole texels
  // so shadow edges do not crawl as the camera moves.
  shadowDistance = std::min(q.shadowDistance, cam.farClipPlane());
  // With a distance of 50 the box reaches 27.5 to each side of a point 22.5 ahead of the camera,
  // so along a level view it covers from 5 behind the camera to 50 in front.
  const float radius = shadowDistance * 0.55f;
  Vector3 centre =
      cam.transform().position() + cam.transform().forward() * (shadowDistance * 0.45f);
  Vector3 dir = -sunDir;
  // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun takes z
  // as up.
  Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // The eye stays at the origin, not at the camera, so the texel grid is fixed to the world.
  // Without that, the snapping below would have nothing steady to snap to.
  Matrix4 lightView = glm::lookAt(Vector3(0), dir, up);
  // World width of one texel: a radius of 27.5 on a map of 1024 gives 55 / 1024, about 0.054, and
  // the box then moves in steps of that size.
  const float texel = 2 * radius / float(shadowRes);
  Vector3 lc = Vector3(lightView * Vector4(centre, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  const float depthRange = radius * 4.0f + 60.0f;
  // The light looks along -z, so the centre lies at depth -lc.z. More of the range goes towards
  // the sun, to catch tall casters outside the view: a radius of 27.5 gives a range of 170, with
  // 102 before the centre and 68 behind it.
  Matrix4 proj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                            -lc.z - depthRange * 0.6f, -lc.z + depthRange * 0.4f);
  Matrix4 lightVP = proj * lightView;
  // Takes clip space to texture space by halving and then adding a half: -1 becomes 0 and 1 stays
  // 1.
  Matrix4 bias =
      glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
  shadowMatrix = bias * lightVP;
  shadowTexel = texel;

  queue.BuildShadowCasters(lightVP, sun.cullingMask(), shadowList);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowRes, shadowRes);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both sides of a surface cast, so open and single-sided meshes throw a shadow from whichever
  // side the sun shines.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more so on steep slopes, so that lit surfaces do
  // not shade themselves in stripes.
  glPolygonOffset(1.5f, 2.0f);
  depth.Use();
  glUniformMatrix4fv(depth.Loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(lightVP));
  UploadInstances(shadowList);
  const auto& objs = queue.objects();
  for (const DrawBatch& b : shadowList.batches) {
    const DrawItem& item = shadowList.items[b.first];
    const Mesh& mesh = *objs[item.object].mesh;
    if (!EnsureMesh(mesh)) continue;
    SubMesh sm = mesh.GetSubMesh(item.submesh);
    BindInstances(mesh, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                            (void*)(size_t(sm.firstIndex) * 4), GLsizei(b.count));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

// Chooses the lights and projectors of a view and the feature bits that go with them. Nothing is
// sent to a program here: the raised viewStamp makes UseVariant send the values to each variant
// the view uses. Fog, shadowOn and direct must be settled before.
void GlRenderer::Impl::SetLitViewUniforms(const CameraView& v) {
  ++viewStamp;
  vu.viewProjection = v.viewProjection;
  vu.cameraPos = v.position;
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowOn ? shadowTex : 0);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, shadeTex ? shadeTex : whiteTex);
  glActiveTexture(GL_TEXTURE0);

  // The spot and point lights nearest the camera.
  std::vector<std::pair<float, Light*>> near;
  for (Light* l : g->lights) {
    if (l->type() == LightType::Directional || l->intensity() <= 0 || !l->enabled()) continue;
    // Measured to the edge of the light's reach, not to the lamp: one 30 away with range 25 counts
    // as 5 and comes before one 10 away with range 2, which counts as 8. Negative values mean that
    // the camera is inside the reach.
    float d = Vec3::Distance(l->transform().position(), v.position) - l->range();
    near.push_back({d, l});
  }
  std::sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
  int n = 0;
  // A software rasteriser runs the whole loop for every pixel: the two nearest only.
  const int maxLights = software ? 2 : 4;
  for (auto& [d, l] : near) {
    if (n == maxLights) break;
    Bounds reach(l->transform().position(), Vector3(l->range() * 2));
    // A light out of view takes no slot, since n grows only past this test, and the next nearest
    // gets its chance.
    if (!v.frustum.Intersects(reach)) continue;
    vu.lightPos[n] = Vector4(l->transform().position(), std::max(l->range(), 0.01f));
    // Half of the full angle: for a spot of 60 degrees, outer is the cosine of 30 degrees and
    // inner that of 21.
    float outer = std::cos(l->spotAngle() * 0.5f * Mathf::Deg2Rad);
    float inner = std::cos(l->spotAngle() * 0.35f * Mathf::Deg2Rad);
    bool spot = l->type() == LightType::Spot;
    // No cosine lies below -1, so a cone test against -2 passes in every direction and a point
    // light needs no case of its own.
    vu.lightDir[n] = Vector4(l->transform().forward(), spot ? outer : -2.0f);
    vu.lightColor[n] = Vector4(Linear(l->color()) * l->intensity(), inner);
    ++n;
  }
  vu.lightCount = n;
  lightReach.clear();
  for (int i = 0; i < n; ++i) lightReach.push_back(vu.lightPos[i]);  // position, range

  // Projectors nearest the camera.
  projReach.clear();
  std::vector<std::pair<float, Projector*>> projs;
  for (Projector* p : g->projectors) {
    Material* m = p->material();
    if (!m || !p->enabled()) continue;
    projs.push_back({Vec3::Distance(p->transform().position(), v.position), p});
  }
  std::sort(projs.begin(), projs.end(), [](auto& a, auto& b) { return a.first < b.first; });
  int np = 0;
  for (auto& [d, p] : projs) {
    if (np == 4) break;
    Material* m = p->material();
    float intensity = m->HasProperty("_Intensity") ? m->GetFloat(Material::kIntensity) : 1.0f;
    if (m->shader() == ShaderKind::ProjectorMultiply) {
      vu.projColor[np] = Vector4(Mathf::Clamp01(m->color().a * intensity), 0, 0, -1);
    } else {
      // Leaving before ++np lets the next projector take the slot, so the arrays have no gaps.
      if (intensity <= 0) continue;
      vu.projColor[np] = Vector4(Linear(m->color()) * intensity, 1);
    }
    vu.projMatrix[np] = p->viewProjectionMatrix();
    vu.projPos[np] = Vector4(p->transform().position(), p->farClipPlane());
    vu.projIgnore[np] = p->ignoreLayers();
    {
      // A sphere round the projector's box: centre half way along its view.
      const float far = p->farClipPlane();
      // Half the width at the far end, times 1.5 to reach past the corners of a square picture,
      // which lie at 1.41. A far distance of 20 with 60 degrees gives a side of 17.3 and a sphere
      // of radius sqrt(100 + 300) = 20.
      const float side = p->orthographic()
                             ? p->orthographicSize() * 1.5f
                             : far * std::tan(p->fieldOfView() * 0.5f * Mathf::Deg2Rad) * 1.5f;
      projReach.push_back(
          Vector4(p->transform().position() + p->transform().forward() * (far * 0.5f),
                  std::sqrt(far * far * 0.25f + side * side)));
    }
    ++np;
  }
  vu.projCount = np;

  viewBits = 0;
  if (shadowOn) viewBits |= softShadows ? kShadowSoft : kShadowHard;
  if (n) viewBits |= kLights | uint32_t(n - 1) << kLightCountShift;
  if (np) viewBits |= kProjectors | uint32_t(np - 1) << kProjCountShift;
  viewBits |= uint32_t(fog.x) << kFogShift;
  if (direct) viewBits |= kToneMap;
}

// Sends a material's uniforms and textures to the variant in `current`, so UseVariant must have
// run before. It ends with unit 0 active again, as the code that binds textures later expects.
void GlRenderer::Impl::SetMaterial(const Material& m, bool receiveShadows) {
  const LitLocations& L = current->L;
  const ShaderKind k = m.shader();
  const bool particles = k == ShaderKind::ParticlesAdditive || k == ShaderKind::ParticlesAlpha;
  // Doubling comes before the conversion to linear light: grey 0.5 becomes 1 and stays 1.
  Color c = particles ? Doubled(m.GetColor(Material::kTintColor)) : m.color();
  Vector4 lc = Linear4(c);
  glUniform4fv(L.color, 1, glm::value_ptr(lc));
  Vector2 sc = m.GetTextureScale("_MainTex"), off = m.GetTextureOffset("_MainTex");
  glUniform4f(L.mainST, sc.x, sc.y, off.x, off.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureId(m.GetTexture(Material::kMainTex)));
  Vector3 emission(0);
  if (k == ShaderKind::Standard || k == ShaderKind::StandardTransparent) {
    Color e;
    float strength = 0;
    m.Emission(e, strength);
    emission = Linear(e) * strength;
    if (m.nightOn()) emission += Linear(m.GetColor(Material::kNightColor)) * 1.6f;
    Texture* glow = m.GetTexture(Material::kEmissionMap);
    // Without a glow map TextureId gives the white texture, so unit 1 does not keep the map of
    // another material.
    if (emission != Vector3(0)) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, TextureId(glow));
      glActiveTexture(GL_TEXTURE0);
    } else if (glow && glow->gpuOnly() && !glow->pixelsReleased()) {
      glActiveTexture(GL_TEXTURE1);  // (an upload binds on the active unit)
      TextureId(glow);  // a night glow sent ahead: its pixels leave main memory by day too
      glActiveTexture(GL_TEXTURE0);
    }
  }
  glUniform3fv(L.emission, 1, glm::value_ptr(emission));
  glUniform1f(L.gloss, m.GetFloat(Material::kGlossiness));
  glUniform1f(L.metal, m.GetFloat(Material::kMetallic));
  glUniform1f(L.receiveShadows, receiveShadows ? 1.0f : 0.0f);
}

// Draws the list into the depth buffer alone. The list must be the one uploaded last. Colour
// writes and culling are switched back on at the end, since later draws count on both.
void GlRenderer::Impl::DepthPrepass(const RenderList& list, const CameraView& v) {
  // Depth first, so the lit shader runs once per pixel instead of once per layer.
  depth.Use();
  current = nullptr;
  glUniformMatrix4fv(depth.Loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProjection));
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  const auto& objs = queue.objects();
  bool culling = true;
  for (const DrawBatch& b : list.batches) {
    const DrawItem& item = list.items[b.first];
    const Mesh& mesh = *objs[item.object].mesh;
    if (!EnsureMesh(mesh)) continue;
    // The two flags are equal just when the state is wrong: a double-sided material while culling
    // is on, or a single-sided one while it is off. GL is touched only at such changes.
    if (item.material->doubleSided() == culling) {
      culling = !culling;
      if (culling)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
    }
    SubMesh sm = mesh.GetSubMesh(item.submesh);
    BindInstances(mesh, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                            (void*)(size_t(sm.firstIndex) * 4), GLsizei(b.count));
    ++stats.drawCalls;
  }
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  // glClear obeys the colour mask as well, so leaving it off would also stop the next colour
  // clear.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws the batches of a list in their order and changes program, material, culling and blending
// only where needed. The list must be the one uploaded last, and SetLitViewUniforms must have run
// for this view. On return depth writes and culling are on and blending is off.
void GlRenderer::Impl::DrawList(const RenderList& list, bool transparent) {
  if (list.items.empty()) return;
  current = nullptr;  // other passes changed the program
  const auto& objs = queue.objects();
  const Material* mat = nullptr;
  LitVariant* used = nullptr;
  bool culling = true;
  glEnable(GL_CULL_FACE);
  BlendMode blend = BlendMode::Opaque;
  SetBlend(blend);
  // Transparent things test depth but leave it alone.
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  // No real set of bits has all 32 set, so the first batch counts as changed.
  uint32_t usedBits = ~0u;
  for (const DrawBatch& b : list.batches) {
    const DrawItem& item = list.items[b.first];
    const FrameObject& o = objs[item.object];
    const Mesh& mesh = *o.mesh;
    if (!EnsureMesh(mesh)) continue;
    // The light and projector loops only for draws something reaches.
    uint32_t bits = viewBits | MaterialBits(*item.material);
    if (bits & (kLights | kProjectors)) {
      bool lit = false, projected = false;
      // One instance in reach is enough for the whole batch, as its instances share one program;
      // the search ends once both a light and a projector are found.
      for (uint32_t k = 0; k < b.count && !(lit && projected); ++k) {
        const Bounds& ob = objs[list.items[b.first + k].object].bounds;
        // Sphere against box: a long wall is reached only where a lamp is near it.
        auto reaches = [&ob](const Vector4& reach) {
          // Distance per axis from the sphere's centre to the box, 0 where it lies within. For
          // extents of 10, 1, 1 and a lamp at offset 12, 0, 4 the gap is 2, 0, 3, which squares to
          // 13: a range of 4 (16) reaches the box and a range of 3 (9) does not.
          Vector3 gap = glm::max(glm::abs(Vector3(reach) - ob.center) - ob.extents, Vector3(0));
          return glm::dot(gap, gap) < reach.w * reach.w;
        };
        for (const Vector4& reach : lightReach)
          if (!lit && reaches(reach)) lit = true;
        for (const Vector4& reach : projReach)
          if (!projected && reaches(reach)) projected = true;
      }
      // The count bits go as well. LitDefines ignores them without kLights, so leaving them in
      // would compile the same program again under another key.
      if (!lit) bits &= ~(kLights | 3u << kLightCountShift);
      if (!projected) bits &= ~(kProjectors | 3u << kProjCountShift);
    }
    if (!(bits & kLights)) bits &= ~kVertexLit;  // one variant for unlit-by-lamps draws
    {}
    // Two batches of one material can need different bits, one near a lamp and one far from it, so
    // the bits are compared along with the material.
    if (item.material != mat || current != used || bits != usedBits) {
      usedBits = bits;
      LitVariant* v = Variant(bits);
      if (!v) continue;
      UseVariant(*v);
      used = v;
      mat = item.material;
      SetMaterial(*mat, o.receivesShadows);
      if (mat->doubleSided() == culling) {
        culling = !culling;
        if (culling)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);
      }
      BlendMode want = mat->blendMode();
      if (want != blend) {
        blend = want;
        SetBlend(blend);
      }
    }
    // The layer belongs to the object and not to the material, so it is sent for each batch even
    // when nothing else has changed.
    glUniform1i(current->L.layerBit, o.layerBit);

    SubMesh sm = mesh.GetSubMesh(item.submesh);
    BindInstances(mesh, b.first);
    // The offset is in bytes and an index takes 4: a submesh that starts at index 300 begins at
    // byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                            (void*)(size_t(sm.firstIndex) * 4), GLsizei(b.count));
    Drawn();
    stats.triangles += int(sm.indexCount / 3 * b.count);
    // With RONDA_GL_DRAWS set besides the profile switch, GL is finished after each draw and its
    // time goes to stderr. The printed bits are those before lights and projectors out of reach
    // were dropped.
    if (timer && timer->on && std::getenv("RONDA_GL_DRAWS")) {
      auto t0 = std::chrono::steady_clock::now();
      glFinish();
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      std::fprintf(stderr, "draw %.3f bits=%x n=%u tris=%u obj=%s\n", ms,
                   viewBits | MaterialBits(*item.material), b.count, sm.indexCount / 3,
                   o.renderer->gameObject().name().c_str());
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
}

// Runs after the opaque list, so the depth test spares covered pixels, and before the transparent
// one, so that glass blends over the sky.
void GlRenderer::Impl::DrawSky(const CameraView& v) {
  Program& sky = SkyProgram();
  sky.Use();
  Matrix4 inv = glm::inverse(v.viewProjection);
  glUniformMatrix4fv(sky.Loc("u_invViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(sky.Loc("u_sunDir"), 1, glm::value_ptr(sunDir));
  glUniform3fv(sky.Loc("u_sunColor"), 1, glm::value_ptr(sunColor));
  glUniform3fv(sky.Loc("u_tint"), 1, glm::value_ptr(skyTint));
  glUniform1f(sky.Loc("u_exposure"), skyExposure);
  glUniform3fv(sky.Loc("u_top"), 1, glm::value_ptr(skyTop));
  glUniform3fv(sky.Loc("u_horizon"), 1, glm::value_ptr(skyHorizon));
  glUniform3fv(sky.Loc("u_ground"), 1, glm::value_ptr(skyGround));
  glUniform1f(sky.Loc("u_sunSize"), std::max(sunSize, 1e-3f));
  glUniform1f(sky.Loc("u_cloudCover"), cloudCover);
  glUniform1f(sky.Loc("u_time"), time);
  glUniform1i(sky.Loc("u_clouds"), 3);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, cloudTex);
  glActiveTexture(GL_TEXTURE0);
  // A sky at the far plane has depth 1, the same as a cleared pixel, and GL_LESS would reject it
  // there.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Draws the collected quads in one call and empties the list, so all that was pushed since the
// last flush must share texture, mode and blending. Texture 0 stands for white. On return depth
// writes are on, blending is off and culling is as it was.
void GlRenderer::Impl::FlushSprites(GLuint texture, int mode, BlendMode blend, bool depthWrite,
                                    const CameraView& v) {
  if (sprites.empty()) return;
  Program& sprite = SpriteProgram();
  sprite.Use();
  glUniformMatrix4fv(sprite.Loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProjection));
  glUniform1i(sprite.Loc("u_tex"), 0);
  glUniform1i(sprite.Loc("u_mode"), mode);
  glUniform4fv(sprite.Loc("u_fog"), 1, glm::value_ptr(fog));
  glUniform3fv(sprite.Loc("u_fogColor"), 1, glm::value_ptr(fogColor));
  glUniform3fv(sprite.Loc("u_cameraPos"), 1, glm::value_ptr(v.position));
  glUniform1f(sprite.Loc("u_additive"), blend == BlendMode::Additive ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTex);
  SetBlend(blend);
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  // Camera-facing quads wind either way (particles are built counter-clockwise
  // against the clockwise fronts of the meshes): never cull them.
  const GLboolean culling = glIsEnabled(GL_CULL_FACE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  GLsizeiptr bytes = GLsizeiptr(sprites.size() * sizeof(SpriteVertex));
  // The storage is renewed at each flush, so the driver can hand out fresh memory while the GPU
  // still reads the previous batch.
  if (bytes > spriteCapacity) spriteCapacity = std::max<GLsizeiptr>(bytes, spriteCapacity * 2);
  glBufferData(GL_ARRAY_BUFFER, spriteCapacity, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sprites.data());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(sprites.size()));
  ++stats.drawCalls;
  glBindVertexArray(0);
  if (culling) glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  SetBlend(BlendMode::Opaque);
  sprites.clear();
}

namespace {

// right and up are half the quad's sides: it runs from c - right - up to c + right + up. uv holds
// both corners as u0, v0, u1, v1. The two triangles share the diagonal from a to d.
void PushQuad(std::vector<SpriteVertex>& out, const Vector3& c, const Vector3& right,
              const Vector3& up, const Vector4& color, Vector4 uv = Vector4(0, 0, 1, 1)) {
  SpriteVertex a{c - right - up, {uv.x, uv.y}, color};
  SpriteVertex b{c + right - up, {uv.z, uv.y}, color};
  SpriteVertex d{c + right + up, {uv.z, uv.w}, color};
  SpriteVertex e{c - right + up, {uv.x, uv.w}, color};
  out.insert(out.end(), {a, b, d, a, d, e});
}

}  // namespace

// Flushes once per system, as each can have its own texture and blending. Systems are drawn from
// far to near so that blending layers them properly; the particles within one keep their stored
// order.
void GlRenderer::Impl::DrawParticles(const CameraView& v) {
  const int mask = v.camera->cullingMask();
  std::vector<std::pair<float, ParticleSystem*>> order;
  for (ParticleSystem* ps : g->particleSystems) {
    // Layer 8 tests bit 256 of the camera's mask; the & 31 keeps the shift within the width of an
    // int.
    if (ps->particleCount() == 0 || !(mask & (1 << (ps->gameObject().layer() & 31)))) continue;
    order.push_back(
        {glm::dot(ps->transform().position() - v.position, v.camera->transform().forward()), ps});
  }
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  // The first two columns of the inverse view matrix are the camera's right and up in world space,
  // which lets billboards face the screen.
  const Matrix4 invView = glm::inverse(v.view);
  const Vector3 camRight(invView[0]), camUp(invView[1]);
  for (auto& [d, ps] : order) {
    const auto& r = ps->renderer();
    Material* m = r.material.get();
    BlendMode blend = m ? m->blendMode() : BlendMode::Additive;
    // Opaque would show each quad as a full square, so opaque and multiply materials are drawn
    // with alpha instead.
    if (blend == BlendMode::Opaque || blend == BlendMode::Multiply) blend = BlendMode::Alpha;
    Color tint = Color::White();
    if (m) {
      tint = m->HasProperty("_TintColor") ? Doubled(m->GetColor(Material::kTintColor)) : m->color();
      if (m->HasProperty("_TintColor")) tint.a = m->GetColor(Material::kTintColor).a * 2.0f;
    }
    Texture* tex = m ? m->GetTexture(Material::kMainTex) : nullptr;
    const bool world = ps->main().simulationSpace == SimulationSpace::World;
    // Particles simulated in world space already have world positions; the others go through the
    // system's current matrix and move along with it.
    const Matrix4 toWorld = world ? Matrix4(1.0f) : ps->transform().localToWorldMatrix();
    const glm::mat3 dirToWorld(toWorld);
    auto& col = const_cast<ParticleSystem*>(ps)->colorOverLifetime();
    auto& sol = const_cast<ParticleSystem*>(ps)->sizeOverLifetime();
    for (const Particle& p : ps->particles()) {
      float t = p.age / p.lifetime;
      Color c = p.color;
      if (col.enabled) {
        Color k = col.color.Evaluate(t);
        c = Color(c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a);
      }
      c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
      Vector4 lc = Linear4(c);
      // A doubled tint can lift alpha above 1. On a half-float target the blend factor 1 - alpha
      // would then be negative and subtract from the background.
      lc.w = Mathf::Clamp01(lc.w);
      // Halved because PushQuad takes half sides.
      float size =
          p.size * (sol.enabled ? Mathf::LerpUnclamped(sol.start, sol.end, t) : 1.0f) * 0.5f;
      Vector3 pos = world ? p.position : Vector3(toWorld * Vector4(p.position, 1.0f));
      switch (r.renderMode) {
        case ParticleRenderMode::Billboard: {
          // Turns the camera's axes within the screen plane: at 90 degrees right becomes up, and
          // up becomes left.
          float a = p.rotation * Mathf::Deg2Rad;
          Vector3 rr = (camRight * std::cos(a) + camUp * std::sin(a)) * size;
          Vector3 uu = (camUp * std::cos(a) - camRight * std::sin(a)) * size;
          PushQuad(sprites, pos, rr, uu, lc);
          break;
        }
        case ParticleRenderMode::Stretch: {
          Vector3 vel = world ? p.velocity : dirToWorld * p.velocity;
          float speed = glm::length(vel);
          // An almost still particle has no direction to divide out, so the camera's up is used
          // instead.
          Vector3 axis = speed > 1e-4f ? vel / speed : camUp;
          // Perpendicular to both the flight and the line to the eye, so the strip shows its full
          // width. Seen end on, the product shrinks to zero and the camera's right is used.
          Vector3 side = glm::cross(axis, v.position - pos);
          float sl = glm::length(side);
          side = sl > 1e-5f ? side / sl : camRight;
          // With size 0.1 (already halved), lengthScale 2, speed 10 and velocityScale 0.1 this is
          // 0.2 + 0.5 = 0.7. As the quad is centred half of that behind the particle, it trails
          // 1.05 behind and reaches 0.35 ahead.
          float len = size * r.lengthScale + speed * r.velocityScale * 0.5f;
          PushQuad(sprites, pos - axis * len * 0.5f, side * size, axis * len, lc);
          break;
        }
        case ParticleRenderMode::HorizontalBillboard:
          PushQuad(sprites, pos, Vector3(size, 0, 0), Vector3(0, 0, size), lc);
          break;
        case ParticleRenderMode::VerticalBillboard: {
          Vector3 f = v.position - pos;
          // Without the height difference the quad turns about the vertical only and stays
          // upright.
          f.y = 0;
          Vector3 side = Vec3::Normalized(glm::cross(Vector3(0, 1, 0), f));
          PushQuad(sprites, pos, side * size, Vector3(0, size, 0), lc);
          break;
        }
      }
      ++stats.particles;
    }
    // Mode 0 goes with a picture and mode 1 without one.
    FlushSprites(tex ? TextureId(tex) : 0, tex ? 0 : 1, blend, false, v);
  }
}

// Makes each line a row of quads turned to the camera, one per segment, and flushes after each
// line because materials differ.
void GlRenderer::Impl::DrawLines(const CameraView& v) {
  const auto& objs = queue.objects();
  for (uint32_t idx : v.special) {
    const FrameObject& o = objs[idx];
    if (o.renderer->kind() != Renderer::Kind::Line) continue;
    auto* line = static_cast<LineRenderer*>(o.renderer);
    std::vector<Vector3> pts = line->WorldPoints();
    // Repeating the first point closes the loop; with two points the way back would lie on the
    // same segment.
    if (line->loop() && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) continue;
    Material* m = line->sharedMaterial();
    Color mc =
        m ? (m->HasProperty("_TintColor") ? Doubled(m->GetColor(Material::kTintColor)) : m->color())
          : Color::White();
    // The total length is needed first, because width and colour follow the distance and not the
    // point count: for points at 0, 1 and 10 the middle one gets t = 0.1, not 0.5.
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += Vec3::Distance(pts[i - 1], pts[i]);
    float along = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vector3 a = pts[i], b = pts[i + 1];
      float seg = Vec3::Distance(a, b);
      // Coinciding points have no direction, and the axis below divides by seg.
      if (seg < 1e-5f) continue;
      float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + seg) / total : 1;
      Vector3 axis = (b - a) / seg;
      // Worked out for each end by itself, as the direction to the eye differs between the ends of
      // a long segment. Where the line points straight at the eye, a fixed axis is used.
      auto sideAt = [&](const Vector3& p) {
        Vector3 s = glm::cross(axis, v.position - p);
        float l = glm::length(s);
        return l > 1e-5f ? s / l : Vector3(1, 0, 0);
      };
      float w0 = Mathf::LerpUnclamped(line->startWidth(), line->endWidth(), t0) * 0.5f;
      float w1 = Mathf::LerpUnclamped(line->startWidth(), line->endWidth(), t1) * 0.5f;
      auto colorAt = [&](float t) {
        Color c = Color::Lerp(line->startColor(), line->endColor(), t);
        return Linear4(Color(c.r * mc.r, c.g * mc.g, c.b * mc.b, c.a * mc.a));
      };
      // With a tile length the texture repeats by distance: 5 along with a tile of 2 gives u =
      // 2.5. Without one it is stretched once over the whole line.
      float u0 = line->textureTileLength() > 0 ? along / line->textureTileLength() : t0;
      float u1 = line->textureTileLength() > 0 ? (along + seg) / line->textureTileLength() : t1;
      Vector3 s0 = sideAt(a) * w0, s1 = sideAt(b) * w1;
      SpriteVertex q0{a - s0, {u0, 0}, colorAt(t0)}, q1{a + s0, {u0, 1}, colorAt(t0)};
      SpriteVertex q2{b + s1, {u1, 1}, colorAt(t1)}, q3{b - s1, {u1, 0}, colorAt(t1)};
      sprites.insert(sprites.end(), {q0, q1, q2, q0, q2, q3});
      along += seg;
    }
    BlendMode blend = m ? m->blendMode() : BlendMode::Alpha;
    if (blend == BlendMode::Multiply) blend = BlendMode::Alpha;
    FlushSprites(TextureId(m ? m->GetTexture(Material::kMainTex) : nullptr), 0,
                 blend == BlendMode::Opaque ? BlendMode::Alpha : blend, false, v);
  }
}

void GlRenderer::Impl::DrawTexts(const CameraView& v) {
  const auto& objs = queue.objects();
  GLuint atlas = 0;
  for (uint32_t idx : v.special) {
    const FrameObject& o = objs[idx];
    if (o.renderer->kind() != Renderer::Kind::Text) continue;
    auto* text = static_cast<TextMesh*>(o.renderer);
    if (text->text().empty()) continue;
    Matrix4 m = o.model;
    // Keeps the position and scale of the object but replaces its rotation by one along the line
    // from the eye to the label.
    if (text->faceCamera()) {
      Vector3 p(m[3]);
      Vector3 s = text->transform().lossyScale();
      Quaternion q = Quat::LookRotation(p - v.position);
      m = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q) * glm::scale(Matrix4(1.0f), s);
    }
    std::vector<gl::GlyphQuad> quads;
    atlas = gl::LayoutWorldText(*text, quads);
    if (!atlas) continue;
    // A soft drop shadow first, so labels read over bright and dark backgrounds.
    const float off = text->lineHeight() * 0.05f;
    for (int pass = 0; pass < 2; ++pass)
      for (const gl::GlyphQuad& q : quads) {
        // Pass 0 shifts the shadow to the right and down by a twentieth of the line height and
        // slightly along the label's z. The glyphs follow in pass 1 and cover it, as depth is not
        // written and the order in the batch decides.
        float dx = pass == 0 ? off : 0, dy = pass == 0 ? -off : 0, dz = pass == 0 ? 0.002f : 0;
        Vector3 p0(m * Vector4(q.x0 + dx, q.y0 + dy, dz, 1)),
            p1(m * Vector4(q.x1 + dx, q.y0 + dy, dz, 1));
        Vector3 p2(m * Vector4(q.x1 + dx, q.y1 + dy, dz, 1)),
            p3(m * Vector4(q.x0 + dx, q.y1 + dy, dz, 1));
        // Labels are not lit: bright enough to come out of the tone mapping as painted.
        Vector4 c = pass == 0 ? Vector4(0, 0, 0, q.color.a * 0.6f)
                              : Linear4(q.color) * Vector4(1.8f, 1.8f, 1.8f, 1);
        SpriteVertex a{p0, {q.u0, q.v0}, c}, b{p1, {q.u1, q.v0}, c}, d{p2, {q.u1, q.v1}, c},
            e{p3, {q.u0, q.v1}, c};
        sprites.insert(sprites.end(), {a, b, d, a, d, e});
      }
  }
  if (atlas) {
    glDisable(GL_CULL_FACE);
    FlushSprites(atlas, 0, BlendMode::Alpha, false, v);
    glEnable(GL_CULL_FACE);
  } else {
    sprites.clear();
  }
}

// Draws the flares as additive quads in one batch, after moving each one's shown brightness
// towards its target.
void GlRenderer::Impl::DrawFlares(const CameraView& v) {
  const int mask = v.camera->cullingMask();
  const Matrix4 invView = glm::inverse(v.view);
  const Vector3 camRight(invView[0]), camUp(invView[1]), fwd = v.camera->transform().forward();
  // Unscaled time lets a flare finish fading while the game is paused.
  const float dt = g->world().time().unscaledDeltaTime;
  const float tanHalf = std::tan(v.camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
  for (LensFlare* f : g->flares) {
    // A disabled flare aims at 0, so it fades out instead of vanishing at once. A fade speed of 0
    // jumps straight to the target; a speed of 3 with dt = 0.02 moves by 3 * 0.02 * 4 = 0.24.
    float target = f->enabled() ? f->brightness() : 0.0f;
    float shown = f->fadeSpeed() > 0
                      ? Mathf::MoveTowards(f->shownBrightness(), target,
                                           f->fadeSpeed() * std::max(dt, 1e-3f) * 4.0f)
                      : target;
    f->SetShownBrightness(shown);
    if (shown <= 0.001f || !(mask & (1 << (f->gameObject().layer() & 31)))) continue;
    Vector3 p = f->transform().position();
    Vector3 to = p - v.position;
    // Depth along the view axis, not the straight distance, because that is what perspective
    // divides by. Flares behind the near plane are left out.
    float dist = glm::dot(to, fwd);
    if (dist <= v.camera->nearClipPlane()) continue;
    // Constant size on screen, pulled a little towards the camera so the lamp's own glass does not
    // hide it.
    Vector3 c = p - Vec3::Normalized(to) * std::min(0.25f, dist * 0.5f);
    // The visible height at this depth is 2 * dist * tanHalf, so scaling by it cancels the
    // perspective. With 60 degrees, size 0.1 and brightness 1 the half height is about 0.115 at
    // depth 1 and 1.15 at depth 10, the same on the screen.
    float world = f->size() * 2.0f * dist * tanHalf * std::min(shown, 2.0f);
    Vector4 col = Linear4(f->color());
    col.w = std::min(shown, 1.5f);
    PushQuad(sprites, c, camRight * world * 1.6f, camUp * world, col);
  }
  glDisable(GL_CULL_FACE);
  FlushSprites(0, 2, BlendMode::Additive, false, v);
  glEnable(GL_CULL_FACE);
}

// Draws one camera into the rectangle vp of a framebuffer. Blended things come last because they
// need the finished depth and the background behind them. Each list is uploaded right before it is
// drawn, since all lists share one instance buffer.
void GlRenderer::Impl::RenderCamera(Camera& cam, GLuint fbo, const Rect& vp) {
  queue.BuildView(cam, frame, view);
  ++stats.cameras;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  GLint x = GLint(vp.x), y = GLint(vp.y);
  GLsizei w = std::max<GLsizei>(1, GLsizei(vp.width)), h = std::max<GLsizei>(1, GLsizei(vp.height));
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor; without it a camera with a small rectangle
  // would wipe the whole target.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  const CameraClearFlags clear = cam.clearFlags();
  const bool drawSky = clear == CameraClearFlags::Skybox && g->environment().skybox;
  // A Skybox camera without a skybox falls back to its background colour. With one, only depth is
  // cleared, as the sky fills the pixels that stay open. Nothing keeps both colour and depth.
  if (clear == CameraClearFlags::SolidColor || (clear == CameraClearFlags::Skybox && !drawSky)) {
    Vector3 bg = Linear(cam.backgroundColor());
    glClearColor(bg.x, bg.y, bg.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (clear != CameraClearFlags::Nothing) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // clockwise fronts, as the meshes are built

  // Large occluders go into the depth pre-pass; small props there would only
  // cost vertex work (which software drivers do on this thread).
  occluders.Clear();
  const auto& objs = queue.objects();
  const float nearPlane = std::max(cam.nearClipPlane(), 0.01f);
  const float share = 0.15f;
  for (const DrawItem& it : view.opaque.items) {
    const Bounds& b = objs[it.object].bounds;
    float r = glm::length(b.extents);
    // Distance to the near side of the bounding sphere, held at the near plane so that an object
    // around the camera still counts as large. At 20 away a radius of 3 passes (3 > 17 * 0.15 =
    // 2.55) and a radius of 2 does not (2 < 18 * 0.15 = 2.7).
    float d = std::max(glm::distance(b.center, view.position) - r, nearPlane);
    if (r > d * share) occluders.items.push_back(it);
  }
  // The picked items have no batches yet. Batching comes before the upload because b.first must
  // agree with the order of the matrices.
  queue.Batch(occluders, true);
  Mark(" clear");
  UploadInstances(occluders);
  DepthPrepass(occluders, view);
  // Lets a software rasteriser begin with the depth while this thread prepares the opaque list.
  Flush();
  Mark(" prepass");
  UploadInstances(view.opaque);
  SetLitViewUniforms(view);
  // The surfaces of the pre-pass come again at equal depth, and GL_LESS would reject them.
  glDepthFunc(GL_LEQUAL);
  DrawList(view.opaque, false);
  glDepthFunc(GL_LESS);
  Mark(" opaque");
  if (drawSky) DrawSky(view);
  Mark(" sky");
  if (!view.transparent.items.empty()) {
    UploadInstances(view.transparent);
    DrawList(view.transparent, true);
  }
  Mark(" transparent");
  DrawParticles(view);
  DrawLines(view);
  DrawTexts(view);
  DrawFlares(view);
  Mark(" sprites");
  stats.visibleObjects +=
      int(view.opaque.items.size() + view.transparent.items.size() + view.special.size());
  glDisable(GL_SCISSOR_TEST);
}

// Takes the scene target to the window: resolve, extract the bright parts at a quarter of the
// size, blur them twice and combine both. Each step is one triangle over the whole target. It ends
// with framebuffer 0 bound.
void GlRenderer::Impl::PostProcess(int sw, int sh) {
  RenderTarget& s = scene;
  if (s.samples > 0) {
    // Multisampled renderbuffers cannot be sampled as a texture, so the blit averages them into
    // s.color. Such a resolve needs source and target rectangles of the same size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao);
  const bool useBloom = g->quality().bloom;
  if (useBloom) {
    // A scene of 1920 x 1080 gets bloom targets of 480 x 270, a sixteenth of the pixels.
    int bw = std::max(1, sw / 4), bh = std::max(1, sh / 4);
    EnsureTarget(bloom[0], bw, bh, 0, false);
    EnsureTarget(bloom[1], bw, bh, 0, false);
    glViewport(0, 0, bw, bh);
    glBindFramebuffer(GL_FRAMEBUFFER, bloom[0].fbo);
    bright.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.color);
    glUniform1i(bright.Loc("u_src"), 0);
    glUniform2f(bright.Loc("u_texel"), 1.0f / bw, 1.0f / bh);
    glUniform1f(bright.Loc("u_threshold"), 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    blur.Use();
    glUniform1i(blur.Loc("u_src"), 0);
    // Each pass blurs sideways into bloom[1] and then vertically back into bloom[0], so the result
    // ends in bloom[0] for the composite. The second pass steps 2.5 times as far and widens the
    // glow at the same cost.
    for (int pass = 0; pass < 2; ++pass) {
      float spread = pass == 0 ? 1.0f : 2.5f;
      glBindFramebuffer(GL_FRAMEBUFFER, bloom[1].fbo);
      glBindTexture(GL_TEXTURE_2D, bloom[0].color);
      glUniform2f(blur.Loc("u_step"), spread / bw, 0);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindFramebuffer(GL_FRAMEBUFFER, bloom[0].fbo);
      glBindTexture(GL_TEXTURE_2D, bloom[1].color);
      glUniform2f(blur.Loc("u_step"), 0, spread / bh);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // One draw for the bright parts and two for each of the two blur passes.
    stats.drawCalls += 5;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowW, windowH);
  composite.Use();
  glActiveTexture(GL_TEXTURE1);
  // Without bloom the sampler still needs a valid texture; the white one is bound and given a
  // strength of 0.
  glBindTexture(GL_TEXTURE_2D, useBloom ? bloom[0].color : whiteTex);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.color);
  glUniform1i(composite.Loc("u_scene"), 0);
  glUniform1i(composite.Loc("u_bloom"), 1);
  glUniform1f(composite.Loc("u_bloomStrength"), useBloom ? 0.6f : 0.0f);
  glUniform1f(composite.Loc("u_exposure"), 1.0f);
  glUniform2f(composite.Loc("u_uvScale"), 1.0f, 1.0f);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Runs one frame. Releases come before any upload, Gather before the shadow map and the cameras
// that read its objects, and the overlay last, over the finished picture.
void GlRenderer::Impl::Frame(World& world) {
  PassTimer timer;
  this->timer = &timer;
  g = &world.Get<Graphics>();
  frame = g->frame();
  time += world.time().deltaTime;
  stats = RenderStats{};
  ProcessReleases();
  queue.Gather(*g);

  std::vector<Camera*> cams;
  for (Camera* c : g->cameras)
    if (c->enabled()) cams.push_back(c);
  // Render textures first (mirrors feed materials of the main view), then by depth.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    // Cameras with a target texture come first and then lower depth before higher; the stable sort
    // keeps the listed order for equal depths.
    bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
    if (ta != tb) return ta;
    return a->depth() < b->depth();
  });
  // Without a main camera the first enabled one that draws to the window takes its part for
  // shadows, level of detail and background.
  Camera* mainCam = Camera::main();
  if (!mainCam)
    for (Camera* c : cams)
      if (!c->targetTexture()) {
        mainCam = c;
        break;
      }
  SetupEnvironment(mainCam);
  if (mainCam) queue.ApplyLod(mainCam->transform().position());
  // Nothing 3D reaches the window (menus): no shadow, scene target or post pass.
  bool windowCamera = false;
  for (Camera* c : cams)
    if (!c->targetTexture() && (!c->manualRender() || c->DueOnFrame(frame))) windowCamera = true;
  const float scale = g->renderScale();
  // A scale of 0.75 on a window of 1280 x 720 gives a scene of 960 x 540; neither side drops below
  // 1.
  const int sw = std::max(1, int(windowW * scale)), sh = std::max(1, int(windowH * scale));
  // A software rasteriser (or a quality without bloom and anti-aliasing) draws
  // the scene straight into the window, tone-mapped in the lit shader; a
  // reduced render scale goes through one 8-bit target and a stretch blit.
  direct = software || (!g->quality().bloom && g->quality().antiAliasing == 0);
  Light* sun = g->sun();
  // The map is fitted round the main camera's view, so there is no shadow without one, nor when
  // the sun's strength or intensity is 0.
  shadowOn = windowCamera && mainCam && sun && sun->shadows() != LightShadows::None &&
             g->shadows() != ShadowQuality::Disable && sun->shadowStrength() > 0 &&
             sun->intensity() > 0;
  softShadows =
      shadowOn && g->shadows() == ShadowQuality::All && sun->shadows() == LightShadows::Soft;
  timer.Mark("gather");
  if (shadowOn) RenderShadowMap(*mainCam, *sun);
  timer.Mark("shadow");

  GLuint sceneFbo = 0;
  const bool scaled = sw != windowW || sh != windowH;
  // The scene target is given back when no camera draws to the window, or when a direct frame has
  // the window's own size; EnsureTarget makes it again when it is needed.
  if (!windowCamera) {
    DeleteTarget(scene);
  } else if (direct) {
    if (scaled) {
      EnsureTarget(scene, sw, sh, 0, true, GL_RGBA8);
      sceneFbo = scene.fbo;
    } else {
      DeleteTarget(scene);
    }
  } else {
    // Never multisample on a software rasteriser: it multiplies the pixel work.
    const int samples = software ? 0 : g->quality().antiAliasing;
    EnsureTarget(scene, sw, sh, samples, true);
    // Framebuffer 0 is the window, so a sceneFbo left at 0 means drawing straight into it.
    sceneFbo = scene.samples > 0 ? scene.msFbo : scene.fbo;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  if (sceneFbo)
    glViewport(0, 0, sw, sh);
  else
    glViewport(0, 0, windowW, windowH);
  // The whole target is cleared here, because cameras clear only their own rectangles and may
  // leave gaps between them; the scissor would limit this clear too.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Size that the camera rectangles are fractions of: with vw = 960, an x and a width of 0.5 give
  // the right half, from 480 on and 480 wide.
  const int vw = sceneFbo || !direct ? sw : windowW, vh = sceneFbo || !direct ? sh : windowH;
  for (Camera* cam : cams) {
    if (RenderTexture* rt = cam->targetTexture()) {
      if (!cam->DueOnFrame(frame)) continue;
      RenderTarget t = EnsureRenderTexture(*rt);
      Rect r = cam->pixelRect();
      // Set only while this camera draws, so that a mirror can be sampled by the cameras after it.
      drawingInto = rt;
      RenderCamera(*cam, t.fbo, r);
      drawingInto = nullptr;
      rt->MarkRendered();
      cam->RenderDone();
    } else {
      if (cam->manualRender() && !cam->DueOnFrame(frame)) continue;
      cam->RenderDone();
      Rect r = cam->rect();
      Rect px{Mathf::Clamp01(r.x) * vw, Mathf::Clamp01(r.y) * vh, Mathf::Clamp01(r.width) * vw,
              Mathf::Clamp01(r.height) * vh};
      RenderCamera(*cam, sceneFbo, px);
    }
  }
  timer.Mark("cameras");
  // Three outcomes: the full path goes through PostProcess, a direct frame at reduced scale is
  // copied from its target, and a direct frame at full size is already in the window.
  if (windowCamera && !direct) {
    PostProcess(sw, sh);
  } else if (sceneFbo) {
    // Stretched onto the window by one textured triangle (software
    // rasterisers scale blits far more slowly than they sample).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW, windowH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    copy.Use();
    glUniform1i(copy.Loc("u_src"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowW, windowH);
  timer.Mark("post");
  // The overlay starts from a known state: the window bound at its full size, without scissor or
  // depth test.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  if (overlay) overlay(windowW, windowH);
  timer.Mark("ui");
  if (timer.on)
    timer.extra =
        " | draws " + std::to_string(stats.drawCalls) + " tris " + std::to_string(stats.triangles);
  // The timer lives on Frame's stack, so the pointer must not outlast the call.
  this->timer = nullptr;
  stats.culledObjects = int(queue.objects().size()) - stats.visibleObjects;
  g->stats() = stats;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  if (impl_->ready) impl_->Release();
}

bool GlRenderer::Init(std::string* error) { return impl_->Init(error); }
bool GlRenderer::initialized() const { return impl_->ready; }
bool GlRenderer::gles() const { return impl_->isGles; }
const std::string& GlRenderer::rendererName() const { return impl_->rendererName; }
bool GlRenderer::softwareRenderer() const { return impl_->software; }
// A minimised window can report 0; sizes of at least 1 keep viewports and scaled targets valid.
void GlRenderer::SetWindowSize(int width, int height) {
  impl_->windowW = std::max(1, width);
  impl_->windowH = std::max(1, height);
}
// Replaces any earlier overlay. Frame tests it before the call, so an empty function switches it
// off.
void GlRenderer::SetOverlay(std::function<void(int, int)> overlay) {
  impl_->overlay = std::move(overlay);
}
const RenderStats& GlRenderer::lastStats() const { return impl_->stats; }
// May upload the texture on the active unit, so the context must be current.
uint32_t GlRenderer::TextureHandle(Texture* texture) {
  return impl_->ready ? impl_->TextureId(texture) : 0;
}

void GlRenderer::RenderFrame(World& world) {
  if (!impl_->ready) return;
  impl_->Frame(world);
}

// Joins the same pieces that Build joins (prefix, defines and body), so the sources can be
// compiled without a renderer; no GL call is made. A new program has to be added to this list by
// hand.
std::vector<GlRenderer::ShaderSource> GlRenderer::AllShaderSources(bool gles) {
  // The 3 in each count field stands for four lights and four projectors, the longest loops a
  // variant can have.
  const uint32_t kAll = kShadowSoft | kLights | kProjectors | (3u << kFogShift) | kGlossy |
                        kEmissive | kToneMap | 3u << kLightCountShift | 3u << kProjCountShift;
  const std::string head = gl::GlslPrefix(gles ? gl::GlslDialect::Es300 : gl::GlslDialect::Core330);
  return {
      {"lit (plain)", head + LitDefines(0) + gl::kLitVertex,
       head + LitDefines(0) + gl::kLitFragment},
      {"lit (everything)", head + LitDefines(kAll) + gl::kLitVertex,
       head + LitDefines(kAll) + gl::kLitFragment},
      {"lit (lights per vertex)",
       head + LitDefines(kLights | kVertexLit | kProjectors) + gl::kLitVertex,
       head + LitDefines(kLights | kVertexLit | kProjectors) + gl::kLitFragment},
      {"lit (baked shade)",
       head + LitDefines(kBakedShadow | kLights | (1u << kFogShift)) + gl::kLitVertex,
       head + LitDefines(kBakedShadow | kLights | (1u << kFogShift)) + gl::kLitFragment},
      {"lit (unlit, hard shadows)", head + LitDefines(kUnlit | kShadowHard) + gl::kLitVertex,
       head + LitDefines(kUnlit | kShadowHard) + gl::kLitFragment},
      {"depth", head + gl::kDepthVertex, head + gl::kDepthFragment},
      {"sky", head + "#define TONEMAP 0\n" + gl::kSkyVertex,
       head + "#define TONEMAP 0\n" + gl::kSkyFragment},
      {"sky (direct)", head + "#define TONEMAP 1\n" + gl::kSkyVertex,
       head + "#define TONEMAP 1\n" + gl::kSkyFragment},
      {"sprite", head + "#define TONEMAP 0\n" + gl::kSpriteVertex,
       head + "#define TONEMAP 0\n" + gl::kSpriteFragment},
      {"sprite (direct)", head + "#define TONEMAP 1\n" + gl::kSpriteVertex,
       head + "#define TONEMAP 1\n" + gl::kSpriteFragment},
      {"bright", head + gl::kPostVertex, head + gl::kBrightFragment},
      {"copy", head + gl::kPostVertex, head + gl::kCopyFragment},
      {"blur", head + gl::kPostVertex, head + gl::kBlurFragment},
      {"composite", head + gl::kPostVertex, head + gl::kCompositeFragment},
  };
}

}  // namespace ronda
