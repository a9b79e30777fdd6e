/*
 * Splits text into lines of styled runs, either at plain newlines or from the runs RichText::Parse
 * yields. The result starts with one line, so lines.back() is valid throughout and even empty text
 * returns a line.
 */
#include "engine/render/rich_text_layout.h"

namespace ronda {

std::vector<TextLine> LayoutRichLines(const std::string& markup, bool rich, const Color& base) {
  std::vector<TextLine> lines(1);
  if (!rich) {
    size_t start = 0;
    // Runs one step past the end to flush the last line: "a\n" gives "a" and then an empty run.
    for (size_t i = 0; i <= markup.size(); ++i) {
      if (i == markup.size() || markup[i] == '\n') {
        TextRun run;
        run.text = markup.substr(start, i - start);
        run.color = base;
        lines.back().runs.push_back(run);
        if (i < markup.size()) lines.emplace_back();
        start = i + 1;
      }
    }
    return lines;
  }
  const float kBase = 100.0f;  // any base works: sizes come back as ratios
  for (const RichRun& r : RichText::Parse(markup)) {
    if (r.kind == RichRun::Kind::LineBreak) {
      lines.emplace_back();
      continue;
    }
    TextRun run;
    // Markup alpha is scaled by the base alpha, so 0.5 over a base of 0.5 gives 0.25 and fading
    // the base fades coloured runs too.
    run.color = r.style.hasColor ? Color(r.style.color.r, r.style.color.g, r.style.color.b,
                                         r.style.color.a * base.a)
                                 : base;
    run.sizeScale = r.style.size.Resolve(kBase, kBase) / kBase;
    run.bold = r.style.bold;
    run.italic = r.style.italic;
    run.underline = r.style.underline;
    if (r.kind == RichRun::Kind::Sprite) {
      run.sprite = r.spriteIndex;
      if (r.spriteHasColor) run.color = r.spriteColor;
    } else {
      run.text = r.text;
    }
    // Alignment belongs to the whole line, so the last run that sets one wins.
    if (r.style.align != RichAlign::Default) lines.back().align = r.style.align;
    lines.back().runs.push_back(run);
  }
  return lines;
}

}  // namespace ronda
