#pragma once
// The game controller's buttons and the virtual buttons each one holds, in one
// table: the SDL backend feeds it from a real pad, scripts from the names.
// The order is the SDL game controller's button order.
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
/// "A", "B", "Start", "DpadUp" ...; false for an unknown name (case is ignored).
bool PadButtonFromName(std::string_view name, PadButton& out);

}  // namespace ronda
