/*
 * Computes a graphic's final colour, decides whether a screen point hits it, and measures text for
 * layout. Hit tests combine the rectangle with the masks and filters found on the way to the root.
 * Text sizes come from one shared measurer or, while none is installed, from an estimate. Each
 * text keeps its last size, and installing a measurer raises a shared generation that makes older
 * sizes stale.
 */
#include "engine/ui/graphic.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace ronda {

Color Graphic::finalColor() const {
  Color c{color_.r * rendererColor_.r, color_.g * rendererColor_.g, color_.b * rendererColor_.b,
          color_.a * rendererColor_.a};
  // Alphas multiply: 0.5 set by colour, 0.5 by the renderer colour and 0.8 by groups give 0.2.
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

bool Graphic::Raycast(const Vector2& screenPoint) const {
  RectTransform* rt = rectTransform();
  if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint)) return false;
  return PassesMasksAndFilters(screenPoint);
}

bool Graphic::PassesMasksAndFilters(const Vector2& screenPoint) const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    RectTransform* rt = RectTransform::Of(g);
    if (rt) {
      const UIParts& parts = rt->parts();
      if (parts.mask && parts.mask->enabled() &&
          !RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint))
        return false;
      // Skips the component scan but still moves on to the parent. Objects without a RectTransform
      // have no such flag and are scanned.
      if (!parts.hasFilter) continue;
    }
    for (const auto& c : g.components()) {
      if (!c->enabled()) continue;
      if (!rt && dynamic_cast<const RectMask2D*>(c.get())) continue;  // masks need a rectangle
      if (auto* f = dynamic_cast<const ICanvasRaycastFilter*>(c.get()))
        if (!f->IsRaycastLocationValid(screenPoint)) return false;
    }
  }
  return true;
}

// --- Text measurement -----------------------------------------------------------

namespace {
// A local static is built on first use, so a measurer can be installed even during static
// initialisation.
Text::Measurer& MeasurerSlot() {
  static Text::Measurer m;
  return m;
}
// Starts above the 0 in a new MeasureCache, so an unused cache never matches.
uint64_t g_measurerGeneration = 1;

// Counts code points by skipping continuation bytes (10xxxxxx): "é" stored as C3 A9 counts as 1.
int Utf8Count(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void Text::SetMeasurer(Measurer m) {
  MeasurerSlot() = std::move(m);
  ++g_measurerGeneration;
}

Vector2 Text::Measure(const Text& text, float maxWidth) {
  MeasureCache& c = text.measured_;
  bool wrap = text.hOverflow_ == HorizontalOverflow::Wrap;
  if (c.measurer == g_measurerGeneration && c.fontSize == text.fontSize_ &&
      c.lineSpacing == text.lineSpacing_ && c.richText == text.richText_ && c.wrap == wrap &&
      c.maxWidth == maxWidth && c.text == text.text_)
    return c.size;
  Vector2 size = MeasurerSlot() ? MeasurerSlot()(text, maxWidth) : EstimateSize(text, maxWidth);
  // Values must follow the declaration order of MeasureCache's fields.
  c = {text.text_,     text.fontSize_, text.lineSpacing_,    maxWidth,
       text.richText_, wrap,           g_measurerGeneration, size};
  return size;
}

// Without a font: a glyph is half the font size wide and a line 1.2 sizes high.
// Good enough to lay out lists headless; the renderer installs real metrics.
Vector2 Text::EstimateSize(const Text& text, float maxWidth) {
  const float base = float(text.fontSize());
  std::vector<RichRun> runs;
  if (text.supportRichText()) {
    runs = RichText::Parse(text.text());
  } else {
    RichRun r;
    r.text = text.text();
    runs.push_back(r);
  }
  bool wrap = text.horizontalOverflow() == HorizontalOverflow::Wrap && maxWidth > 0 &&
              maxWidth < std::numeric_limits<float>::infinity();
  float widest = 0, height = 0, lineWidth = 0, lineSize = 0;
  // A negative height means none was given. An empty line takes the base size: 20 with spacing 1
  // gives 24.
  auto endLine = [&](float explicitHeight) {
    float h = lineSize > 0 ? lineSize : base;
    height += explicitHeight >= 0 ? explicitHeight : h * 1.2f * text.lineSpacing();
    widest = std::max(widest, lineWidth);
    lineWidth = 0;
    lineSize = 0;
  };
  for (const RichRun& r : runs) {
    float size = r.style.size.Resolve(base, base);
    if (r.kind == RichRun::Kind::LineBreak) {
      float lh = r.style.lineHeight.isSet() ? r.style.lineHeight.Resolve(base, base) : -1;
      endLine(lh);
      continue;
    }
    float glyph = size * 0.5f;
    int count = r.kind == RichRun::Kind::Sprite ? 2 : Utf8Count(r.text);
    for (int i = 0; i < count; ++i) {
      // Breaks between any two glyphs, not at words. At size 20 a glyph is 10 wide, so 7 glyphs in
      // a width of 35 make lines of 3, 3 and 1. The lineWidth test keeps a glyph wider than the
      // limit from producing an empty line first.
      if (wrap && lineWidth + glyph > maxWidth && lineWidth > 0) endLine(-1);
      lineWidth += glyph;
      lineSize = std::max(lineSize, size);
    }
  }
  // Closes the last line, so empty text is still one line high.
  endLine(-1);
  return {widest, height};
}

float Text::preferredWidth() const {
  return Measure(*this, std::numeric_limits<float>::infinity()).x;
}

float Text::preferredHeight() const {
  // Depends on the current width, so set the width before asking for the height.
  RectTransform* rt = rectTransform();
  float width = rt ? rt->rect().width : std::numeric_limits<float>::infinity();
  return Measure(*this, width).y;
}

}  // namespace ronda
