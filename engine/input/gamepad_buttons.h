#pragma once
// The game controller's buttons and the virtual buttons each one holds, in one
// table: the SDL backend feeds it from a real pad, scripts from the names.
// The order is the SDL game controller's button order.
//
// Some buttons hold a game action and a menu step at once (A: "Jump" and
// "Submit"). While a menu owns the pad (InputManager::padMenus, set by a
// panel navigator in play), such a button holds only its menu buttons, so one
// press is never both.
#include <string>
#include <string_view>
#include <vector>

namespace ronda {

enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count,
};

/// The virtual buttons the pad button holds (empty for one that holds none).
const std::vector<std::string>& PadButtonHolds(PadButton button);
/// "Submit", "Cancel", "UIUp", "UIDown", "UILeft", "UIRight": the steps and
/// presses of a menu. ("UIDelete" is the on-screen keyboard's alone: X keeps
/// shooting while a panel over the city has the pad.)
bool IsMenuButton(std::string_view virtualButton);
/// What a pad button mapped to `holds` holds now: with `menusOwnPad`, only its
/// menu buttons when it has any, else all of them.
std::vector<std::string> PadHoldsNow(const std::vector<std::string>& holds, bool menusOwnPad);
/// "A", "B", "Start", "DpadUp" ...; false for an unknown name (case is ignored).
bool PadButtonFromName(std::string_view name, PadButton& out);

}  // namespace ronda
