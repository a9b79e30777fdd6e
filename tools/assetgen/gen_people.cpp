// Faces and things of the raid check: identity-card photos of the drivers
// ("Textures/Drivers/driver_<i>", 0..2 men, 3..5 women), the default player
// photo ("Images/profile_icon", an officer in cap) and the ten luggage items
// ("Textures/Items/item_<n>", numbered as the raid's item table).
#include <cmath>
#include <cstdio>

#include "tools/assetgen/context.h"
#include "tools/assetgen/shapes.h"

namespace gen {

namespace {

// Pictures are painted in layers on 256 by 256 canvases. Shapes use absolute coordinates with y
// growing downwards, and a later fill covers an earlier one, so the order of the fills is part of
// each drawing. GeneratePeople is the entry point: it hands face descriptions to DrawFace, asks
// Item for luggage by number, writes each result through the Context and keeps the full-size
// canvases for one sheet written at the end. The two drawing functions share no changing state, so
// a picture depends only on its arguments and fixed colours.
constexpr float kPi = 3.14159265358979f;

// The style decides more than the hair on top: DrawFace also tests it for the layer behind the
// shoulders, the neck and collar, the ears and the brow colour. Its switch has no default, so a
// new value without a case would give a bald head.
enum class Hair { Crop, SidePart, Buzz, Curly, Hijab, Long, Bob, Cap };

// GeneratePeople fills this by position, and the four leading colours share one type, so swapping
// two of them still compiles and silently recolours a face. For Hijab the hair colour is the
// cloth; for Cap it reaches only the brows and moustache.
struct FaceSpec {
  RGBA backdrop, skin, hair, shirt;
  Hair style;
  bool female, glasses, moustache;
  float faceWidth;  // 0.9..1.1
};

// Works from back to front: backdrop, hair behind, shoulders, neck or scarf, ears, head, hair on
// top, then the features. Positions do not adapt to the canvas size, so a smaller picture has to
// be drawn at 256 and then reduced.
void DrawFace(Canvas& c, const FaceSpec& f) {
  const float cx = 128, cy = 112;
  // Only the width follows the spec: at 0.92 the half-width is 49.68 while the half-height stays
  // 68.
  float rx = 54 * f.faceWidth, ry = 68;
  c.FillAll(
      Radial({128, 90}, 200, Mix(f.backdrop, Hex("#ffffff"), 0.15f), Shade(f.backdrop, 0.8f)));
  RGBA skinDark = Shade(f.skin, 0.8f);
  // Long hair and hijab fall behind the shoulders.
  if (f.style == Hair::Long)
    c.Fill(RoundRect(cx - rx - 14, cy - 40, cx + rx + 14, 236, 40), Shade(f.hair, 0.9f));
  if (f.style == Hair::Hijab) {
    c.Fill(Union(Ellipse({cx, cy + 4}, rx + 24, ry + 30), Ellipse({cx, 236}, 110, 70)),
           Shade(f.hair, 0.9f));
  }
  // Shoulders and collar.
  Shape shoulders = Ellipse({cx, 268}, 118, 84);
  c.Fill(shoulders,
         Linear({0, 190}, Mix(f.shirt, Hex("#ffffff"), 0.1f), {0, 256}, Shade(f.shirt, 0.75f)));
  if (f.style != Hair::Hijab) {
    // The neck starts at y = 156, inside the head, whose chin is at 180, so the head painted later
    // hides the joint.
    c.Fill(Rect(cx - 22, cy + 44, cx + 22, 206), skinDark);
    c.Fill(Polygon({{cx - 34, 196}, {cx, 230}, {cx - 8, 196}}), Hex("#ffffff"));
    c.Fill(Polygon({{cx + 34, 196}, {cx, 230}, {cx + 8, 196}}), Hex("#ffffff"));
  } else {
    // The scarf reaches up to y = 174, above the chin at 180, so no neck is needed in this branch.
    c.Fill(Ellipse({cx, 214}, 76, 40), f.hair);
  }
  // Ears, head.
  if (f.style != Hair::Hijab && f.style != Hair::Long) {
    // Ears go in before the head, which then covers their inner part and leaves about 8 pixels
    // showing on each side.
    c.Fill(Ellipse({cx - rx + 2, cy + 6}, 10, 16), skinDark);
    c.Fill(Ellipse({cx + rx - 2, cy + 6}, 10, 16), skinDark);
  }
  Shape head = Ellipse({cx, cy}, rx, ry);
  c.Fill(head, Radial({cx - 14, cy - 20}, 90, Mix(f.skin, Hex("#ffffff"), 0.12f), skinDark));
  // Hair on top.
  Shape top = Intersect(Ellipse({cx, cy - 8}, rx + 6, ry + 4), Rect(0, 0, 256, cy - 30));
  // The shape top is slightly larger than the head and cut off at y = 82, which sets the hairline
  // above the eyes at 114. Curly, Hijab and Cap build their own outline instead.
  switch (f.style) {
    case Hair::Crop:
      c.Fill(Union(top, Ellipse({cx, cy - 52}, rx + 2, 26)), f.hair);
      break;
    case Hair::SidePart:
      c.Fill(Union(top, Ellipse({cx + 10, cy - 54}, rx + 6, 28)), f.hair);
      c.Fill(Capsule({cx - 24, cy - 74}, {cx - 30, cy - 50}, 2), Shade(f.hair, 1.6f));
      break;
    case Hair::Buzz:
      c.Fill(Intersect(top, Rect(0, 0, 256, cy - 40)), WithAlpha(f.hair, 0.75f));
      break;
    case Hair::Curly: {
      Shape curls = Ellipse({cx, cy - 60}, rx + 16, 34);
      // Nine circles follow an arch from 9 to 171 degrees, going left to right because the cosine
      // is subtracted. At i = 4 the angle is 90 degrees, which puts the circle at the crown, (128,
      // 36).
      for (int i = 0; i < 9; ++i) {
        float a = kPi * (0.05f + 0.9f * float(i) / 8);
        curls = Union(curls, Circle({cx - std::cos(a) * (rx + 8), cy - 40 - std::sin(a) * 36}, 17));
      }
      c.Fill(curls, f.hair);
      break;
    }
    case Hair::Hijab:
      // The face opening is 2 narrower than the head on each side and starts at y = 58, below the
      // head's top at 44, so the cloth overlaps the skin without a gap. It ends at 186, leaving
      // the chin free.
      c.Fill(
          Subtract(Ellipse({cx, cy + 2}, rx + 22, ry + 26), Ellipse({cx, cy + 10}, rx - 2, ry - 4)),
          f.hair);
      c.Fill(Arc({cx, cy + 10}, rx + 4, 3, 20, 160), Shade(f.hair, 1.25f));
      break;
    case Hair::Long:
      c.Fill(Union(top, Ellipse({cx - 16, cy - 50}, rx, 30)), f.hair);
      c.Fill(RoundRect(cx - rx - 12, cy - 40, cx - rx + 12, cy + 80, 12), f.hair);
      c.Fill(RoundRect(cx + rx - 12, cy - 40, cx + rx + 12, cy + 80, 12), f.hair);
      break;
    case Hair::Bob:
      c.Fill(Union(top, Ellipse({cx, cy - 44}, rx + 12, 40)), f.hair);
      // These side pieces cover the ears completely, which is why Bob needs no exception where the
      // ears are drawn.
      c.Fill(RoundRect(cx - rx - 12, cy - 40, cx - rx + 14, cy + 34, 14), f.hair);
      c.Fill(RoundRect(cx + rx - 14, cy - 40, cx + rx + 12, cy + 34, 14), f.hair);
      c.Fill(Rect(cx - rx, cy - 48, cx + rx, cy - 34), f.hair);
      break;
    case Hair::Cap: {
      RGBA cap = Hex("#4a3324");
      c.Fill(Union(Intersect(Ellipse({cx, cy - 44}, rx + 10, 46), Rect(0, 0, 256, cy - 40)),
                   Rect(cx - rx - 10, cy - 50, cx + rx + 10, cy - 36)),
             cap);
      c.Fill(Ellipse({cx, cy - 36}, rx + 24, 10), Shade(cap, 0.6f));
      c.Fill(Rect(cx - rx - 8, cy - 52, cx + rx + 8, cy - 44), Hex("#d9a400"));
      c.Fill(ShieldShape(cx - 12, cy - 84, cx + 12, cy - 56), Hex("#e8c040"));
      break;
    }
  }
  // Eyes, brows, nose, mouth.
  float ey = cy + 2, ex = 22 * f.faceWidth;
  for (int s = -1; s <= 1; s += 2) {
    float x = cx + float(s) * ex;
    c.Fill(Ellipse({x, ey}, 11, 6.5f), Hex("#fbfbf8"));
    c.Fill(Circle({x, ey}, 5.5f), Hex("#3b2416"));
    c.Fill(Circle({x, ey}, 2.6f), Hex("#0a0604"));
    // The glint is shifted the same way in both eyes, not mirrored, so the light seems to come
    // from one side.
    c.Fill(Circle({x + 1.8f, ey - 1.8f}, 1.4f), Hex("#ffffff"));
    c.Fill(Outline(Ellipse({x, ey}, 11, 6.5f), 1.1f), Shade(f.skin, 0.45f));
    float by = ey - 17;
    // With Hijab the hair colour belongs to the cloth, so the brows need a fixed brown; Buzz
    // shares it.
    RGBA brow =
        f.style == Hair::Hijab || f.style == Hair::Buzz ? Hex("#2a1a10") : Shade(f.hair, 1.0f);
    c.Fill(Arc({x, by + 16}, 17, f.female ? 2.0f : 3.2f, 55, 125), brow);
  }
  c.Fill(Polygon({{cx, ey + 8}, {cx - 8, ey + 30}, {cx + 8, ey + 30}}),
         WithAlpha(Shade(f.skin, 0.7f), 0.6f));
  c.Fill(Ellipse({cx, ey + 30}, 10, 4), WithAlpha(Shade(f.skin, 0.62f), 0.8f));
  RGBA lip = f.female ? Hex("#b8434f") : Shade(f.skin, 0.62f);
  c.Fill(Arc({cx, ey + 34}, 16, f.female ? 3.2f : 2.4f, 215, 325), lip);
  if (f.female) {
    c.Fill(Circle({cx - 34, ey + 26}, 10), Hex("#e0607a", 0.18f));
    c.Fill(Circle({cx + 34, ey + 26}, 10), Hex("#e0607a", 0.18f));
  }
  if (f.moustache)
    c.Fill(Union(Capsule({cx - 16, ey + 40}, {cx - 2, ey + 37}, 3.5f),
                 Capsule({cx + 16, ey + 40}, {cx + 2, ey + 37}, 3.5f)),
           f.hair);
  if (f.glasses) {
    for (int s = -1; s <= 1; s += 2)
      c.Fill(
          Outline(RoundRect(cx + float(s) * ex - 17, ey - 11, cx + float(s) * ex + 17, ey + 11, 6),
                  2),
          Hex("#1a1a1a"));
    // The bridge has a fixed length while the lenses follow the eye spacing. At faceWidth 1.06 the
    // eyes sit 23.32 from the middle and the inner lens edges 6.32, just beyond the bridge's end
    // points at 5.
    c.Fill(Capsule({cx - 5, ey - 4}, {cx + 5, ey - 4}, 1.6f), Hex("#1a1a1a"));
  }
}

// --- luggage --------------------------------------------------------------------------

const RGBA kInk = Hex("#1d1f24");

// The rim is a copy of the shape grown by w and filled with ink underneath, not a stroke. Parts
// joined with Union beforehand get one common rim, and a translucent paint lets the ink darken it,
// as on the bag in case 3.
void Outlined(Canvas& c, const Shape& s, const Paint& p, float w = 3) {
  c.Fill(Offset(s, w), kInk);
  c.Fill(s, p);
}

// Values 0 to 8 have their own case, and any other number gives the compressor, so item 9 relies
// on the default. The soft ground shadow comes first so that the object stands on it.
Canvas Item(int n) {
  Canvas c(256, 256);
  Shape ground = Ellipse({128, 226}, 92, 14);
  c.Fill(ground, Hex("#000000", 0.18f));
  switch (n) {
    case 0: {  // key on a ring
      Outlined(c, Ring({78, 86}, 34, 6),
               Linear({40, 50}, Hex("#e8ecf0"), {110, 120}, Hex("#8a939e")));
      Shape bow = Subtract(Circle({120, 118}, 30), Circle({120, 118}, 10));
      Shape blade = Union(RotRect(172, 166, 110, 20, 45, 4),
                          Union(RotRect(196, 172, 18, 14, 45), RotRect(180, 188, 18, 18, 45)));
      Outlined(c, Union(bow, blade), Linear({90, 90}, Hex("#ffe08a"), {220, 220}, Hex("#b98a1e")));
      break;
    }
    case 1: {  // shopping bag
      Shape bag = Polygon({{52, 92}, {204, 92}, {216, 218}, {40, 218}});
      // The handles are centred on the bag's top edge at y = 92 and drawn first, so the bag covers
      // their lower ends.
      Outlined(c, Union(Arc({100, 92}, 26, 5, 0, 180), Arc({156, 92}, 26, 5, 0, 180)),
               Solid(Hex("#c2611a")));
      Outlined(c, bag, Linear({0, 92}, Hex("#ff9a3c"), {0, 218}, Hex("#e2701c")));
      c.Fill(Rect(52, 92, 204, 104), Hex("#000000", 0.12f));
      c.Fill(Star({128, 156}, 30, 13, 5), Hex("#ffffff", 0.9f));
      break;
    }
    case 2: {  // wallet with a card
      Outlined(c, RotRect(150, 108, 70, 44, -12, 4),
               Linear({0, 80}, Hex("#e9eef5"), {0, 130}, Hex("#7fb0ff")));
      Shape wallet = RoundRect(40, 100, 216, 206, 16);
      Outlined(c, wallet, Linear({0, 100}, Hex("#8a5a34"), {0, 206}, Hex("#5a361c")));
      Outlined(c, RoundRect(140, 130, 222, 176, 12), Solid(Hex("#6e4426")));
      c.Fill(Circle({196, 153}, 7), Hex("#d9b45a"));
      c.Fill(Outline(RoundRect(50, 110, 206, 196, 10), 1.2f), Hex("#d9b48a", 0.8f));
      break;
    }
    case 3: {  // small zip bag of powder and some pills
      Shape bag = RoundRect(60, 60, 196, 210, 10);
      Outlined(c, bag, Solid(Hex("#dfe8ee", 0.75f)));
      c.Fill(Rect(60, 72, 196, 80), Hex("#c8102e"));
      c.Fill(
          Polygon(
              {{68, 206}, {72, 150}, {100, 130}, {140, 138}, {170, 126}, {190, 150}, {190, 206}}),
          Hex("#ffffff"));
      // The edge is drawn again because the strip and the powder have just been painted over it.
      c.Fill(Outline(bag, 1.5f), Hex("#9aa8b4"));
      for (int i = 0; i < 4; ++i)
        Outlined(c, Ellipse({182.0f + float(i % 2) * 28, 196.0f - float(i) * 10}, 14, 9),
                 Solid(Hex("#e84a8a")), 2);
      break;
    }
    case 4: {  // pistol
      Shape slide = RoundRect(36, 84, 220, 124, 6);
      Shape grip = Polygon({{132, 120}, {186, 120}, {200, 212}, {152, 216}});
      // Cutting away everything above y = 122 as well as the inner disc leaves only the lower bow
      // of the guard.
      Shape guard =
          Subtract(Circle({132, 134}, 24), Union(Circle({132, 134}, 14), Rect(0, 0, 256, 122)));
      Outlined(c, Union(Union(slide, grip), guard),
               Linear({0, 84}, Hex("#4a4f57"), {0, 216}, Hex("#16181c")));
      for (int i = 0; i < 6; ++i)
        c.Fill(Rect(176 + float(i) * 7, 90, 179 + float(i) * 7, 118), Hex("#0c0d10"));
      c.Fill(Rect(40, 88, 200, 92), Hex("#ffffff", 0.18f));
      c.Fill(Rect(28, 94, 38, 112), kInk);
      break;
    }
    case 5: {  // gym duffel bag
      Outlined(c, Arc({128, 116}, 64, 6, 10, 170), Solid(Hex("#1d1f24")));
      Shape bag = RoundRect(30, 106, 226, 206, 44);
      Outlined(c, bag, Linear({0, 106}, Hex("#3a7bff"), {0, 206}, Hex("#1a45b0")));
      c.Fill(Rect(30, 132, 226, 138), Hex("#0f2a70"));
      c.Fill(Outline(RoundRect(40, 116, 216, 196, 36), 1.5f), Hex("#ffffff", 0.35f));
      DrawText(c, "GYM", 128, 168, 34, Solid(Hex("#ffffff")), 0, true, 3);
      break;
    }
    case 6: {  // sickle: crescent blade with a wooden handle
      // The cutting disc is offset by (22, -14), about 26, which is more than the radius
      // difference of 12. It therefore breaks through the upper right rim and leaves a crescent
      // about 38 thick at the lower left.
      Shape blade = Subtract(Circle({120, 104}, 74), Circle({142, 90}, 62));
      blade = Intersect(blade, Rect(0, 0, 256, 150));
      Outlined(c, blade, Linear({60, 40}, Hex("#f0f3f6"), {160, 160}, Hex("#8a949e")));
      Outlined(c, RotRect(172, 178, 26, 86, -38, 8),
               Linear({150, 150}, Hex("#a5683a"), {200, 210}, Hex("#6a3e1e")));
      c.Fill(RotRect(150, 150, 30, 10, -38, 3), Hex("#c8c8c8"));
      break;
    }
    case 7: {  // lunch box: rice, egg, greens
      Shape box = Polygon({{36, 120}, {220, 120}, {204, 206}, {52, 206}});
      Outlined(c, Polygon({{40, 118}, {216, 118}, {236, 64}, {20, 64}}), Solid(Hex("#f4f4f0")));
      Outlined(c, box, Linear({0, 120}, Hex("#ffffff"), {0, 206}, Hex("#d9ddd8")));
      c.Fill(Ellipse({104, 120}, 56, 22), Hex("#fbfbf6"));
      c.Fill(Outline(Ellipse({104, 120}, 56, 22), 1), Hex("#d8d8d0"));
      c.Fill(Ellipse({170, 118}, 26, 18), Hex("#ffffff"));
      c.Fill(Circle({170, 118}, 10), Hex("#ffb81c"));
      c.Fill(Ellipse({146, 104}, 20, 8), Hex("#3aa040"));
      c.Fill(Ellipse({62, 110}, 14, 7), Hex("#c83a1e"));
      break;
    }
    case 8: {  // medicine bag with a cross
      Outlined(c, Arc({128, 100}, 36, 6, 0, 180), Solid(Hex("#1d1f24")));
      Shape bag = RoundRect(40, 96, 216, 210, 18);
      Outlined(c, bag, Linear({0, 96}, Hex("#ffffff"), {0, 210}, Hex("#dfe3e8")));
      c.Fill(Rect(40, 118, 216, 124), Hex("#c8102e"));
      c.Fill(Union(Rect(114, 134, 142, 196), Rect(98, 151, 158, 179)), Hex("#e0202e"));
      break;
    }
    default: {  // air compressor: tank on wheels, motor, gauge, hose
      Shape tank = RoundRect(40, 120, 200, 190, 34);
      Outlined(c, tank, Linear({0, 120}, Hex("#ff4a3a"), {0, 190}, Hex("#b01a12")));
      Outlined(c, RoundRect(70, 82, 160, 124, 8),
               Linear({0, 82}, Hex("#5a616b"), {0, 124}, Hex("#2a2e34")));
      for (int i = 0; i < 5; ++i)
        c.Fill(Rect(78 + float(i) * 16, 88, 84 + float(i) * 16, 118), Hex("#1d1f24"));
      Outlined(c, Circle({186, 96}, 20), Solid(Hex("#f4f4f0")));
      c.Fill(Capsule({186, 96}, {196, 86}, 2), Hex("#c8102e"));
      Outlined(c, Union(Circle({70, 200}, 16), Circle({172, 200}, 16)), Solid(Hex("#222428")));
      c.Fill(Arc({214, 150}, 26, 4, -90, 90), Hex("#1d1f24"));
      c.Fill(Rect(50, 132, 190, 138), Hex("#ffffff", 0.3f));
      break;
    }
  }
  return c;
}

}  // namespace

void GeneratePeople(Context& ctx) {
  // The row index becomes the number in the file name, so reordering rows changes which face each
  // driver file holds.
  const FaceSpec faces[6] = {
      {Hex("#c8102e"), Hex("#c68642"), Hex("#1a120c"), Hex("#f2f2f2"), Hair::SidePart, false, false,
       true, 1.0f},
      {Hex("#1e5bb8"), Hex("#e0ac7c"), Hex("#101010"), Hex("#2a4a7a"), Hair::Curly, false, true,
       false, 1.06f},
      {Hex("#c8102e"), Hex("#9a6238"), Hex("#222222"), Hex("#5a6b3a"), Hair::Buzz, false, false,
       false, 0.94f},
      {Hex("#1e5bb8"), Hex("#e8b894"), Hex("#7a2a4a"), Hex("#f2f2f2"), Hair::Hijab, true, false,
       false, 0.96f},
      {Hex("#c8102e"), Hex("#d09a6a"), Hex("#1a120c"), Hex("#b83a5a"), Hair::Long, true, false,
       false, 0.92f},
      {Hex("#1e5bb8"), Hex("#b07848"), Hex("#2a1a12"), Hex("#3a8a7a"), Hair::Bob, true, true, false,
       0.98f},
  };
  std::vector<Canvas> sheet;
  char name[64];
  for (int i = 0; i < 6; ++i) {
    Canvas c(256, 256);
    DrawFace(c, faces[i]);
    std::snprintf(name, sizeof name, "Textures/Drivers/driver_%d", i);
    ctx.Jpg(name, c);
    sheet.push_back(c);
  }
  {
    FaceSpec officer{Hex("#2a4a7a"), Hex("#c68642"), Hex("#1a120c"),
                     Hex("#8a6a44"), Hair::Cap,      false,
                     false,          true,           1.0f};
    Canvas big(256, 256);
    DrawFace(big, officer);
    // Only the saved icon is halved; the sheet receives the 256 pixel original, the same size as
    // its neighbours.
    Canvas small(128, 128);
    small.DrawScaled(big, 0, 0, 128, 128);
    ctx.Jpg("Images/profile_icon", small);
    sheet.push_back(big);
  }
  for (int n = 0; n < 10; ++n) {
    Canvas c = Item(n);
    std::snprintf(name, sizeof name, "Textures/Items/item_%d", n);
    // PNG keeps the transparency around the item and in its shadow, which JPEG cannot; the faces
    // can use JPEG because their backdrop fills the canvas.
    ctx.Png(name, c);
    sheet.push_back(c);
  }
  ctx.Sheet("people.png", sheet, 6, 160);
}

}  // namespace gen
