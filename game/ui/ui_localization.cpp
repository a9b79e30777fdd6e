/*
 * Looks up localised strings and writes them to a screen text, a world text or both. Enabling the
 * component fills in missing text references and then refreshes; a refresh chooses between a plain
 * key lookup and the composed guide.
 */
#include "game/ui/ui_localization.h"

#include "engine/render/text_mesh.h"
#include "engine/ui/graphic.h"
#include "game/core/game_random.h"
#include "game/ui/helper.h"

namespace ronda {

// The date is read from the game clock on each call, so a guide already on screen keeps its date
// until the next Refresh.
std::string UILocalization::SimGuideText() {
  return "<u>SIM A</u><br><color=white>" + Helper::GetLocalizeString("SIM_A") +
         "</color><br><u>SIM A UMUM</u><br><color=white>" +
         Helper::GetLocalizeString("SIM_A_UMUM") + "</color><br><u>SIM B1</u><br><color=white>" +
         Helper::GetLocalizeString("SIM_B1") + "</color><br><u>SIM C</u><br><color=white>" +
         Helper::GetLocalizeString("SIM_C") + "</color><br><br><u>" +
         Helper::GetLocalizeString("TODAY_DATE") + "</u><br><color=white>" +
         GameClock::FormatDate(GameClock::Current().NowLocalSeconds()) + "</color>";
}

void UILocalization::OnEnable() {
  // An assigned text is kept, even one on another object; the lookup fills gaps only.
  if (!textField) textField = GetComponent<Text>();
  if (!textField3D) textField3D = GetComponent<TextMesh>();
  Refresh();
}

void UILocalization::Refresh() {
  std::string text;
  if (!isCustom)
    text = Helper::GetLocalizeString(key);
  else if (key == "SIM_GUIDE")
    text = SimGuideText();
  if (Text* t = textField.get()) t->SetText(text);
  if (TextMesh* t = textField3D.get()) t->SetText(text);
}

}  // namespace ronda
