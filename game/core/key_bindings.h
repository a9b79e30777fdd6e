#pragma once
// Every keyboard key and mouse button the game reads, in one table. The code
// that reads a key takes it from here, so a key bound twice shows up in one
// place (and the key-table test refuses it). A keypad digit is one entry: its
// press latches that siren tone and holding it sounds the tone by hand.
#include <array>

#include "engine/input/key_code.h"

namespace ronda::Keys {

// Everywhere.
inline constexpr KeyCode Reload = KeyCode::R;
inline constexpr KeyCode Quit = KeyCode::Escape;
inline constexpr KeyCode ChangeCamera = KeyCode::C;  // read by the follow camera
/// The city's "Menu": back to the garage (asking first during a mission).
inline constexpr KeyCode MainMenu = KeyCode::M;
// Walking and steering axes (bound by the input layer).
inline constexpr KeyCode Forward = KeyCode::W, Back = KeyCode::S, Left = KeyCode::A,
                         Right = KeyCode::D;
inline constexpr KeyCode ForwardArrow = KeyCode::UpArrow, BackArrow = KeyCode::DownArrow,
                         LeftArrow = KeyCode::LeftArrow, RightArrow = KeyCode::RightArrow;
// Driving.
inline constexpr KeyCode Handbrake = KeyCode::B;
inline constexpr KeyCode Reverse = KeyCode::LeftControl;
inline constexpr KeyCode Towing = KeyCode::Return;
inline constexpr KeyCode EnterCar = KeyCode::I;
inline constexpr KeyCode ExitCar = KeyCode::O;
inline constexpr KeyCode SeinLeft = KeyCode::K;
inline constexpr KeyCode SeinRight = KeyCode::L;
inline constexpr KeyCode Hazard = KeyCode::Z;
inline constexpr KeyCode Headlight = KeyCode::H;
inline constexpr KeyCode WarningHeadlight = KeyCode::G;
inline constexpr KeyCode SirineLight = KeyCode::N;
inline constexpr KeyCode Horn = KeyCode::X;
inline constexpr KeyCode Engine = KeyCode::E;
inline constexpr KeyCode Spion = KeyCode::Q;
inline constexpr KeyCode Wiper = KeyCode::P;
inline constexpr KeyCode NextSirineSound = KeyCode::KeypadMinus;
inline constexpr std::array<KeyCode, 6> Sirine = {KeyCode::Keypad1, KeyCode::Keypad2,
                                                  KeyCode::Keypad3, KeyCode::Keypad4,
                                                  KeyCode::Keypad5, KeyCode::Keypad6};
inline constexpr KeyCode BikeShift = KeyCode::LeftShift, BikeShiftRight = KeyCode::RightShift;
inline constexpr KeyCode GearUp = KeyCode::PageUp, GearDown = KeyCode::PageDown;
// On foot.
inline constexpr KeyCode Jump = KeyCode::Space;
inline constexpr KeyCode Crouch = KeyCode::V;
/// Aiming has its own key and the right mouse button: R stays the reload.
inline constexpr KeyCode Aim = KeyCode::T;
inline constexpr KeyCode AimMouse = KeyCode::Mouse1;
inline constexpr KeyCode Shoot = KeyCode::F;
inline constexpr KeyCode EquipPistolHS9 = KeyCode::Alpha1;
inline constexpr KeyCode EquipPolantas = KeyCode::U;

// Menus (read only by the menu navigators: where the keys above do nothing, or,
// over the city, while a panel's button has the focus and the game sees them
// at rest; there the arrows keep steering and Tab steps instead).
inline constexpr KeyCode MenuUp = KeyCode::UpArrow, MenuDown = KeyCode::DownArrow,
                         MenuLeft = KeyCode::LeftArrow, MenuRight = KeyCode::RightArrow;
inline constexpr KeyCode MenuSubmit = KeyCode::Return, MenuSubmitKeypad = KeyCode::KeypadEnter;
/// Steps to the next button of a panel over the city, where the arrows steer.
inline constexpr KeyCode MenuNext = KeyCode::Tab;

struct Binding {
  KeyCode key;
  const char* action;
};

/// The menus' own table.
inline constexpr Binding kMenu[] = {
    {MenuUp, "MenuUp"},       {MenuDown, "MenuDown"},     {MenuLeft, "MenuLeft"},
    {MenuRight, "MenuRight"}, {MenuSubmit, "MenuSubmit"}, {MenuSubmitKeypad, "MenuSubmit"},
    {MenuNext, "MenuNext"},
};

/// The whole table, one row per key.
inline constexpr Binding kAll[] = {
    {Reload, "Reload"},
    {Quit, "Quit"},
    {ChangeCamera, "ChangeCamera"},
    {MainMenu, "MainMenu"},
    {Forward, "Vertical+"},
    {Back, "Vertical-"},
    {Left, "Horizontal-"},
    {Right, "Horizontal+"},
    {ForwardArrow, "Vertical+"},
    {BackArrow, "Vertical-"},
    {LeftArrow, "Horizontal-"},
    {RightArrow, "Horizontal+"},
    {Handbrake, "Jump"},  // the handbrake's touch button is "Jump"
    {Reverse, "DR"},
    {Towing, "Towing"},
    {EnterCar, "EnterCar"},
    {ExitCar, "ExitCar"},
    {SeinLeft, "SeinLeft"},
    {SeinRight, "SeinRight"},
    {Hazard, "Hazard"},
    {Headlight, "Headlight"},
    {WarningHeadlight, "WarningHeadlight"},
    {SirineLight, "SirineLight"},
    {Horn, "Horn"},
    {Engine, "Engine"},
    {Spion, "Spion"},
    {Wiper, "Wiper"},
    {NextSirineSound, "NextSirineSound"},
    {Sirine[0], "Sirine1"},
    {Sirine[1], "Sirine2"},
    {Sirine[2], "Sirine3"},
    {Sirine[3], "Sirine4"},
    {Sirine[4], "Sirine5"},
    {Sirine[5], "Sirine6"},
    {BikeShift, "BikeShift"},
    {BikeShiftRight, "BikeShift"},
    {GearUp, "GearUp"},
    {GearDown, "GearDown"},
    {Jump, "Jump"},
    {Crouch, "Crouch"},
    {Aim, "Aim"},
    {AimMouse, "Aim"},
    {Shoot, "Shoot"},
    {EquipPistolHS9, "EquipPistolHS9"},
    {EquipPolantas, "EquipPolantas"},
};

}  // namespace ronda::Keys
