/*
 * Builds two sets of touch controls, one for driving and one for walking, above a full-screen look
 * area, and hands the parts that change later to the HUD objects. Controls sit in corner clusters
 * whose side follows the stored steering side, while the signal and siren switches stay at the
 * bottom centre. Buttons and pads feed named virtual buttons and axes. For feedback, many driving
 * buttons are registered with a small function that reads the vehicle's effects state and returns
 * the number of the picture to show.
 */
#include "game/scenes/city_hud.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/kits/touch/touch_axis_button.h"
#include "engine/kits/touch/touch_button.h"
#include "engine/kits/touch/touch_joystick.h"
#include "engine/kits/touch/touch_look_area.h"
#include "engine/kits/touch/touch_steering_wheel.h"
#include "engine/storage/key_value_store.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui.h"
#include "game/core/setting_keys.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/hud_controls.h"
#include "game/ui/rect_transform_extension.h"
#include "game/ui/ui_effects.h"
#include "game/ui/ui_localization.h"
#include "game/ui/ui_manager.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {

using VFX = VehicleVisualEffects;
const std::string kRound = "Textures/UI/button_round";
const std::string kRoundOn = "Textures/UI/button_round_on";

std::string Icon(const std::string& name) { return "Textures/UI/icon_" + name; }

// Press look of every control: a short squeeze while held and a click.
void PressLook(UIEffects* e) {
  e->useScaling = true;
  e->scales = {{1, 1, 1}, {0.88f, 0.88f, 1}};
  e->animationTime = 0.08f;
  e->animationEase = EaseCode::easeOutQuad;
  e->useSoundEffect = true;
}

// Holds what the helpers share during one build: the HUD that collects the buttons, and the
// steering side that decides where clusters go and whether their children are mirrored.
struct Builder {
  HudControls* hud;
  bool steerLeft;  // "SteerPos" 0: steering and the stick on the left

  // A corner group that the steering side puts left or right. `mirror` flips
  // its children so the main control stays nearest the screen edge.
  RectTransform* Cluster(RectTransform* parent, const std::string& name, Vector2 size,
                         bool defaultLeft, int y) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetSizeDelta(size);
    // The group is on the left when the two flags agree. With steering on the left, a defaultLeft
    // group goes left and the others right; with steering on the right (steerLeft false) both
    // swap, so opposite groups never share a corner.
    bool onLeft = steerLeft == defaultLeft;
    rt->SetPivot(onLeft ? Vector2(0, 0) : Vector2(1, 0));
    RectTransformExtension::SetAnchor(
        *rt, onLeft ? AnchorPresets::BottomLeft : AnchorPresets::BottomRight, 0, y);
    // The effect gets the same default side and height as the anchor call above; keep the two in
    // step when changing either.
    auto* e = rt->gameObject().AddComponent<UIEffects>();
    e->useMoveEffect = true;
    e->defaultLeftPos = defaultLeft;
    e->moveY = y;
    return rt;
  }
  // x of a child of a right-hand cluster, flipped when it sits on the left.
  float X(bool defaultLeft, float x) const {
    bool onLeft = steerLeft == defaultLeft;
    // This comes down to x when steerLeft is true and -x when it is false, for either default. The
    // accelerator's 150 stays 150 at the right edge and becomes -150 once its cluster is on the
    // left.
    return onLeft == defaultLeft ? x : -x;
  }

  // A round button holding the virtual button `name` while pressed. Its
  // picture is lit for state 1 (and 2); `icons` gives the icon per state.
  UIEffects* Round(RectTransform* parent, const std::string& name, Vector2 pos, float size,
                   const std::vector<std::string>& icons, UIEffects** iconOut = nullptr) {
    RectTransform* rt = UIKit::Rect(parent, name, pos, {size, size});
    UIKit::Picture(rt, kRound, Color(1, 1, 1, 0.9f));
    auto* touch = rt->gameObject().AddComponent<TouchButton>();
    touch->SetButtonName(name);
    touch->SetPressedScale(1);  // the press look squeezes it
    auto* e = rt->gameObject().AddComponent<UIEffects>();
    PressLook(e);
    // One picture per state: 0 plain, 1 and 2 lit. The lit picture is listed twice because the
    // headlight button has two lit states.
    e->sprites = {kRound, kRoundOn, kRoundOn};
    RectTransform* ic = UIKit::Rect(rt, "Icon", {0, 0}, {size * 0.6f, size * 0.6f});
    UIKit::Picture(ic, icons.empty() ? std::string() : icons[0])->SetRaycastTarget(false);
    // Only a button with several icons gets an effect on its icon. With one icon, iconOut is not
    // written and the caller's pointer keeps its old value.
    if (icons.size() > 1) {
      auto* ie = ic->gameObject().AddComponent<UIEffects>();
      ie->sprites = icons;
      if (iconOut) *iconOut = ie;
    }
    return e;
  }

  // Registers a button whose look follows the vehicle. The number from `state` picks the button's
  // picture and, if `icon` is given, the icon as well, so it must stay within both lists.
  void Show(UIEffects* e, std::function<int(const VFX&)> state, UIEffects* icon = nullptr) {
    hud->vehicleButtons.push_back({e, icon, std::move(state)});
  }

  // A pedal or arrow: holds an axis at `value` while pressed.
  RectTransform* AxisPad(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                         const std::string& axis, float value, const std::string& icon,
                         const std::string& key) {
    RectTransform* rt = UIKit::Rect(parent, name, pos, size);
    UIKit::Picture(rt, "Textures/UI/button", Color(1, 1, 1, 0.85f), true);
    rt->gameObject().AddComponent<TouchAxisButton>()->SetAxis(axis, value);
    PressLook(rt->gameObject().AddComponent<UIEffects>());
    if (!icon.empty()) {
      // The icon is 60% of the shorter side and moves up by 12% of the height when a label sits
      // below it. The 170 x 320 accelerator gets a 102 icon raised by 38.4.
      float s = std::min(size.x, size.y) * 0.6f;
      RectTransform* ic = UIKit::Rect(rt, "Icon", {0, key.empty() ? 0.0f : size.y * 0.12f}, {s, s});
      UIKit::Picture(ic, icon, UIKit::ButtonTextColor())->SetRaycastTarget(false);
    }
    if (!key.empty()) {
      Text* t = UIKit::Label(rt, "Text", {0, -size.y * 0.5f + 34}, {size.x - 12, 44}, "", 24);
      t->SetColor(UIKit::ButtonTextColor());
      t->SetFontStyle(Text::FontStyle::Bold);
      t->SetResizeTextForBestFit(true);
      t->SetResizeTextMinSize(14);
      t->SetResizeTextMaxSize(24);
      auto* loc = t->gameObject().AddComponent<UILocalization>();
      loc->textField = t;
      loc->key = key;
    }
    return rt;
  }

  // A round button with a number on it (sirens, the camera view).
  Text* Number(RectTransform* button, const std::string& digits, float size) {
    Text* t = UIKit::Label(button, "Number", {size * 0.22f, -size * 0.22f},
                           {size * 0.5f, size * 0.5f}, digits, int(size * 0.34f));
    t->SetFontStyle(Text::FontStyle::Bold);
    t->SetColor(Color::White());
    return t;
  }
};

RectTransform* RectOf(UIEffects* e) { return e->gameObject().GetComponent<RectTransform>(); }

}  // namespace

HudControls* BuildHudControls(UIManager& ui, RectTransform* control) {
  auto* hud = ui.gameObject().AddComponent<HudControls>();
  Builder b{hud, Settings::GetInt(SettingKeys::SteerPos, 0) == 0};

  // Drags on empty screen look around ("Mouse X"/"Mouse Y"), under every other control.
  RectTransform* look = UIKit::Fill(control, "Look");
  // Fully transparent: the image is there to catch drags, not to be seen. It is created before the
  // other controls so that they lie on top of it.
  look->gameObject().AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));
  look->gameObject().AddComponent<TouchLookArea>();

  RectTransform* onFoot = UIKit::Fill(control, "OnFootControls");
  RectTransform* driving = UIKit::Fill(control, "DrivingControls");
  ui.onFootControls = &onFoot->gameObject();
  ui.drivingControls = &driving->gameObject();
  hud->onFootControls = &onFoot->gameObject();
  hud->drivingControls = &driving->gameObject();
  driving->gameObject().SetActive(false);

  // --- driving: steering on the steering side, pedals on the other ---------------
  RectTransform* steer = b.Cluster(driving, "SteerCluster", {500, 500}, true, 10);
  RectTransform* wheelSet = UIKit::Fill(steer, "SteerWheel");
  RectTransform* wheel = UIKit::Rect(wheelSet, "Horizontal", {0, 0}, {420, 420});
  UIKit::Picture(wheel, "Textures/UI/steering_wheel", Color(1, 1, 1, 0.92f));
  wheel->gameObject().AddComponent<TouchSteeringWheel>();
  RectTransform* arrowSet = UIKit::Fill(steer, "SteerArrows");
  // The arrows do not go through X(): the left arrow must stay left of the right one whichever
  // side the cluster is on.
  b.AxisPad(arrowSet, "Horizontal-", {-115, -60}, {200, 200}, "Horizontal", -1, Icon("arrow_left"),
            "");
  b.AxisPad(arrowSet, "Horizontal+", {115, -60}, {200, 200}, "Horizontal", 1, Icon("arrow_right"),
            "");
  RectTransform* tiltSet =
      UIKit::Fill(steer, "SteerTilt");  // the device's tilt steers: nothing to touch
  // The order is the meaning of "SteerMode": 0 wheel, 1 arrows, 2 tilt. The empty tilt object
  // keeps the third place filled, so choosing tilt simply hides the other two. A stored value
  // outside 0..2 shows none of them.
  hud->steerSets = {&wheelSet->gameObject(), &arrowSet->gameObject(), &tiltSet->gameObject()};
  int mode = Settings::GetInt(SettingKeys::SteerMode, 0);
  for (size_t i = 0; i < hud->steerSets.size(); ++i) hud->steerSets[i]->SetActive(int(i) == mode);

  RectTransform* pedals = b.Cluster(driving, "PedalCluster", {520, 500}, false, 10);
  b.AxisPad(pedals, "Vertical+", {b.X(false, 150), -40}, {170, 320}, "Vertical", 1, Icon("drive"),
            "ACCEL");
  b.AxisPad(pedals, "Vertical-", {b.X(false, -40), -80}, {170, 240}, "Vertical", -1, "", "BRAKE");
  UIEffects* icon = nullptr;
  // The handbrake holds the same virtual button, "Jump", as the jump button of the on-foot set;
  // renaming one does not rename the other.
  b.Show(b.Round(pedals, "Jump", {b.X(false, -185), 150}, 120, {Icon("handbrake")}),
         [](const VFX& v) { return v.HandbrakeOn() ? 1 : 0; });
  // Round() fills `icon` here because there are two icons, and the Show() after it must use it
  // before the headlight button overwrites it.
  UIEffects* dr = b.Round(pedals, "DR", {b.X(false, -185), -20}, 110,
                          {Icon("drive"), Icon("drive_reverse")}, &icon);
  b.Show(
      dr, [](const VFX& v) { return v.ReverseOn() ? 1 : 0; }, icon);

  // Switches along the bottom centre: signals and lights, then the sirens.
  RectTransform* row = UIKit::Anchored(driving, "SwitchRow", {0.5f, 0}, {0, 12}, {880, 250});
  // Centre of slot i among n slots spaced 124 apart. With seven slots, i = 0 gives -372, 3 gives 0
  // and 6 gives 372, so 108-wide buttons end at 426, within half the row's 880.
  auto at = [](int i, int n, float y) {
    return Vector2((float(i) - float(n - 1) * 0.5f) * 124.0f, y);
  };
  b.Show(b.Round(row, "SeinLeft", at(0, 7, -62), 108, {Icon("signal_left")}),
         [](const VFX& v) { return v.SeinLeftOn() ? 1 : 0; });
  b.Show(b.Round(row, "Hazard", at(1, 7, -62), 108, {Icon("hazard")}),
         [](const VFX& v) { return v.SeinHazardOn() ? 1 : 0; });
  b.Show(b.Round(row, "SeinRight", at(2, 7, -62), 108, {Icon("signal_right")}),
         [](const VFX& v) { return v.SeinRightOn() ? 1 : 0; });
  UIEffects* head =
      b.Round(row, "Headlight", at(3, 7, -62), 108,
              {Icon("headlight"), Icon("headlight_near"), Icon("headlight_far")}, &icon);
  b.Show(
      head,
      [](const VFX& v) {
        // Index 1 and 2 choose the near and far icons; any other value falls back to 0, which
        // keeps the result inside the three-icon list.
        return v.HeadlightIndex() > 0 && v.HeadlightIndex() < 3 ? v.HeadlightIndex() : 0;
      },
      icon);
  b.Show(b.Round(row, "WarningHeadlight", at(4, 7, -62), 108, {Icon("headlight_far")}),
         [](const VFX& v) { return v.WarningLightOn() ? 1 : 0; });
  b.Show(b.Round(row, "SirineLight", at(5, 7, -62), 108, {Icon("sirine_light")}),
         [](const VFX& v) { return v.SirineLightOn() ? 1 : 0; });
  b.Show(b.Round(row, "Horn", at(6, 7, -62), 108, {Icon("horn")}),
         [](const VFX& v) { return v.Claxon() ? 1 : 0; });
  // Tones fill the upper row from slot 0 and the next-tone button takes slot 6, so there is room
  // for six at most. Button names count from 1 while the state array counts from 0: "Sirine1"
  // shows entry 0.
  for (int i = 0; i < VFX::kSirenTones; ++i) {
    std::string n = std::to_string(i + 1);
    UIEffects* siren = b.Round(row, "Sirine" + n, at(i, 7, 64), 100, {Icon("siren")});
    // Tapping latches the tone; holding also sounds it by hand, like the keypad digit.
    siren->GetComponent<TouchButton>()->AddButtonName("Horn" + n);
    b.Number(RectOf(siren), n, 100);
    b.Show(siren, [i](const VFX& v) { return v.SirineAutoSoundOn()[size_t(i)] ? 1 : 0; });
  }
  b.Round(row, "NextSirineSound", at(6, 7, 64), 100, {Icon("next_siren")});

  // Vehicle switches above the pedals.
  RectTransform* side = b.Cluster(driving, "VehicleSwitches", {260, 390}, false, 460);
  // Two columns and three rows, filled row by row: cell(3) is x 62, y 0 and cell(4) is x -62, y
  // -130. The columns swap when the cluster is mirrored.
  auto cell = [&](int i) {
    return Vector2(b.X(false, i % 2 ? 62.0f : -62.0f), 130.0f - 130.0f * float(i / 2));
  };
  b.Show(b.Round(side, "Engine", cell(0), 104, {Icon("engine")}),
         [](const VFX& v) { return v.EngineOn() ? 1 : 0; });
  b.Show(b.Round(side, "Spion", cell(1), 104, {Icon("mirror")}),
         [](const VFX& v) { return v.SpionOn() ? 1 : 0; });
  b.Show(b.Round(side, "Wiper", cell(2), 104, {Icon("wiper")}),
         [](const VFX& v) { return v.WiperOn() ? 1 : 0; });
  UIEffects* camera = b.Round(side, "ChangeCamera", cell(3), 104, {Icon("camera")});
  // The number's text is handed to the effect, and the effect to the HUD, so the digit can be
  // changed later; "1" is only the starting view.
  camera->texts = {b.Number(RectOf(camera), "1", 104)};
  hud->cameraEffect = camera;
  b.Round(side, "Towing", cell(4), 104, {Icon("tow")});
  UIEffects* exitCar = b.Round(side, "ExitCar", cell(5), 104, {Icon("exit_car")});
  ui.exitCarEffect = &exitCar->gameObject();
  hud->exitCarEffect = exitCar;
  HudControls::SetUsable(exitCar, false);

  // --- on foot: the stick on the steering side, actions on the other -------------
  RectTransform* stickSide = b.Cluster(onFoot, "StickCluster", {480, 480}, true, 10);
  RectTransform* stick = UIKit::Rect(stickSide, "Joystick", {0, 0}, {340, 340});
  UIKit::Picture(stick, "Textures/UI/joystick_base", Color(1, 1, 1, 0.85f));
  RectTransform* knob = UIKit::Rect(stick, "Knob", {0, 0}, {140, 140});
  // The knob ignores touches, so a finger on it still reaches the stick underneath, which carries
  // the joystick component.
  UIKit::Picture(knob, "Textures/UI/joystick_knob")->SetRaycastTarget(false);
  stick->gameObject().AddComponent<TouchJoystick>()->SetKnob(knob);

  RectTransform* actions = b.Cluster(onFoot, "ActionCluster", {520, 520}, false, 10);
  auto ax = [&](float x, float y) { return Vector2(b.X(false, x), y); };
  b.Round(actions, "Jump", ax(120, -120), 150, {Icon("jump")});
  b.Round(actions, "Shoot", ax(-60, -150), 120, {Icon("shoot")});
  b.Round(actions, "Aim", ax(-170, -40), 110, {Icon("aim")});
  hud->crouchEffect = b.Round(actions, "Crouch", ax(150, 60), 110, {Icon("crouch")});
  UIEffects* enterCar = b.Round(actions, "EnterCar", ax(20, 40), 130, {Icon("enter_car")});
  ui.enterCarEffect = &enterCar->gameObject();
  HudControls::SetUsable(enterCar, false);  // until the officer stands at a vehicle he may drive
  b.Round(actions, "EquipPistolHS9", ax(-120, 130), 100, {Icon("pistol")});
  b.Round(actions, "EquipPolantas", ax(10, 190), 100, {Icon("vest")});
  return hud;
}

}  // namespace ronda
