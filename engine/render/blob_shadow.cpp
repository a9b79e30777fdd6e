/*
 * Builds a flat, dark, soft-edged quad under a parent object and keeps it level there. Add creates
 * the child object and gives it a quad mesh shared between patches and a material shared by
 * strength, which in turn uses one fade texture. LateUpdate then overrides the inherited tilt by
 * writing a world pose from the parent's position and heading.
 */
#include "engine/render/blob_shadow.h"

#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace ronda {

namespace {
std::shared_ptr<Texture> FadeTexture() {
  static std::shared_ptr<Texture> tex = [] {
    const int n = 64;
    auto t = Texture::Create(n, n, Color(0, 0, 0, 0));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // A rounded rectangle's falloff, so long patches suit cars as well as people.
        float dx = std::fabs((x + 0.5f) / n * 2 - 1), dy = std::fabs((y + 0.5f) / n * 2 - 1);
        // The fourth-power norm gives rounded-square contours. Alpha is full up to d = 0.4 and
        // reaches zero at d = 1; halfway, d = 0.7 gives a = 0.5 and a smoothed alpha of 0.5.
        float d = std::pow(std::pow(dx, 4.0f) + std::pow(dy, 4.0f), 0.25f);
        float a = std::clamp((1.0f - d) / 0.6f, 0.0f, 1.0f);
        t->SetPixel(x, y, Color(0, 0, 0, a * a * (3 - 2 * a)));
      }
    t->SetWrapMode(TextureWrapMode::Clamp);
    t->SetName("blob_shadow");
    t->Apply();
    return t;
  }();
  return tex;
}
}  // namespace

std::shared_ptr<Material> BlobShadow::SharedMaterial(float strength) {
  static std::map<int, std::shared_ptr<Material>> mats;
  // Keyed by whole percent, so 0.551 and 0.549 share the entry 55, with the alpha of whichever
  // came first.
  auto& m = mats[int(std::lround(strength * 100))];
  if (!m) {
    m = Material::Create("Unlit/Transparent");
    m->SetColor(Color(1, 1, 1, std::clamp(strength, 0.0f, 1.0f)));
    m->SetMainTexture(FadeTexture());
  }
  return m;
}

BlobShadow* BlobShadow::Add(GameObject* parent, Vector2 size, float strength) {
  static std::shared_ptr<Mesh> quad = Mesh::Plane(1, 1);
  GameObject* go = parent->world().CreateGameObject("BlobShadow", &parent->transform());
  go->transform().SetLocalScale({size.x, 1, size.y});
  auto* r = go->AddComponent<MeshRenderer>(quad, SharedMaterial(strength));
  r->SetShadowCastingMode(ShadowCasting::Off);
  r->SetReceiveShadows(false);
  return go->AddComponent<BlobShadow>();
}

void BlobShadow::LateUpdate() {
  Transform* parent = transform().parent();
  if (!parent) return;
  Vector3 p = parent->position();
  Vector3 f = Vec3::ProjectOnPlane(parent->forward(), Vec3::up);
  // A parent facing almost straight up or down has no usable heading, so yaw falls back to 0.
  float yaw = Vec3::Magnitude(f) > 1e-3f ? std::atan2(f.x, f.z) * Mathf::Rad2Deg : 0.0f;
  transform().SetPositionAndRotation({p.x, p.y + lift, p.z}, Quat::Euler(0, yaw, 0));
}

}  // namespace ronda
