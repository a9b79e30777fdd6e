#pragma once
// Materials: a shader and its named properties (colours, floats, textures
// with offset and scale) and keywords, set by name as game code does:
//
//   mat->SetColor("_Color", Color::Red());
//   mat->SetFloat("_Intensity", 8);
//   mat->SetTexture("_MainTex", livery);
//   mat->EnableKeyword("NIGHT_ON");
//
// Shaders: "Standard" (lit; "_Color", "_MainTex", "_Glossiness", "_Metallic";
// lamps glow in "_EmissionColor" x "_Color" at "_Emission" x "_Intensity",
// both floats; with "NIGHT_ON" the "_EmissionMap" glows in "_NightColor"),
// "Standard/Transparent", "Unlit", "Unlit/Transparent",
// "Particles/Additive" and "Particles/Alpha Blended" ("_TintColor"),
// "Skybox/Procedural" ("_Tint", "_Exposure", "_SunSize", "_SkyTop",
// "_SkyHorizon", "_GroundColor", "_CloudCover" 0..1), "Projector/Light" and "Projector/Multiply"
// ("_Color", "_Intensity").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

class Texture;

enum class ShaderKind : uint8_t {
  Standard,
  StandardTransparent,
  Unlit,
  UnlitTransparent,
  ParticlesAdditive,
  ParticlesAlpha,
  Skybox,
  ProjectorLight,
  ProjectorMultiply,
};

enum class BlendMode : uint8_t { Opaque, Alpha, Additive, Multiply };

class Material {
 public:
  explicit Material(std::string_view shader = "Standard");
  Material(const Material& other);
  Material& operator=(const Material&) = delete;
  ~Material();

  static std::shared_ptr<Material> Create(std::string_view shader = "Standard");
  /// A copy (renderers make one the first time game code asks for `material()`).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  /// Interned property name, for hot loops.
  static int PropertyToID(std::string_view name);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& shaderName() const { return shaderName_; }
  ShaderKind shader() const { return kind_; }
  /// Switches shader; properties the new one declares get its defaults when unset.
  void SetShader(std::string_view shader);
  BlendMode blendMode() const;
  /// Draw order: opaque 2000, transparent 3000; lower first.
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int q) { renderQueue_ = q; }

  void SetColor(std::string_view name, const Color& c) { SetColor(PropertyToID(name), c); }
  void SetColor(int id, const Color& c);
  /// The colour, or black when unset and not declared.
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
  Color GetColor(int id) const;
  void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
  void SetFloat(int id, float v);
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
  float GetFloat(int id) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    SetTexture(PropertyToID(name), std::move(t));
  }
  void SetTexture(int id, std::shared_ptr<Texture> t);
  Texture* GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }
  Texture* GetTexture(int id) const;
  std::shared_ptr<Texture> GetTextureShared(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  // The usual shorthands.
  Color color() const { return GetColor(kColor); }
  void SetColor(const Color& c) { SetColor(kColor, c); }
  Texture* mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

  /// The glow: colour and strength ("_EmissionColor" x "_Color", "_Emission" x
  /// "_Intensity"). A colour set under "_Emission" glows as it is.
  void Emission(Color& color, float& strength) const;
  /// Faces drawn: "_Cull" 0 draws both sides, 2 (the default) only fronts.
  bool doubleSided() const { return GetFloat(kCull) == 0.0f && HasProperty("_Cull"); }

  /// Unique per material object; renderers sort and batch by it.
  uint32_t id() const { return id_; }
  /// Bumped on every change.
  uint64_t version() const { return version_; }
  bool nightOn() const { return night_; }
  /// Keyword "VERTEX_LIGHTS": on a software rasteriser the spot and point
  /// lights are worked out per vertex (matt, finely tessellated surfaces only;
  /// such materials lose their highlight there).
  bool vertexLights() const { return vertexLights_; }
  /// Keyword "BAKED_SHADOWS": the vertex colour's alpha is the sun's
  /// visibility (opaque materials only) when no shadow map is drawn.
  bool bakedShadows() const { return bakedShadows_; }

  // Well-known property ids.
  static const int kColor, kMainTex, kEmission, kIntensity, kTintColor, kTint, kExposure,
      kGlossiness, kMetallic, kNightColor, kEmissionMap, kSunSize, kSkyTop, kSkyHorizon,
      kGroundColor, kCutoff, kCull, kEmissionColor;

 private:
  enum class Type : uint8_t { Float, Color, Texture };
  struct Property {
    int id;
    Type type;
    bool declared;  // by the shader (HasProperty), as opposed to only set
    Vector4 value;  // colour rgba or float in x
    Vector4 st;     // texture scale xy, offset zw
    std::shared_ptr<Texture> texture;
  };
  Property* Find(int id);
  const Property* Find(int id) const;
  Property& Slot(int id, Type type);
  void Declare(int id, Type type, Vector4 value);

  std::string name_;
  std::string shaderName_;
  ShaderKind kind_ = ShaderKind::Standard;
  int renderQueue_ = 2000;
  std::vector<Property> props_;
  std::vector<std::string> keywords_;
  bool night_ = false;
  bool vertexLights_ = false;
  bool bakedShadows_ = false;
  uint32_t id_;
  uint64_t version_ = 1;
};

}  // namespace ronda
