#pragma once
// Player input as game code reads it: virtual axes and buttons by name, keys,
// mouse, touches and device tilt.
//
//   float v = Input::GetAxis("Vertical");
//   if (Input::GetKeyDown(KeyCode::Space) || Input::GetButtonDown("Jump")) Jump();
//
// Backends (SDL events, the touch controls, gamepads, scripts) only queue
// changes; BeginFrame applies them, so every read during a frame sees the same
// state. A down or up edge lasts exactly one frame, and each control changes at
// most once per frame: a press and a release that both arrive between two
// frames show as down in one frame and up in the next, never as nothing.
//
// Several sources may drive the same control (keyboard and gamepad, touch
// controls and a script): a key or button is held while any source holds it,
// and an axis reads the value of largest magnitude among its sources.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/key_code.h"

namespace ronda {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. Positions are in screen pixels, origin at the
/// bottom left, y up.
struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // movement since the previous frame
  float deltaTime = 0;          // length of the frame that produced deltaPosition
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

/// Who drives a control. Each source holds or releases independently.
enum class InputSource : uint8_t {
  Device = 0,   // keyboard, mouse, touch screen, accelerometer
  Gamepad = 1,  // game controllers
  Virtual = 2,  // the on-screen touch controls
  Script = 3,   // automation scripts and tests
};

/// How a key-driven axis follows its keys: it moves toward the pressed
/// direction at `sensitivity` units per second and falls back to 0 at
/// `gravity` units per second; with `snap` a reversal jumps through 0 at once.
struct AxisSettings {
  float gravity = 3.0f;
  float sensitivity = 3.0f;
  bool snap = true;
};

class InputManager : public WorldSystem {
 public:
  /// Binds "Horizontal" to A/D and the left/right arrows and "Vertical" to
  /// S/W and the down/up arrows.
  explicit InputManager(World& world);
  ~InputManager() override;

  // --- reads (state of the current frame) -----------------------------------
  /// Smoothed: key-driven axes follow AxisSettings; analog sources (touch
  /// joystick, gamepad stick, scripts, mouse motion) pass through unchanged.
  float GetAxis(std::string_view name) const;
  /// Unsmoothed: -1, 0 or 1 from keys, or the analog value.
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  /// By key name ("page up", "LeftControl"); false for an unknown name.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  /// 0 left, 1 right, 2 middle (the keys Mouse0..Mouse2).
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  /// Screen pixels, origin bottom left; z is 0.
  Vector3 mousePosition() const { return {mousePosition_.x, mousePosition_.y, 0.0f}; }
  int touchCount() const { return int(touches().size()); }
  /// The i-th current touch; a default Touch when out of range.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const;
  /// Device tilt in units of gravity: lying flat face up reads (0, 0, -1).
  Vector3 acceleration() const;
  Vector2 screenSize() const { return screenSize_; }
  int frame() const { return frame_; }

  // --- writes (backends; take effect at the next BeginFrame unless noted) ---
  void SetKey(KeyCode key, bool held, InputSource source = InputSource::Device);
  /// The touch controls' buttons ("Jump", "EnterCar", ...).
  void SetVirtualButton(std::string_view name, bool held,
                        InputSource source = InputSource::Virtual);
  /// Down now, up again in the following frame.
  void PressVirtualButton(std::string_view name, InputSource source = InputSource::Virtual);
  /// An analog axis value; visible at once. 0 lets other sources through again.
  void SetVirtualAxis(std::string_view name, float value,
                      InputSource source = InputSource::Virtual);
  /// Releases every key, button and axis the source holds (focus lost, pad unplugged).
  void ReleaseAll(InputSource source);

  void SetMousePosition(Vector2 screenPosition);
  /// Adds mouse motion in pixels (y up); feeds "Mouse X"/"Mouse Y" next frame.
  void AddMouseDelta(Vector2 pixels);
  /// Adds mouse-wheel steps (up positive); feeds "Mouse ScrollWheel" next frame.
  void AddScrollDelta(float steps) { pendingScroll_ += steps; }
  /// Pixel motion to axis units for "Mouse X"/"Mouse Y".
  void SetMouseSensitivity(float unitsPerPixel) { mouseSensitivity_ = unitsPerPixel; }

  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);
  void TouchCancel(int fingerId);

  /// Visible at once. The highest source that set one wins (Script over Device).
  void SetAcceleration(Vector3 gravityUnits, InputSource source = InputSource::Device);
  void ClearAcceleration(InputSource source);

  void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }

  /// Binds (or rebinds) a key-driven axis.
  void BindAxis(const std::string& name, std::vector<KeyCode> negative,
                std::vector<KeyCode> positive, AxisSettings settings = {});
  /// True for axes with key bindings or any analog value set so far.
  bool IsAxis(std::string_view name) const;

  // --- modal questions ---------------------------------------------------------
  /// While a modal question is open the game behind it must not act: every
  /// read sees keys, buttons, axes, touches and tilt at rest, except reads made
  /// inside a MenuReads scope (the menus and the question's own keys). The
  /// backends keep writing, so what is still held shows again once it closes.
  void SetModal(bool modal) { modal_ = modal; }
  bool modal() const { return modal_; }
  class MenuReads {
   public:
    explicit MenuReads(InputManager& in) : in_(in) { ++in_.menuReads_; }
    ~MenuReads() { --in_.menuReads_; }
    MenuReads(const MenuReads&) = delete;
    MenuReads& operator=(const MenuReads&) = delete;

   private:
    InputManager& in_;
  };

  // --- menus in play ------------------------------------------------------------
  /// While a panel over the running game has the focus, the pad buttons that
  /// step and press menus hold only that ("Submit", not also "Jump"; see
  /// gamepad_buttons.h), and the menu keys given here read as at rest outside
  /// a MenuReads scope, so the game does not act on them too. The keys change
  /// hands at the next BeginFrame, so every read within a frame agrees.
  void SetMenusOwnPad(bool own) { menusOwnPad_ = own; }
  bool menusOwnPad() const { return menusOwnPad_; }
  void SetMenuKeys(const std::vector<KeyCode>& keys);

  void BeginFrame() override;

 private:
  struct Control {
    uint8_t mask = 0;  // bit per InputSource holding it
    bool held = false, down = false, up = false;
    bool changed = false, blocked = false;  // this frame
  };
  struct Pending {
    Control* control;
    uint8_t bit;
    bool held;
  };
  struct KeyAxis {
    std::vector<KeyCode> negative, positive;
    AxisSettings settings;
    float raw = 0, value = 0;
  };
  struct AnalogAxis {
    float values[4] = {0, 0, 0, 0};
  };
  enum class TouchEventKind { Down, Move, Up, Cancel };
  struct TouchEvent {
    TouchEventKind kind;
    int fingerId;
    Vector2 position;
  };

  void Queue(Control& c, InputSource source, bool held);
  void ApplyControls();
  void ApplyTouches(float dt);
  const Control* FindButton(std::string_view name) const;
  const Control& KeyState(KeyCode key) const;
  float Analog(std::string_view name) const;

  World& world_;
  int frame_ = 0;
  Control keys_[kKeyCodeCount];
  std::map<std::string, Control, std::less<>> buttons_;  // nodes never move
  std::vector<Pending> pending_;
  std::vector<Control*> edged_;  // controls whose edges must clear next frame
  std::map<std::string, KeyAxis, std::less<>> keyAxes_;
  std::map<std::string, AnalogAxis, std::less<>> analog_;
  Vector2 mousePosition_{0, 0}, pendingMousePosition_{0, 0};
  Vector2 pendingMouseDelta_{0, 0};
  float pendingScroll_ = 0;
  float mouseSensitivity_ = 0.1f;
  std::vector<Touch> touches_;
  std::vector<TouchEvent> touchEvents_;
  Vector3 acceleration_[4];
  bool hasAcceleration_[4] = {false, false, false, false};
  Vector2 screenSize_{1920, 1080};  // the UI's default too
  bool modal_ = false;
  bool menusOwnPad_ = false;
  bool menuKey_[kKeyCodeCount] = {}, pendingMenuKey_[kKeyCodeCount] = {};
  int menuReads_ = 0;
  bool Muted() const { return modal_ && menuReads_ == 0; }
};

/// The current world's input, with the names game code uses.
struct Input {
  static InputManager& Get() { return World::Current().Get<InputManager>(); }
  static float GetAxis(std::string_view name) { return Get().GetAxis(name); }
  static float GetAxisRaw(std::string_view name) { return Get().GetAxisRaw(name); }
  static bool GetButton(std::string_view name) { return Get().GetButton(name); }
  static bool GetButtonDown(std::string_view name) { return Get().GetButtonDown(name); }
  static bool GetButtonUp(std::string_view name) { return Get().GetButtonUp(name); }
  static bool GetKey(KeyCode key) { return Get().GetKey(key); }
  static bool GetKeyDown(KeyCode key) { return Get().GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return Get().GetKeyUp(key); }
  static bool GetKey(std::string_view name) { return Get().GetKey(name); }
  static bool GetKeyDown(std::string_view name) { return Get().GetKeyDown(name); }
  static bool GetKeyUp(std::string_view name) { return Get().GetKeyUp(name); }
  static bool GetMouseButton(int b) { return Get().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return Get().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return Get().GetMouseButtonUp(b); }
  static bool anyKey() { return Get().anyKey(); }
  static bool anyKeyDown() { return Get().anyKeyDown(); }
  static Vector3 mousePosition() { return Get().mousePosition(); }
  static int touchCount() { return Get().touchCount(); }
  static Touch GetTouch(int index) { return Get().GetTouch(index); }
  static Vector3 acceleration() { return Get().acceleration(); }
};

}  // namespace ronda
