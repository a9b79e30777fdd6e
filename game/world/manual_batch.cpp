/*
 * Folds child meshes into combined ones in two passes. The first sorts eligible renderers into
 * groups, appending each mesh to its group's and switching the renderer off; the second creates
 * one child object per group. Creating objects only after the walk keeps the new batches out of
 * it.
 */
#include "game/world/manual_batch.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace ronda {

void ManualBatch::Combine() {
  using Key = std::tuple<Material*, int, bool, int,
                         int>;  // material, shadow casting, receives, cell x, cell z
  struct Batch {
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
    ShadowCasting cast;
    bool receive;
    int layer;
  };
  std::map<Key, Batch> groups;
  // Vertices are stored in this object's local space because the batch objects become its
  // children.
  const Matrix4 toRoot = transform().worldToLocalMatrix();
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
    Mesh* mesh = r->mesh();
    if (!r->enabled() || !mesh || mesh->subMeshCount() != 1 || r->sharedMaterials().size() != 1)
      continue;
    const auto& mat = r->sharedMaterials()[0];
    if (!mat) continue;
    const Vector3 p = r->transform().position();
    // The cell comes from the renderer's world position, not its extent. Floor keeps the cells
    // beside zero apart: x = -10 falls in cell -1 and x = 10 in cell 0.
    Key key{mat.get(), int(r->shadowCastingMode()), r->receiveShadows(),
            int(std::floor(p.x / kCell)), int(std::floor(p.z / kCell))};
    Batch& b = groups[key];
    if (!b.mesh) {
      b.material = mat;
      b.mesh = std::make_shared<Mesh>();
      b.mesh->name = "Batch";
      b.cast = r->shadowCastingMode();
      b.receive = r->receiveShadows();
      b.layer = r->gameObject().layer();
    }
    b.mesh->Append(*mesh, toRoot * r->transform().localToWorldMatrix());
    r->SetEnabled(false);
    ++merged;
  }
  for (auto& [key, b] : groups) {
    b.mesh->MarkChanged();
    GameObject* go =
        world().CreateGameObject("StaticBatch" + std::to_string(batches), &transform());
    go->SetLayer(b.layer);
    auto* r = go->AddComponent<MeshRenderer>(b.mesh, b.material);
    r->SetShadowCastingMode(b.cast);
    r->SetReceiveShadows(b.receive);
    ++batches;
  }
}

}  // namespace ronda
