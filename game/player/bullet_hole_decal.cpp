/*
 * Gives a bullet hole a random atlas frame and fades its tint over time. Awake has to run first:
 * it makes the private copies that are written later and saves the alpha that each OnEnable
 * restores before it restarts the Fade routine.
 */
#include "game/player/bullet_hole_decal.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/core/game_random.h"

namespace ronda {

// Frames run along a row first. With 4 x 2 frames, n = 5 is column 1, row 1, so corner (0, 0) maps
// to (0.25, 0.5).
Vector2 BulletHoleDecal::FrameUV(Vector2 corner, int n, Vector2 frames) {
  int columns = std::max(1, int(frames.x));
  int rows = std::max(1, int(frames.y));
  int c = n % columns;
  int r = n / columns;
  return {(corner.x + float(c)) / float(columns), (corner.y + float(r)) / float(rows)};
}

void BulletHoleDecal::Awake() {
  renderer_ = GetComponent<MeshRenderer>();
  if (!renderer_) return;
  // Its own material and mesh, so each hole fades and picks its frame alone.
  if (Material* shared = renderer_->sharedMaterial()) {
    material = std::make_shared<Material>(*shared);
    renderer_->SetSharedMaterial(material);
  }
  if (Mesh* m = renderer_->mesh()) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = m->name;
    mesh_->vertices = m->vertices;
    mesh_->indices = m->indices;
    mesh_->MarkChanged();
    renderer_->SetMesh(mesh_);
  }
  if (material) color = material->GetColor(Material::kTintColor);
  orgAlpha = color.a;
}

void BulletHoleDecal::OnEnable() {
  int total = std::max(1, int(frames.x * frames.y));
  frame_ = GameRandom::Current().Range(0, total - 1);
  if (mesh_ && mesh_->vertices.size() >= 4) {
    for (size_t i = 0; i < 4; ++i) mesh_->vertices[i].uv = FrameUV(quadUVs[i], frame_, frames);
    mesh_->MarkChanged();
  }
  if (randomRotation) transform().Rotate({0, 0, float(GameRandom::Current().Range(0, 359))});
  life = lifetime;
  fadeout = lifetime * fadeoutpercent / 100.0f;
  color.a = orgAlpha;
  if (material) material->SetColor(Material::kTintColor, color);
  // Two running routines would both subtract from life and end the hole early.
  StopRoutine(fadeRoutine_);
  fadeRoutine_ = StartRoutine(Fade());
}

Routine BulletHoleDecal::Fade() {
  while (life > 0) {
    co_await NextFrame{};
    life -= Time::deltaTime();
    // With lifetime 10 and fadeoutpercent 80, fading starts with 8 seconds left, and at 4 the
    // alpha is half of orgAlpha. Testing fadeout avoids a division by zero.
    if (life <= fadeout && fadeout > 0) {
      color.a = orgAlpha * std::max(0.0f, life) / fadeout;
      if (material) material->SetColor(Material::kTintColor, color);
    }
  }
}

}  // namespace ronda
