/*
 * Builds the parts the scenes have in common and the city's HUD, entirely from code.
 * BuildSceneCore makes the managers, the overlay canvas with its full-screen panels and the sound
 * channels, and returns the main ones in a SceneCore. BuildCityHud creates the panels and stores
 * them in UIManager's fields, through which they are later shown and filled. Button handlers look
 * up the game manager when pressed, not when built, so the HUD can exist before it, and the raid
 * buttons do nothing while there is none.
 */
#include "game/scenes/scene_kit.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/event_system_manager.h"
#include "game/core/exit_app.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/scenes_manager.h"
#include "game/core/setting_manager.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/scenes/city_hud.h"
#include "game/scenes/city_traffic.h"
#include "game/scenes/dialogs.h"
#include "game/scenes/onscreen_keyboard_builder.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/ads_manager.h"
#include "game/ui/confirm_dialog.h"
#include "game/ui/sound_manager.h"
#include "game/ui/tween_manager.h"
#include "game/ui/ui_event.h"
#include "game/ui/ui_localization.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {

// Reads the instance afresh on each call and may return null, so callers test it before use.
GameManager* GM() { return GameManager::Instance; }

// The reward offer's cancel: the match controller's in an online match, else the career's.
void CancelReward(bool keepWinPanel) {
  // A match manager that exists but is inactive does not count as an online match; the call then
  // goes to the career branch.
  MultiplayerGameManager* mgm = MultiplayerGameManager::Instance;
  if (mgm && mgm->gameObject().activeInHierarchy()) {
    mgm->CancelRewardAd();
    // The online branch sets the panels here itself, while the career branch passes `keepWinPanel`
    // on to the game manager.
    if (UIManager* ui = UIManager::Instance) {
      ui->EnableRewardedPanel(false);
      ui->EnableWinPanel(keepWinPanel);
    }
  } else if (GM()) {
    GM()->CancelRewardAd(keepWinPanel);
  }
}

// Shows the text of `key` on a button's caption, in the chosen language.
Button* Localized(Button* button, const std::string& key) {
  // The search includes inactive objects, so a caption on a hidden button is found too. A button
  // without a caption comes back unchanged, and returning the button lets the call be nested
  // inside Pin.
  if (Text* caption = button->gameObject().GetComponentInChildren<Text>(true)) {
    auto* loc = caption->gameObject().AddComponent<UILocalization>();
    loc->textField = caption;
    loc->key = key;
  }
  return button;
}

AudioSource* Channel(GameObject& parent, const std::string& name, const std::string& group,
                     bool loop) {
  GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
  auto* s = go->AddComponent<AudioSource>();
  // A channel stays silent until something plays it. Looping is for lasting sounds such as
  // weather, siren and music; clicks, ticks and the result sound run once.
  s->SetPlayOnAwake(false);
  s->SetLoop(loop);
  s->SetOutputGroup(group);
  return s;
}

Vector2 V(float x, float y) { return {x, y}; }

// Ties a HUD element's centre to a corner or edge of the screen, `offset` from
// it, so it stays there on screens of any shape.
void Pin(RectTransform* rt, Vector2 anchor, Vector2 offset) {
  // Equal anchors make a single point, so the element keeps its size instead of stretching. With
  // anchor {1, 1} and offset (-80, -70) it sits 80 left of and 70 below the top right corner. This
  // replaces the position given at creation, which is why pinned elements are made at (0, 0).
  rt->SetAnchors(anchor, anchor);
  rt->SetAnchoredPosition(offset);
}
void Pin(Button* button, Vector2 anchor, Vector2 offset) {
  Pin(RectTransform::Of(button->gameObject()), anchor, offset);
}

}  // namespace

// Back to the garage; a running career mission is only dropped once the player says so.
void AskBeforeLeaving() {
  // Leaving is sent as a virtual button press, so this function needs no knowledge of how the
  // garage is loaded.
  auto leave = [] { Input::Get().PressVirtualButton("paused_mainmenu"); };
  // The question needs a started mission, no online match and a dialog to show it. If any of these
  // is lacking, the player leaves at once.
  if (GM() && GM()->IsMissionStarted() && !OnlineState::IsOnline() && ConfirmDialog::Instance)
    ConfirmDialog::Instance->Ask("LEAVE_MISSION", leave);
  else
    leave();
}

// Panels are built before they are assigned, because the managers receive them through plain
// fields.
SceneCore BuildSceneCore(World& world) {
  SceneCore core;
  GameObject* managers = world.CreateGameObject("Managers");
  core.hub = managers->AddComponent<EventSystemManager>();
  managers->AddComponent<ExitApp>();
  core.settings = managers->AddComponent<SettingManager>();
  // Lives across scene loads; the copy every later scene builds goes away.
  world.CreateGameObject("TweenManager")->AddComponent<TweenManager>();

  // Overlays above every other canvas.
  RectTransform* overlay = UIKit::Canvas(world, "OverlayCanvas", 100);
  core.overlayCanvas = overlay;

  RectTransform* fade = UIKit::Fill(overlay, "FadeScreen");
  fade->gameObject().AddComponent<Image>()->SetColor(Color::Black());
  auto* fadeGroup = fade->gameObject().AddComponent<CanvasGroup>();
  // The fade covers the whole screen even while transparent, so it must let clicks through, or it
  // would swallow presses meant for the UI below.
  fadeGroup->SetAlpha(0);
  fadeGroup->SetInteractable(false);
  fadeGroup->SetBlocksRaycasts(false);

  RectTransform* loading = UIKit::Fill(overlay, "LoadingUI");
  loading->gameObject().AddComponent<Image>()->SetColor(Color(0.05f, 0.05f, 0.08f, 1));
  UIKit::Label(loading, "Progress", V(0, -400), V(800, 80), "", 40);

  RectTransform* waiting = UIKit::Fill(overlay, "WaitingUI");
  // Only 80% black, so the scene stays faintly visible behind the message; the loading screen
  // above is opaque.
  waiting->gameObject().AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.8f));
  Text* waitingText = UIKit::Label(waiting, "Message", V(0, 0), V(1400, 300), "", 40);

  core.scenes = managers->AddComponent<ScenesManager>();
  core.scenes->loadingUI = &loading->gameObject();
  core.scenes->fadeScreenUI = &fade->gameObject();
  core.scenes->fadeCanvas = fadeGroup;
  core.scenes->waitingUI = &waiting->gameObject();
  core.scenes->waitingTxt = waitingText;

  // The local ad service's full-screen ad.
  core.ads = managers->AddComponent<AdsManager>();
  RectTransform* ad = UIKit::Fill(overlay, "AdPanel");
  ad->gameObject().AddComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
  core.ads->adPanel = &ad->gameObject();
  core.ads->adPanelText = UIKit::Label(ad, "Caption", V(0, 100), V(1200, 200), "", 64);
  AdsManager* ads = core.ads;
  // The handler holds a Ref and tests it before use, so a press after the manager is gone does
  // nothing. A captured raw pointer could not be tested that way.
  Ref<AdsManager> adsRef(ads);
  UIKit::IconButton(ad, "Close", V(820, 420), 110, "close", "", [adsRef] {
    if (adsRef) adsRef->CloseAd();
  });
  // Switched off once its caption and close button are in place, so no empty ad covers the start
  // of a scene.
  ad->gameObject().SetActive(false);
  BuildOnScreenKeyboard(overlay);
  BuildConfirmDialog(overlay);
  BuildStorageNotice(overlay);

  GameObject* soundRoot = world.CreateGameObject("SoundManager");
  core.sound = soundRoot->AddComponent<SoundManager>();
  // Each kind of sound has its own source, so a click does not cut off the music or the siren. The
  // group name routes the source to effects or music.
  core.sound->buttonAudioSource = Channel(*soundRoot, "ButtonAudio", "SFX", false);
  core.sound->weatherAudioSource = Channel(*soundRoot, "WeatherAudio", "SFX", true);
  core.sound->sirenAudioSource = Channel(*soundRoot, "SirenAudio", "SFX", true);
  core.sound->bgmAudioSource = Channel(*soundRoot, "BgmAudio", "BGM", true);
  core.sound->winloseAudioSource = Channel(*soundRoot, "WinLoseAudio", "SFX", false);
  core.sound->tickAudioSource = Channel(*soundRoot, "TickAudio", "SFX", false);
  // Clicks and music go on while a question holds the world's sounds.
  core.sound->buttonAudioSource->SetInterfaceSound(true);
  core.sound->bgmAudioSource->SetInterfaceSound(true);
  LoadSounds(*core.sound);
  return core;
}

UIManager* BuildCityHud(World& world) {
  // Order 10 keeps the HUD under the overlay canvas at 100, so fades, dialogs and the keyboard
  // cover it.
  RectTransform* canvas = UIKit::Canvas(world, "HUD", 10);
  GameObject& root = canvas->gameObject();
  // Added before the panels, since BuildHudControls and the code below write into its fields as
  // they go.
  auto* ui = root.AddComponent<UIManager>();
  root.AddComponent<UIEvent>();

  // Controls: on foot and driving layouts, scene keys.
  RectTransform* control = UIKit::Fill(canvas, "ControlPanel");
  ui->controlPanelEffect = &control->gameObject();
  BuildHudControls(*ui, control);
  // Presses a virtual button rather than calling game code, so whatever reads "Reload" from Input
  // needs no link to the HUD.
  Pin(UIKit::IconButton(control, "Reload", V(0, 0), 96, "reset", "",
                        [] { Input::Get().PressVirtualButton("Reload"); }),
      {1, 1}, V(-80, -70));
  Pin(Localized(UIKit::MakeButton(control, "MainMenu", V(0, 0), V(200, 90), " ", AskBeforeLeaving),
                "PAUSE_MENU"),
      {1, 1}, V(-260, -70));

  RectTransform* notice = UIKit::Panel(canvas, "MissionNotice", V(0, 0), V(460, 160));
  Pin(notice, {0, 1}, V(260, -120));
  Text* noticeText = UIKit::Label(notice, "Text", V(0, 0), V(440, 150), "", 24);
  // Wired by hand because Localized takes a button and this is a bare label.
  auto* noticeLoc = noticeText->gameObject().AddComponent<UILocalization>();
  noticeLoc->textField = noticeText;
  noticeLoc->key = "MISSION_NOTICE";
  ui->noticeEffect = &notice->gameObject();

  // Mission panel at a trigger.
  RectTransform* mission = UIKit::Panel(canvas, "MissionPanel", V(0, 0), V(900, 600));
  ui->missionEffect = &mission->gameObject();
  ui->missionTxtEffect = UIKit::Label(mission, "MissionText", V(0, 80), V(860, 400), "", 34);
  Localized(UIKit::MakeButton(mission, "StartButton", V(0, -220), V(320, 100), " ",
                              [] {
                                if (GM()) GM()->OnClick_RaidStartMission();
                              }),
            "MISSION_START");

  // Status panel and busting bar.
  RectTransform* status = UIKit::Panel(canvas, "StatusPanel", V(0, 0), V(700, 120));
  Pin(status, {0.5f, 1}, V(0, -70));
  ui->statusEffect = &status->gameObject();
  ui->statusTxtEffects[0] = UIKit::Label(status, "ClockTarget", V(0, 0), V(680, 110), "", 30);
  // The counter sits on its own badge under the panel, readable over a bright sky.
  RectTransform* badge = UIKit::Panel(status, "CounterBadge", V(0, -100), V(150, 76));
  ui->statusTxtEffects[1] = UIKit::Label(badge, "Counter", V(0, 0), V(150, 76), "0", 48);
  // Under the counter badge, so a filling bar never hides the count.
  RectTransform* busted = UIKit::Panel(canvas, "BustedBar", V(0, 0), V(600, 40));
  // Measured from the top edge, the status panel spans 10 to 130, its badge 132 to 208 and this
  // bar 220 to 260. Moving one of them means checking the others.
  Pin(busted, {0.5f, 1}, V(0, -240));
  ui->statusBustedEffect = &busted->gameObject();
  RectTransform* sliderRect = UIKit::Fill(busted, "Slider");
  auto* slider = sliderRect->gameObject().AddComponent<Slider>();
  RectTransform* fill = UIKit::Fill(sliderRect, "Fill");
  fill->gameObject().AddComponent<Image>()->SetColor(Color::Red());
  slider->SetFillRect(fill);
  // The slider only displays progress; the player must not be able to drag it.
  slider->SetInteractable(false);
  ui->statusBustedSliderEffect = slider;

  // End-of-mission panel and the rewarded-ad offer.
  RectTransform* win = UIKit::Panel(canvas, "WinPanel", V(0, 0), V(900, 760), Color::White());
  ui->winEffect = &win->gameObject();
  UIKit::Backing(win);  // the driving buttons under the results must not show through
  ui->winTittleEffect = UIKit::Label(win, "Title", V(0, 300), V(860, 100), "", 48);
  ui->winDescEffect = UIKit::Label(win, "Description", V(0, 20), V(820, 420), "", 30);
  // Closing the results also gives up the reward offer, and `false` lets the win panel go.
  Localized(
      UIKit::MakeButton(win, "Close", V(0, -320), V(300, 90), " ", [] { CancelReward(false); }),
      "OK");
  // Sits inside the win panel, so it cannot show without it. It spans -275 to -165 and the Close
  // button -365 to -275, so the two just touch.
  RectTransform* reward = UIKit::Rect(win, "RewardPanel", V(0, -220), V(820, 110));
  ui->rewardEffect = &reward->gameObject();
  ui->rewardTextContentEffect =
      UIKit::Label(reward, "Availability", V(-120, 25), V(560, 50), "", 26);
  ui->rewardTextEffect = UIKit::Label(reward, "Countdown", V(-120, -25), V(560, 50), "", 26);
  // Declines only the offer: `true` keeps the results on screen.
  UIKit::IconButton(reward, "Cancel", V(330, 0), 90, "close", "", [] { CancelReward(true); });

  // Raid panel: check the looked-at car, or ask the stopped driver. Above the
  // on-foot action buttons, which stay usable while the officer checks.
  RectTransform* raid =
      UIKit::Panel(canvas, "RaidPanel", V(650, 200), V(520, 360), Color(0, 0, 0, 0));
  ui->raidEffect = &raid->gameObject();
  // This page and RaidAsk fill the same area. Each has its own field, so they can be switched
  // separately.
  RectTransform* check = UIKit::Fill(raid, "RaidCheck");
  ui->raidCheckEffect = &check->gameObject();
  Localized(UIKit::MakeButton(check, "CheckVehicle", V(0, 0), V(420, 110), " ",
                              [] {
                                if (GM()) GM()->OnClick_RaidMoveTraffic();
                              }),
            "CHECK_VEHICLE");
  RectTransform* ask = UIKit::Fill(raid, "RaidAsk");
  ui->raidAskEffect = &ask->gameObject();
  // The position is the mode number passed to OnClick_RaidCheckMode, so reordering the keys would
  // change what a caption does.
  const char* askKeys[4] = {"CHECK_SIM", "CHECK_STUFF", "CHECK_ALCOHOL", "ASK_FINAL"};
  for (int i = 0; i < 4; ++i) {
    // Two columns by two rows: the remainder picks the column and `i < 2` the row. Button 2 lands
    // at (-125, -10), lower left. The handler copies `i`, because the loop is over by the time it
    // runs.
    Button* b = UIKit::MakeButton(ask, std::string("Ask") + std::to_string(i),
                                  V(i % 2 ? 125.0f : -125.0f, i < 2 ? 110.0f : -10.0f), V(230, 100),
                                  " ", [i] {
                                    if (GM()) GM()->OnClick_RaidCheckMode(i);
                                  });
    Localized(b, askKeys[i]);
    // The final question's button is kept, so UIManager can reach it apart from the other three.
    if (i == 3) ui->raidFinalCheckButton = b;
  }
  Localized(UIKit::MakeButton(ask, "Clear", V(0, -130), V(480, 90), " ",
                              [] {
                                if (GM()) GM()->OnClick_RaidMissionClear();
                              }),
            "CLEAR_VEHICLE");

  // Driver panel with its four pages, below the mission counter's badge.
  RectTransform* driver = UIKit::Panel(canvas, "DriverPanel", V(-200, -50), V(1100, 760));
  ui->driverEffect = &driver->gameObject();
  // Adds the two verdict buttons to a page. The item string is the page number, a dash, then 1 for
  // pass or 0 for violation: on page 1 they send "1-1" and "1-0". The handlers copy the strings,
  // which end with this call.
  auto verdicts = [&](RectTransform* page, int c) {
    std::string pass = std::to_string(c) + "-1", fail = std::to_string(c) + "-0";
    Localized(UIKit::MakeButton(page, "Pass", V(-200, -320), V(300, 90), " ",
                                [pass] {
                                  if (GM()) GM()->OnClick_RaidCheckItems(pass);
                                }),
              "VERDICT_PASS");
    Localized(UIKit::MakeButton(page, "Violation", V(200, -320), V(300, 90), " ",
                                [fail] {
                                  if (GM()) GM()->OnClick_RaidCheckItems(fail);
                                }),
              "VERDICT_VIOLATION");
  };
  RectTransform* sim = UIKit::Fill(driver, "SimPage");
  ui->driverSimEffect = &sim->gameObject();
  for (int i = 0; i < 2; ++i) {
    RectTransform* photo =
        UIKit::Rect(sim, "Photo" + std::to_string(i), V(i ? 380.0f : -380.0f, 120), V(200, 260));
    ui->driverSimPhotos[size_t(i)] = photo->gameObject().AddComponent<Image>();
  }
  ui->driverSimTexts[0] = UIKit::Label(sim, "Card", V(0, 120), V(520, 420), "", 24);
  ui->driverSimTexts[1] = UIKit::Label(sim, "Class", V(-200, -180), V(360, 60), "", 28);
  ui->driverSimTexts[2] = UIKit::Label(sim, "Expiry", V(200, -180), V(360, 60), "", 28);
  verdicts(sim, 0);
  RectTransform* stuff = UIKit::Fill(driver, "StuffPage");
  ui->driverStuffEffect = &stuff->gameObject();
  for (int i = 0; i < 3; ++i) {
    // Gives -340, 0 and 340. Name labels are 300 wide, so neighbours stay 40 apart.
    float x = -340.0f + 340.0f * i;
    RectTransform* img = UIKit::Rect(stuff, "Item" + std::to_string(i), V(x, 120), V(220, 220));
    ui->driverStuffImages[size_t(i)] = img->gameObject().AddComponent<Image>();
    ui->driverStuffTexts[size_t(i)] =
        UIKit::Label(stuff, "ItemName" + std::to_string(i), V(x, -40), V(300, 60), "", 26);
  }
  verdicts(stuff, 1);
  RectTransform* alcohol = UIKit::Fill(driver, "AlcoholPage");
  ui->driverAlcoholEffect = &alcohol->gameObject();
  ui->driverAlcoholText = UIKit::Label(alcohol, "Reading", V(0, 80), V(600, 200), "", 72);
  verdicts(alcohol, 2);
  // The summary has no verdict buttons; its one button calls the same handler as Clear on the raid
  // panel.
  RectTransform* finalPage = UIKit::Fill(driver, "FinalPage");
  ui->driverFinalCheckEffect = &finalPage->gameObject();
  ui->driverFinalCheckText = UIKit::Label(finalPage, "Result", V(0, 60), V(900, 400), "", 34);
  Localized(UIKit::MakeButton(finalPage, "Clear", V(0, -320), V(400, 90), " ",
                              [] {
                                if (GM()) GM()->OnClick_RaidMissionClear();
                              }),
            "CLEAR_VEHICLE");
  // Only resource names are stored, and list index and file number agree: entry 3 is "driver_3".
  // Code that picks by index relies on that order.
  for (int i = 0; i < 6; ++i)
    ui->driverPhotoSprites.push_back("Textures/Drivers/driver_" + std::to_string(i));
  for (int i = 0; i < 10; ++i)
    ui->stuffSprites.push_back("Textures/Items/item_" + std::to_string(i));

  // Penalty label.
  RectTransform* penalty = UIKit::Rect(canvas, "PenaltyLabel", V(0, 0), V(400, 60));
  ui->penaltyPanelEffect = &penalty->gameObject();
  auto* penaltyText = penalty->gameObject().AddComponent<Text>();
  penaltyText->SetColor(Color::Red());
  penaltyText->SetFontSize(30);
  ui->penaltyText = penaltyText;
  penalty->gameObject().AddComponent<CanvasGroup>();

  // Everything but the controls starts hidden.
  for (GameObject* p : {ui->missionEffect.get(), ui->statusEffect.get(),
                        ui->statusBustedEffect.get(), ui->winEffect.get(), ui->raidEffect.get(),
                        ui->driverEffect.get(), ui->penaltyPanelEffect.get()})
    UIManager::ShowPanel(p, false);
  // Hidden by its own flag as well as by the win panel, so showing the results does not bring up
  // the offer until it is switched on.
  reward->gameObject().SetActive(false);
  return ui;
}

std::string TrafficTemplateName(int vehicleId) {
  // The id is used as it stands, without a range check: 3 gives "Traffic/car_3".
  return "Traffic/car_" + std::to_string(vehicleId);
}

void RegisterTrafficTemplates(int count) { RegisterTrafficCarTemplates(count); }

}  // namespace ronda
