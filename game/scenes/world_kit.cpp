/*
 * Assembles scene pieces from four shared meshes and a cache of materials and textures. Object
 * makes a bare node, Put gives it a mesh and material, and Building, Tree and StreetLamp are
 * composed of Put calls. Materials sit in one map, keyed by texture and tiling or by a fixed name,
 * so pieces that look alike share one instance and a change to it shows on all of them. The night
 * flag is read at construction and steers sky, windows and lamp glass as they are built; changing
 * it later leaves existing materials as they are.
 */
#include "game/scenes/world_kit.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_resources.h"

namespace ronda {

// Cylinder and sphere have radius 0.5 and the cylinder height 1, so like the unit box they measure
// 1 across and the scale given to Put reads directly as a size in metres.
WorldKit::WorldKit(World& w)
    : world(w),
      night(Graphics::StartAtNight()),
      box(Mesh::Box()),
      cylinder(Mesh::Cylinder(0.5f, 1.0f, 12)),
      sphere(Mesh::Sphere(0.5f, 12, 8)),
      cone(Mesh::Sphere(0.5f, 4, 2)) {}

GameObject* WorldKit::Object(const std::string& name, Transform* parent, Vector3 pos) {
  GameObject* go = world.CreateGameObject(name, parent);
  go->transform().SetLocalPosition(pos);
  return go;
}

// Position, angles and scale are local to the parent. The renderer is returned so callers can go
// on to add a collider or switch its shadows off.
MeshRenderer* WorldKit::Put(const std::string& name, std::shared_ptr<Mesh> mesh,
                            std::shared_ptr<Material> mat, Vector3 pos, Vector3 scale,
                            Vector3 euler, Transform* parent) {
  GameObject* go = Object(name, parent, pos);
  go->transform().SetLocalEulerAngles(euler);
  go->transform().SetLocalScale(scale);
  return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}

MeshRenderer* WorldKit::Solid(const std::string& name, std::shared_ptr<Material> mat, Vector3 pos,
                              Vector3 scale, Transform* parent) {
  MeshRenderer* r = Put(name, box, std::move(mat), pos, scale, Vec3::zero, parent);
  r->gameObject().AddComponent<BoxCollider>();  // unit box, scaled with the object
  return r;
}

// Makes a new material on every call; sharing is up to callers, which store the result in
// materials_.
std::shared_ptr<Material> WorldKit::Lit(Color c, float gloss, float metal) {
  auto m = Material::Create("Standard");
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  m->SetFloat("_Metallic", metal);
  return m;
}

std::shared_ptr<Material> WorldKit::Lamp(Color glass, Color glow, float intensity) {
  auto m = Lit(glass, 0.8f);
  m->SetColor("_EmissionColor", glow);
  m->SetFloat("_Emission", 1);
  m->SetFloat("_Intensity", intensity);
  return m;
}

std::shared_ptr<Material> WorldKit::Textured(const std::string& texture, Vector2 tiling,
                                             float gloss) {
  std::string key = texture + "@" + std::to_string(tiling.x) + "x" + std::to_string(tiling.y);
  auto it = materials_.find(key);
  if (it != materials_.end()) return it->second;
  auto m = Lit(Color(1, 1, 1), gloss);
  // One picture per name, however many tilings use it.
  auto& cached = textures_[texture];
  // A failed load leaves a null entry, so another tiling of the same name tries the load again.
  if (!cached) {
    cached = LoadTextureResource("Textures/Environment/" + texture);
    if (cached) cached->SetGpuOnly(true);  // scenery: nothing reads it back
  }
  if (auto t = cached) {
    t->SetWrapMode(TextureWrapMode::Repeat);
    m->SetMainTexture(t);
  } else {
    // This grey material is cached below too, so a later call with the same key gets it back
    // without a new load.
    m->SetColor(Color(0.55f, 0.55f, 0.55f));
  }
  m->SetTextureScale("_MainTex", tiling);
  materials_[key] = m;
  return m;
}

void WorldKit::SkyAndSun() {
  auto sky = Material::Create("Skybox/Procedural");
  GameObject* sunGo = Object("Sun");
  auto* sun = sunGo->AddComponent<Light>(LightType::Directional);
  sun->SetShadows(LightShadows::Soft);
  // Both branches set the same group of values, so neither mood depends on what was set before. A
  // setting added to one branch has to go into the other as well. At night the directional light
  // stays on as a dim, bluish one with faint shadows.
  if (night) {
    sky->SetColor("_Tint", Color(0.32f, 0.38f, 0.62f));
    sky->SetFloat("_Exposure", 0.1f);
    sunGo->transform().SetEulerAngles({38, 140, 0});
    sun->SetColor(Color(0.55f, 0.65f, 1.0f));
    sun->SetIntensity(0.2f);
    sun->SetShadowStrength(0.2f);
    RenderSettings::SetAmbientLight(Color(0.16f, 0.19f, 0.3f));
    RenderSettings::SetFogColor(Color(0.05f, 0.06f, 0.1f));
  } else {
    sky->SetColor("_Tint", Color(0.5f, 0.5f, 0.5f));
    sky->SetFloat("_Exposure", 1.15f);
    sunGo->transform().SetEulerAngles({42, 320, 0});
    sun->SetColor(Color(1.0f, 0.94f, 0.84f));
    sun->SetIntensity(1.5f);
    sun->SetShadowStrength(0.85f);
    RenderSettings::SetAmbientLight(Color(0.46f, 0.5f, 0.6f));
    RenderSettings::SetFogColor(Color(0.72f, 0.8f, 0.88f));
  }
  RenderSettings::SetSkybox(sky);
  RenderSettings::SetSun(sun);
  RenderSettings::SetFog(true);
  RenderSettings::SetFogDensity(0.004f);
}

Camera* WorldKit::MainCamera(const std::string& name) {
  GameObject* go = Object(name);
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  cam->SetFieldOfView(55);
  cam->SetNearClipPlane(0.2f);
  cam->SetFarClipPlane(500);
  return cam;
}

// Tiling is rounded to whole repeats, at least one, so a facade is not cut off mid-picture: 30 m
// wide gives 2.5, rounded to 3, and 20 m high gives 1.67, rounded to 2. Width comes from x alone,
// so the z sides show the same number of repeats.
void WorldKit::Building(const std::string& name, Vector3 pos, Vector3 size,
                        const std::string& facade, bool collide) {
  // One facade repeat is about 12 m wide and 12 m high.
  Vector2 tiling{std::max(1.0f, std::round(size.x / 12.0f)),
                 std::max(1.0f, std::round(size.y / 12.0f))};
  auto wall = Textured(facade, tiling, 0.25f);
  // Lit windows for the night; a day/night cycle switches the keyword.
  if (!wall->GetTexture(Material::kEmissionMap)) {
    // One picture per facade, however many tilings use it.
    auto& lit = textures_[facade + "_night"];
    if (!lit) {
      lit = LoadTextureResource("Textures/Environment/" + facade + "_night");
      if (lit) lit->SetGpuOnly(true);
    }
    // The wall material is shared, so this runs for the first building of a facade and tiling;
    // later ones find the emission map in place and skip it. Without a night picture the wall
    // simply stays unlit.
    if (lit) {
      wall->SetTexture("_EmissionMap", lit);
      wall->SetColor("_NightColor", Color(1, 0.9f, 0.75f));
      if (night) wall->EnableKeyword("NIGHT_ON");
    }
  }
  // The box is centred on its own origin, so raising it by half its height puts the base at pos.
  MeshRenderer* body = Put(name, box, wall, pos + Vector3(0, size.y * 0.5f, 0), size);
  if (collide) body->gameObject().AddComponent<BoxCollider>();
  auto roof = Textured("concrete", {size.x / 8, size.z / 8}, 0.05f);
  // The slab is 0.6 thick and centred 0.3 above the wall top, so its underside rests on the walls,
  // and it overhangs them by 0.3 on each side.
  Put(name + "Roof", box, roof, pos + Vector3(0, size.y + 0.3f, 0),
      {size.x + 0.6f, 0.6f, size.z + 0.6f})
      ->SetShadowCastingMode(ShadowCasting::Off);
}

void WorldKit::Tree(Vector3 pos, float s) {
  // Fixed names like this one share the map with Textured, whose keys contain "@", so the two
  // kinds cannot collide.
  auto bark = materials_["tree_bark"];
  if (!bark) bark = materials_["tree_bark"] = Lit(Color(0.35f, 0.25f, 0.17f), 0.05f);
  auto crown = materials_["tree_crown"];
  if (!crown) {
    crown = Lit(Color(0.28f, 0.48f, 0.2f), 0.1f);
    if (auto t = LoadTextureResource("Textures/Environment/tree_leaves")) {
      crown->SetMainTexture(t);
      // With the leaf picture the tint turns paler, since it multiplies the texture instead of
      // supplying the green alone.
      crown->SetColor(Color(0.8f, 0.95f, 0.75f));
    }
    materials_["tree_crown"] = crown;
  }
  GameObject* root = Object("Tree", nullptr, pos);
  Put("Trunk", cylinder, bark, {0, 1.3f * s, 0}, {0.35f * s, 2.6f * s, 0.35f * s}, Vec3::zero,
      &root->transform());
  // The crown spans 2.0 to 5.0 times s and the trunk ends at 2.6 times s, so they overlap and no
  // gap shows at any scale. With s = 2 the trunk ends at 5.2 and the crown starts at 4.
  Put("Crown", sphere, crown, {0, 3.5f * s, 0}, Vector3(3.4f, 3.0f, 3.4f) * s, Vec3::zero,
      &root->transform());
}

void WorldKit::StreetLamp(Vector3 pos, float yaw) {
  auto metal = materials_["lamp_metal"];
  if (!metal) metal = materials_["lamp_metal"] = Lit(Color(0.3f, 0.32f, 0.34f), 0.5f, 0.6f);
  auto glass = materials_["lamp_glass"];
  if (!glass)
    glass = materials_["lamp_glass"] =
        Lamp(Color(0.9f, 0.9f, 0.85f), Color(1.0f, 0.8f, 0.5f), night ? 6.0f : 0.2f);
  // Yaw goes on the unscaled root, so pole, arm and head turn together and their offsets stay in
  // metres. The glow is purely emissive material; no Light is added.
  GameObject* root = Object("StreetLamp", nullptr, pos);
  root->transform().SetLocalEulerAngles({0, yaw, 0});
  Put("Pole", cylinder, metal, {0, 3.2f, 0}, {0.18f, 6.4f, 0.18f}, Vec3::zero, &root->transform());
  Put("Arm", box, metal, {0, 6.3f, 0.9f}, {0.12f, 0.12f, 1.9f}, Vec3::zero, &root->transform());
  Put("LampHead", box, glass, {0, 6.2f, 1.75f}, {0.42f, 0.16f, 0.75f}, Vec3::zero,
      &root->transform())
      ->SetShadowCastingMode(ShadowCasting::Off);
  // The collider covers just the pole, from the ground to 6.4; arm and head do not block.
  root->AddComponent<BoxCollider>()->SetSize({0.3f, 6.4f, 0.3f});
  root->GetComponent<BoxCollider>()->SetCenter({0, 3.2f, 0});
}

}  // namespace ronda
