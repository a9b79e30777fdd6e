/*
 * Translates SDL events into InputManager calls for keys, mouse, touches, gamepads and the
 * accelerometer. HandleEvent receives each event, converts its codes and coordinates, and passes
 * the result on under the Device or Gamepad source. The state kept between events lives in Impl:
 * window size, active touches, open devices, stick values and which virtual buttons the pads hold.
 * The left mouse button doubles as touch 0, so mouse and fingers share one set of touch ids.
 * Sensor events count only for sensors opened by OpenDevices, while controllers can also be opened
 * later by their added event.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/input/gamepad_buttons.h"
#include "engine/input/input.h"

namespace ronda {
namespace {

// Impl uses the same integers as PadButton values and as SDL button numbers, so the two enums must
// line up.
static_assert(int(PadButton::A) == SDL_CONTROLLER_BUTTON_A &&
                  int(PadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
                  int(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
              "the pad table follows SDL's button order");

// Letters, digits, keypad 1 to 9 and F1 to F12 are consecutive in both SDL and KeyCode, so an
// offset maps them: SDLK_c is A + 2, which is C. Reordering those entries in RONDA_KEYCODES breaks
// this. SDL places keypad 0 after keypad 9, hence its own case below. Keys with no counterpart
// become None.
KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + int(k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + int(k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + int(k - SDLK_KP_1));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + int(k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_KP_0:
      return KeyCode::Keypad0;
    case SDLK_KP_MINUS:
      return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDLK_KP_MULTIPLY:
      return KeyCode::KeypadMultiply;
    case SDLK_KP_DIVIDE:
      return KeyCode::KeypadDivide;
    case SDLK_KP_PERIOD:
      return KeyCode::KeypadPeriod;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    default:
      return KeyCode::None;
  }
}

// SDL numbers the middle button before the right one, while Mouse1 is the right button here, so a
// plain offset would swap them.
KeyCode MouseKey(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT:
      return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE:
      return KeyCode::Mouse2;
    default:
      return KeyCode::None;
  }
}

// Returns the value farther from zero with its sign kept; on a tie `a` wins.
float MaxAbs(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

// Holds the state shared between events. The InputManager is kept by reference and must outlive
// this object, while the controller and sensor handles are owned here and closed in the
// destructor.
struct SdlInput::Impl {
  InputManager& input;
  int width = 1920, height = 1080;
  float deadZone = 0.15f;
  bool mouseTouching = false;                          // left button down: touch 0
  std::map<std::pair<int64_t, int64_t>, int> fingers;  // (touch device, SDL finger) -> finger id
  // Keyed by instance id, which stays with a device while it is connected, unlike its device
  // index.
  std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers;
  std::vector<SDL_Sensor*> sensors;
  // Latest raw values scaled to -1..1, shared by all controllers; the dead zone is applied when
  // they are pushed.
  float axes[SDL_CONTROLLER_AXIS_MAX] = {};
  std::map<int, std::vector<std::string>> buttonMap;
  std::map<std::string, int> buttonHolds;  // controller buttons holding each virtual button
  // What each press of a button holds (one entry per controller holding it).
  std::map<int, std::vector<std::vector<std::string>>> pressedHolds;

  explicit Impl(InputManager& in) : input(in) {
    for (int b = 0; b < int(PadButton::Count); ++b) buttonMap[b] = PadButtonHolds(PadButton(b));
  }

  ~Impl() {
    for (auto& [id, c] : controllers) SDL_GameControllerClose(c);
    for (SDL_Sensor* s : sensors) SDL_SensorClose(s);
  }

  // SDL window coordinates have y down; ours have y up.
  Vector2 Screen(float x, float y) const { return {x, float(height) - y}; }

  // Finds the lowest id not in use: with fingers on 0 and 2 it returns 1. While the mouse is
  // touching, 0 counts as taken.
  int FreeFingerId() const {
    for (int id = 0;; ++id) {
      if (id == 0 && mouseTouching) continue;
      bool used = std::any_of(fingers.begin(), fingers.end(),
                              [&](const auto& f) { return f.second == id; });
      if (!used) return id;
    }
  }

  // Rescales what lies beyond the dead zone so output starts at 0 instead of jumping: with a zone
  // of 0.15, an input of 0.15 gives 0, 0.575 gives 0.5 and 1 gives 1. The sign is restored at the
  // end.
  float Stick(float v) const {
    float a = std::fabs(v);
    if (a < deadZone) return 0.0f;
    return std::copysign(std::min(1.0f, (a - deadZone) / (1.0f - deadZone)), v);
  }

  // Sends all four axes after any change. SDL stick Y grows downwards, so both Y axes are negated.
  void PushAxes() {
    float lt = axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], rt = axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT];
    input.SetVirtualAxis("Horizontal", Stick(axes[SDL_CONTROLLER_AXIS_LEFTX]),
                         InputSource::Gamepad);
    // The stick and the triggers share this axis and the stronger wins. Right trigger 1 and left
    // 0.25 make 0.75, which beats a stick pushed halfway up. The triggers skip the dead zone.
    input.SetVirtualAxis("Vertical", MaxAbs(-Stick(axes[SDL_CONTROLLER_AXIS_LEFTY]), rt - lt),
                         InputSource::Gamepad);
    input.SetVirtualAxis("Mouse X", Stick(axes[SDL_CONTROLLER_AXIS_RIGHTX]), InputSource::Gamepad);
    input.SetVirtualAxis("Mouse Y", -Stick(axes[SDL_CONTROLLER_AXIS_RIGHTY]), InputSource::Gamepad);
  }

  void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // Removal events name the instance id, so the handle is filed under that and not under the
    // index.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (controllers.count(id)) {
      SDL_GameControllerClose(c);  // opened twice (startup scan and added event)
      return;
    }
    controllers[id] = c;
  }

  void CloseController(SDL_JoystickID id) {
    auto it = controllers.find(id);
    if (it == controllers.end()) return;
    SDL_GameControllerClose(it->second);
    controllers.erase(it);
    // Axis values and button counts are not kept per controller, so losing one resets them for
    // all. The counts and the recorded presses must be cleared together; a later button-up then
    // finds no record and is ignored.
    std::fill(std::begin(axes), std::end(axes), 0.0f);
    buttonHolds.clear();
    pressedHolds.clear();
    input.ReleaseAll(InputSource::Gamepad);
  }

  // Several pad buttons may hold the same virtual button, so each name is counted and only the
  // change between zero and non-zero is sent. If two buttons hold "Jump", the first press sends
  // down, the second press and the first release send nothing, and the last release sends up.
  void ControllerButton(int button, bool down) {
    auto it = buttonMap.find(button);
    if (it == buttonMap.end()) return;
    // A release lets go of what the press took, even if a menu took or gave
    // back the pad in between.
    std::vector<std::string> names;
    if (down) {
      names = PadHoldsNow(it->second, input.menusOwnPad());
      pressedHolds[button].push_back(names);
    } else {
      auto p = pressedHolds.find(button);
      // Without a recorded press there is nothing to undo, as after CloseController cleared the
      // records.
      if (p == pressedHolds.end() || p->second.empty()) return;
      names = std::move(p->second.back());
      p->second.pop_back();
    }
    for (const std::string& name : names) {
      int& holds = buttonHolds[name];
      int before = holds;
      holds = std::max(0, holds + (down ? 1 : -1));
      if ((before == 0) != (holds == 0))
        input.SetVirtualButton(name, holds > 0, InputSource::Gamepad);
    }
  }

  // Touches are cancelled, not lifted, so no TouchUp is sent. Forgetting them here means that a
  // late finger or mouse release no longer matches a touch.
  void ReleasePointers() {
    input.ReleaseAll(InputSource::Device);
    if (mouseTouching) input.TouchCancel(0);
    mouseTouching = false;
    for (const auto& f : fingers) input.TouchCancel(f.second);
    fingers.clear();
  }
};

SdlInput::SdlInput(InputManager& input) : impl_(std::make_unique<Impl>(input)) {
  // Reports the default size so that InputManager and the coordinate flip in Impl agree before the
  // first SetWindowSize.
  input.SetScreenSize(Vector2(float(impl_->width), float(impl_->height)));
}

// Defined here because deleting Impl needs its full type.
SdlInput::~SdlInput() = default;

// A subsystem that SDL has not initialised is skipped, so SDL must be set up before this call for
// its devices to be found.
void SdlInput::OpenDevices() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) impl_->OpenController(i);
  }
  if (SDL_WasInit(SDL_INIT_SENSOR)) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      if (SDL_Sensor* s = SDL_SensorOpen(i)) impl_->sensors.push_back(s);
    }
  }
}

// Keeps both sides at 1 or more, so 0 by 720 is stored as 1 by 720. The height also drives the y
// flip in Screen.
void SdlInput::SetWindowSize(int width, int height) {
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
  impl_->input.SetScreenSize(Vector2(float(impl_->width), float(impl_->height)));
}

// Replaces the whole list for that button. If it is held at the time, its release still lets go of
// the names recorded at the press.
void SdlInput::MapControllerButton(int sdlButton, std::vector<std::string> buttons) {
  impl_->buttonMap[sdlButton] = std::move(buttons);
}

void SdlInput::SetStickDeadZone(float deadZone) {
  // The upper limit keeps the divisor in Stick at 0.05 or more. A new zone shows at the next axis
  // event.
  impl_->deadZone = std::clamp(deadZone, 0.0f, 0.95f);
}

// Returns true when the event is used up here, false when it is not ours or others should see it
// too.
bool SdlInput::HandleEvent(const SDL_Event& e) {
  Impl& m = *impl_;
  InputManager& in = m.input;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed, so a held key reaches InputManager once.
      if (e.key.repeat) return true;
      KeyCode k = FromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) return false;
      in.SetKey(k, e.type == SDL_KEYDOWN, InputSource::Device);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // SDL also makes mouse events out of touches; they are skipped because the finger events
      // already report them.
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      float steps = float(e.wheel.y);
      // Undoes the system's reversed scrolling, so a flipped y of 1 counts as -1.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      in.AddScrollDelta(steps);
      return false;  // the interface scrolls too
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // the finger events cover it
      Vector2 p = m.Screen(float(e.motion.x), float(e.motion.y));
      in.SetMousePosition(p);
      // Relative y is negated to match the upward y of the position: a move of (5, 3) becomes (5,
      // -3).
      in.AddMouseDelta(Vector2(float(e.motion.xrel), float(-e.motion.yrel)));
      if (m.mouseTouching) in.TouchMove(0, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vector2 p = m.Screen(float(e.button.x), float(e.button.y));
      in.SetMousePosition(p);
      KeyCode k = MouseKey(e.button.button);
      if (k == KeyCode::None) return false;
      in.SetKey(k, down, InputSource::Device);
      // The comparison drops a release whose press never became a touch, or whose touch was
      // cancelled on focus loss.
      if (k == KeyCode::Mouse0 && down != m.mouseTouching) {
        // A finger may already hold id 0; the mouse then is no touch.
        bool idFree = std::none_of(m.fingers.begin(), m.fingers.end(),
                                   [](const auto& f) { return f.second == 0; });
        if (down && idFree) {
          m.mouseTouching = true;
          in.TouchDown(0, p);
        } else if (!down) {
          m.mouseTouching = false;
          in.TouchUp(0, p);
        }
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // synthesised from the mouse
      // The device is part of the key because finger ids need not be unique across touch devices.
      auto key = std::make_pair(int64_t(e.tfinger.touchId), int64_t(e.tfinger.fingerId));
      // Finger positions are fractions of the window: (0.5, 0.25) in 1920 by 1080 becomes (960,
      // 810) after the flip.
      Vector2 p = m.Screen(e.tfinger.x * float(m.width), e.tfinger.y * float(m.height));
      auto it = m.fingers.find(key);
      if (e.type == SDL_FINGERDOWN) {
        // A second down for a known finger keeps its id and sends nothing. Moves and lifts of
        // unknown fingers are likewise ignored.
        if (it != m.fingers.end()) return true;
        int id = m.FreeFingerId();
        m.fingers[key] = id;
        in.TouchDown(id, p);
      } else if (it != m.fingers.end()) {
        if (e.type == SDL_FINGERMOTION) {
          in.TouchMove(it->second, p);
        } else {
          in.TouchUp(it->second, p);
          m.fingers.erase(it);
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index; for a removed one it is the instance id.
      m.OpenController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      m.CloseController(SDL_JoystickID(e.cdevice.which));
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
        // SDL's range is -32768 to 32767, so the lowest value would land just below -1 without the
        // limit.
        m.axes[e.caxis.axis] = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
        m.PushAxes();
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      m.ControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_SENSORUPDATE: {
      bool ours = std::any_of(m.sensors.begin(), m.sensors.end(), [&](SDL_Sensor* s) {
        return SDL_SensorGetInstanceID(s) == e.sensor.which;
      });
      if (!ours) return false;
      // SDL reports m/s^2 with a resting device reading +g away from the ground.
      const float* d = e.sensor.data;
      // Negating turns the reading into the direction of gravity, and dividing gives units of g:
      // (0, 9.80665, 0) at rest becomes (0, -1, 0).
      in.SetAcceleration(Vector3(-d[0], -d[1], -d[2]) / SDL_STANDARD_GRAVITY, InputSource::Device);
      return true;
    }
    case SDL_WINDOWEVENT:
      // SDL sends this for resizes made by the program as well as by the user.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SetWindowSize(e.window.data1, e.window.data2);
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        m.ReleasePointers();  // keys released while away would otherwise stick
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace ronda
