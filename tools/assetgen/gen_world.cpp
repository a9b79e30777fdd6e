// City surfaces, building fronts, weather and particle textures.
// Ground textures tile in both directions; road textures run along v.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/context.h"
#include "tools/assetgen/shapes.h"

namespace gen {

namespace {

// Paints the environment, weather and particle pictures procedurally and hands them to the
// Context, which writes them to disk. Surface painters start from a noise or flat base, draw
// shapes over it and often finish with a translucent noise canvas as grime; particle painters
// compute alpha per pixel or stack a few shapes. Each random painter builds its own generator from
// a fixed or passed seed, so painters share no state and the order of calls does not change a
// picture. GenerateWorld runs them, sets the output names and keeps a copy of each written canvas
// for the preview sheet.
constexpr float kPi = 3.14159265358979f;

// Fills a canvas with a tileable noisy colour: base ± amount.
void NoiseFill(Canvas& c, RGBA a, RGBA b, int period, int octaves, uint32_t seed) {
  int w = c.width(), h = c.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Dividing by the canvas size makes one tile span the whole noise period on both axes. On
      // the 512 × 128 kerb this makes the noise features four times wider than high.
      float n = TileFbm(float(x) / float(w), float(y) / float(h), period, octaves, seed);
      // Raises contrast around the middle: noise 0.5 stays 0.5, while values below about 0.22 give
      // pure a and values above about 0.78 give pure b.
      c.at(x, y) = Mix(a, b, std::clamp((n - 0.5f) * 1.8f + 0.5f, 0.0f, 1.0f));
    }
}

// Small stones and specks scattered with wrap-around, so the tile stays seamless.
void Speckle(Canvas& c, int count, float rMin, float rMax, RGBA col, uint64_t seed) {
  Rng r(seed);
  int w = c.width(), h = c.height();
  for (int i = 0; i < count; ++i) {
    // All random values for a stone are drawn before the wrap loop, so its copies on opposite
    // edges are identical and join up.
    float x = r.Range(0, float(w)), y = r.Range(0, float(h)), rad = r.Range(rMin, rMax);
    RGBA k = Shade(col, r.Range(0.7f, 1.3f));
    k.a = r.Range(0.3f, 0.9f);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // Tries the stone at its nine positions one tile apart and keeps those touching the
        // canvas. With x = 1 and a radius of 1.8, the copy at x = 513 is kept and paints the
        // sliver that belongs on the right edge.
        float px = x + float(dx * w), py = y + float(dy * h);
        if (px < -rad || py < -rad || px > float(w) + rad || py > float(h) + rad) continue;
        c.Fill(Circle({px, py}, rad), k,
               {int(px - rad) - 1, int(py - rad) - 1, int(px + rad) + 2, int(py + rad) + 2});
      }
  }
}

// The light and dark specks use different seeds; with the same one the dark specks would start on
// the same positions as the light ones.
Canvas Asphalt(uint32_t seed) {
  Canvas c(512, 512);
  NoiseFill(c, Hex("#2e3034"), Hex("#4a4c50"), 8, 5, seed);
  Speckle(c, 2600, 0.6f, 1.8f, Hex("#8a8c90"), seed);
  Speckle(c, 900, 0.5f, 1.4f, Hex("#15161a"), seed + 1);
  return c;
}

// Starting half a gap down splits one gap across the tile edge. For dash 96 and gap 32 the dashes
// start at 16, 144, 272 and 400, and the last ends at 496, leaving 16 px at both ends. This
// repeats cleanly only while dash + gap divides the canvas height.
void Dashes(Canvas& c, float x, float width, float dash, float gap, RGBA col) {
  for (float y = gap / 2; y < float(c.height()); y += dash + gap)
    c.Fill(Rect(x - width / 2, y, x + width / 2, y + dash), col,
           {int(x - width), int(y) - 1, int(x + width) + 1, int(y + dash) + 2});
}

// Worn paint: fades a marking where noise is low.
void Wear(Canvas& c, const Canvas& clean, uint32_t seed) {
  // Where no paint was drawn, c and clean are equal, so only markings change. The clean canvas
  // must be at least as large as c.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      float n = TileFbm(float(x) / 512, float(y) / 512, 16, 3, seed);
      // Noise of 0.3 or less leaves a quarter of the paint, and noise above about 0.63 leaves it
      // whole, so no marking vanishes completely.
      float k = std::clamp((n - 0.3f) * 3.0f, 0.0f, 1.0f);
      c.at(x, y) = Mix(clean.at(x, y), c.at(x, y), 0.25f + 0.75f * k);
    }
}

// Kinds 0, 1 and 2 are the cases below, and any other value gives parking bays. They all share
// asphalt seed 11, so the ground is the same under different markings; only the wear seed varies
// with the kind.
Canvas Road(int kind) {
  Canvas base = Asphalt(11);
  // The unmarked copy is kept because Wear needs it to fade the paint back to the asphalt
  // underneath.
  Canvas c = base;
  RGBA white = Hex("#e8e8e2"), yellow = Hex("#e8b820");
  if (kind == 0) {  // two lanes: solid edges, dashed centre
    c.Fill(Rect(20, 0, 30, 512), white, {18, 0, 32, 512});
    c.Fill(Rect(482, 0, 492, 512), white, {480, 0, 494, 512});
    Dashes(c, 256, 9, 96, 32, white);
  } else if (kind == 1) {  // zebra crossing across the road
    c.Fill(Rect(20, 0, 30, 512), white, {18, 0, 32, 512});
    c.Fill(Rect(482, 0, 492, 512), white, {480, 0, 494, 512});
    for (int i = 0; i < 8; ++i) {
      // Eight bars of 32 px with 24 px between them run from x = 44 to 468, which leaves 14 px to
      // the edge line on either side.
      float x = 44 + float(i) * 56;
      c.Fill(Rect(x, 120, x + 32, 392), white, {int(x) - 1, 118, int(x) + 34, 394});
    }
    c.Fill(Rect(20, 430, 492, 442), white, {18, 428, 494, 444});
  } else if (kind == 2) {  // yellow box junction with stop lines
    c.Fill(Rect(0, 40, 512, 52), white, {0, 38, 512, 54});
    c.Fill(Rect(0, 460, 512, 472), white, {0, 458, 512, 474});
    Shape box = Rect(40, 80, 472, 432);
    c.Fill(Outline(box, 5), yellow, {30, 70, 482, 442});
    for (int i = -6; i < 10; ++i) {
      // Each stroke spans 352 px in both directions, so it runs at 45°. Starting x at -384 and
      // ending at 576 lets strokes enter from outside the box, and Intersect trims them to it, so
      // the corners are hatched too.
      float x = float(i) * 64;
      Box b{34, 74, 478, 438};
      c.Fill(Intersect(box, Capsule({x, 432}, {x + 352, 80}, 5)), yellow, b);
      c.Fill(Intersect(box, Capsule({x + 352, 432}, {x, 80}, 5)), yellow, b);
    }
  } else {  // parking bays
    for (int i = 0; i < 4; ++i) {
      // A line every 128 px gives four bays per tile; the bay after the last line at 388 ends at
      // the first line of the next tile.
      float x = float(i) * 128 + 4;
      c.Fill(Rect(x, 0, x + 8, 300), white, {int(x) - 1, 0, int(x) + 10, 302});
    }
    c.Fill(Rect(0, 300, 512, 308), white, {0, 298, 512, 310});
  }
  Wear(c, base, 5 + uint32_t(kind));
  return c;
}

// Lays slabs in running bond over a grout-coloured base; the 2 px inset of each slab leaves 4 px
// joints. Sixteen rows of 32 px fill the height, and because the count is even the half-slab
// offset still alternates across the top and bottom edges.
Canvas Paving(bool red) {
  Canvas c(512, 512);
  RGBA grout = Hex("#6a6a66");
  c.FillAll(Solid(grout));
  Rng r(red ? 7 : 8);
  const float bw = 64, bh = 32;
  for (int row = 0; row < 16; ++row)
    for (int col = -1; col < 9; ++col) {
      float x = float(col) * bw + (row % 2 ? bw / 2 : 0), y = float(row) * bh;
      RGBA base = red ? Hex("#a0503a") : Hex("#9a9a94");
      base = Shade(base, r.Range(0.85f, 1.1f));
      c.Fill(RoundRect(x + 2, y + 2, x + bw - 2, y + bh - 2, 3),
             Linear({0, y}, Mix(base, Hex("#ffffff"), 0.1f), {0, y + bh}, Shade(base, 0.85f)),
             {int(x), int(y), int(x + bw) + 1, int(y + bh) + 1});
    }
  Canvas n(512, 512);
  // Black with alpha from 0 to 0.25 only darkens, giving stains that run across joints and slabs
  // alike.
  NoiseFill(n, Hex("#000000", 0.0f), Hex("#000000", 0.25f), 16, 3, 3);
  c.Draw(n, 0, 0);
  return c;
}

// Four 128 px blocks alternate dark and light. The even count matters: the light last block meets
// the dark first block when the strip repeats.
Canvas Kerb() {
  Canvas c(512, 128);
  for (int i = 0; i < 4; ++i) {
    float x = float(i) * 128;
    RGBA col = i % 2 ? Hex("#f0f0ea") : Hex("#1c1c1e");
    c.Fill(Rect(x, 0, x + 128, 128),
           Linear({0, 0}, Mix(col, Hex("#ffffff"), 0.1f), {0, 128}, Shade(col, 0.8f)),
           {int(x), 0, int(x) + 129, 128});
  }
  Canvas n(512, 128);
  NoiseFill(n, Hex("#000000", 0.0f), Hex("#3a3020", 0.35f), 8, 4, 17);
  c.Draw(n, 0, 0);
  return c;
}

Canvas Grass() {
  Canvas c(512, 512);
  NoiseFill(c, Hex("#3f7a2a"), Hex("#6a9a3a"), 8, 5, 21);
  Rng r(22);
  for (int i = 0; i < 5000; ++i) {
    // Blades lean at most 0.4 rad, so an 8 px blade moves about 3.1 px sideways. With x kept
    // between 4 and 508 it stays inside the left and right edges without wrapped copies.
    float x = r.Range(4, 508), y = r.Range(4, 508), len = r.Range(3, 8), a = r.Range(-0.4f, 0.4f);
    RGBA col = Mix(Hex("#2f5e1e"), Hex("#a8c860"), r.Uniform());
    col.a = 0.7f;
    c.Fill(Capsule({x, y}, {x + std::sin(a) * len, y - std::cos(a) * len}, 0.7f), col,
           {int(x) - 9, int(y) - 9, int(x) + 9, int(y) + 2});
  }
  return c;
}

Canvas Concrete(bool floor) {
  Canvas c(512, 512);
  NoiseFill(c, floor ? Hex("#7a8088") : Hex("#8e8e88"), floor ? Hex("#9aa0a8") : Hex("#b4b2aa"), 4,
            6, floor ? 31 : 32);
  Speckle(c, 700, 0.5f, 1.2f, Hex("#5a5a56"), 33);
  if (floor) {  // garage floor: sealed, with a yellow bay line and joints
    // The joints are drawn on the top and left edges only, so repeated tiles show a single 3 px
    // joint between them rather than a double one.
    c.Fill(Rect(0, 0, 512, 3), Hex("#404448"), {0, 0, 512, 4});
    c.Fill(Rect(0, 0, 3, 512), Hex("#404448"), {0, 0, 4, 512});
    c.Fill(Rect(0, 250, 512, 262), Hex("#e8b820", 0.85f), {0, 248, 512, 264});
    Canvas gloss(512, 512);
    gloss.Fill(Ellipse({200, 160}, 260, 120),
               Radial({200, 160}, 260, Hex("#ffffff", 0.18f), Hex("#ffffff", 0.0f)));
    c.Draw(gloss, 0, 0);
  }
  return c;
}

Canvas Brick() {
  Canvas c(512, 512, Hex("#b8b0a0"));
  Rng r(41);
  const float bw = 64, bh = 24;
  // The canvas colour acts as mortar. Rows start 4 px above the canvas, so 22 rows of 24 px cover
  // -4 to 524 and leave no bare strip at the bottom.
  for (int row = 0; row < 22; ++row)
    for (int col = -1; col < 9; ++col) {
      float x = float(col) * bw + (row % 2 ? bw / 2 : 0), y = float(row) * bh - 4;
      RGBA b = Shade(Hex("#9a4a30"), r.Range(0.8f, 1.15f));
      c.Fill(RoundRect(x + 2, y + 2, x + bw - 2, y + bh - 2, 2), b,
             {int(x), int(y), int(x + bw) + 1, int(y + bh) + 1});
    }
  Canvas n(512, 512);
  NoiseFill(n, Hex("#000000", 0.0f), Hex("#201008", 0.3f), 16, 3, 42);
  c.Draw(n, 0, 0);
  return c;
}

// Building fronts: 512 × 512, one storey every 128 px, in day and night versions
// (the night one has lit windows, for an emission map or the night material).
struct Facade {
  Canvas day{512, 512}, night{512, 512};
};

// Paints both versions in one pass so that windows line up exactly. Kind 0 is the office and 1 the
// shophouse; any other value gives the apartment block. The kind also seeds the generator and the
// wall noise.
Facade Building(int kind) {
  Facade f;
  Rng r(uint64_t(50 + kind));
  RGBA wall = kind == 0 ? Hex("#c9ced6") : kind == 1 ? Hex("#e8dcc0") : Hex("#d8c8b0");
  Canvas& d = f.day;
  NoiseFill(d, Shade(wall, 0.92f), Mix(wall, Hex("#ffffff"), 0.1f), 4, 4, uint32_t(60 + kind));
  Canvas& n = f.night;
  // Night starts as the finished day wall at 22 % brightness, so the grain matches. This has to
  // happen before any window is drawn, or dimmed day glass would be copied along.
  n = d;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) n.at(x, y) = Shade(n.at(x, y), 0.22f);
  // Draws one window on both canvases at the same place. The glare streak and the sill go on the
  // day version only. Frame, glass and glare must keep this order, since each covers the one
  // before.
  auto window = [&](float x0, float y0, float x1, float y1, bool lit) {
    Box b{int(x0) - 3, int(y0) - 3, int(x1) + 4, int(y1) + 6};
    Shape frame = Rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3);
    d.Fill(frame, Hex("#3a3e44"), b);
    n.Fill(frame, Hex("#16181c"), b);
    Shape glass = Rect(x0, y0, x1, y1);
    d.Fill(glass, Linear({x0, y0}, Hex("#9ec4e8"), {x1, y1}, Hex("#3a5a7a")), b);
    d.Fill(Polygon({{x0, y1},
                    {x0 + (x1 - x0) * 0.4f, y0},
                    {x0 + (x1 - x0) * 0.6f, y0},
                    {x0 + (x1 - x0) * 0.2f, y1}}),
           Hex("#ffffff", 0.25f), b);
    if (lit) {
      // Only lit windows draw this extra random number, so changing a lighting threshold also
      // shifts the random values of all later windows in that building.
      RGBA warm = Mix(Hex("#ffd890"), Hex("#fff4d8"), r.Uniform());
      n.Fill(glass, Linear({x0, y0}, warm, {x0, y1}, Shade(warm, 0.8f)), b);
    } else {
      n.Fill(glass, Hex("#10161e"), b);
    }
    d.Fill(Rect(x0 - 4, y1 + 3, x1 + 4, y1 + 6), Hex("#8a8e94"), b);
  };
  if (kind == 0) {  // office: bands of glass
    for (int floor = 0; floor < 4; ++floor)
      for (int i = 0; i < 6; ++i) {
        float x = 14 + float(i) * 83, y = float(floor) * 128 + 22;
        window(x, y, x + 70, y + 84, r.Uniform() < 0.6f);
      }
  } else if (kind == 1) {  // shophouse: shutters and a sign on the ground floor
    for (int floor = 0; floor < 2; ++floor)
      for (int i = 0; i < 3; ++i) {
        // Only the upper two storeys get windows: the sign covers y 262 to 318 and the shop fronts
        // start at 330.
        float x = 40 + float(i) * 160, y = float(floor) * 128 + 26;
        window(x, y, x + 110, y + 80, r.Uniform() < 0.7f);
      }
    static const char* signs[] = {"TOKO SENTOSA", "WARUNG MAKAN", "BENGKEL MOTOR"};
    RGBA signCol = kind == 1 ? Hex("#c8102e") : Hex("#1b3f94");
    for (Canvas* c : {&d, &n}) {
      c->Fill(Rect(0, 262, 512, 318), c == &d ? signCol : Shade(signCol, 0.9f), {0, 260, 512, 320});
      DrawText(*c, signs[0], 256, 290, 40, Solid(c == &d ? Hex("#ffffff") : Hex("#fff4c0")), 480,
               true, 3);
    }
    for (int i = 0; i < 2; ++i) {
      float x0 = 16 + float(i) * 248, x1 = x0 + 232;
      Box b{int(x0), 330, int(x1) + 1, 512};
      d.Fill(Rect(x0, 330, x1, 512), Hex("#9aa0a8"), b);
      // By day both fronts look shuttered. At night the left one is a warm, open shop without
      // slats, while the right one stays closed.
      n.Fill(Rect(x0, 330, x1, 512), i == 0 ? Hex("#ffe0a0") : Hex("#30343a"), b);
      for (float y = 334; y < 512; y += 10) {
        d.Fill(Rect(x0, y, x1, y + 2), Hex("#6a7078"), {int(x0), int(y), int(x1) + 1, int(y) + 3});
        if (i == 1)
          n.Fill(Rect(x0, y, x1, y + 2), Hex("#181a1e"),
                 {int(x0), int(y), int(x1) + 1, int(y) + 3});
      }
    }
  } else {  // apartment: windows with balconies
    for (int floor = 0; floor < 4; ++floor)
      for (int i = 0; i < 4; ++i) {
        float x = 20 + float(i) * 124, y = float(floor) * 128 + 18;
        window(x, y, x + 84, y + 70, r.Uniform() < 0.55f);
        // The balcony ends 102 px below y, which is 120 px into its 128 px storey, so it never
        // reaches the next floor. Its night shade of 0.3 is brighter than the 0.22 of the wall, so
        // the rails still stand out.
        for (Canvas* c : {&d, &n}) {
          Box b{int(x) - 10, int(y) + 80, int(x) + 96, int(y) + 112};
          c->Fill(Rect(x - 8, y + 96, x + 92, y + 102),
                  Shade(Hex("#6a6e74"), c == &d ? 1.0f : 0.3f), b);
          for (float bx = x - 6; bx < x + 92; bx += 9)
            c->Fill(Rect(bx, y + 80, bx + 2, y + 96), Shade(Hex("#6a6e74"), c == &d ? 1.0f : 0.3f),
                    b);
          c->Fill(Rect(x - 8, y + 78, x + 92, y + 82), Shade(Hex("#6a6e74"), c == &d ? 1.0f : 0.3f),
                  b);
        }
      }
  }
  return f;
}

Canvas Roof() {
  Canvas c(512, 512);
  NoiseFill(c, Hex("#6a4a3a"), Hex("#8a5a42"), 8, 4, 71);
  for (int row = 0; row < 16; ++row) {
    float y = float(row) * 32;
    c.Fill(Rect(0, y + 26, 512, y + 32), Hex("#000000", 0.3f), {0, int(y) + 24, 512, int(y) + 33});
    for (int i = 0; i < 16; ++i) {
      // Odd rows shift their joints by half a tile. Sixteen tiles of 32 px fill the 512 px in both
      // directions, so the pattern repeats without wrapped copies.
      float x = float(i) * 32 + (row % 2 ? 16 : 0);
      c.Fill(Rect(x, y, x + 2, y + 28), Hex("#000000", 0.2f),
             {int(x) - 1, int(y), int(x) + 3, int(y) + 29});
    }
  }
  return c;
}

// Each band leans 64 px over the 64 px height, which equals the spacing between bands. The top
// edge therefore matches the bottom edge: the band with x = 0 ends at 64 to 96, just where the
// next band starts. The loop begins at -2 and runs past the width so that the slanted ends are
// filled.
Canvas Stripes(RGBA a, RGBA b) {
  Canvas c(256, 64, a);
  for (int i = -2; i < 8; ++i) {
    float x = float(i) * 64;
    c.Fill(Polygon({{x, 64}, {x + 32, 64}, {x + 96, 0}, {x + 64, 0}}), b);
  }
  return c;
}

Canvas Leaves(uint64_t seed) {
  Canvas c(256, 256);
  Rng r(seed);
  for (int i = 0; i < 420; ++i) {
    // The square root spreads leaves evenly over the disc; without it they would crowd at the
    // centre.
    float a = r.Range(0, 2 * kPi), d = std::sqrt(r.Uniform()) * 104;
    float x = 128 + std::cos(a) * d, y = 120 + std::sin(a) * d * 0.9f;
    // Leaves get lighter towards the top: before the random offset, y = 28 gives a mix of 0.8 and
    // y = 188 gives 0.
    RGBA col = Mix(Hex("#1f4a1a"), Hex("#6aa040"),
                   std::clamp(0.3f + (128 - y) / 200 + r.Range(-0.2f, 0.2f), 0.0f, 1.0f));
    c.Fill(RotRect(x, y, r.Range(8, 14), r.Range(14, 22), r.Range(0, 180), 6), col,
           {int(x) - 14, int(y) - 14, int(x) + 15, int(y) + 15});
  }
  return c;
}

// --- weather and particles -----------------------------------------------------------

// Water drops on glass: a dark rim below, a bright rim above, clear middle.
void Drop(Canvas& c, float x, float y, float r, float stretch) {
  Box b{int(x - r) - 2, int(y - r * stretch) - 2, int(x + r) + 3, int(y + r * stretch) + 3};
  Shape s = Ellipse({x, y}, r, r * stretch);
  c.Fill(
      s,
      Radial({x - r * 0.2f, y - r * 0.3f}, r * 1.4f, Hex("#ffffff", 0.10f), Hex("#c8d8e8", 0.28f)),
      b);
  // The minimum widths here and for the highlight keep small drops readable: at r = 1.5 the rim
  // would be 0.18 wide, but 0.6 is used.
  c.Fill(Arc({x, y}, r * 0.78f, std::max(0.6f, r * 0.12f), 200, 340), Hex("#0a1420", 0.35f), b);
  c.Fill(Circle({x - r * 0.35f, y - r * 0.35f * stretch}, std::max(0.7f, r * 0.18f)),
         Hex("#ffffff", 0.75f), b);
}

Canvas RainGlass(bool wiped) {
  Canvas c(512, 512);
  Rng r(wiped ? 81 : 80);
  int count = wiped ? 140 : 520;
  // When wiped, the count is the number of attempts, not of drops, because those landing in a
  // sweep are skipped.
  for (int i = 0; i < count; ++i) {
    float x = r.Range(0, 512), y = r.Range(0, 512);
    if (wiped) {
      // Two wiper arcs pivoting at the bottom: inside them the glass is clear.
      float d1 = std::hypot(x - 150, y - 560), d2 = std::hypot(x - 380, y - 560);
      if (d1 < 400 || d2 < 400) continue;
    }
    float rad = r.Uniform() < 0.85f ? r.Range(1.5f, 4.5f) : r.Range(5, 9);
    Drop(c, x, y, rad, r.Range(1.0f, 1.3f));
    if (rad > 6 && r.Uniform() < 0.35f) {  // a trail left by a running drop
      // The trail is at least 16 px long and r is at most 9, so it always sticks out above the
      // drop.
      float len = r.Range(16, 60);
      c.Fill(Capsule({x, y - len}, {x, y - rad}, 0.9f), Hex("#c8d8e8", 0.10f),
             {int(x) - 3, int(y - len) - 2, int(x) + 4, int(y) + 1});
    }
  }
  if (wiped) {  // water pushed to the edge of each sweep
    for (int i = 0; i < 260; ++i) {
      float cx = i % 2 ? 150.0f : 380.0f;
      float a = r.Range(40, 140) * kPi / 180, d = r.Range(400, 412);
      // Canvas y grows downwards, so the sine is subtracted to place beads above the pivot at y =
      // 560, which lies below the picture.
      float x = cx + d * std::cos(a), y = 560 - d * std::sin(a);
      float d1 = std::hypot(x - 150, y - 560), d2 = std::hypot(x - 380, y - 560);
      // Drops beads that fall inside the other wiper's sweep. A bead at 40° and 400 px from the
      // left pivot lands near (456, 303), only 268 px from the right pivot, and is skipped. The
      // limit is 398 rather than 400 so that rounding cannot reject a bead on its own arc.
      if (d1 < 398 || d2 < 398) continue;
      Drop(c, x, y, r.Range(1.2f, 3.0f), 1.0f);
    }
  }
  return c;
}

Canvas RainScreen() {
  Canvas c(512, 512);
  Rng r(90);
  for (int i = 0; i < 700; ++i) {
    float x = r.Range(0, 512), y = r.Range(0, 512), len = r.Range(18, 60);
    float dx = len * 0.12f;
    RGBA col = Hex("#d8e4f0", r.Range(0.12f, 0.35f));
    // Streaks only run downwards, so one copy a tile higher is enough: a 60 px streak from y = 490
    // leaves at the bottom, and its copy from -22 to 38 finishes it at the top.
    for (int wy = -1; wy <= 0; ++wy) {  // wrap vertically so the layer can scroll
      float oy = y + float(wy) * 512;
      c.Fill(Capsule({x, oy}, {x - dx, oy + len}, 0.8f), col,
             {int(x - dx) - 2, int(oy) - 2, int(x) + 3, int(oy + len) + 3});
    }
  }
  return c;
}

// Alpha falls from inner.a at the centre to 0 at the rim, and a larger falloff gives a tighter
// core: halfway out, 2 leaves 0.25 and 3 leaves 0.125. The alpha of outer is ignored; only its
// colour counts.
Canvas SoftDot(int size, RGBA inner, RGBA outer, float falloff) {
  Canvas c(size, size);
  float h = float(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(float(x) + 0.5f - h, float(y) + 0.5f - h) / h;
      // The clamp matters in the corners, where d exceeds 1: a negative base with a fractional
      // power would give NaN.
      float a = std::pow(std::clamp(1 - d, 0.0f, 1.0f), falloff);
      RGBA k = Mix(outer, inner, a);
      k.a = a * inner.a;
      c.at(x, y) = k;
    }
  return c;
}

Canvas Smoke() {
  Canvas c(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Dividing by 60 instead of 64 brings alpha to 0 before the border, so the sprite shows no
      // square edge.
      float d = std::hypot(float(x) - 64, float(y) - 64) / 60;
      float n = TileFbm(float(x) / 128, float(y) / 128, 4, 4, 101);
      float a = std::clamp((1 - d) * 1.4f, 0.0f, 1.0f) * std::clamp(n * 1.6f - 0.2f, 0.0f, 1.0f);
      c.at(x, y) = {0.85f, 0.85f, 0.86f, a * 0.9f};
    }
  return c;
}

Canvas Muzzle() {
  Canvas c(128, 128);
  c.Glow(Circle({64, 64}, 16), 10, Hex("#ffb040"), 1.0f);
  Shape rays = Star({64, 64}, 60, 12, 6, 15);
  c.Fill(rays, Radial({64, 64}, 60, Hex("#fff8d0"), Hex("#ff8a20", 0.2f)));
  c.Fill(Circle({64, 64}, 12), Hex("#ffffff"));
  return c;
}

Canvas Spark() {
  Canvas c(64, 64);
  c.Glow(Capsule({8, 32}, {56, 32}, 3), 4, Hex("#ffc060"), 1.0f);
  c.Fill(Capsule({10, 32}, {54, 32}, 1.5f), Hex("#fffbe0"));
  return c;
}

Canvas FlareRing() {
  Canvas c(256, 256);
  c.Fill(Ring({128, 128}, 100, 6), Hex("#a0c8ff", 0.5f));
  // The blur works on what is drawn so far, so the ring turns soft while the hexagon added
  // afterwards stays crisp.
  c.Blur(4);
  c.Fill(RegularPolygon({128, 128}, 40, 6, 0), Hex("#ffffff", 0.15f));
  return c;
}

Canvas HeadlightCookie() {
  // Projected beam: bright oval, soft edges, a flat cut-off at the top.
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float nx = (float(x) - 128) / 118, ny = (float(y) - 150) / 90;
      float d = std::sqrt(nx * nx + ny * ny);
      float a = std::clamp(1.2f - d, 0.0f, 1.0f);
      // Rows above 50 are black and rows 50 to 70 ramp up. The smoothing comes after this, so it
      // eases both the cut-off and the oval's edge.
      if (y < 70) a *= std::clamp(float(y - 50) / 20.0f, 0.0f, 1.0f);
      a = a * a * (3 - 2 * a);
      c.at(x, y) = {1, 0.97f, 0.9f, a};
    }
  return c;
}

}  // namespace

// Opaque surfaces go out as JPEG, while pictures that need alpha go out as PNG. The order of calls
// sets both the cell order on the sheet and the order in ctx.written.
void GenerateWorld(Context& ctx) {
  std::vector<Canvas> sheet;
  auto jpg = [&](const std::string& name, const Canvas& c) {
    ctx.Jpg("Textures/Environment/" + name, c);
    sheet.push_back(c);
  };
  // Unlike jpg, this adds no folder, so callers pass the whole path below the root.
  auto png = [&](const std::string& name, const Canvas& c) {
    ctx.Png(name, c);
    sheet.push_back(c);
  };
  jpg("asphalt", Asphalt(10));
  jpg("road_straight", Road(0));
  jpg("road_crossing", Road(1));
  jpg("road_junction", Road(2));
  jpg("parking", Road(3));
  jpg("sidewalk", Paving(false));
  jpg("sidewalk_red", Paving(true));
  jpg("kerb", Kerb());
  jpg("grass", Grass());
  jpg("concrete", Concrete(false));
  jpg("garage_floor", Concrete(true));
  jpg("brick", Brick());
  jpg("roof_tiles", Roof());
  jpg("barrier_stripes", Stripes(Hex("#f4f4f0"), Hex("#d01f2a")));
  jpg("hazard_stripes", Stripes(Hex("#f5c400"), Hex("#1a1a1a")));
  const char* buildings[] = {"building_office", "building_shop", "building_apartment"};
  for (int k = 0; k < 3; ++k) {
    // The index serves as the building kind too, so the names must stay in the order of the cases
    // in Building.
    Facade f = Building(k);
    jpg(buildings[k], f.day);
    jpg(std::string(buildings[k]) + "_night", f.night);
  }
  png("Textures/Environment/tree_leaves", Leaves(111));
  png("Textures/Weather/rain_glass_full", RainGlass(false));
  png("Textures/Weather/rain_glass_clear", RainGlass(true));
  png("Textures/Weather/rain_screen", RainScreen());
  {
    Canvas drop(16, 64);
    drop.Fill(Capsule({8, 6}, {8, 58}, 2.2f),
              Linear({0, 0}, Hex("#dfe8f4", 0.0f), {0, 64}, Hex("#dfe8f4", 0.7f)));
    png("Textures/Particles/rain_drop", drop);
    Canvas splash(64, 64);
    splash.Fill(Ring({32, 36}, 20, 2), Hex("#dfe8f4", 0.6f));
    for (int i = 0; i < 6; ++i) {
      float a = float(i) * 60 * kPi / 180;
      splash.Fill(Circle({32 + 24 * std::cos(a), 36 + 14 * std::sin(a) - 6}, 2.5f),
                  Hex("#dfe8f4", 0.7f));
    }
    png("Textures/Particles/rain_splash", splash);
  }
  png("Textures/Particles/smoke", Smoke());
  png("Textures/Particles/muzzle_flash", Muzzle());
  png("Textures/Particles/spark", Spark());
  png("Textures/Particles/glow", SoftDot(128, Hex("#ffffff"), Hex("#ffffff"), 2.0f));
  png("Textures/Particles/flare", SoftDot(256, Hex("#ffffff"), Hex("#fff0d8"), 3.0f));
  png("Textures/Particles/flare_ring", FlareRing());
  png("Textures/Particles/dust", SoftDot(64, Hex("#c8b89a", 0.6f), Hex("#a89a80"), 1.5f));
  png("Textures/Particles/impact", SoftDot(64, Hex("#5a4a3a", 0.9f), Hex("#2a2016"), 1.2f));
  png("Textures/headlight_cookie", HeadlightCookie());
  ctx.Sheet("world.png", sheet, 8, 128);
  if (!ctx.preview.empty()) {
    std::vector<Canvas> weather;
    // Rain layers are mostly transparent and hard to judge on a checker, so they are shown over a
    // dark gradient. The fixed seeds make these repeats identical to the files written above.
    for (const Canvas& layer : {RainGlass(false), RainGlass(true), RainScreen()}) {
      Canvas bg(512, 512);
      bg.FillAll(Linear({0, 0}, Hex("#3a4658"), {0, 512}, Hex("#1a1e26")));
      bg.Draw(layer, 0, 0);
      weather.push_back(bg);
    }
    ctx.Sheet("weather.png", weather, 3, 400);
  }
}

}  // namespace gen
