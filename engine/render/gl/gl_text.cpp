/*
 * Turns a TextMesh's marked-up text into positioned, textured quads in two passes. The first
 * decodes the UTF-8 of each run and records where the glyphs fall and how wide and tall each line
 * is. The second applies anchor and alignment, which need the size of the whole block and so must
 * wait until all lines are measured.
 */
#include "engine/render/gl/gl_text.h"

#include <imgui.h>

#include "engine/render/rich_text_layout.h"
#include "engine/render/text_mesh.h"

namespace ronda::gl {

// Needs i < len. The lead byte tells how many continuation bytes follow, and each adds six bits:
// E2 82 AC keeps 2 from its lead, then grows to 0x82 and 0x20AC.
uint32_t NextCodepoint(const char* s, size_t len, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // A stray byte or cut-off sequence consumes one byte only, so decoding resumes at the next and a
  // loop over i still ends.
  if (extra < 0 || i + size_t(extra) >= len + (extra == 0 ? 1 : 0)) {
    ++i;
    return extra == 0 ? c : 0xFFFD;
  }
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += size_t(extra) + 1;
  return cp;
}

GLuint LayoutWorldText(const TextMesh& text, std::vector<GlyphQuad>& out) {
  if (!ImGui::GetCurrentContext()) return 0;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (!atlas || atlas->Fonts.empty() || !atlas->TexID) return 0;
  ImFont* font = atlas->Fonts[0];
  const float lineH = text.lineHeight();
  // Font units to metres: a 0.5 m line with a 20-unit font gives 0.025.
  const float scale = lineH / font->FontSize;

  // Runs with colours and sizes from the markup, split into lines.
  std::vector<TextLine> lines = LayoutRichLines(text.text(), text.richText(), text.color());
  struct Placed {
    const ImFontGlyph* g;
    float x, size;
    Color c;
  };
  std::vector<std::vector<Placed>> placed(lines.size());
  std::vector<float> widths(lines.size(), 0), heights(lines.size(), lineH * text.lineSpacing());
  for (size_t li = 0; li < lines.size(); ++li) {
    float x = 0;
    for (const TextRun& run : lines[li].runs) {
      const float s = scale * run.sizeScale;
      heights[li] = std::max(heights[li], lineH * run.sizeScale * text.lineSpacing());
      for (size_t i = 0; i < run.text.size();) {
        uint32_t cp = NextCodepoint(run.text.data(), run.text.size(), i);
        // ImWchar is 16 bits by default, so a larger code point would wrap to an unrelated glyph.
        const ImFontGlyph* g = font->FindGlyph(ImWchar(cp > 0xFFFF ? 0xFFFD : cp));
        if (!g) continue;
        placed[li].push_back({g, x, s, run.color});
        x += g->AdvanceX * s;
      }
    }
    widths[li] = x;
  }
  float total = 0, maxW = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    total += heights[li];
    maxW = std::max(maxW, widths[li]);
  }
  const int a = int(text.anchor());
  // Column and row of the 3 x 3 anchor grid: 0 left/top .. 1 right/bottom.
  const float ax = float(a % 3) * 0.5f, ay = float(a / 3) * 0.5f;
  // For a block 3 high, the bottom row (ay 1) starts at 3 and ends at 0.
  float top = total * ay;  // y of the first line's top
  const float left = -maxW * ax;
  for (size_t li = 0; li < lines.size(); ++li) {
    float lx = left;
    // In a block 10 wide, a line of 6 moves by 2 when centred and by 4 when right-aligned.
    if (text.alignment() == TextAlignment::Center) lx += (maxW - widths[li]) * 0.5f;
    if (text.alignment() == TextAlignment::Right) lx += maxW - widths[li];
    for (const Placed& p : placed[li]) {
      if (!p.g->Visible) continue;
      const float fs = p.size;
      // Glyph boxes are relative to the line top, y down.
      out.push_back({lx + p.x + p.g->X0 * fs, top - p.g->Y0 * fs, lx + p.x + p.g->X1 * fs,
                     top - p.g->Y1 * fs, p.g->U0, p.g->V0, p.g->U1, p.g->V1, p.c});
    }
    top -= heights[li];
  }
  return GLuint(reinterpret_cast<uintptr_t>(atlas->TexID));
}

}  // namespace ronda::gl
