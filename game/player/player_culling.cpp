/*
 * Takes one distance per frame, to the first vehicle, and applies the result to the whole group,
 * so the entries need to be parked close together.
 */
#include "game/player/player_culling.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/game_manager.h"

namespace ronda {

void PlayerCulling::Update() {
  // Without a first entry nothing is measured and the others keep their last state.
  if (vehicles.empty() || !vehicles.front()) return;
  distance = Vec3::Distance(transform().position(), vehicles.front()->transform().position());
  bool show = distance <= maxDistance;
  GameObject* used = GameManager::Instance ? GameManager::Instance->playerVehicle.get() : nullptr;
  for (const Ref<GameObject>& v : vehicles)
    if (v && v.get() != used) v->SetActive(show);
}

}  // namespace ronda
