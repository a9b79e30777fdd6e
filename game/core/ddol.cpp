#include "game/core/ddol.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ronda {

void DDOL::Awake() {
  if (Instance && Instance != this) {
    Destroy(&gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(&gameObject());
}

void DDOL::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace ronda
