#pragma once
// Rich-text markup of UI texts, parsed into styled runs for drawing.
//
// Tags: <br>, <color=red> / <color=#RRGGBB[AA]>, <align=left|center|right|justified>,
// <line-height=N | N% | Nem>, <u>, <i>, <b>, <size=N | N% | Nem | +N | -N>,
// <sprite=N>, <sprite=N color=#...>, each with its closing tag where it has one
// (</color>, </align>, </line-height>, </u>, </i>, </b>, </size>). Tags nest;
// each kind closes its own innermost opening. A "\n" in the text is a line break
// like <br>. <noparse>...</noparse> shows its content as plain text. Anything
// else in angle brackets (unknown tags, bad values) is kept as
// literal text.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

enum class RichAlign { Default, Left, Center, Right, Justified };

/// A size or line height as written: pixels, percent, em or a +/- offset.
struct RichLength {
  enum class Unit { None, Pixels, Percent, Em, Offset };
  Unit unit = Unit::None;
  float value = 0;
  bool isSet() const { return unit != Unit::None; }
  /// The length in pixels for a base font size; `fallback` when not set.
  float Resolve(float baseSize, float fallback) const;
  bool operator==(const RichLength&) const = default;
};

struct RichStyle {
  bool hasColor = false;
  Color color = Color::White();
  RichLength size;
  bool bold = false, italic = false, underline = false;
  RichAlign align = RichAlign::Default;
  RichLength lineHeight;
  bool operator==(const RichStyle&) const = default;
};

struct RichRun {
  enum class Kind { Text, LineBreak, Sprite };
  Kind kind = Kind::Text;
  std::string text;  // Text runs only
  RichStyle style;   // in force at this run (a line break carries the line height)
  int spriteIndex = -1;
  bool spriteHasColor = false;
  Color spriteColor = Color::White();
  bool operator==(const RichRun&) const = default;
};

namespace RichText {
/// Styled runs; neighbouring text of the same style is merged into one run.
std::vector<RichRun> Parse(const std::string& markup);
/// Text that shows exactly as written (every '<' kept out of the markup), for
/// text typed by players.
std::string Escape(const std::string& text);
/// The text without markup: line breaks as "\n", sprites left out.
std::string StripTags(const std::string& markup);
}  // namespace RichText

}  // namespace ronda
