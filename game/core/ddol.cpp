/*
 * Makes its object persistent only after winning the singleton claim.
 */
#include "game/core/ddol.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ronda {

void DDOL::Awake() {
  if (!ClaimInstance()) return;
  DontDestroyOnLoad(&gameObject());
}

}  // namespace ronda
