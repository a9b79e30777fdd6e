/*
 * Takes a question through Ask and ends it through Answer, keeping the input modal and the pause
 * hold in step with it.
 */
#include "game/ui/confirm_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "game/core/game_pause.h"
#include "game/ui/helper.h"
#include "game/ui/ui_manager.h"

namespace ronda {

void ConfirmDialog::Awake() { Instance = this; }  // each scene builds its own

void ConfirmDialog::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  // A non-empty key marks a question still open, so input isn't left modal.
  if (!key_.empty()) Input::Get().SetModal(false);
  if (pausing_)
    if (GamePause* pause = world().Find<GamePause>()) pause->Release();
}

void ConfirmDialog::Ask(const std::string& textKey, std::function<void()> onYes) {
  key_ = textKey;
  onYes_ = std::move(onYes);
  if (message) message->SetText(Helper::GetLocalizeString(textKey));
  UIManager::ShowPanel(panel.get(), true);
  Input::Get().SetModal(true);  // the game behind the question holds still
  // A replacing question keeps the hold already taken, so one Release in Answer is enough.
  if (!pausing_) pausing_ = world().Get<GamePause>().Hold();
}

void ConfirmDialog::Answer(bool yes) {
  // All state is cleared before the answer runs, so an answer that calls Ask keeps its new
  // question.
  auto answer = std::move(onYes_);
  onYes_ = nullptr;
  key_.clear();
  UIManager::ShowPanel(panel.get(), false);
  Input::Get().SetModal(false);
  if (pausing_) world().Get<GamePause>().Release();
  pausing_ = false;
  if (yes && answer) answer();
}

bool ConfirmDialog::IsOpen() const { return UIManager::IsShown(panel.get()); }

}  // namespace ronda
