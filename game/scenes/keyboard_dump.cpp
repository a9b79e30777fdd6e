// What automation scripts see of the on-screen keyboard (/ui/keyboard).
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "game/ui/onscreen_keyboard.h"

namespace ronda {

// open, the field typed into, its text, shift, the highlighted key (empty
// while the highlight is hidden) and the keys greyed out now.
nlohmann::json KeyboardDumpSection() {
  nlohmann::json j;
  OnScreenKeyboard* k = OnScreenKeyboard::current;
  InputField* field = k ? k->field() : nullptr;
  j["open"] = field != nullptr;
  j["field"] = field ? field->gameObject().name() : "";
  j["text"] = field ? field->text() : "";
  j["shift"] = k && k->shift();
  j["highlight"] = field && k->highlightShown() ? k->layout().key(k->highlighted()).name : "";
  nlohmann::json greyed = nlohmann::json::array();
  if (field)
    for (int i = 0; i < int(k->layout().keys().size()); ++i)
      if (!k->Usable(i)) greyed.push_back(k->layout().key(i).name);
  j["greyed"] = greyed;
  return j;
}

}  // namespace ronda
