#include "game/core/exit_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/key_bindings.h"
#include "game/ui/confirm_dialog.h"
#include "game/ui/onscreen_keyboard.h"

namespace ronda {

void ExitApp::Update() {
  InputManager::MenuReads menus(Input::Get());  // Escape also takes the question back
  if (!Input::GetKeyDown(Keys::Quit)) return;
  if (OnScreenKeyboard::TakesMenuInput()) return;  // Escape closes the keyboard first
  // Escape asks first; Escape again takes the question back.
  if (ConfirmDialog* dialog = ConfirmDialog::Instance) {
    if (dialog->IsOpen()) {
      dialog->Answer(false);
      return;
    }
    World* w = &world();
    dialog->Ask("EXIT_CONFIRM", [w] {
      Log::Info("Quit app");
      w->Quit();
    });
    return;
  }
  Log::Info("Quit app");
  world().Quit();
}

}  // namespace ronda
