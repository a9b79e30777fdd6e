#pragma once
// Rich-text markup split into lines of styled runs (for text drawn without
// wrapping, like world labels). Sizes are relative to the base font size.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rich_text.h"

namespace ronda {

struct TextRun {
  std::string text;  // empty for a sprite
  Color color{1, 1, 1, 1};
  float sizeScale = 1;  // of the base size
  bool bold = false, italic = false, underline = false;
  int sprite = -1;  // <sprite=N>
};

struct TextLine {
  std::vector<TextRun> runs;
  RichAlign align = RichAlign::Default;
};

/// Lines of `markup` (parsed when `rich`, else taken as typed) in `base` colour.
std::vector<TextLine> LayoutRichLines(const std::string& markup, bool rich, const Color& base);

}  // namespace ronda
