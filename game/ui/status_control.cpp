/*
 * Fills the garage status bar from the player's data. The actions that change that data follow one
 * path: alter it through DataManager, save, then call UpdatePlayerStats, which rewrites photo,
 * name, money and rank together. The photo is imported to a stored picture, and the bar is redrawn
 * when the import reports success.
 */
#include "game/ui/status_control.h"

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/ui.h"
#include "game/core/data_manager.h"
#include "game/core/save_manager.h"
#include "game/ui/helper.h"
#include "game/ui/itembar.h"
#include "game/ui/pop_up.h"

namespace ronda {

void StatusControl::OnDestroy() {
  if (current == this) current = nullptr;
}

std::string StatusControl::RankText(int rank, int point) {
  // An unknown rank gives an empty name, leaving just the part in brackets.
  const RankData* r = DataManager::RankOf(rank);
  std::string name = r ? r->name : std::string();
  return name + " (" +
         (rank >= DataManager::kMaxRank ? std::string("MAX") : Helper::StringDot(point)) + ")";
}

std::string StatusControl::RankListText() {
  std::string out;
  const auto& ranks = DataManager::RankDatas;
  int n = 1;
  // The test runs before the decrement, so the unsigned index stops at 0 without wrapping. With
  // three ranks, entry 2 is numbered 1 and entry 0 is numbered 3. The tiny line height puts the
  // right-aligned threshold on the same line as the name.
  for (size_t i = ranks.size(); i-- > 0; ++n)
    out += "<align=left>" + std::to_string(n) + ". " + ranks[i].name +
           "<line-height=0.001><br><align=right>" + Helper::StringDot(ranks[i].point) +
           "<line-height=1em><br>";
  return out;
}

void StatusControl::UpdatePlayerStats() {
  const PlayerData& p = DataManager::PlayerDatas;
  if (statusPhoto) {
    pickedImage = Helper::LoadSprite("profile_icon");
    if (auto* raw = statusPhoto->GetComponent<RawImage>()) {
      if (pickedImage) {
        photoId_ = UiRenderer::RegisterTexture(pickedImage);
        raw->SetTextureId(photoId_);
      } else {
        // With no imported picture, the texture id is cleared and the person icon is used by path.
        raw->SetTextureId(0);
        raw->SetTexture("Textures/UI/icon_person");
      }
    }
  }
  if (statusName) statusName->SetText(p.name);
  if (statusMoney) statusMoney->SetText(Helper::StringDot(p.money, true));
  if (statusRank) statusRank->SetText(RankText(p.rank, p.point));
}

void StatusControl::ChangePlayerPhoto() {
  // A failed import opens the pop-up only if lastImportError holds text; otherwise it ends
  // quietly.
  Helper::ImportImage(*this, "profile_icon", kPhotoSize, kPhotoSize, "Images", [this](bool ok) {
    if (ok)
      UpdatePlayerStats();
    else if (!Helper::lastImportError.empty())
      PopUp::Show(Helper::GetLocalizeString("IMPORT_FAILED"));
  });
}

void StatusControl::ChangePlayerName() {
  if (!statusInputName) return;
  DataManager::RenamePlayer(statusInputName->GetInputFieldText());
  SaveManager::SaveBySerialization();
  // The bar shows the name as DataManager now holds it, not the raw input text.
  UpdatePlayerStats();
}

void StatusControl::ShowRankList() {
  if (!statusRankDetail) return;
  statusRankDetail->SetText(RankListText());
  statusRankDetail->ResetFitter();
}

void StatusControl::TempIncreasePlayerMoney() {
  DataManager::AddPlayerMoney(100000);
  DataManager::AddPlayerPoint(100);
  SaveManager::SaveBySerialization();
  UpdatePlayerStats();
}

}  // namespace ronda
