// Interface art: the light-bar strip, HUD and menu icons, buttons and frames,
// the rich-text sprite sheet and the game logo.
#include <cmath>
#include <fstream>
#include <functional>

#include "tools/assetgen/context.h"
#include "tools/assetgen/shapes.h"

namespace gen {

namespace {

// Only the spinner in Buttons uses this, because std::cos and std::sin take radians while the
// shape helpers here, such as RotateAbout and Arc, are given degrees.
constexpr float kPi = 3.14159265358979f;

// --- light bar ----------------------------------------------------------------------
// 16 frames of 128 × 128 in one row. Four lamps per side, k = 0 next to the centre;
// left lamps red, right lamps blue. Frames, by the patterns that show them:
//   0 dark, 1 all lit (pattern 0/4 flash together); 2 right lit, 3 left lit (pattern 1);
//   4..7 lamp k = 0..3 lit on both sides (outward sweep, patterns 2 and 7);
//   8..11 lamp k = 3..0 lit (inward sweep, patterns 6 and 7);
//   12 left even + right odd, 13 left odd + right even (pattern 3);
//   14 outer lamps k >= 2 lit, 15 dark (pattern 5).
bool LampLit(int frame, bool left, int k) {
  // LightBarFrame asks this twice per lamp, once for the lens and once for the spill, so both
  // passes agree on what is lit. Frames 0 and 15, and any number outside the table, reach the
  // default and give a fully dark bar.
  switch (frame) {
    case 1:
      return true;
    case 2:
      return !left;
    case 3:
      return left;
    case 4:
    case 5:
    case 6:
    case 7:
      // Frame 4 gives k = 0 and frame 7 gives k = 3, so playing 4 to 7 in order moves the light
      // from the centre outwards.
      return k == frame - 4;
    case 8:
    case 9:
    case 10:
    case 11:
      // The same run backwards: frame 8 gives k = 3 and frame 11 gives k = 0.
      return k == 11 - frame;
    case 12:
      // The sides use opposite parity because k counts outwards from the centre on both. From left
      // to right the lamps are k = 3, 2, 1, 0, 0, 1, 2, 3, and this lights the 2nd, 4th, 6th and
      // 8th, an even alternation across the whole bar. Equal parity would put two lit or two dark
      // lamps side by side at the centre. Frame 13 is the exact complement.
      return left ? k % 2 == 0 : k % 2 == 1;
    case 13:
      return left ? k % 2 == 1 : k % 2 == 0;
    case 14:
      return k >= 2;
    default:
      return false;
  }
}

// Paints in layers: housing, the eight lamps, the glow of the lit ones, then the centre divider
// and the top and bottom edges. The edges come last so that the glow does not tint them.
Canvas LightBarFrame(int frame) {
  const int S = 128;
  Canvas c(S, S, Hex("#1a1c20"));
  c.FillAll(Linear({0, 0}, Hex("#3a3e46"), {0, float(S)}, Hex("#101114")));
  RGBA red = Hex("#ff2418"), blue = Hex("#1f5cff");
  for (int side = 0; side < 2; ++side) {
    bool left = side == 0;
    for (int k = 0; k < 4; ++k) {
      // Left centres run from 56 (k = 0) to 9.5 (k = 3), right ones from 72 to 118.5. Lamps are 14
      // wide at a pitch of 15.5, which leaves gaps of 1.5 and keeps the outermost at 2.5 to 16.5,
      // inside the frame. The glow pass repeats this formula, so change both together.
      float cx = left ? 64 - 8 - 15.5f * float(k) : 64 + 8 + 15.5f * float(k);
      Shape lamp = RoundRect(cx - 7, 22, cx + 7, 106, 4);
      bool lit = LampLit(frame, left, k);
      RGBA base = left ? red : blue;
      // A lit lamp fades from a whitened tone at the top to the pure colour, with a nearly white
      // core. An unlit one keeps a darkened tint of its own colour, so the red and blue halves can
      // be told apart even in a dark frame.
      if (lit) {
        c.Fill(lamp, Linear({0, 22}, Mix(base, Hex("#ffffff"), 0.35f), {0, 106}, base));
        c.Fill(RoundRect(cx - 3, 34, cx + 3, 94, 3), Mix(base, Hex("#ffffff"), 0.8f));
      } else {
        c.Fill(lamp, Linear({0, 22}, Shade(base, 0.34f), {0, 106}, Shade(base, 0.16f)));
        // Reflector ridges of a dark lens.
        for (int r = 0; r < 6; ++r)
          c.Fill(Rect(cx - 6, 30 + float(r) * 12, cx + 6, 31.5f + float(r) * 12),
                 WithAlpha(Shade(base, 0.5f), 0.6f));
      }
      c.Fill(Outline(lamp, 0.8f), Hex("#000000", 0.6f));
      // The glass highlight lies on top of both states; it is fainter on a dark lens so that it
      // does not read as light.
      c.Fill(RoundRect(cx - 5, 25, cx - 2, 60, 1.5f), Hex("#ffffff", lit ? 0.55f : 0.18f));
    }
  }
  // Light spilling over the housing from lit lamps.
  Canvas glow(S, S);
  // The glow is collected on a separate canvas and laid over the finished lamps in one step, so it
  // also falls on neighbouring lenses and the housing. Drawing it inside the first loop would let
  // later lamps cover it.
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 4; ++k) {
      bool left = side == 0;
      if (!LampLit(frame, left, k)) continue;
      float cx = left ? 64 - 8 - 15.5f * float(k) : 64 + 8 + 15.5f * float(k);
      glow.Glow(RoundRect(cx - 9, 18, cx + 9, 110, 6), 14, left ? red : blue, 0.9f);
    }
  c.Draw(glow, 0, 0, 0.8f);
  // Fills exactly the gap between the two k = 0 lamps: the left one ends at 56 + 7 = 63 and the
  // right one starts at 72 - 7 = 65.
  c.Fill(Rect(63, 0, 65, float(S)), Hex("#08090a"));
  c.Fill(Rect(0, 0, float(S), 6), Hex("#9aa2ad"));
  c.Fill(Rect(0, float(S) - 6, float(S), float(S)), Hex("#4a4f57"));
  return c;
}

// --- icons ---------------------------------------------------------------------------

using IconFn = std::function<void(Canvas&, const Paint&)>;

// The left arrow has its tip at x = 16, and the right one is the same shape mirrored about x = 64,
// which puts the tip at 112. Head and shaft overlap from 54 to 58 so that no seam shows between
// them.
Shape Arrow(bool left) {
  Shape a = Union(Polygon({{16, 64}, {58, 24}, {58, 104}}), Rect(54, 48, 110, 80));
  return left ? a : MirrorX(a, 64);
}

// Two strokes that meet at the tip, with d flipping the direction. For centre 64 and size 34
// pointing right, the tails start at x = 50.4, y = 30 and 98, and meet at (81, 64); pointing left,
// the tails are at 77.6 and the tip at 47.
Shape Chevron(float cx, float cy, float size, float thick, bool right) {
  float d = right ? 1.0f : -1.0f;
  return Union(Capsule({cx - d * size * 0.4f, cy - size}, {cx + d * size * 0.5f, cy}, thick),
               Capsule({cx + d * size * 0.5f, cy}, {cx - d * size * 0.4f, cy + size}, thick));
}

// Keeps to x = 18 to 62 so that sound_on and sound_off can place their waves or cross in the free
// right half.
Shape Speaker() {
  return Union(Rect(18, 48, 38, 80), Polygon({{34, 48}, {62, 24}, {62, 104}, {34, 80}}));
}

// One entry of the icon table. The name is a plain pointer that owns nothing; the entries use
// string literals, which live as long as the program.
struct Icon {
  const char* name;
  IconFn draw;
};

// Builds the table that GenerateUi walks. Coordinates are pixels of a 128 × 128 canvas with y
// growing downwards. The name becomes part of the texture path, so renaming an entry renames its
// output and two equal names would claim the same path. Each icon has a single paint, so inner
// detail has to come from gaps cut with Subtract, not from a second colour.
std::vector<Icon> Icons() {
  std::vector<Icon> v;
  // Adapts a function that returns a Shape to the draw signature. The builder is captured by value
  // because the parameter is gone once this helper returns, while the stored function runs later,
  // in RenderIcon.
  auto S = [&](const char* name, std::function<Shape()> make) {
    v.push_back({name, [make](Canvas& c, const Paint& p) { c.Fill(make(), p); }});
  };
  S("siren", [] {
    // The clip at y = 82 keeps only the upper half of the circle, 54 to 82. The base starts at 80,
    // so the two overlap by 2 pixels and merge without a seam.
    Shape dome = Intersect(Circle({64, 82}, 28), Rect(0, 0, 128, 82));
    Shape base = RoundRect(28, 80, 100, 98, 5);
    Shape rays = Union(Union(Capsule({64, 22}, {64, 34}, 4), Capsule({24, 44}, {33, 52}, 4)),
                       Capsule({104, 44}, {95, 52}, 4));
    rays = Union(rays, Union(Capsule({12, 76}, {22, 76}, 4), Capsule({116, 76}, {106, 76}, 4)));
    return Union(Union(dome, base), rays);
  });
  S("horn", [] {
    Shape cone = Polygon({{32, 54}, {78, 30}, {78, 98}, {32, 74}});
    Shape mouth = RoundRect(18, 54, 36, 74, 3);
    Shape waves = Union(Arc({84, 64}, 16, 4, -45, 45), Arc({84, 64}, 30, 4, -45, 45));
    return Union(Union(cone, mouth), waves);
  });
  S("headlight", [] {
    Shape lamp =
        Union(Intersect(Ellipse({62, 64}, 34, 34), Rect(0, 0, 62, 128)), Rect(56, 30, 64, 98));
    // Hollows the reflector with a smaller ellipse, but the cut stops at x = 56, so the flat front
    // bar from 56 to 64 stays solid. The far and near versions leave the lamp filled.
    lamp = Subtract(lamp, Intersect(Ellipse({62, 64}, 24, 24), Rect(0, 0, 56, 128)));
    Shape beams = Capsule({76, 40}, {108, 40}, 4);
    for (float y : {52.0f, 64.0f, 76.0f, 88.0f})
      beams = Union(beams, Capsule({76, y}, {108, y}, 4));
    return Union(lamp, beams);
  });
  S("headlight_far", [] {
    Shape lamp =
        Union(Intersect(Ellipse({62, 64}, 34, 34), Rect(0, 0, 62, 128)), Rect(56, 30, 64, 98));
    Shape beams = Capsule({76, 36}, {110, 36}, 4);
    for (float y : {50.0f, 64.0f, 78.0f, 92.0f})
      beams = Union(beams, Capsule({76, y}, {110, y}, 4));
    return Union(lamp, beams);
  });
  S("headlight_near", [] {
    Shape lamp =
        Union(Intersect(Ellipse({62, 64}, 34, 34), Rect(0, 0, 62, 128)), Rect(56, 30, 64, 98));
    // The beams drop 10 pixels from left to right, unlike the level ones of headlight_far; that
    // slope and the solid lamp set the three headlight icons apart.
    Shape beams = Capsule({76, 40}, {106, 50}, 4);
    for (float y : {54.0f, 68.0f, 82.0f}) beams = Union(beams, Capsule({76, y}, {106, y + 10}, 4));
    return Union(lamp, beams);
  });
  S("signal_left", [] { return Arrow(true); });
  S("signal_right", [] { return Arrow(false); });
  S("hazard", [] {
    Shape outer = Outline(RegularPolygon({64, 72}, 52, 3, -90), 6);
    Shape inner = Outline(RegularPolygon({64, 72}, 24, 3, -90), 5);
    return Union(outer, inner);
  });
  S("wiper", [] {
    Shape glass = Outline(Polygon({{14, 100}, {28, 36}, {100, 36}, {114, 100}}), 5);
    Shape arm = Union(Capsule({64, 98}, {38, 50}, 5), Circle({64, 98}, 9));
    Shape drops = Union(Circle({80, 58}, 5), Union(Circle({92, 72}, 4), Circle({76, 78}, 4)));
    return Union(Union(glass, arm), drops);
  });
  S("mirror", [] {
    Shape glass = Subtract(RoundRect(16, 34, 112, 82, 20), RoundRect(26, 44, 102, 72, 12));
    Shape shine = Capsule({40, 66}, {56, 50}, 3);
    Shape stem = Union(RoundRect(58, 80, 70, 100, 3), RoundRect(44, 96, 84, 106, 4));
    return Union(Union(glass, shine), stem);
  });
  S("engine", [] {
    Shape body = RoundRect(34, 46, 92, 94, 4);
    Shape top = Union(Rect(50, 36, 76, 46), Rect(44, 30, 82, 38));
    Shape left = Union(Rect(18, 58, 34, 62), Union(Rect(18, 52, 24, 84), Rect(18, 78, 34, 82)));
    Shape right = Polygon({{92, 56}, {106, 48}, {112, 48}, {112, 98}, {106, 98}, {92, 86}});
    Shape bolt = Bolt(52, 52, 76, 90);
    // The bolt is cut after all parts are joined, so it stays a hole; joining anything over it
    // afterwards would fill it again.
    return Subtract(Union(Union(body, top), Union(left, right)), bolt);
  });
  S("camera", [] {
    Shape body = Union(RoundRect(14, 40, 114, 102, 12), RoundRect(42, 28, 74, 46, 4));
    Shape lens = Subtract(body, Circle({64, 72}, 22));
    // The disc of radius 13 goes back into the hole of radius 22, leaving a clear ring 9 pixels
    // wide around the lens.
    return Union(lens, Union(Circle({64, 72}, 13), Circle({98, 54}, 5)));
  });
  S("handbrake", [] {
    Shape ring = Ring({64, 64}, 32, 5);
    Shape brackets = Union(Arc({64, 64}, 46, 5, 125, 235), Arc({64, 64}, 46, 5, -55, 55));
    // A letter P built from shapes. The hole in the bowl starts at x = 62, exactly where the stem
    // ends, so the stem keeps its full 8 pixels.
    Shape p = Union(Rect(54, 46, 62, 84),
                    Subtract(RoundRect(54, 46, 80, 68, 11), RoundRect(62, 53, 72, 61, 4)));
    return Union(Union(ring, brackets), p);
  });
  S("star", [] { return Star({64, 68}, 56, 23, 5); });
  S("rank", [] {
    // One upward chevron with its peak 6 above cy and its feet 16 below. The three copies are 24
    // apart, so up(58) peaks at 52 and up(82) at 76.
    auto up = [](float cy) {
      return Union(Capsule({34, cy + 16}, {64, cy - 6}, 7),
                   Capsule({64, cy - 6}, {94, cy + 16}, 7));
    };
    return Union(Union(up(58), up(82)), Union(up(106), Star({64, 24}, 16, 7, 5)));
  });
  // Goes into the table directly because text is drawn by DrawText straight onto the canvas and is
  // not a Shape that S could fill. The frame and the letters use the same paint, so they still
  // look like one glyph. The letter icons further down are added the same way.
  v.push_back({"money", [](Canvas& c, const Paint& p) {
                 c.Fill(Outline(RoundRect(12, 32, 116, 96, 10), 5), p);
                 DrawText(c, "Rp", 64, 64, 44, p);
               }});
  S("coin", [] { return Union(Ring({64, 64}, 46, 6), Ring({64, 64}, 32, 3)); });
  S("car", [] { return CarSide(8, 30, 120, 104); });
  S("enter_car", [] {
    // Scaling about (80, 80) rather than the centre pushes the car right and down: its box goes
    // from 8..120 by 40..110 to about 28..109 by 51..102. That clears the upper left for the
    // arrow, which ends at y = 48. exit_car uses x = 48 instead and frees the upper right.
    Shape car = ScaleAbout(CarSide(8, 40, 120, 110), 80, 80, 0.72f);
    Shape arrow = Union(Capsule({10, 34}, {48, 34}, 5), Polygon({{44, 20}, {62, 34}, {44, 48}}));
    return Union(car, arrow);
  });
  S("exit_car", [] {
    Shape car = ScaleAbout(CarSide(8, 40, 120, 110), 48, 80, 0.72f);
    Shape arrow =
        Union(Capsule({74, 34}, {108, 34}, 5), Polygon({{104, 20}, {122, 34}, {104, 48}}));
    return Union(car, arrow);
  });
  v.push_back(
      {"drive_reverse", [](Canvas& c, const Paint& p) { DrawText(c, "D/R", 64, 64, 52, p); }});
  v.push_back({"drive", [](Canvas& c, const Paint& p) { DrawText(c, "D", 64, 64, 76, p); }});
  v.push_back({"reverse", [](Canvas& c, const Paint& p) { DrawText(c, "R", 64, 64, 76, p); }});
  S("tow", [] {
    Shape hook = Union(Arc({60, 82}, 20, 6, 180, 360), Capsule({80, 82}, {80, 40}, 6));
    Shape tip = Capsule({40, 82}, {40, 70}, 6);
    Shape chain = Union(Ring({80, 28}, 8, 3), Ring({80, 12}, 7, 3));
    return Union(Union(hook, tip), chain);
  });
  S("inventory", [] {
    Shape bag = Subtract(RoundRect(28, 38, 100, 110, 16), RoundRect(42, 66, 86, 96, 6));
    Shape pocket = Union(Outline(RoundRect(42, 66, 86, 96, 6), 3), Rect(42, 76, 86, 79));
    Shape handle = Arc({64, 40}, 16, 5, 0, 180);
    return Union(Union(bag, pocket), handle);
  });
  S("sirine_light", [] {
    Shape bar = Subtract(RoundRect(12, 58, 116, 86, 10),
                         Union(RoundRect(22, 64, 58, 80, 4), RoundRect(70, 64, 106, 80, 4)));
    // Each lamp is smaller than the window cut for it, by 4 pixels at the sides and 3 above and
    // below, so a clear border separates lamp and bar.
    Shape lamps = Union(RoundRect(26, 67, 54, 77, 3), RoundRect(74, 67, 102, 77, 3));
    Shape rays = Union(Union(Capsule({40, 30}, {40, 46}, 4), Capsule({88, 30}, {88, 46}, 4)),
                       Union(Capsule({18, 38}, {26, 48}, 4), Capsule({110, 38}, {102, 48}, 4)));
    Shape foot = RoundRect(30, 86, 98, 94, 3);
    return Union(Union(Union(bar, lamps), rays), foot);
  });
  S("next_siren", [] {
    Shape a =
        Union(Polygon({{20, 34}, {60, 64}, {20, 94}}), Polygon({{58, 34}, {98, 64}, {58, 94}}));
    return Union(a, RoundRect(98, 34, 110, 94, 3));
  });
  S("settings", [] { return Gear({64, 64}, 34, 48, 8, 14); });
  S("close", [] { return Union(Capsule({32, 32}, {96, 96}, 8), Capsule({96, 32}, {32, 96}, 8)); });
  S("check", [] { return Union(Capsule({24, 66}, {52, 94}, 9), Capsule({52, 94}, {106, 36}, 9)); });
  S("arrow_left", [] { return Chevron(64, 64, 34, 9, false); });
  S("arrow_right", [] { return Chevron(64, 64, 34, 9, true); });
  S("plus", [] { return Union(Capsule({64, 26}, {64, 102}, 8), Capsule({26, 64}, {102, 64}, 8)); });
  S("minus", [] { return Capsule({26, 64}, {102, 64}, 8); });
  S("garage", [] {
    Shape house =
        Polygon({{10, 56}, {64, 16}, {118, 56}, {106, 56}, {106, 112}, {22, 112}, {22, 56}});
    Shape door = Rect(36, 62, 92, 112);
    Shape slats = Rect(40, 66, 88, 74);
    // Slats stand at y = 66, 80 and 94, each 8 high with gaps of 6. They are joined after the door
    // has been cut out; added to the house before that, the cut would remove them.
    for (float y : {80.0f, 94.0f}) slats = Union(slats, Rect(40, y, 88, y + 8));
    return Union(Subtract(house, door), slats);
  });
  S("shop", [] {
    Shape basket = Polygon({{22, 40}, {110, 40}, {98, 80}, {36, 80}});
    Shape handle = Union(Capsule({8, 26}, {22, 26}, 5), Capsule({22, 26}, {38, 90}, 5));
    Shape base = Capsule({38, 90}, {100, 90}, 5);
    Shape wheels = Union(Circle({46, 106}, 8), Circle({92, 106}, 8));
    return Union(Union(basket, handle), Union(base, wheels));
  });
  S("brush", [] {
    Shape handle = RotRect(80, 48, 16, 72, 45, 6);
    Shape ferrule = RotRect(52, 76, 20, 14, 45, 2);
    Shape tip = Polygon({{36, 84}, {46, 94}, {34, 112}, {16, 114}, {20, 98}});
    return Union(Union(handle, ferrule), tip);
  });
  S("sticker", [] {
    Shape sheet = Polygon({{18, 18}, {110, 18}, {110, 78}, {78, 110}, {18, 110}});
    Shape curl = Polygon({{110, 78}, {82, 82}, {78, 110}});
    Shape star = Star({56, 58}, 24, 10, 5);
    return Union(Subtract(sheet, Offset(star, 0)), Subtract(curl, Rect(0, 0, 0, 0)));
  });
  S("lock", [] {
    Shape body =
        Subtract(RoundRect(26, 58, 102, 112, 8), Union(Circle({64, 80}, 8), Rect(61, 80, 67, 98)));
    Shape shackle = Intersect(Ring({64, 56}, 24, 6), Rect(0, 0, 128, 60));
    // The two short posts carry the shackle ends down to y = 60, below the body's top edge at 58,
    // so lock and shackle form one piece.
    return Union(Union(body, shackle), Union(Rect(34, 54, 46, 60), Rect(82, 54, 94, 60)));
  });
  S("unlock", [] {
    Shape body =
        Subtract(RoundRect(26, 58, 102, 112, 8), Union(Circle({64, 80}, 8), Rect(61, 80, 67, 98)));
    // The ring is moved right and up, and only its right end gets a post down to the body. The
    // left end stops at y = 42, 16 pixels above the body, which is what makes the lock look open.
    Shape shackle =
        Union(Intersect(Ring({88, 40}, 24, 6), Rect(0, 0, 128, 42)), Rect(106, 40, 118, 58));
    return Union(body, shackle);
  });
  S("mirror_paint", [] {
    // The two triangles mirror each other about x = 64 (14 and 114, 54 and 74); one is solid and
    // the other an outline. The axis between them is dashed, 12 pixels on and 12 off.
    Shape l = Polygon({{14, 96}, {54, 28}, {54, 96}});
    Shape r = Outline(Polygon({{114, 96}, {74, 28}, {74, 96}}), 4);
    Shape axis = Rect(61, 16, 67, 28);
    for (float y : {40.0f, 64.0f, 88.0f}) axis = Union(axis, Rect(61, y, 67, y + 12));
    return Union(Union(l, r), axis);
  });
  S("multiplayer", [] {
    Shape a = Person(10, 30, 70, 100), b = Person(58, 22, 122, 100);
    // The front figure, grown by 5 pixels, is cut from the rear one. Without that gap the two
    // would merge into a single silhouette.
    return Union(Subtract(a, Offset(b, 5)), b);
  });
  S("career", [] {
    Shape sh = ShieldShape(24, 14, 104, 114);
    return Subtract(sh, Star({64, 60}, 26, 11, 5));
  });
  S("exit", [] {
    Shape door = Subtract(Rect(22, 14, 74, 114), Rect(32, 24, 64, 104));
    Shape arrow = Union(Capsule({52, 64}, {100, 64}, 6), Polygon({{94, 44}, {120, 64}, {94, 84}}));
    return Union(door, arrow);
  });
  S("jump", [] {
    Shape up = Union(Polygon({{64, 12}, {100, 54}, {28, 54}}), Rect(52, 50, 76, 86));
    return Union(up, RoundRect(20, 100, 108, 110, 4));
  });
  S("aim", [] {
    Shape ring = Ring({64, 64}, 36, 5);
    Shape ticks = Union(Union(Rect(61, 10, 67, 40), Rect(61, 88, 67, 118)),
                        Union(Rect(10, 61, 40, 67), Rect(88, 61, 118, 67)));
    return Union(Union(ring, ticks), Circle({64, 64}, 6));
  });
  S("shoot", [] {
    Shape bullet =
        Union(Rect(40, 50, 88, 110), Intersect(Ellipse({64, 50}, 24, 36), Rect(0, 0, 128, 50)));
    Shape rim = RoundRect(36, 100, 92, 112, 2);
    return Subtract(Union(bullet, rim), Rect(40, 92, 88, 96));
  });
  S("crouch", [] {
    // Each chevron is turned about its own centre, so the pair stays stacked 36 pixels apart.
    return Union(RotateAbout(Chevron(64, 44, 26, 8, true), 64, 44, 90),
                 RotateAbout(Chevron(64, 80, 26, 8, true), 64, 80, 90));
  });
  S("vest", [] {
    Shape v = Polygon({{30, 20},
                       {50, 20},
                       {64, 44},
                       {78, 20},
                       {98, 20},
                       {110, 50},
                       {106, 112},
                       {22, 112},
                       {18, 50}});
    return Subtract(
        v, Union(Rect(62, 44, 66, 112), Union(Rect(30, 70, 52, 74), Rect(76, 70, 98, 74))));
  });
  S("pistol", [] {
    Shape slide = RoundRect(14, 34, 112, 56, 4);
    Shape grip = Polygon({{70, 54}, {102, 54}, {110, 108}, {82, 110}});
    // Only the part of the ring below y = 56, the lower edge of the slide, is kept.
    Shape guard = Subtract(Circle({70, 62}, 14), Union(Circle({70, 62}, 8), Rect(0, 0, 128, 56)));
    return Union(Union(slide, grip), guard);
  });
  S("chat", [] {
    Shape bubble = Union(RoundRect(14, 20, 114, 88, 18), Polygon({{34, 84}, {30, 112}, {60, 86}}));
    Shape dots = Union(Circle({40, 54}, 7), Union(Circle({64, 54}, 7), Circle({88, 54}, 7)));
    return Subtract(bubble, dots);
  });
  v.push_back({"info", [](Canvas& c, const Paint& p) {
                 c.Fill(Ring({64, 64}, 48, 6), p);
                 c.Fill(Union(Circle({64, 38}, 7), RoundRect(58, 54, 70, 94, 3)), p);
               }});
  S("sound_on", [] {
    return Union(Speaker(), Union(Arc({64, 64}, 16, 5, -50, 50), Arc({64, 64}, 32, 5, -50, 50)));
  });
  S("sound_off", [] {
    return Union(Speaker(),
                 Union(Capsule({76, 46}, {110, 82}, 5), Capsule({110, 46}, {76, 82}, 5)));
  });
  S("music", [] {
    Shape heads = Union(Ellipse({38, 98}, 16, 12), Ellipse({94, 88}, 16, 12));
    Shape stems = Union(Rect(48, 24, 56, 98), Rect(104, 14, 112, 88));
    Shape beam = Polygon({{48, 24}, {112, 14}, {112, 32}, {48, 42}});
    return Union(Union(heads, stems), beam);
  });
  S("pause", [] { return Union(RoundRect(30, 22, 54, 106, 4), RoundRect(74, 22, 98, 106, 4)); });
  S("play", [] { return Polygon({{36, 20}, {104, 64}, {36, 108}}); });
  S("timer", [] {
    Shape face = Ring({64, 72}, 40, 6);
    Shape hand = Union(Capsule({64, 72}, {64, 46}, 4), Capsule({64, 72}, {82, 82}, 4));
    return Union(Union(face, hand), Union(RoundRect(54, 14, 74, 24, 3), Rect(60, 22, 68, 32)));
  });
  S("person", [] { return Person(18, 12, 110, 116); });
  S("trophy", [] {
    Shape cup = Intersect(Ellipse({64, 30}, 36, 56), Rect(0, 20, 128, 128));
    // After both clips the cup spans y = 20 to 76. The stem starts at 74 and so overlaps it by 2
    // pixels.
    cup = Intersect(cup, Rect(0, 20, 128, 76));
    Shape handles = Union(Arc({28, 44}, 14, 4, 90, 270), Arc({100, 44}, 14, 4, -90, 90));
    Shape stem = Union(Rect(58, 74, 70, 96), RoundRect(38, 96, 90, 110, 3));
    return Union(Union(cup, handles), stem);
  });
  S("photo", [] {
    Shape frame = Outline(RoundRect(14, 24, 114, 104, 8), 5);
    Shape hills = Polygon({{22, 96}, {52, 58}, {72, 80}, {86, 66}, {106, 96}});
    return Union(Union(frame, hills), Circle({88, 46}, 8));
  });
  S("upload", [] {
    Shape arrow = Union(Polygon({{64, 14}, {100, 52}, {28, 52}}), Rect(54, 48, 74, 88));
    Shape tray =
        Union(Union(Rect(16, 104, 112, 114), Rect(16, 80, 26, 114)), Rect(102, 80, 112, 114));
    return Union(arrow, tray);
  });
  S("reset", [] {
    // The end angle passes 360 on purpose: 120 to 420 is one sweep of 300 degrees that leaves a 60
    // degree opening for the arrow head.
    Shape arc = Arc({64, 68}, 38, 6, 120, 420);
    Shape head = Polygon({{20, 30}, {52, 34}, {30, 60}});
    return Union(arc, head);
  });
  S("hostage", [] {
    Shape p = Person(24, 12, 104, 116);
    return Subtract(p, Rect(24, 74, 104, 82));
  });
  S("traffic", [] {
    Shape body =
        Subtract(RoundRect(40, 10, 88, 118, 12),
                 Union(Circle({64, 34}, 10), Union(Circle({64, 64}, 10), Circle({64, 94}, 10))));
    // Puts a disc of radius 7 back into the top hole of radius 10, so the top lamp looks lit and
    // the other two stay open.
    return Union(body, Circle({64, 34}, 7));
  });
  S("escort", [] {
    // At 0.48 the car's box shrinks to about 37..91. Shifted by -32 and +30 the two cars take
    // about 5..59 and 67..121, which leaves roughly 8 pixels between them.
    Shape a = Translate(ScaleAbout(CarSide(8, 30, 120, 104), 64, 70, 0.48f), -32, 0);
    Shape b = Translate(ScaleAbout(CarSide(8, 30, 120, 104), 64, 70, 0.48f), 30, 0);
    return Union(a, b);
  });
  S("chase", [] {
    Shape car = ScaleAbout(CarSide(8, 30, 120, 104), 80, 70, 0.7f);
    Shape lines = Union(Union(Capsule({6, 50}, {28, 50}, 3), Capsule({2, 66}, {24, 66}, 3)),
                        Capsule({6, 82}, {28, 82}, 3));
    return Union(car, lines);
  });
  S("raid", [] {
    Shape card = Subtract(RoundRect(10, 28, 118, 100, 8),
                          Union(Circle({40, 58}, 12), Rect(62, 50, 106, 56)));
    card = Subtract(card, Union(Rect(62, 64, 106, 70), Rect(22, 78, 106, 84)));
    return Union(card, Circle({40, 58}, 8));
  });
  return v;
}

// Draws the glyph in pure white on its own canvas, derives a shadow from it, and stacks the two on
// a third. Under a multiplying tint the glyph takes the colour while the black rim stays black.
Canvas RenderIcon(const Icon& icon) {
  Canvas glyph(128, 128);
  icon.draw(glyph, Solid(Hex("#ffffff")));
  // A soft dark rim keeps white glyphs readable on any background.
  Canvas out(128, 128);
  // The copy serves to get a canvas of the same size; the loop then overwrites each pixel with
  // black at 45 percent of the glyph's alpha, so soft edges carry over into the shadow.
  Canvas shadow = glyph;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) shadow.at(x, y) = {0, 0, 0, glyph.at(x, y).a * 0.45f};
  // Only the shadow is blurred. The untouched glyph is drawn last and stays sharp, with the shadow
  // 2 pixels lower.
  shadow.Blur(3);
  out.Draw(shadow, 0, 2);
  out.Draw(glyph, 0, 0);
  return out;
}

// --- buttons and frames -----------------------------------------------------------------

void Buttons(Context& ctx) {
  {
    Canvas c(128, 64);
    Shape s = RoundRect(2, 2, 126, 62, 14);
    c.Shadow(s, 0, 2, 3, Hex("#000000", 0.4f));
    c.Fill(s, Linear({0, 2}, Hex("#ffffff"), {0, 62}, Hex("#d5dbe3")));
    c.Fill(Outline(s, 1.2f), Hex("#8a96a6"));
    c.Fill(RoundRect(8, 6, 120, 24, 9), Hex("#ffffff", 0.5f));
    ctx.Png("Textures/UI/button", c);
  }
  {
    Canvas c(128, 64);
    // The pressed state looks sunk: the top edge moves from 2 to 4 while the bottom stays at 62,
    // the shadow is gone, and the gradient is darker at the top. The canvas size matches the
    // normal button, so swapping the textures does not shift a layout.
    Shape s = RoundRect(2, 4, 126, 62, 14);
    c.Fill(s, Linear({0, 4}, Hex("#c7ced8"), {0, 62}, Hex("#e9edf2")));
    c.Fill(Outline(s, 1.2f), Hex("#7a8696"));
    ctx.Png("Textures/UI/button_pressed", c);
  }
  {
    Canvas c(128, 128);
    Shape s = Circle({64, 64}, 58);
    c.Shadow(s, 0, 3, 4, Hex("#000000", 0.45f));
    c.Fill(s, Radial({52, 44}, 80, Hex("#3b4656", 0.92f), Hex("#161b23", 0.92f)));
    c.Fill(Outline(s, 2.5f), Hex("#ffffff", 0.7f));
    ctx.Png("Textures/UI/button_round", c);
    // Reuses the circle s so that both states line up. The glow is drawn first, so the disc covers
    // its middle and only the halo outside the rim shows.
    Canvas on(128, 128);
    on.Glow(Circle({64, 64}, 56), 8, Hex("#00ffff"), 0.9f);
    on.Fill(s, Radial({52, 44}, 80, Hex("#127c96", 0.95f), Hex("#0a3a4e", 0.95f)));
    on.Fill(Outline(s, 3), Hex("#00ffff"));
    ctx.Png("Textures/UI/button_round_on", on);
  }
  {
    Canvas c(128, 128);
    Shape s = RoundRect(2, 2, 126, 126, 18);
    c.Fill(s, Linear({0, 0}, Hex("#1b2431", 0.88f), {0, 128}, Hex("#0e141c", 0.88f)));
    c.Fill(Outline(s, 1.5f), Hex("#5a7190", 0.9f));
    c.Fill(RoundRect(4, 4, 124, 30, 16), Hex("#ffffff", 0.06f));
    ctx.Png("Textures/UI/panel", c);
    // The same outline as the dark panel, so the two textures can replace each other without a
    // change in corner size.
    Canvas l(128, 128);
    l.Fill(s, Linear({0, 0}, Hex("#ffffff", 0.96f), {0, 128}, Hex("#e6ebf1", 0.96f)));
    l.Fill(Outline(s, 1.5f), Hex("#9aa8ba"));
    ctx.Png("Textures/UI/panel_light", l);
    Canvas h(128, 128);  // title bar: blue police band
    h.Fill(RoundRect(2, 2, 126, 126, 18), Linear({0, 0}, Hex("#2f6fd6"), {0, 128}, Hex("#143a80")));
    // The stripe ends at y = 104, above the point where the lower corners begin to curve (126 - 18
    // = 108), so its square ends do not stick out past the rounded shape.
    h.Fill(Rect(2, 96, 126, 104), Hex("#f5c400"));
    ctx.Png("Textures/UI/panel_header", h);
  }
  {
    Canvas c(256, 256);
    // More transparent in the middle (0.15) than at the edge (0.42), so the scene stays visible
    // under the stick.
    c.Fill(Circle({128, 128}, 124),
           Radial({128, 128}, 124, Hex("#000000", 0.15f), Hex("#000000", 0.42f)));
    c.Fill(Ring({128, 128}, 120, 3), Hex("#ffffff", 0.6f));
    for (int i = 0; i < 4; ++i) {
      float a = float(i) * 90;
      // One triangle with its tip towards the upper edge, turned by 0, 90, 180 and 270 degrees
      // about the centre to mark the four directions.
      c.Fill(RotateAbout(Polygon({{128, 18}, {140, 32}, {116, 32}}), 128, 128, a),
             Hex("#ffffff", 0.7f));
    }
    ctx.Png("Textures/UI/joystick_base", c);
    Canvas k(128, 128);
    k.Shadow(Circle({64, 64}, 52), 0, 4, 5, Hex("#000000", 0.5f));
    k.Fill(Circle({64, 64}, 52),
           Radial({50, 46}, 70, Hex("#ffffff", 0.95f), Hex("#9aa6b4", 0.95f)));
    k.Fill(Ring({64, 64}, 51, 1.5f), Hex("#5f6b7a"));
    ctx.Png("Textures/UI/joystick_knob", k);
    // The on-screen steering wheel: rim, three spokes, hub and a top mark that
    // shows how far it is turned.
    Canvas w(256, 256);
    w.Shadow(Ring({128, 128}, 104, 16), 0, 4, 6, Hex("#000000", 0.45f));
    w.Fill(Ring({128, 128}, 104, 16),
           Radial({110, 96}, 150, Hex("#4a5563", 0.95f), Hex("#1b222b", 0.95f)));
    w.Fill(Ring({128, 128}, 119, 1.5f), Hex("#ffffff", 0.35f));
    // The spokes meet at (128, 140), a little below the rim's centre at 128, and reach out to x =
    // 30 and 226, inside the band of the rim. The hub is drawn after them and hides the joint.
    Shape spokes =
        Union(Union(Capsule({30, 140}, {128, 140}, 12), Capsule({226, 140}, {128, 140}, 12)),
              Capsule({128, 140}, {128, 226}, 12));
    w.Fill(spokes, Hex("#2b333d", 0.95f));
    w.Fill(Circle({128, 136}, 34), Radial({120, 126}, 40, Hex("#5b6674"), Hex("#222a33")));
    w.Fill(Ring({128, 136}, 33, 2), Hex("#ffffff", 0.4f));
    // Drawn last so that it lies across the rim; it is centred on x = 128, straight up when the
    // wheel is not turned.
    w.Fill(RoundRect(119, 10, 137, 40, 5), Hex("#f5c400"));
    ctx.Png("Textures/UI/steering_wheel", w);
  }
  {
    Canvas t(128, 24);
    t.Fill(RoundRect(1, 6, 127, 18, 6), Hex("#000000", 0.45f));
    t.Fill(Outline(RoundRect(1, 6, 127, 18, 6), 1), Hex("#ffffff", 0.35f));
    ctx.Png("Textures/UI/slider_track", t);
    // Uses the same rectangle as the track, so the fill covers it exactly when both are placed at
    // the same position and size.
    Canvas f(128, 24);
    f.Fill(RoundRect(1, 6, 127, 18, 6), Linear({0, 6}, Hex("#6ff0ff"), {0, 18}, Hex("#00a6c8")));
    ctx.Png("Textures/UI/slider_fill", f);
    Canvas h(64, 64);
    h.Shadow(Circle({32, 32}, 24), 0, 2, 3, Hex("#000000", 0.5f));
    h.Fill(Circle({32, 32}, 24), Radial({26, 24}, 34, Hex("#ffffff"), Hex("#c7d0da")));
    h.Fill(Ring({32, 32}, 23, 1.2f), Hex("#6b7888"));
    ctx.Png("Textures/UI/slider_handle", h);
  }
  {
    // Both states share one track, and the knob sits at x = 32 or 96, equally far from the middle
    // at 64.
    Canvas off(128, 64), on(128, 64);
    Shape track = RoundRect(4, 8, 124, 56, 24);
    off.Fill(track, Hex("#5b6470"));
    off.Fill(Circle({32, 32}, 20), Hex("#f2f4f7"));
    on.Fill(track, Hex("#14b07a"));
    on.Fill(Circle({96, 32}, 20), Hex("#ffffff"));
    ctx.Png("Textures/UI/toggle_off", off);
    ctx.Png("Textures/UI/toggle_on", on);
    // Box and tick are separate textures of equal size, so the tick can be laid over the box and
    // shown or hidden on its own.
    Canvas box(64, 64), tick(64, 64);
    box.Fill(RoundRect(6, 6, 58, 58, 8), Hex("#ffffff", 0.95f));
    box.Fill(Outline(RoundRect(6, 6, 58, 58, 8), 2), Hex("#65758a"));
    tick.Fill(Union(Capsule({16, 34}, {28, 46}, 5), Capsule({28, 46}, {50, 20}, 5)),
              Hex("#14a06a"));
    ctx.Png("Textures/UI/checkbox", box);
    ctx.Png("Textures/UI/checkmark", tick);
  }
  {
    Canvas frame(256, 32), fill(256, 32);
    frame.Fill(RoundRect(1, 1, 255, 31, 10), Hex("#000000", 0.55f));
    frame.Fill(Outline(RoundRect(1, 1, 255, 31, 10), 1.5f), Hex("#ffffff", 0.8f));
    // Inset by 2 pixels from the frame's rectangle so that the frame's border remains visible
    // around it. The gradient runs along the length, red to yellow: stretching the texture keeps
    // both colours, while cropping its right side loses the yellow.
    fill.Fill(RoundRect(3, 3, 253, 29, 8),
              Linear({0, 0}, Hex("#ff6a5a"), {256, 0}, Hex("#ffd24a")));
    fill.Fill(RoundRect(6, 5, 250, 12, 4), Hex("#ffffff", 0.35f));
    ctx.Png("Textures/UI/bar_frame", frame);
    ctx.Png("Textures/UI/bar_fill", fill);
  }
  {
    Canvas w(8, 8, Hex("#ffffff"));
    ctx.Png("Textures/UI/white", w);
    Canvas s(128, 128);
    // Twelve strokes at 30 degree steps, from radius 34 to 52. Opacity climbs from 0.25 at i = 0
    // to 1 at i = 11, so the brightest stroke lies next to the faintest and gives the ring a
    // direction.
    for (int i = 0; i < 12; ++i) {
      float a = float(i) * 30 * kPi / 180;
      s.Fill(Capsule({64 + 34 * std::cos(a), 64 + 34 * std::sin(a)},
                     {64 + 52 * std::cos(a), 64 + 52 * std::sin(a)}, 6),
             Hex("#ffffff", 0.25f + 0.75f * float(i) / 11));
    }
    ctx.Png("Textures/UI/spinner", s);
  }
}

// --- rich-text sprites -------------------------------------------------------------
// One row-major sheet of 8 × 2 cells of 64 pixels, white so a colour tag tints them.
// Index 8 is the statistics bar.
void RichSprites(Context& ctx) {
  // The position in this list is the sprite index and has to match the case of the same number in
  // the switch below. Reordering one without the other would write wrong names to the text file.
  const char* names[16] = {"money",   "star",   "clock", "car",   "check",    "cross",
                           "warning", "siren",  "bar",   "heart", "arrow_up", "arrow_down",
                           "person",  "trophy", "key",   "info"};
  Canvas sheet(512, 128);
  // Top left corner of a cell; for i = 9 this is column 1, row 1, so (64, 64).
  auto cell = [&](int i) { return Vec2{float(i % 8) * 64, float(i / 8) * 64}; };
  RGBA w = Hex("#ffffff");
  for (int i = 0; i < 16; ++i) {
    Vec2 o = cell(i);
    // Lets the cases use the same 128 pixel coordinates as the icons. Halving about (64, 64)
    // leaves the art at 32..96, and the shift by o - 32 moves it to o..o + 64. In cell 9 the point
    // (64, 64) lands at (96, 96), the middle of that cell.
    auto T = [&](Shape s) { return Translate(ScaleAbout(s, 64, 64, 0.5f), o.x - 32, o.y - 32); };
    Shape s;
    switch (i) {
      case 0:
        s = T(Union(Ring({64, 64}, 44, 8), Circle({64, 64}, 22)));
        break;
      case 1:
        s = T(Star({64, 68}, 56, 23, 5));
        break;
      case 2:
        s = T(Union(Ring({64, 64}, 44, 8),
                    Union(Capsule({64, 64}, {64, 34}, 6), Capsule({64, 64}, {86, 72}, 6))));
        break;
      case 3:
        s = T(CarSide(6, 28, 122, 108));
        break;
      case 4:
        // Strokes are 11 here against 9 in the check icon, since the halving would otherwise leave
        // them too thin at text size.
        s = T(Union(Capsule({24, 66}, {52, 94}, 11), Capsule({52, 94}, {106, 36}, 11)));
        break;
      case 5:
        s = T(Union(Capsule({32, 32}, {96, 96}, 11), Capsule({96, 32}, {32, 96}, 11)));
        break;
      case 6:
        s = T(Subtract(RegularPolygon({64, 72}, 56, 3, -90),
                       Union(RoundRect(58, 44, 70, 80, 3), Circle({64, 92}, 6))));
        break;
      case 7:
        s = T(Union(Intersect(Circle({64, 84}, 32), Rect(0, 0, 128, 84)),
                    RoundRect(24, 82, 104, 100, 5)));
        break;
      case 8:
        // The one sprite that skips T: its numbers are sheet pixels, a bar 28 wide and 52 high
        // centred in its cell.
        s = RoundRect(o.x + 18, o.y + 6, o.x + 46, o.y + 58, 4);
        break;
      case 9:
        s = T(Union(Union(Circle({44, 50}, 24), Circle({84, 50}, 24)),
                    Polygon({{22, 60}, {106, 60}, {64, 108}})));
        break;
      case 10:
        s = T(Polygon({{64, 16}, {108, 76}, {80, 76}, {80, 112}, {48, 112}, {48, 76}, {20, 76}}));
        break;
      case 11:
        s = T(Polygon({{64, 112}, {108, 52}, {80, 52}, {80, 16}, {48, 16}, {48, 52}, {20, 52}}));
        break;
      case 12:
        s = T(Person(16, 12, 112, 116));
        break;
      case 13:
        s = T(Union(Intersect(Ellipse({64, 30}, 38, 58), Rect(0, 20, 128, 78)),
                    Union(Rect(58, 76, 70, 98), RoundRect(36, 96, 92, 112, 3))));
        break;
      case 14:
        s = T(Union(
            Subtract(Circle({40, 64}, 26), Circle({40, 64}, 10)),
            Union(Rect(60, 58, 114, 70), Union(Rect(96, 70, 104, 86), Rect(82, 70, 90, 82)))));
        break;
      default:
        s = T(Union(Subtract(Circle({64, 64}, 52),
                             Union(Circle({64, 36}, 8), RoundRect(57, 52, 71, 96, 3))),
                    Rect(0, 0, 0, 0)));
        break;
    }
    // The last argument limits the fill to this cell, so art that reaches the edge cannot bleed
    // into a neighbouring sprite.
    sheet.Fill(s, w, {int(o.x), int(o.y), int(o.x) + 64, int(o.y) + 64});
  }
  ctx.Png("Textures/UI/rich_sprites", sheet);
  std::string file = ctx.root + "/Textures/UI/rich_sprites.txt";
  // An ofstream does not create missing directories, so the folder under ctx.root has to exist by
  // now.
  std::ofstream meta(file);
  meta << "# Sprite sheet for <sprite=N>: 8 columns, 2 rows, 64 px cells, index = row * 8 + "
          "column\n";
  // These figures must agree with the 512 × 128 canvas and with the arithmetic in cell, since a
  // reader of this file would locate sprites by them.
  meta << "columns 8\nrows 2\ncell 64\n";
  for (int i = 0; i < 16; ++i) meta << i << " " << names[i] << "\n";
}

// Shield on the left, two lines of text on the right. A block 320 wide centred on x = 344 spans
// 184 to 504, clear of the shield, which ends at 176.
void Logo(Context& ctx) {
  Canvas c(512, 256);
  Shape badge = ShieldShape(24, 24, 176, 232);
  c.Shadow(badge, 0, 6, 8, Hex("#000000", 0.5f));
  c.Fill(badge, Linear({0, 24}, Hex("#ffe27a"), {0, 232}, Hex("#c8901e")));
  // The shield shrunk by 10 pixels is painted over the gold one, so the gold that remains visible
  // forms an even border. The star and the bar share its centre line at x = 100, the middle of 24
  // and 176.
  c.Fill(Offset(badge, -10), Linear({0, 24}, Hex("#234ea8"), {0, 232}, Hex("#0e2455")));
  c.Fill(Star({100, 118}, 52, 21, 5), Linear({0, 60}, Hex("#fff6c8"), {0, 170}, Hex("#e0a82a")));
  c.Fill(Rect(54, 190, 146, 200), Hex("#f5c400"));
  DrawText(c, "RONDA", 344, 104, 96, Linear({0, 60}, Hex("#ffffff"), {0, 150}, Hex("#c9d6ea")), 320,
           true, 4, 5, Hex("#0e2455"));
  DrawText(c, "POLISI LALU LINTAS", 344, 180, 30, Solid(Hex("#f5c400")), 320, true, 2, 3,
           Hex("#0e2455"));
  ctx.Png("Textures/UI/logo", c);
}

}  // namespace

// Runs the whole set in sequence: light bar, icons, buttons and frames, rich-text sprites, logo.
// The parts share no state except ctx, through which the images are written.
void GenerateUi(Context& ctx) {
  // The width of 16 frames has to match the loop below and the frame numbers in LampLit; frame f
  // occupies x from f * 128, so frame 3 starts at 384.
  Canvas strip(16 * 128, 128);
  std::vector<Canvas> frames;
  for (int f = 0; f < 16; ++f) {
    Canvas fr = LightBarFrame(f);
    strip.Draw(fr, f * 128, 0);
    frames.push_back(fr);
  }
  ctx.Png("Textures/lightbar_strip", strip);
  ctx.Sheet("lightbar.png", frames, 8, 130);

  std::vector<Canvas> icons;
  // The table is a temporary, but the range-for keeps it alive until the loop ends, so the
  // reference to each entry stays valid.
  for (const Icon& icon : Icons()) {
    Canvas c = RenderIcon(icon);
    ctx.Png(std::string("Textures/UI/icon_") + icon.name, c);
    // For the sheet only: a white glyph would be hard to see on a light page, so a copy is laid on
    // a dark square. The texture written just above keeps its transparent background.
    Canvas shown(128, 128, Hex("#2a3442"));
    shown.Draw(c, 0, 0);
    icons.push_back(shown);
  }
  ctx.Sheet("icons.png", icons, 10, 96);
  Buttons(ctx);
  RichSprites(ctx);
  Logo(ctx);
}

}  // namespace gen
