/*
 * Stores a material as a list of properties keyed by integer ids, plus state derived from its
 * shader's name. Names become ids through one shared table, which the name-based methods consult
 * before Find or Slot. SetShader picks a ShaderKind and makes sure that kind's properties exist.
 * Setters write through Slot, which adds what is absent, while getters use Find and fall back to
 * fixed values. Property, shader and keyword changes raise version_.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/render/texture.h"

namespace ronda {
namespace {

struct Names {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
};

// A function-local static exists from its first use, so ids can be asked for during static
// initialisation, as the constants below do, whatever the order of the source files.
Names& NameTable() {
  static Names n;
  return n;
}

std::atomic<uint32_t> g_nextMaterial{1};

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The order of the tests matters: "Unlit/Transparent" also ends in "Transparent", so Unlit must be
// tried before the standard transparent case. Matching is case-sensitive, and an unknown name
// becomes Standard.
ShaderKind KindOf(std::string_view name) {
  if (name.find("Skybox") != std::string_view::npos) return ShaderKind::Skybox;
  if (name.find("Particles") != std::string_view::npos)
    return name.find("Additive") != std::string_view::npos ? ShaderKind::ParticlesAdditive
                                                           : ShaderKind::ParticlesAlpha;
  if (name.find("Projector") != std::string_view::npos)
    return name.find("Multiply") != std::string_view::npos ? ShaderKind::ProjectorMultiply
                                                           : ShaderKind::ProjectorLight;
  if (name.find("Unlit") != std::string_view::npos)
    return EndsWith(name, "Transparent") ? ShaderKind::UnlitTransparent : ShaderKind::Unlit;
  if (EndsWith(name, "Transparent") || name.find("Glass") != std::string_view::npos)
    return ShaderKind::StandardTransparent;
  return ShaderKind::Standard;
}

}  // namespace

// Ids count up from 1 and stay fixed for the run. One lock covers lookup and insert, so two
// threads cannot number the same name twice. An unknown name is added even when a getter asks for
// it.
int Material::PropertyToID(std::string_view name) {
  Names& n = NameTable();
  std::lock_guard lock(n.mutex);
  auto it = n.ids.find(std::string(name));
  if (it != n.ids.end()) return it->second;
  int id = int(n.ids.size()) + 1;
  n.ids.emplace(std::string(name), id);
  return id;
}

const int Material::kColor = Material::PropertyToID("_Color");
const int Material::kMainTex = Material::PropertyToID("_MainTex");
const int Material::kEmission = Material::PropertyToID("_Emission");
const int Material::kIntensity = Material::PropertyToID("_Intensity");
const int Material::kTintColor = Material::PropertyToID("_TintColor");
const int Material::kTint = Material::PropertyToID("_Tint");
const int Material::kExposure = Material::PropertyToID("_Exposure");
const int Material::kGlossiness = Material::PropertyToID("_Glossiness");
const int Material::kMetallic = Material::PropertyToID("_Metallic");
const int Material::kNightColor = Material::PropertyToID("_NightColor");
const int Material::kEmissionMap = Material::PropertyToID("_EmissionMap");
const int Material::kSunSize = Material::PropertyToID("_SunSize");
const int Material::kSkyTop = Material::PropertyToID("_SkyTop");
const int Material::kSkyHorizon = Material::PropertyToID("_SkyHorizon");
const int Material::kGroundColor = Material::PropertyToID("_GroundColor");
const int Material::kCutoff = Material::PropertyToID("_Cutoff");
const int Material::kCull = Material::PropertyToID("_Cull");
const int Material::kEmissionColor = Material::PropertyToID("_EmissionColor");

Material::Material(std::string_view shader) : id_(g_nextMaterial++) { SetShader(shader); }

// The copy has its own property values but shares the textures, as only the shared_ptrs are
// copied. It takes a new id and does not carry version_ over.
Material::Material(const Material& o)
    : name_(o.name_ + " (Instance)"),
      shaderName_(o.shaderName_),
      kind_(o.kind_),
      renderQueue_(o.renderQueue_),
      props_(o.props_),
      keywords_(o.keywords_),
      night_(o.night_),
      vertexLights_(o.vertexLights_),
      bakedShadows_(o.bakedShadows_),
      id_(g_nextMaterial++) {}

Material::~Material() = default;

std::shared_ptr<Material> Material::Create(std::string_view shader) {
  return std::make_shared<Material>(shader);
}

// Leaves the type and value of a property that is already there, so a _Color set to red stays red
// when the shader changes. The default reaches only ids not yet in props_.
void Material::Declare(int id, Type type, Vector4 value) {
  if (Property* p = Find(id)) {
    p->declared = true;
    return;
  }
  props_.push_back({id, type, true, value, Vector4(1, 1, 0, 0), nullptr});
}

void Material::SetShader(std::string_view shader) {
  shaderName_ = std::string(shader);
  kind_ = KindOf(shader);
  // Properties the new kind lacks stay stored with declared false, and keep their old values if a
  // later shader declares them again.
  for (auto& p : props_) p.declared = false;
  const Vector4 white(1, 1, 1, 1);
  switch (kind_) {
    case ShaderKind::Standard:
    case ShaderKind::StandardTransparent:
      Declare(kColor, Type::Color, white);
      Declare(kMainTex, Type::Texture, white);
      Declare(kEmission, Type::Float, Vector4(0, 0, 0, 0));
      Declare(kEmissionColor, Type::Color, Vector4(1, 1, 1, 1));
      Declare(kIntensity, Type::Float, Vector4(1, 0, 0, 0));
      Declare(kEmissionMap, Type::Texture, white);
      Declare(kNightColor, Type::Color, Vector4(1.0f, 0.78f, 0.45f, 1));
      Declare(kGlossiness, Type::Float, Vector4(0.3f, 0, 0, 0));
      Declare(kMetallic, Type::Float, Vector4(0, 0, 0, 0));
      break;
    case ShaderKind::Unlit:
    case ShaderKind::UnlitTransparent:
      Declare(kColor, Type::Color, white);
      Declare(kMainTex, Type::Texture, white);
      break;
    case ShaderKind::ParticlesAdditive:
    case ShaderKind::ParticlesAlpha:
      Declare(kTintColor, Type::Color, Vector4(0.5f, 0.5f, 0.5f, 0.5f));
      Declare(kMainTex, Type::Texture, white);
      break;
    case ShaderKind::Skybox:
      Declare(kTint, Type::Color, Vector4(0.5f, 0.5f, 0.5f, 1));
      Declare(kExposure, Type::Float, Vector4(1.3f, 0, 0, 0));
      Declare(kSunSize, Type::Float, Vector4(0.04f, 0, 0, 0));
      Declare(kSkyTop, Type::Color, Vector4(0.16f, 0.37f, 0.78f, 1));
      Declare(kSkyHorizon, Type::Color, Vector4(0.62f, 0.76f, 0.91f, 1));
      Declare(kGroundColor, Type::Color, Vector4(0.36f, 0.34f, 0.32f, 1));
      Declare(PropertyToID("_CloudCover"), Type::Float, Vector4(0, 0, 0, 0));
      break;
    case ShaderKind::ProjectorLight:
    case ShaderKind::ProjectorMultiply:
      Declare(kColor, Type::Color,
              kind_ == ShaderKind::ProjectorLight ? Vector4(1, 0.95f, 0.85f, 1)
                                                  : Vector4(0, 0, 0, 0.6f));
      Declare(kIntensity, Type::Float, Vector4(1, 0, 0, 0));
      Declare(kMainTex, Type::Texture, white);
      break;
  }
  const bool transparent =
      kind_ == ShaderKind::StandardTransparent || kind_ == ShaderKind::UnlitTransparent ||
      kind_ == ShaderKind::ParticlesAdditive || kind_ == ShaderKind::ParticlesAlpha;
  // Recomputed on every shader change, so an earlier queue number is replaced.
  renderQueue_ = kind_ == ShaderKind::Skybox ? 1000 : transparent ? 3000 : 2000;
  ++version_;
}

BlendMode Material::blendMode() const {
  switch (kind_) {
    case ShaderKind::StandardTransparent:
    case ShaderKind::UnlitTransparent:
    case ShaderKind::ParticlesAlpha:
      return BlendMode::Alpha;
    case ShaderKind::ParticlesAdditive:
    case ShaderKind::ProjectorLight:
      return BlendMode::Additive;
    case ShaderKind::ProjectorMultiply:
      return BlendMode::Multiply;
    default:
      return BlendMode::Opaque;
  }
}

// The pointer is good only until props_ grows, as push_back may move the elements.
Material::Property* Material::Find(int id) {
  for (auto& p : props_)
    if (p.id == id) return &p;
  return nullptr;
}

const Material::Property* Material::Find(int id) const {
  for (const auto& p : props_)
    if (p.id == id) return &p;
  return nullptr;
}

// Prepares a write: raises version_ even if the value ends up the same, and retypes an existing
// property to suit the caller. A new one starts undeclared, with texture scale 1 and offset 0. Use
// the reference at once, since the next added property may move it.
Material::Property& Material::Slot(int id, Type type) {
  ++version_;
  if (Property* p = Find(id)) {
    p->type = type;
    return *p;
  }
  props_.push_back({id, type, false, Vector4(0), Vector4(1, 1, 0, 0), nullptr});
  return props_.back();
}

void Material::SetColor(int id, const Color& c) {
  Slot(id, Type::Color).value = {c.r, c.g, c.b, c.a};
}

// A float is spread over all four channels, so 0.5 reads as (0.5, 0.5, 0.5, 0.5). Absent and
// texture properties give transparent black.
Color Material::GetColor(int id) const {
  const Property* p = Find(id);
  if (!p || p->type == Type::Texture) return Color(0, 0, 0, 0);
  if (p->type == Type::Float) return Color(p->value.x, p->value.x, p->value.x, p->value.x);
  return {p->value.x, p->value.y, p->value.z, p->value.w};
}

void Material::SetFloat(int id, float v) { Slot(id, Type::Float).value = Vector4(v, 0, 0, 0); }

// For a colour this is the red channel.
float Material::GetFloat(int id) const {
  const Property* p = Find(id);
  return p && p->type != Type::Texture ? p->value.x : 0.0f;
}

void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
  Slot(id, Type::Texture).texture = std::move(t);
}

Texture* Material::GetTexture(int id) const {
  const Property* p = Find(id);
  return p ? p->texture.get() : nullptr;
}

std::shared_ptr<Texture> Material::GetTextureShared(std::string_view name) const {
  const Property* p = Find(PropertyToID(name));
  return p ? p->texture : nullptr;
}

// st holds the scale in xy and the offset in zw, so each setter leaves the other half alone. The
// property becomes a texture one even if no texture has been assigned.
void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  Property& p = Slot(PropertyToID(name), Type::Texture);
  p.st.z = offset.x;
  p.st.w = offset.y;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const Property* p = Find(PropertyToID(name));
  return p ? Vector2(p->st.z, p->st.w) : Vector2(0, 0);
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  Property& p = Slot(PropertyToID(name), Type::Texture);
  p.st.x = scale.x;
  p.st.y = scale.y;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  const Property* p = Find(PropertyToID(name));
  return p ? Vector2(p->st.x, p->st.y) : Vector2(1, 1);
}

// Accepts two forms. After SetColor on _Emission, that colour is used as it is, with _Intensity as
// strength. Otherwise _Emission is a number and the colour is _EmissionColor times _Color:
// _Emission 2 and _Intensity 0.5 give strength 1. Negative factors count as 0.
void Material::Emission(Color& color, float& strength) const {
  const Property* e = Find(kEmission);
  const float intensity = std::max(0.0f, GetFloat(kIntensity));
  if (e && e->type == Type::Color) {
    color = {e->value.x, e->value.y, e->value.z, 1};
    strength = intensity;
    return;
  }
  const Color tint = GetColor(kEmissionColor), base = GetColor(kColor);
  color = {tint.r * base.r, tint.g * base.g, tint.b * base.b, 1};
  strength = std::max(0.0f, e ? e->value.x : 0.0f) * intensity;
}

// True also for properties that a setter added or an earlier shader left behind; declared is not
// checked.
bool Material::HasProperty(std::string_view name) const {
  const Property* p = Find(PropertyToID(name));
  return p != nullptr;
}

// The early return keeps each keyword in the list once, which is why DisableKeyword can erase a
// single match, and leaves version_ alone when nothing changes.
void Material::EnableKeyword(std::string_view keyword) {
  if (IsKeywordEnabled(keyword)) return;
  keywords_.emplace_back(keyword);
  // The three flags mirror the list, so they must be refreshed after each change to it.
  night_ = IsKeywordEnabled("NIGHT_ON");
  vertexLights_ = IsKeywordEnabled("VERTEX_LIGHTS");
  bakedShadows_ = IsKeywordEnabled("BAKED_SHADOWS");
  ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
  if (it == keywords_.end()) return;
  keywords_.erase(it);
  night_ = IsKeywordEnabled("NIGHT_ON");
  vertexLights_ = IsKeywordEnabled("VERTEX_LIGHTS");
  bakedShadows_ = IsKeywordEnabled("BAKED_SHADOWS");
  ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace ronda
