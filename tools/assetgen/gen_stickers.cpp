// The sticker catalogue of the skin painter: 108 decals of 256 × 256 with
// transparency, "Textures/Stickers/sticker_<i>". Positions 0..63 are badges and
// emblems, 64..87 graphics (flames, flags, stripes, wings...), 88..107 lettering.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/context.h"
#include "tools/assetgen/shapes.h"

namespace gen {

namespace {

// Each decal is computed from its index alone: remainders and quotients of the number choose the
// shape, symbol, wording and palette, so a rerun makes the same choices. GenerateStickers walks
// the indices and sends each to Emblem, Graphic or Lettering with a number counted from the start
// of its range. Emblem combines BaseShape with Symbol, while the other two draw directly. The
// canvases are written one by one and also collected for a sheet, and the only shared data are
// constant tables.
constexpr int S = 256;
constexpr float C = 128;

struct Palette {
  RGBA rim, fill, symbol, accent;
};

// The palette choices below take their index modulo 8, so a ninth entry would stay unused until
// those expressions change too.
const Palette kPalettes[8] = {
    {Hex("#f5c400"), Hex("#173c8c"), Hex("#ffffff"), Hex("#f5c400")},  // police blue and gold
    {Hex("#ffffff"), Hex("#c8102e"), Hex("#ffffff"), Hex("#1a1a1a")},  // red and white
    {Hex("#1a1a1a"), Hex("#f5c400"), Hex("#1a1a1a"), Hex("#ffffff")},  // yellow and black
    {Hex("#d9dde3"), Hex("#1a1d22"), Hex("#00e0ff"), Hex("#d9dde3")},  // black and cyan
    {Hex("#ffffff"), Hex("#0f7a4a"), Hex("#ffffff"), Hex("#f5c400")},  // green
    {Hex("#e8b830"), Hex("#3a0d0d"), Hex("#e8b830"), Hex("#ffffff")},  // maroon and gold
    {Hex("#ffffff"), Hex("#ff6a00"), Hex("#ffffff"), Hex("#1b3f94")},  // orange
    {Hex("#0c2460"), Hex("#e9eef5"), Hex("#0c2460"), Hex("#c8102e")},  // white and navy
};

// Returns one joined silhouette, because Emblem derives the shadow, the rim and the inset fill
// from it. Kind 7 is reached through the default.
Shape BaseShape(int kind) {
  switch (kind) {
    case 0:
      return Circle({C, C}, 112);
    case 1:
      return ShieldShape(30, 14, 226, 246);
    case 2: {  // sheriff-style star with ball tips
      Shape s = Star({C, C + 4}, 118, 62, 6);
      // The balls are 60 degrees apart, starting at the top. The one at i = 3 is centred at y =
      // 244, and its radius of 12 ends exactly at the canvas edge of 256.
      for (int i = 0; i < 6; ++i) {
        float a = (-90.0f + 60.0f * float(i)) * 3.14159f / 180;
        s = Union(s, Circle({C + 112 * std::cos(a), C + 4 + 112 * std::sin(a)}, 12));
      }
      return s;
    }
    case 3:
      return RegularPolygon({C, C}, 116, 6, 0);
    case 4:
      return RoundRect(20, 20, 236, 236, 40);
    case 5:
      return RegularPolygon({C, C}, 120, 4, -90);
    case 6: {  // badge with wings
      Shape wings = Polygon({{8, 100}, {84, 92}, {84, 150}, {40, 140}, {20, 124}});
      // The wing reaches x = 84, inside the disc whose left edge is at 58, so wings and disc merge
      // into one outline.
      wings = Union(wings, MirrorX(wings, C));
      return Union(Circle({C, C}, 70), wings);
    }
    default: {  // ribbon banner
      Shape band = RoundRect(36, 88, 220, 168, 10);
      Shape tails = Union(Polygon({{6, 110}, {50, 110}, {50, 186}, {6, 186}, {24, 148}}),
                          Polygon({{250, 110}, {206, 110}, {206, 186}, {250, 186}, {232, 148}}));
      return Union(band, tails);
    }
  }
}

void Symbol(Canvas& c, int kind, int base, const Palette& p, int index) {
  // The factor shrinks symbols to the room on the base, with the small winged disc getting the
  // least. The zero for banners is never applied, since they return before T is used.
  float k = base == 6 ? 0.55f : (base == 7 ? 0.0f : 0.85f);
  auto T = [&](Shape s) { return ScaleAbout(s, C, C, k); };
  static const char* words[] = {"POLRI", "110", "PJR", "LANTAS", "SIGAP", "RONDA", "SAT", "BRIMO"};
  if (base == 7) {  // banners carry words
    // Banners have an index of 7, 15, up to 63, whose remainder modulo 8 is the same, so the
    // quotient picks the word and each of the eight appears once.
    DrawText(c, words[(index / 8) % 8], C, C - 2, 50, Solid(p.symbol), 170, true, 3);
    return;
  }
  switch (kind) {
    case 0:
      c.Fill(T(Star({C, C + 4}, 64, 26, 5)), p.symbol);
      break;
    case 1:
      c.Fill(T(Bolt(86, 50, 170, 206)), p.symbol);
      break;
    case 2: {
      Shape s = Union(Capsule({80, 110}, {C, 74}, 12), Capsule({C, 74}, {176, 110}, 12));
      s = Union(s, Union(Capsule({80, 150}, {C, 114}, 12), Capsule({C, 114}, {176, 150}, 12)));
      s = Union(s, Union(Capsule({80, 190}, {C, 154}, 12), Capsule({C, 154}, {176, 190}, 12)));
      c.Fill(T(s), p.symbol);
      break;
    }
    case 3: {
      Shape w = Union(Ring({C, C}, 58, 10), Circle({C, C}, 14));
      w = Union(
          w, Union(Capsule({C, C}, {C, C + 56}, 8), Union(Capsule({C, C}, {C - 50, C - 20}, 8),
                                                          Capsule({C, C}, {C + 50, C - 20}, 8))));
      c.Fill(T(w), p.symbol);
      break;
    }
    case 4: {
      Shape siren = Union(Intersect(Circle({C, 150}, 50), Rect(0, 0, S, 150)),
                          RoundRect(70, 148, 186, 172, 6));
      siren = Union(
          siren, Union(Capsule({C, 60}, {C, 82}, 7),
                       Union(Capsule({66, 86}, {80, 100}, 7), Capsule({190, 86}, {176, 100}, 7))));
      c.Fill(T(siren), p.symbol);
      break;
    }
    case 5:
      c.Fill(T(CarSide(50, 82, 206, 180)), p.symbol);
      break;
    case 6: {
      char num[8];
      // The product is reduced before 10 is added, so the number always has two digits: index 13
      // gives 91 % 90 = 1 and prints 11.
      std::snprintf(num, sizeof num, "%d", 10 + index * 7 % 90);
      DrawText(c, num, C, C + 2, base == 6 ? 56 : 96, Solid(p.symbol), base == 6 ? 100 : 150, true,
               2);
      break;
    }
    default:
      DrawText(c, words[index % 8], C, C + 2, base == 6 ? 30 : 46, Solid(p.symbol),
               base == 6 ? 110 : 160, true, 2);
      break;
  }
}

Canvas Emblem(int i) {
  Canvas c(S, S);
  // The symbol moves on by one in each group of eight, so the 64 emblems cover each pairing of
  // base and symbol number once. For i = 13 the base is 5, the symbol (1 + 13) % 8 = 6 and the
  // palette 66 % 8 = 2.
  int base = i % 8, symbol = (i / 8 + i) % 8;
  const Palette& p = kPalettes[(i * 5 + i / 8) % 8];
  Shape b = BaseShape(base);
  c.Shadow(b, 0, 4, 5, Hex("#000000", 0.35f));
  c.Fill(b, p.rim);
  Shape inner = Offset(b, -10);
  c.Fill(inner, Linear({0, 20}, Mix(p.fill, Hex("#ffffff"), 0.15f), {0, 236}, Shade(p.fill, 0.8f)));
  if (base == 0 || base == 3 || base == 4) c.Fill(Outline(Offset(b, -22), 2.5f), p.accent);
  Symbol(c, symbol, base, p, i);
  // The gloss comes last to lie over the symbol too, and is clipped to the inner shape so that the
  // rim keeps its colour.
  c.Fill(Intersect(inner, Ellipse({C - 20, 40}, 110, 40)), Hex("#ffffff", 0.12f));  // gloss
  return c;
}

// --- graphics ---------------------------------------------------------------------------

Shape Flame(float x0, float y0, float x1, float y1, int tongues) {
  // The outline runs from the lower left corner over the tongues to the lower right. At least one
  // tongue is needed, since with none only the two corners remain.
  std::vector<Vec2> pts;
  float w = x1 - x0, h = y1 - y0;
  pts.push_back({x0, y1});
  for (int t = 0; t < tongues; ++t) {
    float u0 = float(t) / float(tongues), u1 = float(t + 1) / float(tongues);
    // The sine varies the tongue heights without random numbers. For t = 0 the tip is about 0.43,
    // so the peak reaches about 0.68 of the height; between tongues the edge falls back to 0.25.
    float tip = 0.15f + 0.5f * std::fabs(std::sin(float(t) * 1.7f + 0.6f));
    for (int k = 0; k <= 6; ++k) {
      float s = float(k) / 6.0f;
      float u = u0 + (u1 - u0) * s;
      float up = std::sin(s * 3.14159f);
      // The middle of a tongue leans right by a quarter of its width. That is small enough for x
      // to keep increasing, so the outline does not fold back.
      pts.push_back({x0 + u * w + up * 0.25f * w / float(tongues),
                     y1 - h * (0.25f + (1 - tip) * up * 0.75f)});
    }
  }
  pts.push_back({x1, y1});
  return Polygon(std::move(pts));
}

Canvas Graphic(int j) {
  Canvas c(S, S);
  // Numbers 0 to 23 give six kinds in four variants. Flames and stripes use only whether the
  // variant is odd, while arrows, wings and bursts take their colours from the palette.
  int kind = j % 6, variant = j / 6;
  const Palette& p = kPalettes[(variant * 3 + kind) % 8];
  switch (kind) {
    case 0: {  // flames, three layers
      RGBA outer = variant % 2 ? Hex("#1e78ff") : Hex("#e8261a"),
           mid = variant % 2 ? Hex("#7fd0ff") : Hex("#ff8a00");
      c.Fill(Flame(10, 40, 246, 230, 5), outer);
      c.Fill(Flame(30, 90, 236, 230, 4), mid);
      c.Fill(Flame(60, 150, 220, 230, 3), Hex("#fff2a8"));
      break;
    }
    case 1: {  // chequered flag on a pole
      Shape flag = Polygon({{56, 40}, {236, 52}, {228, 162}, {56, 150}});
      c.Fill(Capsule({48, 30}, {48, 240}, 7), Hex("#5a5f66"));
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
          // Eight cells of 22.5 by five of 24.5 span x 56 to 236 and y 40 to 162.5, enough to
          // cover the slanted flag that clips them.
          Shape cell = Intersect(flag, Rect(56 + float(x) * 22.5f, 40 + float(y) * 24.5f,
                                            78.5f + float(x) * 22.5f, 64.5f + float(y) * 24.5f));
          c.Fill(cell, (x + y) % 2 ? Hex("#111111") : Hex("#ffffff"));
        }
      c.Fill(Outline(flag, 2), Hex("#111111"));
      break;
    }
    case 2: {  // hazard stripes plate
      Shape plate = RoundRect(12, 70, 244, 186, 14);
      c.Fill(plate, variant % 2 ? Hex("#ffffff") : Hex("#f5c400"));
      // Stripes lean 52 to the right on the way up, so the count starts below zero: at i = -1 the
      // foot is at x = -36 but the top shows from 16 to 34.
      for (int i = -3; i < 10; ++i) {
        float x = float(i) * 36;
        c.Fill(Intersect(Offset(plate, -6),
                         Polygon({{x, 186}, {x + 18, 186}, {x + 70, 70}, {x + 52, 70}})),
               variant % 2 ? Hex("#c8102e") : Hex("#111111"));
      }
      c.Fill(Outline(plate, 3), Hex("#111111"));
      break;
    }
    case 3: {  // speed arrows
      for (int a = 0; a < 3; ++a) {
        // The arrows start at 30, 92 and 154, so the last tip ends at 244, inside the canvas.
        float x = 30 + float(a) * 62;
        Shape arrow =
            Polygon({{x, 64}, {x + 40, 64}, {x + 90, C}, {x + 40, 192}, {x, 192}, {x + 50, C}});
        c.Fill(arrow, Mix(p.fill, p.accent, float(a) / 2));
        c.Fill(Outline(arrow, 2), Hex("#111111", 0.5f));
      }
      break;
    }
    case 4: {  // wings with a star
      Shape wing = Polygon({{C, 110},
                            {18, 70},
                            {30, 96},
                            {10, 104},
                            {34, 124},
                            {18, 134},
                            {48, 148},
                            {40, 160},
                            {C, 160}});
      Shape both = Union(wing, MirrorX(wing, C));
      c.Fill(both, p.rim);
      c.Fill(Offset(both, -5), p.fill);
      c.Fill(Star({C, 134}, 40, 17, 5), p.rim);
      break;
    }
    default: {  // star burst
      Shape burst = Star({C, C}, 120, 80, 16, float(variant) * 7);
      c.Fill(burst, p.rim);
      c.Fill(Offset(burst, -8), p.fill);
      static const char* words[] = {"WOW!", "GO!", "TOP", "NO.1"};
      DrawText(c, words[variant % 4], C, C, 64, Solid(p.symbol), 150, true, 2);
      break;
    }
  }
  return c;
}

// --- lettering ----------------------------------------------------------------------

Canvas Lettering(int k) {
  // The index is used unchecked, so k must stay within 0 to 19, which the 108 limit in
  // GenerateStickers ensures.
  static const char* words[20] = {"POLISI", "POLANTAS",  "PATROLI",     "110",        "RONDA",
                                  "STOP",   "HATI-HATI", "SIAGA",       "JAGA JARAK", "TERTIB",
                                  "AMAN",   "SIGAP",     "LALU LINTAS", "K-9",        "UNIT 01",
                                  "RESMOB", "PJR",       "TURBO",       "SPEED",      "V8"};
  Canvas c(S, S);
  const Palette& p = kPalettes[(k * 3) % 8];
  std::string w = words[k];
  int style = k % 3;
  // Longer words start from a smaller size: PJR gets 96, RESMOB 60 and LALU LINTAS, with 11
  // characters, 40.
  float px = w.size() <= 4 ? 96 : (w.size() <= 7 ? 60 : 40);
  if (style == 0) {  // a plate behind the word
    Shape plate = RoundRect(8, 78, 248, 178, 18);
    c.Shadow(plate, 0, 4, 5, Hex("#000000", 0.35f));
    c.Fill(plate, p.rim);
    c.Fill(Offset(plate, -6), p.fill);
    DrawText(c, w, C, C, px, Solid(p.symbol), 220, true, 2);
  } else if (style == 1) {  // outlined word
    DrawText(c, w, C, C, px * 1.1f, Solid(p.fill), 236, true, 2, 6, p.rim);
  } else {  // word with a bar above and below
    c.Fill(RoundRect(20, 70, 236, 80, 4), p.accent);
    c.Fill(RoundRect(20, 176, 236, 186, 4), p.accent);
    DrawText(c, w, C, C, px, Solid(p.fill), 230, true, 3, 3, p.rim);
  }
  return c;
}

}  // namespace

void GenerateStickers(Context& ctx) {
  std::vector<Canvas> sheet;
  char name[64];
  for (int i = 0; i < 108; ++i) {
    // The subtraction restarts numbering at zero for each group. Changing a boundary shifts the
    // pictures behind existing file names and can run past the word list.
    Canvas c = i < 64 ? Emblem(i) : (i < 88 ? Graphic(i - 64) : Lettering(i - 88));
    std::snprintf(name, sizeof name, "Textures/Stickers/sticker_%d", i);
    ctx.Png(name, c);
    sheet.push_back(c);
  }
  ctx.Sheet("stickers.png", sheet, 12, 96);
}

}  // namespace gen
