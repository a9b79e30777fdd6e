/*
 * Hands a builder function to the scene registry under the name "bare"; the objects are made when
 * that scene is built, not at registration. The builder fills the world with fixed geometry and
 * attaches no scripts of its own to it.
 */
#include "app/game/bare_scene.h"

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace ronda {
namespace {

void BuildBare(World& world) {
  World::BuildScope scope(world);
  // The machine's reference: always the full resolution, never governed.
  world.Get<Graphics>().SetRenderScaleSetting(100);
  auto ground = Material::Create("Standard");
  ground->SetColor(Color(0.5f, 0.52f, 0.5f));
  ground->SetFloat("_Glossiness", 0.1f);
  world.CreateGameObject("Ground")->AddComponent<MeshRenderer>(Mesh::Plane(200, 200), ground);
  auto boxMat = Material::Create("Standard");
  boxMat->SetColor(Color(0.7f, 0.4f, 0.3f));
  boxMat->SetFloat("_Glossiness", 0.1f);
  for (int i = 0; i < 5; ++i) {
    GameObject* b = world.CreateGameObject("Box");
    // Centres the row on x = 0: i from 0 to 4 gives x = -6, -3, 0, 3 and 6.
    b->transform().SetPosition({float(i) * 3 - 6, 0.5f, 8});
    b->AddComponent<MeshRenderer>(Mesh::Box(), boxMat);
  }
  GameObject* sun = world.CreateGameObject("Sun");
  sun->transform().SetEulerAngles({45, 30, 0});
  sun->AddComponent<Light>(LightType::Directional);
  GameObject* cam = world.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 4, -6});
  // The view drops 4 units over 16 ahead, about 14 degrees, which takes in the row of boxes at z =
  // 8.
  cam->transform().LookAt(Vector3(0, 0, 10));
  auto* c = cam->AddComponent<Camera>();
  c->SetClearFlags(CameraClearFlags::SolidColor);
  c->SetBackgroundColor(Color(0.55f, 0.7f, 0.9f));
}

}  // namespace

void RegisterBareScene() { Registry::RegisterScene("bare", BuildBare); }

}  // namespace ronda
