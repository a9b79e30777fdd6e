/*
 * Implements material slots, visibility and registration for renderers. Enabling adds a renderer
 * to the Graphics list of its world and disabling removes it. materials_ and unique_ run in
 * parallel, and every change of slots must keep them the same length.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace ronda {

Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_[0].get();
}

std::shared_ptr<Material> Renderer::sharedMaterialPtr() const {
  return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    unique_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    // Clearing the flag makes the next materialAt(0) clone again, so edits made through it don't
    // reach the shared material.
    unique_[0] = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  unique_.assign(materials_.size(), false);
}

// Grows the slots on demand: asking for slot 3 of a one-slot renderer leaves slots 1 and 2 null.
// The returned pointer is owned by the slot.
Material* Renderer::materialAt(int slot) {
  if (slot < 0) return nullptr;
  if (size_t(slot) >= materials_.size()) {
    materials_.resize(size_t(slot) + 1);
    unique_.resize(size_t(slot) + 1, false);
  }
  auto& m = materials_[size_t(slot)];
  if (!unique_[size_t(slot)]) {
    m = m ? m->Clone() : Material::Create("Standard");
    unique_[size_t(slot)] = true;
  }
  return m.get();
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  out.reserve(materials_.size());
  for (int i = 0; i < int(materials_.size()); ++i) out.push_back(materialAt(i));
  return out;
}

bool Renderer::isVisible() const {
  Graphics& g = world().Get<Graphics>();
  g.WantVisibility();
  return visibleFrame_ >= g.frame();
}

void Renderer::OnEnable() { Graphics::AddTo(world().Get<Graphics>().renderers, this); }
void Renderer::OnDisable() {
  // Find can come back null, in which case there is no list to leave.
  if (Graphics* g = world().Find<Graphics>()) Graphics::RemoveFrom(g->renderers, this);
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : Renderer(Kind::Mesh), mesh_(std::move(mesh)) {
  SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::bounds() const {
  // Without a mesh, the box is a point at the transform's position.
  if (!mesh_) return Bounds(transform().position(), Vector3(0));
  return mesh_->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace ronda
