/*
 * Draws the UI model through a private ImGui context. Build takes the world's UI draw list, loads
 * missing sprites, works out each item's four screen corners and writes triangles into ImGui's
 * background draw list; Draw then sends the finished data to OpenGL, so Build comes first. Text
 * passes through BuildAtoms and LayoutText, and the layout is cached per Text component. Building
 * needs no GL, which InitGl adds later. Methods that use ImGui make the private context current
 * and most put the caller's back.
 */
#include "engine/render/ui_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_text.h"
#include "engine/render/texture.h"
#include "engine/render/texture_resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_draw.h"

namespace ronda {
namespace {

// Textures registered for RawImage ids.
struct TextureTable {
  // Guards both the map and the counter, since the table is shared by the whole process.
  std::mutex mutex;
  std::unordered_map<uint32_t, std::shared_ptr<Texture>> byId;
  // Starts at 1 because DrawRaw reads id 0 as no registered texture.
  uint32_t next = 1;
};
TextureTable& Table() {
  static TextureTable t;
  return t;
}

ImU32 ToImColor(const Color& c) {
  auto b = [](float v) { return int(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// A rectangle given by its four corners on screen (ImGui pixels, y down):
// maps s (left to right) and t (bottom to top) in 0..1 into it.
struct Quad {
  ImVec2 ll, ul, ur, lr;
  // Bilinear blend of the corners, so it also works for the skewed quads of world-space canvases.
  // Values outside 0..1 are allowed and land outside the quad, as overflowing text needs.
  ImVec2 Map(float s, float t) const {
    float a = (1 - s) * (1 - t), b = (1 - s) * t, c = s * t, d = s * (1 - t);
    return {ll.x * a + ul.x * b + ur.x * c + lr.x * d, ll.y * a + ul.y * b + ur.y * c + lr.y * d};
  }
  float width() const { return std::hypot(lr.x - ll.x, lr.y - ll.y); }
  float height() const { return std::hypot(ul.x - ll.x, ul.y - ll.y); }
};

// --- text layout ------------------------------------------------------------------

struct Fonts {
  ImFont* regular[2] = {nullptr, nullptr};
  ImFont* bold[2] = {nullptr, nullptr};
  // Slot 0 holds the small face and slot 1 the large one. With a 24-pixel small face the switch
  // comes above 30 pixels, which limits blurring from enlargement. Bold falls back to the regular
  // face when no bold font was loaded, and the built-in font has slot 0 only.
  ImFont* Pick(bool isBold, float px) const {
    ImFont* const* set = isBold && bold[0] ? bold : regular;
    if (!set[1]) return set[0];
    return px > set[0]->FontSize * 1.25f ? set[1] : set[0];
  }
};

struct PlacedGlyph {
  float x0, y0, x1, y1;  // local pixels, origin top-left, y down
  // v0 belongs to the top edge y0 and v1 to the bottom edge, whichever way the texture's rows run.
  float u0, v0, u1, v1;
  ImU32 color;
  float skew;  // italic slant: x shift per pixel above the baseline
  float baseline;
  bool sprite;
};

struct Underline {
  // y is the upper edge of the stroke; the thickness goes downwards from it.
  float x0, x1, y, thickness;
  ImU32 color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<Underline> lines;
  Vector2 size{0, 0};          // pixels
  std::vector<Vector3> caret;  // per character index: x, line top, line bottom
};

// The smallest unit of layout: a character, a sprite or a forced break. Sprites and breaks that
// come from tags keep charIndex -1, as they take no place in the character count used for the
// caret.
struct Atom {
  enum Kind { Glyph, Space, Break, Sprite } kind;
  uint32_t cp = 0;
  ImFont* font = nullptr;
  float size = 0;  // pixels
  ImU32 color = 0;
  bool italic = false, underline = false;
  float advance = 0;
  float lineHeight = 0;  // from <line-height>, 0 when unset
  int sprite = -1;
  int charIndex = -1;                    // for the caret
  RichAlign align = RichAlign::Default;  // from <align>, in force at this atom
};

// Everything LayoutText depends on besides the fonts and the sprite grid. A field added here must
// also be compared in SameRequest, or cached layouts would go stale.
struct TextRequest {
  std::string markup;
  bool rich = true;
  float size = 14;  // pixels
  bool bold = false, italic = false;
  ImU32 color = IM_COL32_WHITE;
  // Fractions of the spare room placed before the text: 0 is left or top, 0.5 the middle, 1 right
  // or bottom.
  float hAlign = 0, vAlignFromTop = 0;
  float maxWidth = 1e9f;  // wrap width, pixels
  float maxHeight = 1e9f;
  bool truncate = false;
  float lineSpacing = 1;
};

// Multiplies the colour's alpha by a, so 255 with 0.5 gives 128, and leaves the other channels
// alone.
ImU32 WithAlpha(ImU32 c, float a) {
  int alpha = int(std::lround(float((c >> IM_COL32_A_SHIFT) & 0xFF) * Mathf::Clamp01(a)));
  return (c & ~IM_COL32_A_MASK) | (ImU32(alpha) << IM_COL32_A_SHIFT);
}

// A tag's colour replaces the component's, but the alphas multiply, so fading the component also
// fades its coloured words.
ImU32 FromColorKeepAlpha(const Color& c, ImU32 base) {
  float a = ((base >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
  return ToImColor(Color(c.r, c.g, c.b, c.a * a));
}

// Flattens the styled runs into one list of atoms with advances in pixels. Tag sizes are resolved
// against the component's size, and character indices run on across runs, counting code points
// rather than bytes.
void BuildAtoms(const TextRequest& rq, const Fonts& fonts, std::vector<Atom>& atoms) {
  std::vector<RichRun> runs;
  if (rq.rich) {
    runs = RichText::Parse(rq.markup);
  } else {
    RichRun r;
    r.text = rq.markup;
    runs.push_back(r);
  }
  int chars = 0;
  for (const RichRun& run : runs) {
    const RichStyle& st = run.style;
    float px = st.size.Resolve(rq.size, rq.size);
    // 0 stands for no tag, which lets LayoutText use the font's own line height.
    float lh = st.lineHeight.isSet() ? st.lineHeight.Resolve(rq.size, 0) : 0;
    ImU32 col = st.hasColor ? FromColorKeepAlpha(st.color, rq.color) : rq.color;
    bool bold = rq.bold || st.bold, italic = rq.italic || st.italic;
    if (run.kind == RichRun::Kind::LineBreak) {
      Atom a{Atom::Break};
      a.size = px;
      a.lineHeight = lh;
      a.align = st.align;
      atoms.push_back(a);
      continue;
    }
    if (run.kind == RichRun::Kind::Sprite) {
      Atom a{Atom::Sprite};
      a.size = px;
      a.sprite = run.spriteIndex;
      a.color = run.spriteHasColor ? FromColorKeepAlpha(run.spriteColor, rq.color) : rq.color;
      // The 8 percent over the sprite's size leaves a gap of 4 percent on each side when it is
      // placed.
      a.advance = px * 1.08f;
      a.lineHeight = lh;
      a.align = st.align;
      atoms.push_back(a);
      continue;
    }
    ImFont* font = fonts.Pick(bold, px);
    const float scale = px / font->FontSize;
    const std::string& s = run.text;
    for (size_t i = 0; i < s.size();) {
      // Moves i past the character it has read, which is why the loop has no increment of its own.
      uint32_t cp = gl::NextCodepoint(s.data(), s.size(), i);
      Atom a{cp == ' ' || cp == '\t' ? Atom::Space : cp == '\n' ? Atom::Break : Atom::Glyph};
      a.cp = cp;
      a.font = font;
      a.size = px;
      a.color = col;
      a.italic = italic;
      a.underline = st.underline;
      a.lineHeight = lh;
      a.align = st.align;
      a.charIndex = chars++;
      if (a.kind != Atom::Break) {
        // Code points beyond 16 bits are shown as U+FFFD. LayoutText makes the same substitution,
        // so the measured advance and the drawn glyph match. A tab counts as four spaces.
        const ImFontGlyph* g = font->FindGlyph(ImWchar(cp == '\t'    ? ' '
                                                       : cp > 0xFFFF ? 0xFFFD
                                                                     : cp));
        a.advance = (g ? g->AdvanceX : font->FallbackAdvanceX) * scale * (cp == '\t' ? 4.0f : 1.0f);
      }
      atoms.push_back(a);
    }
  }
}

// Works in three passes: split the atoms into lines, measure each line, then place glyphs,
// underlines and caret stops. Output is in local pixels with the origin at the top left and y
// down.
void LayoutText(const TextRequest& rq, const Fonts& fonts, const ImVec2& spriteCell,
                TextLayout& out) {
  out = TextLayout{};
  std::vector<Atom> atoms;
  BuildAtoms(rq, fonts, atoms);

  // Break into lines: at breaks, and at the last space before the width runs out.
  struct Line {
    size_t begin, end;  // atom range
    float width;
  };
  std::vector<Line> lines;
  size_t begin = 0;
  float x = 0;
  size_t lastSpace = SIZE_MAX;
  for (size_t i = 0; i < atoms.size(); ++i) {
    const Atom& a = atoms[i];
    if (a.kind == Atom::Break) {
      lines.push_back({begin, i, x});
      begin = i + 1;
      x = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    if (a.kind == Atom::Space) lastSpace = i;
    // Spaces may hang past the edge and don't start a new line. The test i > begin leaves at least
    // one atom on a line, so a glyph wider than the limit still gets placed.
    if (a.kind != Atom::Space && x + a.advance > rq.maxWidth && i > begin) {
      // With advances of 10 and a limit of 45, "ab cde" overflows at d. The cut falls after the
      // space, the first line is 30 wide, and c is carried over as x = 10. A word without a space
      // before it is cut at the overflowing atom.
      size_t cut = lastSpace != SIZE_MAX && lastSpace >= begin ? lastSpace + 1 : i;
      float w = 0;
      for (size_t k = begin; k < cut; ++k) w += atoms[k].advance;
      lines.push_back({begin, cut, w});
      begin = cut;
      x = 0;
      for (size_t k = begin; k < i; ++k) x += atoms[k].advance;
      // The atoms carried over come after the last space, so the new line has none yet.
      lastSpace = SIZE_MAX;
    }
    x += a.advance;
  }
  // Runs for empty text too, so there is at least one line and the caret has a height to use.
  lines.push_back({begin, atoms.size(), x});

  // Line heights and the block's height.
  struct Metrics {
    // ascent is the distance from the line's top to its baseline, and width leaves trailing spaces
    // out.
    float height, ascent, width;
  };
  std::vector<Metrics> metrics;
  float total = 0;
  for (const Line& l : lines) {
    float maxSize = 0, asc = 0, tag = 0;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Atom& a = atoms[k];
      maxSize = std::max(maxSize, a.size);
      // Sprites have no font, so 0.85 of their size serves as the ascent.
      float fa = a.font ? a.font->Ascent * (a.size / a.font->FontSize) : a.size * 0.85f;
      asc = std::max(asc, fa);
    }
    // The <line-height> in force where a line ends sets how far the next line
    // starts below it, so "<line-height=0.001><br>" puts the next line on the same
    // row (a label left, its value right).
    if (l.end < atoms.size() && atoms[l.end].kind == Atom::Break)
      tag = atoms[l.end].lineHeight;
    else if (l.end > l.begin)
      tag = atoms[l.end - 1].lineHeight;
    // An empty line takes its height from the break that ends it, or from the request at the end
    // of the text, so blank lines still take up room.
    if (maxSize == 0) {
      maxSize = l.end < atoms.size() ? atoms[l.end].size : rq.size;
      asc = maxSize * 0.85f;
    }
    // For 20-pixel text with spacing 1.5 the height is 36. The natural height is 24, so the
    // baseline moves down by half the extra, 6, plus the fixed 0.08 * 20 = 1.6.
    float h = tag > 0 ? tag : maxSize * 1.2f * rq.lineSpacing;
    // Trailing spaces do not count towards alignment.
    float w = l.width;
    for (size_t k = l.end; k > l.begin && atoms[k - 1].kind == Atom::Space; --k)
      w -= atoms[k - 1].advance;
    // A tight line keeps its baseline; only a roomier one is centred in its height.
    metrics.push_back({h, asc + std::max(0.0f, h - maxSize * 1.2f) * 0.5f + maxSize * 0.08f, w});
    total += h;
  }
  size_t shown = lines.size();
  // Drops whole lines from the first that ends below the area, but keeps the first line whatever
  // its height. Three 24-pixel lines in 50 pixels leave two, since 72 exceeds 50.5. The total is
  // then summed again so that vertical alignment uses what is shown.
  if (rq.truncate) {
    float acc = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      acc += metrics[i].height;
      if (i > 0 && acc > rq.maxHeight + 0.5f) {
        shown = i;
        break;
      }
    }
    total = 0;
    for (size_t i = 0; i < shown; ++i) total += metrics[i].height;
  }
  float blockW = 0;
  for (size_t i = 0; i < shown; ++i) blockW = std::max(blockW, metrics[i].width);
  out.size = {blockW, total};

  const bool finite = rq.maxWidth < 1e8f;
  const float areaW = finite ? rq.maxWidth : blockW;
  const float areaH = rq.maxHeight < 1e8f ? rq.maxHeight : total;
  // This goes negative when the text is taller than its area: 60 pixels centred in 40 start at -10
  // and overflow equally above and below.
  float top = (areaH - total) * rq.vAlignFromTop;
  int lastChar = 0;
  float lastX = 0, lastTop = top,
        lastBottom = top + (metrics.empty() ? rq.size : metrics[0].height);
  for (size_t li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    const Metrics& m = metrics[li];
    // A line takes the <align> in force at its first character (an empty line:
    // at the break that ends it); without one, the component's alignment.
    float hAlign = rq.hAlign;
    size_t first = l.begin < l.end ? l.begin : l.end;
    if (first < atoms.size()) {
      switch (atoms[first].align) {
        case RichAlign::Left:
        case RichAlign::Justified:
          hAlign = 0;
          break;  // justified lines are not stretched
        case RichAlign::Center:
          hAlign = 0.5f;
          break;
        case RichAlign::Right:
          hAlign = 1;
          break;
        case RichAlign::Default:
          break;
      }
    }
    float lx = (areaW - m.width) * hAlign;
    float base = top + m.ascent;
    float pen = lx;
    float ulStart = -1;
    ImU32 ulColor = 0;
    float ulSize = 0;
    // Closes the open underline at endX, if there is one. For 20-pixel text the stroke lies 2.4
    // pixels below the baseline and is 1.4 thick, and small text gets at least one pixel.
    auto flushUnderline = [&](float endX) {
      if (ulStart >= 0)
        out.lines.push_back(
            {ulStart, endX, base + ulSize * 0.12f, std::max(1.0f, ulSize * 0.07f), ulColor});
      ulStart = -1;
    };
    for (size_t k = l.begin; k < l.end; ++k) {
      const Atom& a = atoms[k];
      // Caret entries are indexed by character, so skipped indices are filled in before this
      // atom's own entry is added.
      if (a.charIndex >= 0) {
        while (int(out.caret.size()) < a.charIndex) out.caret.push_back({pen, top, top + m.height});
        out.caret.push_back({pen, top, top + m.height});
        lastChar = a.charIndex + 1;
      }
      // An underline keeps the colour and size of the atom it starts at, even if later atoms in
      // the run differ.
      if (a.underline && ulStart < 0) {
        ulStart = pen;
        ulColor = a.color;
        ulSize = a.size;
      } else if (!a.underline) {
        flushUnderline(pen);
      }
      // Spaces and tabs draw nothing and just move the pen. Glyph offsets are measured from the
      // top of the font's line at its atlas size, hence the scale and the step up from the
      // baseline by the ascent.
      if (a.kind == Atom::Glyph) {
        const ImFontGlyph* g = a.font->FindGlyph(ImWchar(a.cp > 0xFFFF ? 0xFFFD : a.cp));
        float s = a.size / a.font->FontSize;
        float asc = a.font->Ascent * s;
        if (g && g->Visible)
          out.glyphs.push_back({pen + g->X0 * s, base - asc + g->Y0 * s, pen + g->X1 * s,
                                base - asc + g->Y1 * s, g->U0, g->V0, g->U1, g->V1, a.color,
                                a.italic ? 0.2f : 0.0f, base, false});
      } else if (a.kind == Atom::Sprite && a.sprite >= 0) {
        // In an 8 by 2 sheet, sprite 9 is column 1 of row 1, giving u 0.125 to 0.25 and v 0 to
        // 0.5. The row wraps round, so an index beyond the sheet still lands on a cell.
        int cols = std::max(1, int(spriteCell.x)), rows = std::max(1, int(spriteCell.y));
        int c = a.sprite % cols, r = (a.sprite / cols) % rows;
        float u0 = float(c) / cols, u1 = float(c + 1) / cols;
        // Sheet rows count from the top of the picture; textures from the bottom.
        float v1 = 1.0f - float(r) / rows, v0 = 1.0f - float(r + 1) / rows;
        float sz = a.size * 1.0f;
        // The sprite sits 82 percent above the baseline and 18 percent below. The v values are
        // passed in reverse because a placed glyph's first v belongs to its top edge.
        out.glyphs.push_back({pen + a.size * 0.04f, base - sz * 0.82f, pen + a.size * 0.04f + sz,
                              base + sz * 0.18f, u0, v1, u1, v0, a.color, 0, base, true});
      }
      pen += a.advance;
    }
    // An underline ends with its line; if the style goes on, the next line opens its own.
    flushUnderline(pen);
    lastX = pen;
    lastTop = top;
    lastBottom = top + m.height;
    top += m.height;
  }
  // The caret may sit after the last character.
  while (int(out.caret.size()) <= lastChar) out.caret.push_back({lastX, lastTop, lastBottom});
}

// Build looks for old entries every 120 frames and drops those unused for more than 120, so a
// layout outlives its last use by 240 frames at most.
struct CachedText {
  TextRequest request;
  TextLayout layout;
  int usedFrame = 0;
};

bool SameRequest(const TextRequest& a, const TextRequest& b) {
  return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.color == b.color &&
         a.hAlign == b.hAlign && a.vAlignFromTop == b.vAlignFromTop && a.maxWidth == b.maxWidth &&
         a.maxHeight == b.maxHeight && a.truncate == b.truncate && a.lineSpacing == b.lineSpacing &&
         a.rich == b.rich && a.markup == b.markup;
}

}  // namespace

struct UiRenderer::Impl {
  ImGuiContext* context = nullptr;
  Fonts fonts;
  bool uiFont = false;
  bool gl = false;
  // Gives the GL name for a texture. Until one is set, TexOf returns 1 for textures.
  std::function<uint32_t(Texture*)> resolve;
  // Holds failed loads as null entries too, so a missing picture is not looked for again each
  // frame.
  std::unordered_map<std::string, std::shared_ptr<Texture>> sprites;
  // The pointers serve as keys and are not followed, since a Text may be gone before its entry is
  // dropped.
  std::unordered_map<const Text*, CachedText> texts;
  std::vector<UIDrawItem> items;
  // Columns and rows of the rich-text sprite sheet.
  ImVec2 sheetCells{8, 2};
  int frame = 0;
  ImTextureID fontTex = nullptr;
  // Mirrors the texture pushed on the draw list; null means that none is pushed.
  ImTextureID currentTex = nullptr;
  ImDrawList* dl = nullptr;
  int screenH = 720;
  // Large opaque pictures are drawn without blending: a software rasteriser
  // then skips reading the window back, and drops what they cover.
  std::unordered_map<const Texture*, std::pair<uint64_t, bool>> opaqueTextures;  // version, opaque
  bool blendOff = false;
  // Scans the alpha bytes once per texture version and remembers the answer. Storing version + 1
  // makes a new entry, which holds 0, differ from the first lookup. A texture without pixels in
  // memory counts as not opaque.
  bool TextureOpaque(const Texture* t) {
    auto& e = opaqueTextures[t];
    if (e.first != t->version() + 1) {
      bool opaque = !t->pixels().empty();
      for (size_t i = 3; opaque && i < t->pixels().size(); i += 4) opaque = t->pixels()[i] == 255;
      e = {t->version() + 1, opaque};
    }
    return e.second;
  }
  // GL must not be touched while the list is being built, so the switch is recorded as a callback
  // and runs in order with the draw commands around it.
  void SetBlendOff(bool off) {
    if (off == blendOff || !gl) return;
    dl->AddCallback(
        off ? [](const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }
            : [](const ImDrawList*, const ImDrawCmd*) { glEnable(GL_BLEND); },
        nullptr);
    blendOff = off;
  }

  void LoadFonts();
  ImTextureID TexOf(Texture* t) {
    if (!t) return fontTex;
    uint32_t id = resolve ? resolve(t) : 1u;
    return reinterpret_cast<ImTextureID>(uintptr_t(id));
  }
  // Keeps one pushed texture at a time by popping the last before pushing the next. Skipping
  // repeats lets neighbouring items with the same texture share a draw command.
  void SetTex(ImTextureID t) {
    if (t == currentTex) return;
    if (currentTex) dl->PopTextureID();
    dl->PushTextureID(t);
    currentTex = t;
  }
  void Tri(const ImVec2& a, const ImVec2& b, const ImVec2& c, const ImVec2& ua, const ImVec2& ub,
           const ImVec2& uc, ImU32 col) {
    dl->PrimReserve(3, 3);
    // Read after PrimReserve, which may restart the index count, and before the vertices are
    // written, as each write advances it.
    ImDrawIdx i = ImDrawIdx(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(a, ua, col);
    dl->PrimWriteVtx(b, ub, col);
    dl->PrimWriteVtx(c, uc, col);
    dl->PrimWriteIdx(i);
    dl->PrimWriteIdx(ImDrawIdx(i + 1));
    dl->PrimWriteIdx(ImDrawIdx(i + 2));
  }
  void QuadUV(const ImVec2& a, const ImVec2& b, const ImVec2& c, const ImVec2& d, const ImVec2& ua,
              const ImVec2& ub, const ImVec2& uc, const ImVec2& ud, ImU32 col) {
    dl->PrimReserve(6, 4);
    dl->PrimQuadUV(a, b, c, d, ua, ub, uc, ud, col);
  }
  // A sub-rectangle (s0..s1, t0..t1) of the item with texture coordinates (u0..u1, v0..v1).
  void Patch(const Quad& q, float s0, float t0, float s1, float t1, float u0, float v0, float u1,
             float v1, ImU32 col) {
    // Drops empty patches, such as the middle of a sliced image whose borders already meet.
    // Corners then go clockwise on screen from the top left, with v1 at the top.
    if (s1 <= s0 || t1 <= t0) return;
    QuadUV(q.Map(s0, t1), q.Map(s1, t1), q.Map(s1, t0), q.Map(s0, t0), {u0, v1}, {u1, v1}, {u1, v0},
           {u0, v0}, col);
  }
  // Plain rectangles sample the white pixel in the font atlas, so they need no texture of their
  // own and can share a draw command with text.
  void WhitePatch(const Quad& q, float s0, float t0, float s1, float t1, ImU32 col) {
    ImVec2 w = ImGui::GetIO().Fonts->TexUvWhitePixel;
    SetTex(fontTex);
    Patch(q, s0, t0, s1, t1, w.x, w.y, w.x, w.y, col);
  }
  void DrawImage(const UIDrawItem& it, const Image& img, const Quad& q);
  void DrawRaw(const UIDrawItem& it, const RawImage& img, const Quad& q);
  void DrawText(const UIDrawItem& it, const Text& text, const Quad& q, float time);
  bool ProjectWorld(const UIDrawItem& it, Quad& q) const;
};

void UiRenderer::Impl::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  // Static because ImGui keeps the pointer until the atlas is built. The list holds first and last
  // pairs and ends with 0.
  static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027,
                                   0x20AC, 0x20AC, 0xFFFD, 0xFFFD, 0};
  std::string regular = FindResourceFile("Fonts/ui_font", {".ttf"});
  std::string bold = FindResourceFile("Fonts/ui_font_bold", {".ttf"});
  // Two sizes are rasterised so that headings need not be enlarged from the small face;
  // Fonts::Pick chooses between them.
  const float sizes[2] = {24.0f, 60.0f};
  if (!regular.empty()) {
    for (int i = 0; i < 2; ++i) {
      ImFontConfig cfg;
      cfg.OversampleH = 2;
      cfg.OversampleV = 1;
      fonts.regular[i] = io.Fonts->AddFontFromFileTTF(regular.c_str(), sizes[i], &cfg, ranges);
    }
    if (!bold.empty())
      for (int i = 0; i < 2; ++i) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        fonts.bold[i] = io.Fonts->AddFontFromFileTTF(bold.c_str(), sizes[i], &cfg, ranges);
      }
  }
  // Both regular sizes are needed. If either failed, the atlas and the font pointers are cleared
  // together, because the pointers refer to fonts the atlas owns.
  uiFont = fonts.regular[0] && fonts.regular[1];
  if (!uiFont) {
    Log::Warning("UI font Fonts/ui_font.ttf not found; using the built-in font");
    io.Fonts->Clear();
    fonts = Fonts{};
    ImFontConfig cfg;
    cfg.SizePixels = 13;
    fonts.regular[0] = io.Fonts->AddFontDefault(&cfg);
  }
  io.Fonts->Build();
  // A nonzero id is needed before GL exists, as SetTex takes null for nothing pushed. InitGl reads
  // the real id once the backend has made the texture.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(uintptr_t(1)));
  fontTex = io.Fonts->TexID;
}

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  impl_->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  // Keeps ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(1280, 720);
  impl_->LoadFonts();
  // The sprite sheet's grid, from the file written beside it.
  {
    std::string text;
    if (LoadTextResource("Textures/UI/rich_sprites", text)) {
      int cols = 8, rows = 2;
      // The leading newline matches the words only at the start of a line, after the file's first.
      // The offsets 9 and 6 are the lengths of the searched strings, so atoi starts at the number.
      // A missing entry keeps 8 by 2, and values below 1 are raised to 1.
      size_t c = text.find("\ncolumns "), r = text.find("\nrows ");
      if (c != std::string::npos) cols = std::atoi(text.c_str() + c + 9);
      if (r != std::string::npos) rows = std::atoi(text.c_str() + r + 6);
      impl_->sheetCells = ImVec2(float(std::max(cols, 1)), float(std::max(rows, 1)));
    }
  }
  // Text sizes as the UI model measures them follow the real fonts.
  Impl* impl = impl_.get();
  // The hook holds a raw pointer to Impl, so the destructor must remove it. It measures at the
  // font size without canvas scale, while DrawText multiplies the scale in. Italics, colour and
  // alignment are left out because they don't change the size.
  Text::SetMeasurer([impl](const Text& t, float maxWidth) {
    ImGuiContext* prev = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(impl->context);
    TextRequest rq;
    rq.markup = t.text();
    rq.rich = t.supportRichText();
    rq.size = float(t.fontSize());
    rq.bold =
        t.fontStyle() == Text::FontStyle::Bold || t.fontStyle() == Text::FontStyle::BoldAndItalic;
    rq.lineSpacing = t.lineSpacing();
    // A width that is zero, negative or infinite means no wrapping, as does horizontal overflow.
    rq.maxWidth = maxWidth > 0 && std::isfinite(maxWidth) &&
                          t.horizontalOverflow() == Text::HorizontalOverflow::Wrap
                      ? maxWidth
                      : 1e9f;
    TextLayout layout;
    LayoutText(rq, impl->fonts, impl->sheetCells, layout);
    ImGui::SetCurrentContext(prev);
    return layout.size;
  });
  ImGui::SetCurrentContext(previous ? previous : impl_->context);
}

// The measurer goes first since it uses Impl. The backend must shut down while its context is
// current and still exists.
UiRenderer::~UiRenderer() {
  Text::SetMeasurer(nullptr);
  ImGui::SetCurrentContext(impl_->context);
  if (impl_->gl) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(impl_->context);
}

bool UiRenderer::hasUiFont() const { return impl_->uiFont; }

void UiRenderer::SetTextureResolver(std::function<uint32_t(Texture*)> resolver) {
  impl_->resolve = std::move(resolver);
}

// The table shares ownership until UnregisterTexture is called. Ids count up and freed ones are
// not handed out again, so an old id doesn't turn into another picture.
uint32_t UiRenderer::RegisterTexture(std::shared_ptr<Texture> texture) {
  TextureTable& t = Table();
  std::lock_guard lock(t.mutex);
  uint32_t id = t.next++;
  t.byId[id] = std::move(texture);
  return id;
}

// A RawImage that still carries the id is drawn as a plain rectangle in its colour.
void UiRenderer::UnregisterTexture(uint32_t id) {
  TextureTable& t = Table();
  std::lock_guard lock(t.mutex);
  t.byId.erase(id);
}

// Returns the cached picture or loads it on first use. A failed load is cached as null, so its
// warning appears once per name.
std::shared_ptr<Texture> UiRenderer::Sprite(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = impl_->sprites.find(name);
  if (it != impl_->sprites.end()) return it->second;
  std::shared_ptr<Texture> tex = LoadTextureResource(name);
  if (tex) {
    // The UI is composed in display colours: no sRGB decoding.
    tex->SetSRGB(false);
    // These setters raise the texture's version, so they must come before TextureOpaque, which
    // stores its answer per version. A later change would cause a new scan, perhaps after the
    // pixels have left memory, and the picture would then count as not opaque.
    tex->SetFilterMode(FilterMode::Trilinear);
    tex->SetWrapMode(TextureWrapMode::Clamp);
    // Whether it is opaque is known now; its pixels then leave main memory
    // once they are on the GPU.
    impl_->TextureOpaque(tex.get());
    tex->SetGpuOnly(true);
  }
  impl_->sprites[name] = tex;
  return tex;
}

// Needs a current GL context. On failure the renderer stays usable for building and measuring, and
// Draw does nothing.
bool UiRenderer::InitGl(bool gles, std::string* error) {
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(impl_->context);
  bool ok = ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
  if (ok) ok = ImGui_ImplOpenGL3_CreateDeviceObjects();
  if (!ok && error) *error = "the UI renderer could not create its GL objects";
  impl_->gl = ok;
  if (ok) {
    // The glyph atlas is coverage only: one byte a texel on the GPU (white,
    // alpha from red) instead of four, and no copy left in main memory. Both
    // copies of the large atlas came to about 18 MB.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* coverage = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&coverage, &w, &h);
    if (coverage && w > 0 && h > 0) {
      glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<uintptr_t>(atlas.TexID)));
      // Rows of one-byte texels may have a length that is not a multiple of 4, which the default
      // alignment would misread. The default is put back afterwards.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Frees just the picture; the glyph metrics that layout reads stay in the fonts.
    atlas.ClearTexData();
  }
  // Replaces the id set by LoadFonts with the GL texture's name, so it must follow the creation of
  // the device objects.
  if (ok) impl_->fontTex = ImGui::GetIO().Fonts->TexID;
  ImGui::SetCurrentContext(prev ? prev : impl_->context);
  return ok;
}

bool UiRenderer::glReady() const { return impl_->gl; }

// Projects the item's corners through the canvas transform and the main camera. Returns false, and
// the item is skipped whole, when there is no camera or a corner lies at or before the near plane.
bool UiRenderer::Impl::ProjectWorld(const UIDrawItem& it, Quad& q) const {
  Camera* cam = Camera::main();
  if (!cam || !it.canvas) return false;
  const RectTransform* crt = it.canvas->rectTransform();
  Vector2 size = it.canvas->size();
  Vector2 pivot = crt ? crt->pivot() : Vector2(0.5f);
  const Matrix4 m = it.canvas->transform().localToWorldMatrix();
  ImVec2 out[4];
  for (int i = 0; i < 4; ++i) {
    // Corners count from the canvas's lower left, the transform from its pivot. On a 200 by 100
    // canvas with a central pivot, corner (0, 0) becomes (-100, -50).
    Vector2 c = it.corners[size_t(i)] - size * pivot;
    Vector3 s = cam->WorldToScreenPoint(Vector3(m * Vector4(c.x, c.y, 0, 1)));
    if (s.z <= cam->nearClipPlane()) return false;
    // Screen points have y up and ImGui has y down.
    out[i] = ImVec2(s.x, float(screenH) - s.y);
  }
  q = {out[0], out[1], out[2], out[3]};
  return true;
}

// Only looks the sprite up; Build has tried to load it before. Without a picture the item becomes
// a plain rectangle, which honours straight fills but shows radial ones in full.
void UiRenderer::Impl::DrawImage(const UIDrawItem& it, const Image& img, const Quad& q) {
  std::shared_ptr<Texture> tex;
  const std::string& name = img.activeSprite();
  if (!name.empty()) {
    auto f = sprites.find(name);
    tex = f != sprites.end() ? f->second : nullptr;
  }
  const ImU32 col = ToImColor(it.color);
  if (!tex) {
    // A plain bar still honours a straight fill (health bars have no picture).
    const float f = img.fillAmount();
    const bool fill = img.type() == Image::Type::Filled;
    // Origin 1 fills from the right or the top. An amount of 0.3 then covers 0.7 to 1.
    const bool back = img.fillOrigin() == 1;
    if (fill && img.fillMethod() == Image::FillMethod::Horizontal) {
      if (f > 0) WhitePatch(q, back ? 1 - f : 0, 0, back ? 1 : f, 1, col);
    } else if (fill && img.fillMethod() == Image::FillMethod::Vertical) {
      if (f > 0) WhitePatch(q, 0, back ? 1 - f : 0, 1, back ? 1 : f, col);
    } else {
      WhitePatch(q, 0, 0, 1, 1, col);
    }
    return;
  }
  SetTex(TexOf(tex.get()));
  const float w = q.width(), h = q.height();
  switch (img.type()) {
    case Image::Type::Simple: {
      float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
      // Shrinks the longer mismatch and centres the picture. A 2:1 picture in a square item gives
      // k = 0.5 and fills t from 0.25 to 0.75.
      if (img.preserveAspect() && w > 0 && h > 0) {
        float ta = float(tex->width()) / std::max(1, tex->height()), ra = w / h;
        if (ta > ra) {
          float k = ra / ta;
          t0 = (1 - k) * 0.5f;
          t1 = 1 - t0;
        } else {
          float k = ta / ra;
          s0 = (1 - k) * 0.5f;
          s1 = 1 - s0;
        }
      }
      Patch(q, s0, t0, s1, t1, 0, 0, 1, 1, col);
      break;
    }
    case Image::Type::Sliced: {
      // Borders a quarter of the smaller side of the picture, at the canvas scale.
      float border = float(std::min(tex->width(), tex->height())) * 0.25f;
      // Capping at half the item keeps opposite borders from crossing. A 64-pixel picture has a
      // border of 16, which is 32 at scale 2 but 20 in an item 40 wide; the middle column is then
      // empty and Patch drops it.
      float bx = std::min(border * it.scale, w * 0.5f), by = std::min(border * it.scale, h * 0.5f);
      float ub = border / tex->width(), vb = border / tex->height();
      float ss[4] = {0, w > 0 ? bx / w : 0, w > 0 ? 1 - bx / w : 1, 1};
      float ts[4] = {0, h > 0 ? by / h : 0, h > 0 ? 1 - by / h : 1, 1};
      float us[4] = {0, ub, 1 - ub, 1}, vs[4] = {0, vb, 1 - vb, 1};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          Patch(q, ss[i], ts[j], ss[i + 1], ts[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], col);
      break;
    }
    case Image::Type::Tiled: {
      float ru = w / std::max(1.0f, tex->width() * it.scale),
            rv = h / std::max(1.0f, tex->height() * it.scale);
      Patch(q, 0, 0, 1, 1, 0, 0, ru, rv, col);
      break;
    }
    case Image::Type::Filled: {
      const float f = img.fillAmount();
      // Nothing is drawn for an empty fill. Below, straight fills cut the texture coordinates
      // along with the rectangle, so the picture is uncovered rather than squeezed.
      if (f <= 0) break;
      const int o = img.fillOrigin();
      switch (img.fillMethod()) {
        case Image::FillMethod::Horizontal:
          if (o == 1)
            Patch(q, 1 - f, 0, 1, 1, 1 - f, 0, 1, 1, col);
          else
            Patch(q, 0, 0, f, 1, 0, 0, f, 1, col);
          return;
        case Image::FillMethod::Vertical:
          if (o == 1)
            Patch(q, 0, 1 - f, 1, 1, 0, 1 - f, 1, 1, col);
          else
            Patch(q, 0, 0, 1, f, 0, 0, 1, f, col);
          return;
        default:
          break;
      }
      // Radial fills: a fan from the centre (360), an edge middle (180) or a corner (90).
      float cx = 0.5f, cy = 0.5f, start = 0, range = 360;
      const bool cw = img.fillClockwise();
      if (img.fillMethod() == Image::FillMethod::Radial360) {
        const float starts[4] = {-90, 180, 90, 0};
        start = starts[o & 3];
      } else if (img.fillMethod() == Image::FillMethod::Radial180) {
        range = 180;
        const float cxs[4] = {0.5f, 0, 0.5f, 1}, cys[4] = {0, 0.5f, 1, 0.5f};
        const float startsCw[4] = {180, 90, 0, -90}, startsCcw[4] = {0, -90, 180, 90};
        cx = cxs[o & 3];
        cy = cys[o & 3];
        start = cw ? startsCw[o & 3] : startsCcw[o & 3];
      } else {
        range = 90;
        const float cxs[4] = {0, 0, 1, 1}, cys[4] = {0, 1, 1, 0};
        const float startsCw[4] = {90, 0, -90, 180}, startsCcw[4] = {0, -90, 180, 90};
        cx = cxs[o & 3];
        cy = cys[o & 3];
        start = cw ? startsCw[o & 3] : startsCcw[o & 3];
      }
      // Clockwise sweeps are negative. A clockwise 360 fill of 0.25 from origin 2 runs from 90 to
      // 0 degrees and covers the upper right quarter.
      const float sweep = range * f * (cw ? -1.0f : 1.0f);
      // Finds where a ray from the fan's centre leaves the unit square, by taking the nearest wall
      // it faces. From the middle, 45 degrees gives (1, 1). The 1e-6 limits skip walls the ray
      // runs along: with cx = 0, the tiny negative cosine at 90 degrees would otherwise give a
      // distance of 0.
      auto edge = [&](float deg) {
        float a = deg * Mathf::Deg2Rad, dx = std::cos(a), dy = std::sin(a);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1 - cx) / dx);
        if (dx < -1e-6f) t = std::min(t, -cx / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - cy) / dy);
        if (dy < -1e-6f) t = std::min(t, -cy / dy);
        return Vector2(cx + dx * t, cy + dy * t);
      };
      std::vector<float> angles;
      // Steps are at most 6 degrees; a full circle gets 61.
      const int steps = std::max(2, int(std::fabs(sweep) / 6.0f) + 1);
      for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * float(i) / steps);
      // Exact corners of the rectangle inside the sweep.
      for (float c : {45.0f, 135.0f, 225.0f, 315.0f, -45.0f, -135.0f, -225.0f, -315.0f}) {
        // lo and hi put the sweep in ascending order, and adding whole turns finds corners
        // wherever the sweep lies. The strict comparison leaves out the two ends, which are
        // already in the list.
        float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
        for (float k = -720; k <= 720; k += 360)
          if (c + k > lo && c + k < hi) angles.push_back(c + k);
      }
      // The corners were appended after the even steps, and each triangle joins neighbouring
      // angles, so the list must be in order.
      std::sort(angles.begin(), angles.end());
      ImVec2 centre = q.Map(cx, cy);
      for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 a = edge(angles[i]), b = edge(angles[i + 1]);
        // Texture coordinates equal the position in the item, so the picture stays still while the
        // fan uncovers it.
        Tri(centre, q.Map(a.x, a.y), q.Map(b.x, b.y), {cx, cy}, {a.x, a.y}, {b.x, b.y}, col);
      }
      break;
    }
  }
}

// A registered id takes priority over a picture name. The shared pointer is copied under the lock,
// so the texture stays alive through this call even if it is unregistered meanwhile.
void UiRenderer::Impl::DrawRaw(const UIDrawItem& it, const RawImage& img, const Quad& q) {
  std::shared_ptr<Texture> tex;
  if (img.textureId() != 0) {
    TextureTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto f = t.byId.find(img.textureId());
    if (f != t.byId.end()) tex = f->second;
  } else if (!img.texture().empty()) {
    auto f = sprites.find(img.texture());
    if (f != sprites.end()) tex = f->second;
  }
  const ImU32 col = ToImColor(it.color);
  if (!tex) {
    WhitePatch(q, 0, 0, 1, 1, col);
    return;
  }
  SetTex(TexOf(tex.get()));
  const Rect& r = img.uvRect();
  Patch(q, 0, 0, 1, 1, r.x, r.y, r.x + r.width, r.y + r.height, col);
}

// Builds the request, lays the text out again only if it has changed, then emits glyphs,
// underlines and the caret. Items without area leave early, since the coordinates below are
// divided by width and height.
void UiRenderer::Impl::DrawText(const UIDrawItem& it, const Text& text, const Quad& q, float time) {
  const float w = q.width(), h = q.height();
  if (w <= 0 || h <= 0) return;
  TextRequest rq;
  rq.markup = text.text();
  rq.rich = text.supportRichText();
  rq.color = ToImColor(it.color);
  rq.bold = text.fontStyle() == Text::FontStyle::Bold ||
            text.fontStyle() == Text::FontStyle::BoldAndItalic;
  rq.italic = text.fontStyle() == Text::FontStyle::Italic ||
              text.fontStyle() == Text::FontStyle::BoldAndItalic;
  rq.hAlign = HorizontalFraction(text.alignment());
  rq.vAlignFromTop = VerticalFractionFromTop(text.alignment());
  rq.maxWidth = text.horizontalOverflow() == Text::HorizontalOverflow::Wrap ? w : 1e9f;
  rq.maxHeight = h;
  rq.truncate = text.verticalOverflow() == Text::VerticalOverflow::Truncate;
  rq.lineSpacing = text.lineSpacing();
  const float scale = it.scale > 0 ? it.scale : 1.0f;
  rq.size = float(text.fontSize()) * scale;

  CachedText& cache = texts[&text];
  cache.usedFrame = frame;
  // An empty layout is computed again each time. That also covers a new entry, which has no layout
  // yet even if its default request should match.
  if (!SameRequest(cache.request, rq) ||
      (cache.layout.size.x == 0 && cache.layout.glyphs.empty())) {
    // Stored before best fit changes the size, so that the next frame's request, which carries the
    // component's own size, still matches.
    cache.request = rq;
    if (text.resizeTextForBestFit()) {
      // The largest size between the limits at which the text fits.
      int lo = std::max(1, text.resizeTextMinSize()), hi = std::max(lo, text.resizeTextMaxSize());
      TextRequest probe = rq;
      // Truncation would hide the lines that don't fit and make each size seem to fit.
      probe.truncate = false;
      while (lo < hi) {
        // Rounding up makes lo = mid move forward when the two are one apart. Between 10 and 20,
        // with 16 the largest that fits, it tries 15, 18, 16 and 17. The lower limit is used
        // untested if nothing above it fits.
        int mid = (lo + hi + 1) / 2;
        probe.size = float(mid) * scale;
        LayoutText(probe, fonts, sheetCells, cache.layout);
        if (cache.layout.size.y <= h + 0.5f &&
            (rq.maxWidth > 1e8f || cache.layout.size.x <= w + 0.5f))
          lo = mid;
        else
          hi = mid - 1;
      }
      rq.size = float(lo) * scale;
    }
    // Needed after best fit as well, because the last size tried may have been one that didn't
    // fit.
    LayoutText(rq, fonts, sheetCells, cache.layout);
  }
  const TextLayout& L = cache.layout;
  // In the text's own frame: x to the right, y down from the top edge.
  auto at = [&](float x, float y) { return q.Map(x / w, 1.0f - y / h); };
  std::shared_ptr<Texture> sheet;
  for (const PlacedGlyph& g : L.glyphs) {
    if (g.sprite) {
      if (!sheet) {
        auto f = sprites.find("Textures/UI/rich_sprites");
        sheet = f != sprites.end() ? f->second : nullptr;
      }
      // Without the sheet its sprites are left out and the rest of the text is drawn as usual.
      if (!sheet) continue;
      SetTex(TexOf(sheet.get()));
    } else {
      SetTex(fontTex);
    }
    // The slant shifts each edge by its height above the baseline. At 0.2, a top 10 pixels above
    // moves 2 to the right and a bottom 3 pixels below moves 0.6 to the left.
    float k0 = g.skew * (g.baseline - g.y0), k1 = g.skew * (g.baseline - g.y1);
    QuadUV(at(g.x0 + k0, g.y0), at(g.x1 + k0, g.y0), at(g.x1 + k1, g.y1), at(g.x0 + k1, g.y1),
           {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}, g.color);
  }
  if (!L.lines.empty()) {
    ImVec2 wp = ImGui::GetIO().Fonts->TexUvWhitePixel;
    SetTex(fontTex);
    for (const Underline& u : L.lines)
      QuadUV(at(u.x0, u.y), at(u.x1, u.y), at(u.x1, u.y + u.thickness), at(u.x0, u.y + u.thickness),
             wp, wp, wp, wp, u.color);
  }
  // The caret of a focused text field.
  if (auto* field = text.GetComponentInParent<InputField>();
      field && field->isFocused() && field->textComponent() == &text) {
    // The caret blinks, showing for the first 0.65 of each unit of time.
    if (std::fmod(time, 1.0f) < 0.65f && !L.caret.empty()) {
      // The field's position may lie beyond the laid-out text, for example when lines were
      // truncated, so it is limited to the stops that exist.
      int i = std::clamp(field->caretPosition(), 0, int(L.caret.size()) - 1);
      Vector3 c = L.caret[size_t(i)];
      float cw = std::max(1.5f, 2.0f * scale);
      // Leaves 12 percent of the line free above and below the caret; a 24-pixel line gives one
      // about 18 high.
      float pad = (c.z - c.y) * 0.12f;
      ImVec2 wp = ImGui::GetIO().Fonts->TexUvWhitePixel;
      SetTex(fontTex);
      QuadUV(at(c.x, c.y + pad), at(c.x + cw, c.y + pad), at(c.x + cw, c.z - pad),
             at(c.x, c.z - pad), wp, wp, wp, wp, WithAlpha(rq.color | IM_COL32_A_MASK, it.color.a));
    }
  }
}

// Records a whole frame: the state kept for the draw list is reset, items are added in list order
// so that later ones cover earlier ones, and ImGui::Render closes the data that Draw and the
// counters read.
void UiRenderer::Build(World& world, int width, int height, float time) {
  Impl& m = *impl_;
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(m.context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(std::max(width, 1)), float(std::max(height, 1)));
  // ImGui demands a positive time step; the caret's blinking uses the time argument instead.
  io.DeltaTime = 1.0f / 30.0f;
  m.screenH = height;
  ++m.frame;
  ImGui::NewFrame();
  m.dl = ImGui::GetBackgroundDrawList();
  // The draw list starts empty each frame, so the remembered blend and texture state must start
  // afresh with it.
  m.blendOff = false;
  m.currentTex = nullptr;
  m.SetTex(m.fontTex);

  BuildUIDrawList(world, m.items);
  for (const UIDrawItem& it : m.items) {
    // Load sprites first so the draw below finds them.
    if (it.kind == UIDrawItem::Kind::Image) {
      const auto& img = static_cast<const Image&>(*it.graphic);
      // Tests for the key rather than the picture, so a failed load is not tried again.
      if (!img.activeSprite().empty() && !m.sprites.count(img.activeSprite()))
        Sprite(img.activeSprite());
    } else if (it.kind == UIDrawItem::Kind::RawImage) {
      const auto& raw = static_cast<const RawImage&>(*it.graphic);
      if (raw.textureId() == 0 && !raw.texture().empty() && !m.sprites.count(raw.texture()))
        Sprite(raw.texture());
    } else if (it.kind == UIDrawItem::Kind::Text && !m.sprites.count("Textures/UI/rich_sprites")) {
      Sprite("Textures/UI/rich_sprites");
    }
    Quad q;
    if (it.worldSpace) {
      // Leaves the loop before a clip rectangle is pushed, so the push and pop below stay paired.
      if (!m.ProjectWorld(it, q)) continue;
    } else {
      auto P = [&](const Vector2& p) { return ImVec2(p.x, float(height) - p.y); };
      q = {P(it.corners[0]), P(it.corners[1]), P(it.corners[2]), P(it.corners[3])};
    }
    // Flipping y swaps the edges: at height 720, a clip from y 100 to 300 becomes 420 to 620.
    // World-space items are not clipped.
    if (it.clipped && !it.worldSpace)
      m.dl->PushClipRect(ImVec2(it.clip.xMin(), float(height) - it.clip.yMax()),
                         ImVec2(it.clip.xMax(), float(height) - it.clip.yMin()), true);
    switch (it.kind) {
      case UIDrawItem::Kind::Image: {
        const auto& img = static_cast<const Image&>(*it.graphic);
        // Blending is worth switching off only for large items, over 65536 pixels: 1280 by 720
        // counts, 200 by 300 doesn't. The item's colour must be opaque as well as its picture, and
        // an item with no sprite name needs just the colour.
        bool opaque = it.color.a >= 0.999f && !it.clipped &&
                      q.width() * q.height() > 256.0f * 256.0f && img.type() != Image::Type::Filled;
        if (opaque && !img.activeSprite().empty()) {
          auto f = m.sprites.find(img.activeSprite());
          opaque = f != m.sprites.end() && f->second && m.TextureOpaque(f->second.get());
        }
        m.SetBlendOff(opaque);
        m.DrawImage(it, img, q);
        break;
      }
      case UIDrawItem::Kind::RawImage:
        m.SetBlendOff(false);
        m.DrawRaw(it, static_cast<const RawImage&>(*it.graphic), q);
        break;
      case UIDrawItem::Kind::Text:
        m.SetBlendOff(false);
        m.DrawText(it, static_cast<const Text&>(*it.graphic), q, time);
        break;
    }
    if (it.clipped && !it.worldSpace) m.dl->PopClipRect();
  }
  // The callbacks change GL state when the list is drawn, so blending must be on again at its end
  // for whatever is drawn next.
  m.SetBlendOff(false);
  // Balances the push still open from the last SetTex.
  if (m.currentTex) m.dl->PopTextureID();
  m.currentTex = nullptr;
  ImGui::Render();
  // Forget layouts of texts that are gone or hidden for a while.
  if (m.frame % 120 == 0)
    for (auto it = m.texts.begin(); it != m.texts.end();)
      it = m.frame - it->second.usedFrame > 120 ? m.texts.erase(it) : std::next(it);
  ImGui::SetCurrentContext(prev ? prev : m.context);
}

// Can be called again to repeat the same picture, as the data stays valid until the next Build
// starts a new ImGui frame.
void UiRenderer::Draw() {
  if (!impl_->gl) return;
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(impl_->context);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  ImGui::SetCurrentContext(prev ? prev : impl_->context);
}

// Gives 0 before the first Build, when ImGui has no draw data.
int UiRenderer::vertexCount() const {
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(impl_->context);
  ImDrawData* d = ImGui::GetDrawData();
  int n = d ? d->TotalVtxCount : 0;
  ImGui::SetCurrentContext(prev ? prev : impl_->context);
  return n;
}

// Blend switches are entries in the command buffer too, so they are counted along with the draws.
int UiRenderer::drawCommandCount() const {
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(impl_->context);
  ImDrawData* d = ImGui::GetDrawData();
  int n = 0;
  if (d)
    for (int i = 0; i < d->CmdListsCount; ++i) n += d->CmdLists[i]->CmdBuffer.Size;
  ImGui::SetCurrentContext(prev ? prev : impl_->context);
  return n;
}

// Positions come in drawing order and in ImGui's pixels, so y grows downwards, unlike in the UI
// model.
std::vector<Vector2> UiRenderer::vertexPositions() const {
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(impl_->context);
  std::vector<Vector2> out;
  if (ImDrawData* d = ImGui::GetDrawData())
    for (int i = 0; i < d->CmdListsCount; ++i)
      for (const ImDrawVert& v : d->CmdLists[i]->VtxBuffer) out.push_back({v.pos.x, v.pos.y});
  ImGui::SetCurrentContext(prev ? prev : impl_->context);
  return out;
}

}  // namespace ronda
