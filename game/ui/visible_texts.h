#pragma once
// What the player can read on screen this frame: every UI text that is active,
// not faded out and at least partly on screen, as shown (markup removed, line
// breaks as "\n"), in drawing order. For the automation dump and the test that
// every shown text comes from the localisation table.
#include <string>
#include <vector>

#include "engine/ui/rect.h"

namespace ronda {

class World;
class Text;

struct ShownText {
  std::string object;  // the text's object name
  std::string text;    // as shown
  Rect screen;         // screen pixels
  Text* source = nullptr;
};

std::vector<ShownText> VisibleTexts(World& world);

}  // namespace ronda
