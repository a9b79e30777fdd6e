/*
 * Hangs copies of three equipment prefabs under equipBase, once, when the component starts; an
 * item the database or the world lacks is skipped.
 */
#include "game/player/player_ragdoll.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/database_manager.h"

namespace ronda {

void PlayerRagdoll::Start() {
  if (!usePolantasSet || !equipBase || !DatabaseManager::Instance) return;
  for (const char* id : {"EQ-POLANTAS-HAT", "EQ-POLANTAS-BELT", "EQ-POLANTAS-VEST"}) {
    const EquipObject* item = DatabaseManager::Instance->GetEquipByID(id);
    if (!item || !world().HasTemplate(item->prefab)) continue;
    GameObject* go =
        world().Instantiate(item->prefab, equipBase->position(), equipBase->rotation(), equipBase);
    if (!go) continue;
    // A zero local pose makes the piece sit exactly on equipBase and follow it.
    go->transform().SetLocalPosition(Vec3::zero);
    go->transform().SetLocalRotation(Quat::identity);
  }
}

}  // namespace ronda
