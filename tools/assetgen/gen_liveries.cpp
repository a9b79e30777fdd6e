// Police liveries: 3 built-in slots for each of the 30 vehicles, named
// "Textures/car_livery_<vehicle>_<slot>" (the garage's livery base name is
// "car_livery_<vehicle>"). A livery is laid out as the side of a car: roof band
// at the top (with the unit number painted large, as seen from the air), the
// window line, the door panels with stripes and lettering, and the sill.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/context.h"
#include "tools/assetgen/shapes.h"

namespace gen {

namespace {

// Liveries are S by S pixels, but the layout in Livery uses fixed pixel positions such as 120, 150
// and 430, so changing S alone does not scale the artwork.
constexpr int S = 512;
constexpr int kVehicles = 30;
constexpr int kSlots = 3;
constexpr int kSchemes = 8;

// A full-width box around the rows y0 to y1 with a small margin, handed to Fill along with the
// shape. Band(248, 342) gives rows 246 to 345.
Box Band(float y0, float y1) { return {0, int(y0) - 2, S, int(y1) + 3}; }

// Fine paint grain; one tileable field shared by every livery, shifted per livery.
void PaintGrain(Canvas& c, uint32_t seed, float amount) {
  // The noise field is computed on the first call and kept for the rest of the run, so later
  // liveries pay just for the multiplication.
  static std::vector<float> field;
  if (field.empty()) {
    field.resize(size_t(S) * S);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x)
        field[size_t(y) * S + size_t(x)] = TileFbm(float(x) / S, float(y) / S, 32, 3, 99) - 0.5f;
  }
  // The shift wraps round the tileable field, so no seam appears. Seed 31 gives 31 * 37 % 512 =
  // 123 across and 31 * 91 % 512 = 261 down. The unsigned seed keeps both offsets from going
  // negative.
  int ox = int(seed * 37 % S), oy = int(seed * 91 % S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // Subtracting 0.5 when the field was built lets the grain both lighten and darken. A field
      // value of 0.2 with amount 0.05 gives k = 1.01. Using one factor for the three channels
      // keeps the hue, and the cap at 1 stops white paint from overflowing.
      float k = 1.0f + field[size_t((y + oy) % S) * S + size_t((x + ox) % S)] * amount;
      RGBA& p = c.at(x, y);
      p.r = std::min(1.0f, p.r * k);
      p.g = std::min(1.0f, p.g * k);
      p.b = std::min(1.0f, p.b * k);
    }
}

// Body gradient: light from above, a highlight line along the shoulder.
void BodyPaint(Canvas& c, RGBA base, float y0, float y1) {
  c.Fill(Rect(0, y0, S, y1),
         Linear({0, y0}, Mix(base, Hex("#ffffff"), 0.18f), {0, y1}, Shade(base, 0.82f)),
         Band(y0, y1));
  c.Fill(Rect(0, y0 + 8, S, y0 + 14), WithAlpha(Mix(base, Hex("#ffffff"), 0.6f), 0.5f),
         Band(y0 + 8, y0 + 14));
}

void Battenburg(Canvas& c, float y0, float y1, RGBA a, RGBA b, int rows, int offset) {
  // Checks are 1.6 times as wide as they are high: the band 262 to 350 in two rows gives 44 by
  // 70.4 pixels. The columns run from one left of the canvas until they pass its right edge.
  float h = (y1 - y0) / float(rows);
  float w = h * 1.6f;
  for (int r = 0; r < rows; ++r)
    for (int i = -1; i * w < S; ++i) {
      float x0 = float(i) * w, yy = y0 + float(r) * h;
      // The remainder of a negative number can be -1 in C++, so 2 is added and the remainder taken
      // again. For i = -1, r = 0 and offset 0 this gives 1, colour b. An odd offset swaps the two
      // colours.
      bool first = ((i + r + offset) % 2 + 2) % 2 == 0;
      c.Fill(Rect(x0, yy, x0 + w, yy + h), first ? a : b,
             {int(x0) - 1, int(yy) - 1, int(x0 + w) + 2, int(yy + h) + 2});
    }
}

void Chevrons(Canvas& c, float y0, float y1, RGBA a, RGBA b, float slope) {
  float h = y1 - y0;
  // Stripes are 28 wide with gaps of 28 that show the paint below. They start at -224 and go past
  // the right edge, so a lean in either direction still covers the full width.
  for (int i = -4; i < 14; ++i) {
    float x = float(i) * 56;
    Shape stripe = Polygon({{x, y1}, {x + 28, y1}, {x + 28 + h * slope, y0}, {x + h * slope, y0}});
    // Colours alternate from stripe to stripe, and the cut with the rectangle keeps the slanted
    // ends inside the band. The top edge is shifted by h * slope, so a negative slope leans the
    // stripes the other way.
    c.Fill(Intersect(stripe, Rect(0, y0, S, y1)), (i % 2) ? a : b, Band(y0, y1));
  }
}

void Swoosh(Canvas& c, float y, float amp, float thick, RGBA col, float phase) {
  std::vector<Vec2> top, bottom;
  for (int i = 0; i <= 32; ++i) {
    float x = float(i) * S / 32.0f;
    float t = float(i) / 32.0f;
    float yy = y + amp * std::sin(t * 3.14159f * 1.2f + phase);
    // The ribbon widens from 35% of thick at the left to its full value at the right: 36 gives
    // 12.6 and then 36 pixels.
    float th = thick * (0.35f + 0.65f * t);
    top.push_back({x, yy - th / 2});
    bottom.push_back({x, yy + th / 2});
  }
  std::vector<Vec2> pts = top;
  // The lower edge is added backwards, so the outline runs right along the top and left along the
  // bottom. In forward order the polygon would cross itself.
  for (int i = int(bottom.size()) - 1; i >= 0; --i) pts.push_back(bottom[size_t(i)]);
  c.Fill(Polygon(pts), col, Band(y - amp - thick, y + amp + thick));
}

void Emblem(Canvas& c, float cx, float cy, float r, RGBA rim, RGBA fill) {
  // The box reaches further down than up because the shield's tip lies 1.1 r below the centre.
  Box b{int(cx - r) - 4, int(cy - r) - 4, int(cx + r) + 5, int(cy + r * 1.2f) + 5};
  Shape sh = ShieldShape(cx - r * 0.8f, cy - r, cx + r * 0.8f, cy + r * 1.1f);
  c.Fill(sh, rim, b);
  // The rim is what stays visible of the first, larger shield after a copy shrunk by 12% of r is
  // painted over it. The star goes on last.
  c.Fill(Offset(sh, -r * 0.12f), fill, b);
  c.Fill(Star({cx, cy - r * 0.02f}, r * 0.5f, r * 0.2f, 5), rim, b);
}

struct Scheme {
  const char* name;
  RGBA roof, body, sill, text, textOutline, trim;
};

// The row order is tied to the switch in Livery, which picks the artwork by the same index. Moving
// a row pairs its colours with another scheme's stripes.
const Scheme kSchemesTable[kSchemes] = {
    {"white_blue", Hex("#f4f6f8"), Hex("#f7f8fa"), Hex("#173c8c"), Hex("#ffffff"), Hex("#0c2460"),
     Hex("#22262c")},
    {"white_black", Hex("#f4f6f8"), Hex("#f7f8fa"), Hex("#141518"), Hex("#141518"), Hex("#ffffff"),
     Hex("#1a1c20")},
    {"hivis_yellow", Hex("#f4f6f8"), Hex("#c9f21c"), Hex("#1843a8"), Hex("#12307a"), Hex("#ffffff"),
     Hex("#22262c")},
    {"navy_silver", Hex("#1a2b58"), Hex("#15254d"), Hex("#0b1430"), Hex("#ffffff"), Hex("#d9a400"),
     Hex("#0c0f16")},
    {"black_gold", Hex("#16171a"), Hex("#121316"), Hex("#050506"), Hex("#e8b830"), Hex("#3a2a00"),
     Hex("#050506")},
    {"white_orange", Hex("#f4f6f8"), Hex("#f7f8fa"), Hex("#1b3f94"), Hex("#1b3f94"), Hex("#ffffff"),
     Hex("#22262c")},
    {"silver_blue", Hex("#c9cfd6"), Hex("#c2c9d2"), Hex("#2a3340"), Hex("#123a9a"), Hex("#ffffff"),
     Hex("#1b1e24")},
    {"highway_patrol", Hex("#f4f6f8"), Hex("#f7f8fa"), Hex("#b3121b"), Hex("#0f3a92"),
     Hex("#ffffff"), Hex("#22262c")},
};

Canvas Livery(int vehicle, int slot) {
  // A step of 3 per slot gives the three slots of a vehicle different schemes, as 0, 3 and 6
  // differ modulo 8. Vehicle 0 gets 0, 3 and 6; vehicle 7 gets 7, 2 and 5.
  int schemeIndex = (vehicle + slot * 3) % kSchemes;
  const Scheme& sc = kSchemesTable[schemeIndex];
  Canvas c(S, S, sc.body);
  float tilt = 0.2f + 0.15f * float(vehicle % 3);
  char unit[16];
  std::snprintf(unit, sizeof unit, "%02d", vehicle + 1);
  char code[24];
  // Seven numbers are set aside per vehicle and at most three are used, so no two liveries share a
  // code. The last, vehicle 29 slot 2, is 305 and still fits three digits.
  std::snprintf(code, sizeof code, "PJR-%03d", 100 + vehicle * 7 + slot);

  // Roof with the unit number, window trim, body, sill.
  BodyPaint(c, sc.roof, 0, 120);
  // The weighted sum estimates how bright the roof looks. Above 0.5 the number takes the dark sill
  // colour, otherwise white, so it stays readable on the navy and black roofs.
  float roofLight = sc.roof.r * 0.3f + sc.roof.g * 0.59f + sc.roof.b * 0.11f;
  DrawText(c, unit, 256, 60, 92, Solid(roofLight > 0.5f ? sc.sill : Hex("#ffffff")), 0, true, 6);
  c.Fill(Rect(0, 120, S, 150), Linear({0, 120}, sc.trim, {0, 150}, Shade(sc.trim, 0.6f)),
         Band(120, 150));
  c.Fill(Rect(0, 124, S, 126), Hex("#ffffff", 0.25f), Band(124, 126));
  BodyPaint(c, sc.body, 150, 430);
  BodyPaint(c, sc.sill, 430, S);

  RGBA blue = Hex("#1d4fb8"), yellow = Hex("#f5c400"), red = Hex("#d01f2a");
  switch (schemeIndex) {
    case 0:  // white with a blue band and yellow pinstripes
      c.Fill(Rect(0, 248, S, 342), Linear({0, 248}, Hex("#2a62d0"), {0, 342}, Hex("#12378a")),
             Band(248, 342));
      c.Fill(Rect(0, 236, S, 242), yellow, Band(236, 242));
      c.Fill(Rect(0, 348, S, 354), yellow, Band(348, 354));
      DrawText(c, "POLISI", 276, 295, 84, Solid(sc.text), 390, true, 8, 3, sc.textOutline);
      break;
    case 1: {  // white over black with a slanted divide and a red pinstripe
      Shape lower = Polygon({{0, 330}, {S, 300}, {S, 430}, {0, 430}});
      c.Fill(lower, Hex("#141518"), Band(296, 432));
      // The polygon is folded flat into a line, so its outline becomes a thin slanted stroke. It
      // runs 8 pixels above the edge of the black area and must follow if that edge moves.
      c.Fill(Outline(Polygon({{0, 322}, {S, 292}, {S, 292}, {0, 322}}), 3), red, Band(288, 326));
      DrawText(c, "POLISI", 276, 235, 86, Solid(sc.text), 390, true, 8);
      DrawText(c, "110", 110, 380, 40, Solid(Hex("#ffffff")), 0, true, 2);
      break;
    }
    case 2:  // high-visibility yellow-green with blue and yellow checks
      Battenburg(c, 262, 350, blue, yellow, 2, vehicle);
      DrawText(c, "POLISI", 276, 212, 80, Solid(sc.text), 390, true, 8, 3, sc.textOutline);
      DrawText(c, "110", 256, 392, 40, Solid(sc.text), 0, true, 2);
      break;
    case 3:  // navy with a silver stripe
      c.Fill(Rect(0, 268, S, 300), Linear({0, 268}, Hex("#eef2f6"), {0, 300}, Hex("#9aa6b4")),
             Band(268, 300));
      c.Fill(Rect(0, 306, S, 312), Hex("#d9a400"), Band(306, 312));
      DrawText(c, "POLISI", 276, 220, 82, Solid(sc.text), 390, true, 8, 3, sc.textOutline);
      break;
    case 4:  // black with a gold swoosh
      // This case needs vehicle + 3 * slot to leave 4 modulo 8, which makes vehicle % 4 equal to
      // the slot. The phase is thus 0.4, 0.7 or 1.0 for slots 0, 1 and 2.
      Swoosh(c, 300, 24, 36, Hex("#e8b830"), 0.4f + 0.3f * float(vehicle % 4));
      Swoosh(c, 344, 18, 10, Hex("#8a6a10"), 0.9f);
      DrawText(c, "POLISI", 276, 226, 82, Solid(sc.text), 390, true, 8);
      break;
    case 5:  // white with orange-red traffic chevrons
      Chevrons(c, 300, 372, Hex("#ff6a00"), Hex("#ffffff"), tilt);
      c.Fill(Rect(0, 296, S, 300), Hex("#1b3f94"), Band(296, 300));
      c.Fill(Rect(0, 372, S, 376), Hex("#1b3f94"), Band(372, 376));
      DrawText(c, "POLANTAS", 290, 232, 72, Solid(sc.text), 380, true, 6);
      break;
    case 6:  // silver with two blue swooshes
      Swoosh(c, 318, 30, 44, Hex("#123a9a"), 0.2f + 0.25f * float(vehicle % 5));
      Swoosh(c, 362, 24, 16, Hex("#3c86ff"), 0.7f);
      DrawText(c, "POLISI", 276, 226, 82, Solid(sc.text), 390, true, 8, 3, sc.textOutline);
      break;
    default:  // highway patrol: blue and red double chevrons
      Chevrons(c, 266, 330, blue, Hex("#ffffff"), -tilt);
      c.Fill(Rect(0, 334, S, 350), red, Band(334, 350));
      DrawText(c, "PATROLI JALAN RAYA", 292, 212, 44, Solid(sc.text), 390, true, 2);
      break;
  }
  // Badge and unit code on every scheme.
  bool dark = schemeIndex == 3 || schemeIndex == 4;
  // Scheme 1 has a white upper body but black lower panels. The unit code sits low, at y = 404, so
  // it needs white there, while the badge and the lettering under it follow dark alone.
  bool darkLower = dark || schemeIndex == 1;
  Emblem(c, 58, 196, 30, dark ? Hex("#e8b830") : Hex("#d9a400"),
         dark ? Hex("#15254d") : Hex("#173c8c"));
  DrawText(c, code, 420, 404, 26, Solid(darkLower ? Hex("#ffffff") : Hex("#22262c")), 0, true, 1);
  DrawText(c, "POLRI", 58, 250, 20, Solid(dark ? Hex("#ffffff") : Hex("#173c8c")), 0, true, 1);
  // Sill highlight and panel seams.
  c.Fill(Rect(0, 430, S, 433), Hex("#ffffff", 0.25f), Band(430, 433));
  for (float x : {170.0f, 342.0f})
    c.Fill(Rect(x, 150, x + 2, 430), Hex("#000000", 0.18f), {int(x) - 1, 150, int(x) + 3, 430});
  // The grain comes last, so that lettering and stripes get the same texture as the paint. The
  // seed differs for each livery because slot stays far below 31.
  PaintGrain(c, uint32_t(vehicle * 31 + slot), 0.05f);
  return c;
}

}  // namespace

void GenerateLiveries(Context& ctx) {
  std::vector<Canvas> sheet;
  for (int v = 0; v < kVehicles; ++v)
    for (int s = 0; s < kSlots; ++s) {
      Canvas c = Livery(v, s);
      char name[64];
      std::snprintf(name, sizeof name, "Textures/car_livery_%d_%d", v, s);
      ctx.Jpg(name, c);
      // In slot 0 the scheme index equals the vehicle number for the first eight, so these show
      // each scheme once. With the two other slots of vehicle 0 the sheet holds ten pictures, two
      // rows of five.
      if (v < 8 && s == 0) sheet.push_back(c);
      if (v == 0 && s > 0) sheet.push_back(c);
    }
  ctx.Sheet("liveries.png", sheet, 5, 200);
}

}  // namespace gen
