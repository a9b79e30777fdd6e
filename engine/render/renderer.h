#pragma once
// Things drawn with materials: the Renderer base (material slots, shadows,
// visibility) and MeshRenderer (a mesh, one material per sub-mesh).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/geometry.h"

namespace ronda {

class Material;
class Mesh;

enum class ShadowCasting { Off, On, ShadowsOnly };

class Renderer : public Component {
 public:
  enum class Kind : uint8_t { Mesh, Line, Text };
  explicit Renderer(Kind kind) : kind_(kind) {}
  ~Renderer() override;
  Kind kind() const { return kind_; }

  /// Slot 0's shared material (possibly used by many renderers).
  Material* sharedMaterial() const;
  std::shared_ptr<Material> sharedMaterialPtr() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  /// Slot 0's material for this renderer alone: the first call copies the shared one.
  Material* material() { return materialAt(0); }
  Material* materialAt(int slot);
  /// Every slot made unique to this renderer.
  std::vector<Material*> materials();
  /// Assigns slot 0 (no copy).
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  int materialCount() const { return int(materials_.size()); }

  ShadowCasting shadowCastingMode() const { return castShadows_; }
  void SetShadowCastingMode(ShadowCasting m) { castShadows_ = m; }
  bool receiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool r) { receiveShadows_ = r; }
  /// Later orders draw over earlier ones among transparent things.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }

  /// True when some camera drew (or, headless, would draw) it last frame.
  bool isVisible() const;
  /// World-space box around what is drawn.
  virtual Bounds bounds() const = 0;

  /// The backend marks what it drew.
  void MarkVisible(int frame) { visibleFrame_ = frame; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Kind kind_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> unique_;  // slot already copied for this renderer
  ShadowCasting castShadows_ = ShadowCasting::On;
  bool receiveShadows_ = true;
  int sortingOrder_ = 0;
  int visibleFrame_ = -10;
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(Kind::Mesh) {}
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
  Mesh* mesh() const { return mesh_.get(); }
  const std::shared_ptr<Mesh>& meshPtr() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  Bounds bounds() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace ronda
