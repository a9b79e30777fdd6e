/*
 * Switches HUD panels on and off and fills their texts when asked. For most panels an Enable
 * method changes visibility and a separate Update method writes the content, so a caller opening a
 * panel usually needs both. Opacity panels go through ShowPanel, while layouts, button groups and
 * driver pages are plainly activated. The static text builders work from their arguments alone;
 * the last counter value and the running pop animation are kept on the instance between calls.
 */
#include "game/ui/ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/duty/random_driver.h"
#include "game/duty/trigger_mission.h"
#include "game/ui/helper.h"
#include "game/ui/hud_controls.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_effects.h"

namespace ronda {

namespace {

std::string L(const char* key) { return Helper::GetLocalizeString(key); }

// Unset references are skipped here and in SetActive, so the update methods work on a HUD that
// lacks some of these elements.
void SetText(const Ref<Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// Indexed by game mode. A mode added to the count needs a title here, because a missing
// initialiser would leave a null pointer.
constexpr const char* kModeTitles[GameModes::Count] = {
    "MISSION_MODE_1", "MISSION_MODE_2", "MISSION_MODE_3", "MISSION_MODE_4", "MISSION_MODE_5"};

}  // namespace

// Stores 1 when the setting does not exist yet, so the notice appears until something saves
// another value. Whatever the key's name suggests, 1 means shown.
void UIManager::Start() {
  if (!Settings::HasKey(SettingKeys::HideMissionNotice))
    Settings::SetInt(SettingKeys::HideMissionNotice, 1);
  ShowPanel(noticeEffect.get(), Settings::GetInt(SettingKeys::HideMissionNotice, 1) == 1);
}

bool UIManager::IsShown(const GameObject* panel) {
  // The hierarchy check comes first, so a panel under an inactive parent counts as hidden even
  // when its own group is at opacity 1.
  if (!panel || !panel->activeInHierarchy()) return false;
  if (auto* group = panel->GetComponent<CanvasGroup>())
    return group->alpha() > 0.0f && group->interactable();
  return true;
}

void UIManager::ShowPanel(GameObject* panel, bool show) {
  if (!panel) return;
  // A panel with a group keeps its object active while hidden. Raycast blocking has to go off
  // along with the opacity, or the invisible panel would still swallow touches meant for the
  // controls below it.
  if (auto* group = panel->GetComponent<CanvasGroup>()) {
    group->SetAlpha(show ? 1.0f : 0.0f);
    group->SetInteractable(show);
    group->SetBlocksRaycasts(show);
  } else {
    panel->SetActive(show);
  }
}

// --- layouts and car buttons --------------------------------------------------

void UIManager::SwitchCarPlayerUI(VehicleEvents* vehicle, bool driving) {
  isDrivingLayout = driving;
  SetActive(drivingControls, driving);
  SetActive(onFootControls, !driving);
  // The buttons copy the vehicle's lights, signals, sirens, gears and camera.
  if (auto* controls = GetComponent<HudControls>()) controls->ShowVehicle(vehicle, driving);
}

// A UIEffects component on the button handles the change alone. Otherwise the image and the Button
// are set separately, since either may be missing.
void UIManager::SetCarButtonUsable(bool enterButton, bool usable) {
  GameObject* button = enterButton ? enterCarEffect.get() : exitCarEffect.get();
  if (!button) return;
  if (auto* effect = button->GetComponent<UIEffects>()) {
    HudControls::SetUsable(effect, usable);
    return;
  }
  // 100 / 255 gives about 0.39 for each colour channel; alpha stays at 1, so an unusable button
  // darkens without turning transparent.
  const float grey = 100.0f / 255.0f;
  if (auto* image = button->GetComponent<Image>()) {
    image->SetColor(usable ? Color::White() : Color(grey, grey, grey, 1));
    image->SetRaycastTarget(usable);
  }
  if (auto* b = button->GetComponent<Button>()) b->SetInteractable(usable);
}

void UIManager::HideControlPanel(bool hide) { SetActive(controlPanelEffect, !hide); }

// --- mission panel --------------------------------------------------------------

void UIManager::EnableMissionPanel(TriggerMission* /*trigger*/, bool active) {
  // Changes visibility only. The text is that of the last UpdateMissionPanel call, so a new
  // trigger needs that call as well.
  ShowPanel(missionEffect.get(), active);
}

std::string UIManager::MissionPanelText(int gameMode, float missionTimer, int missionVehicle) {
  // Guards the kModeTitles index below; a mode outside the range gives an empty text.
  if (gameMode < 0 || gameMode >= GameModes::Count) return "";
  // The word after the number depends on the mode: raids count correct checks, criminal missions
  // count targets and the other modes count vehicles.
  const char* unit = gameMode == GameModes::Raid       ? "CORRECT_CHECK"
                     : gameMode == GameModes::Criminal ? "TARGET"
                                                       : "VEHICLE";
  return L(kModeTitles[gameMode]) + "<br><br><color=red><u>" + L("TARGET") + "</u></color><br>" +
         Helper::DisplayTime(missionTimer) + " " + L("MINUTE") + " / " +
         std::to_string(missionVehicle) + " " + L(unit);
}

void UIManager::UpdateMissionPanel(TriggerMission* trigger) {
  if (!trigger) return;
  // The mode comes from the saved settings, while the trigger supplies just the time and the
  // number to reach.
  int mode = Settings::GetInt(SettingKeys::GameMode, 0);
  // The titles take the slots from 0 up to the mode count, so more than five modes would collide
  // with the fixed slots 5 to 8 filled next.
  for (int i = 0; i < GameModes::Count; ++i) locMission[size_t(i)] = L(kModeTitles[i]);
  locMission[5] = L("TARGET");
  locMission[6] = L("MINUTE");
  locMission[7] = L("VEHICLE");
  locMission[8] = L("CORRECT_CHECK");
  SetText(missionTxtEffect, MissionPanelText(mode, trigger->missionTimer, trigger->missionVehicle));
}

// --- status panel ----------------------------------------------------------------

void UIManager::EnableStatusPanel(bool active) {
  ShowPanel(statusEffect.get(), active);
  // The busting bar is hidden on opening as well as on closing, so one left over from earlier
  // cannot come back with the panel; EnableBustedPanel shows it when needed.
  ShowPanel(statusBustedEffect.get(), false);
}

// The line height of almost zero makes the break move down by next to nothing, which puts the
// right-aligned target on the same row as the left-aligned time. The final 1em restores normal
// spacing.
std::string UIManager::StatusPanelText(float clock, int target) {
  return "<align=left>" + L("TIME") + " " + Helper::DisplayTime(clock) +
         "<line-height=0.001><br><align=right>" + L("TARGET") + " " + std::to_string(target) +
         "<line-height=1em>";
}

void UIManager::UpdateStatusPanel(float clock, int counter, int target) {
  SetText(statusTxtEffects[0], StatusPanelText(clock, target));
  SetText(statusTxtEffects[1], std::to_string(counter));
  // Repeated updates with an unchanged counter only rewrite the texts. Because tempVehicle starts
  // at -1, a first counter of 0 already pops and ticks.
  if (counter != tempVehicle) {
    tempVehicle = counter;
    PopCounter();
    if (SoundManager::Instance) SoundManager::Instance->PlayTickSFX();
  }
}

void UIManager::PopCounter() {
  // Counted before the early return, so the total also rises when there is no visible text to
  // animate.
  ++counterPops;
  Text* text = statusTxtEffects[1].get();
  if (!text || !gameObject().activeInHierarchy()) return;
  // The earlier pop is stopped first, or two routines would set the same scale and colour in turn.
  if (pop_) StopRoutine(pop_);
  pop_ = StartRoutine(PopRoutine(text));
}

Routine UIManager::PopRoutine(Text* text) {
  // Red and scaled up at once, back to size, then white again.
  Ref<Text> ref(text);
  const float kTime = 0.3f, kScale = 1.5f;
  text->SetColor(Color::Red());
  text->transform().SetLocalScale({kScale, kScale, 1});
  // The scale falls in a straight line: at t = 0.15 it is halfway between 1.5 and 1, so 1.25. The
  // text can be destroyed between two frames, which is why ref is tested after each wait.
  for (float t = 0; t < kTime; t += Time::deltaTime()) {
    if (!ref) co_return;
    float s = Mathf::Lerp(kScale, 1.0f, t / kTime);
    ref->transform().SetLocalScale({s, s, 1});
    co_await NextFrame{};
  }
  if (!ref) co_return;
  // The last frame of the loop normally stops short of full time, so the exact final scale is set
  // here.
  ref->transform().SetLocalScale({1, 1, 1});
  ref->SetColor(Color::White());
}

void UIManager::EnableBustedPanel(bool active, IBustedBar* bar) {
  ShowPanel(statusBustedEffect.get(), active);
  // The slider is written whether the bar is being shown or hidden; a null bar leaves its last
  // value in place.
  if (bar && statusBustedSliderEffect) statusBustedSliderEffect->SetValue(bar->SliderValue());
}

// --- end of mission ----------------------------------------------------------------

void UIManager::EnableWinPanel(bool active) {
  ShowPanel(winEffect.get(), active);
  // The trigger the player is put back at must not open its mission panel under the results.
  if (active) ShowPanel(missionEffect.get(), false);
}

void UIManager::EnableRewardedPanel(bool active) { SetActive(rewardEffect, active); }

// Uses the same one-row trick as StatusPanelText for each label and value. Money is widened before
// the bonus is added, so two large ints cannot overflow: 50000 and 12000 give an earning of 62000.
std::string UIManager::WinPanelText(int money, int bonus, int point) {
  return "<align=left>" + L("TOTAL_VEHICLE") + "<line-height=0.001><br><align=right>" +
         Helper::StringDot(money, true) + "<line-height=1em><br><align=left>" + L("TIME_LEFT") +
         "<line-height=0.001><br><align=right>" + Helper::StringDot(bonus, true) +
         "<line-height=1em><br>-------------<br><align=left>" + L("EARNING") +
         "<line-height=0.001><br><align=right>" +
         Helper::StringDot((long long)money + bonus, true) + "<line-height=1em><br><align=left>" +
         L("EXPERIENCE") + "<line-height=0.001><br><align=right>" + std::to_string(point) +
         "<line-height=1em>";
}

void UIManager::UpdateWinPanel(bool success, int money, int bonus, int point) {
  // The order matters, as the title is picked by position: 0 for success, 1 for failure.
  locWin = {L("MISSION_SUCCESS"), L("MISSION_FAILED"), L("TOTAL_VEHICLE"), L("TIME_LEFT"),
            L("EARNING"),         L("EXPERIENCE"),     L("VIDEO_STARTED"), L("ADS_AVAIBLE")};
  SetText(winTittleEffect, success ? locWin[0] : locWin[1]);
  SetText(winDescEffect, WinPanelText(money, bonus, point));
}

void UIManager::UpdateRewardedPanel(int seconds) {
  SetText(rewardTextEffect, L("VIDEO_STARTED") + " " + std::to_string(seconds) + "..");
}

void UIManager::UpdateRewardedContentPanel(bool ready) {
  SetText(rewardTextContentEffect, L(ready ? "ADS_AVAIBLE" : "ADS_NONE"));
}

// --- raid ------------------------------------------------------------------------

void UIManager::EnableRaidPanel(int /*vehicleId*/, bool active, bool check) {
  ShowPanel(raidEffect.get(), active);
  SetActive(raidCheckEffect, check);
  SetActive(raidAskEffect, !check);
  // Evaluated at each call, so the button reflects the verdicts given by then. Without a game
  // manager it is disabled.
  if (raidFinalCheckButton)
    raidFinalCheckButton->SetInteractable(GameManager::Instance &&
                                          GameManager::Instance->CanDoFinalCheck());
}

// The check number selects the page: 0 licence, 1 luggage, 2 alcohol, 3 final result. With a null
// driver only the panel's visibility changes, so closing does not need a driver.
void UIManager::EnableDriverPanel(RandomDriver* driver, int check, bool active) {
  ShowPanel(driverEffect.get(), active);
  if (!driver) return;
  GameManager* gm = GameManager::Instance;
  bool allGiven = gm && gm->CanDoFinalCheck();
  SetActive(driverSimEffect, check == 0);
  SetActive(driverStuffEffect, check == 1);
  SetActive(driverAlcoholEffect, check == 2);
  SetActive(driverFinalCheckEffect, check == 3 && allGiven);

  switch (check) {
    case 0: {
      // An index outside the picture list gives an empty sprite name, which replaces the previous
      // driver's photo.
      std::string photo = driver->index >= 0 && driver->index < int(driverPhotoSprites.size())
                              ? driverPhotoSprites[size_t(driver->index)]
                              : std::string();
      for (auto& img : driverSimPhotos)
        if (img) img->SetSprite(photo);
      SetText(driverSimTexts[0], driver->content);
      SetText(driverSimTexts[1], driver->license);
      SetText(driverSimTexts[2], driver->expDate);
      break;
    }
    case 1:
      for (size_t i = 0; i < 3; ++i) {
        // The page has three slots but the driver's lists may be shorter. With two items, slot 2
        // gets -1 and therefore an empty picture and name, instead of keeping what an earlier
        // driver left there.
        int item = i < driver->itemIndex.size() ? driver->itemIndex[i] : -1;
        if (driverStuffImages[i])
          driverStuffImages[i]->SetSprite(item >= 0 && item < int(stuffSprites.size())
                                              ? stuffSprites[size_t(item)]
                                              : std::string());
        SetText(driverStuffTexts[i], i < driver->itemName.size() ? driver->itemName[i] : "");
      }
      break;
    case 2:
      SetText(driverAlcoholText, driver->alcohol);
      break;
    case 3:
      if (allGiven) {
        auto lines = gm->FinalAnswer();
        SetText(driverFinalCheckText, lines[0] + "<br>" + lines[1] + "<br>" + lines[2]);
      } else {
        // The panel was already switched according to active at the top, so it has to be hidden
        // again while verdicts are missing.
        ShowPanel(driverEffect.get(), false);
      }
      break;
    default:
      break;
  }
}

// --- penalty label -------------------------------------------------------------------

void UIManager::ShowPenaltyPanel(GameObject* target, bool active) {
  SetText(penaltyText, L("PENALTY") + " -Rp 2.000");
  GameObject* label = penaltyPanelEffect.get();
  // Without a target, a projection or a root canvas the label keeps its position and only its
  // visibility changes.
  if (label && target && worldToScreenPoint) {
    if (auto* rect = label->GetComponent<RectTransform>()) {
      if (Canvas* canvas = rect->rootCanvas()) {
        Vector2 screen = worldToScreenPoint(target->transform().position());
        Vector2 screenSize = world().Get<UISystem>().screenSize();
        Vector2 canvasSize = canvas->size();  // canvas units: already screen / scale
        // Pixels become a share of the screen, then canvas units: x = 960 on a screen 1920 wide is
        // 0.5, which lands at 400 on a canvas 800 wide. The test avoids dividing by zero.
        if (screenSize.x > 0 && screenSize.y > 0)
          rect->SetPosition(
              {screen.x / screenSize.x * canvasSize.x, screen.y / screenSize.y * canvasSize.y});
      }
    }
  }
  ShowPanel(label, active);
}

}  // namespace ronda
