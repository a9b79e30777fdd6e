#include "engine/input/gamepad_buttons.h"

#include <array>
#include <cctype>

namespace ronda {

namespace {

struct Entry {
  const char* name;
  std::vector<std::string> holds;
};

// The menus read "Submit", "Cancel", "UIDelete" and "UIUp"/"UIDown"/"UILeft"/
// "UIRight" from the same buttons the game reads.
const std::array<Entry, size_t(PadButton::Count)>& Table() {
  static const std::array<Entry, size_t(PadButton::Count)> table = {{
      {"A", {"Jump", "Submit"}},
      {"B", {"Crouch", "Cancel"}},
      {"X", {"Shoot", "UIDelete"}},
      {"Y", {"EnterCar", "ExitCar"}},
      {"Back", {"Towing"}},
      {"Guide", {}},
      // A short press switches the engine, a long one leaves for the garage:
      // the city tells the two apart (PadStartButton).
      {"Start", {"PadStart"}},
      {"LeftStick", {"DR"}},
      {"RightStick", {"SirineLight"}},
      // Every face button is taken: the left shoulder draws the pistol and
      // aims in one press, and holsters it and stops aiming in the next.
      {"LeftShoulder", {"Aim", "EquipPistolHS9"}},
      {"RightShoulder", {"Horn"}},
      {"DpadUp", {"Headlight", "UIUp"}},
      {"DpadDown", {"Hazard", "UIDown"}},
      {"DpadLeft", {"SeinLeft", "UILeft"}},
      {"DpadRight", {"SeinRight", "UIRight"}},
  }};
  return table;
}

bool SameName(std::string_view a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return i == a.size() && !b[i];
}

}  // namespace

const std::vector<std::string>& PadButtonHolds(PadButton button) {
  static const std::vector<std::string> none;
  size_t i = size_t(button);
  return i < Table().size() ? Table()[i].holds : none;
}

bool IsMenuButton(std::string_view b) {
  return b == "Submit" || b == "Cancel" || b == "UIUp" || b == "UIDown" || b == "UILeft" ||
         b == "UIRight";
}

std::vector<std::string> PadHoldsNow(const std::vector<std::string>& holds, bool menusOwnPad) {
  if (!menusOwnPad) return holds;
  std::vector<std::string> menus;
  for (const std::string& h : holds)
    if (IsMenuButton(h)) menus.push_back(h);
  return menus.empty() ? holds : menus;
}

bool PadButtonFromName(std::string_view name, PadButton& out) {
  for (size_t i = 0; i < Table().size(); ++i)
    if (SameName(name, Table()[i].name)) {
      out = PadButton(i);
      return true;
    }
  return false;
}

}  // namespace ronda
