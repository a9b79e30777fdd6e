#pragma once
// Lays out world text (TextMesh) with the UI font atlas.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl/gl_api.h"

namespace ronda {
class TextMesh;
}

namespace ronda::gl {

/// One glyph in the text object's plane (metres, y up): top-left x0,y0 and
/// bottom-right x1,y1 with the matching atlas coordinates.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  Color color;
};

/// Appends the glyphs of `text`; returns the atlas texture, or 0 when no UI
/// font exists (nothing to draw with).
GLuint LayoutWorldText(const TextMesh& text, std::vector<GlyphQuad>& out);

/// Next code point of UTF-8 text at `i` (advanced); U+FFFD for bad bytes.
uint32_t NextCodepoint(const char* s, size_t len, size_t& i);

}  // namespace ronda::gl
