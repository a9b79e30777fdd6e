#include "game/core/exit_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/key_bindings.h"

namespace ronda {

void ExitApp::Update() {
  if (!Input::GetKeyDown(Keys::Quit)) return;
  Log::Info("Quit app");
  world().Quit();
}

}  // namespace ronda
