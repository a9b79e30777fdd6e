#include "app/game/showcase.h"

#include "engine/core/core.h"

namespace ronda {

void RegisterShowcaseScene() {
  Registry::RegisterScene("showcase", [](World& world) {
    World::BuildScope scope(world);
    world.CreateGameObject("Ground");
  });
}

}  // namespace ronda
