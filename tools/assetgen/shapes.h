#pragma once
// Shapes shared by several generators (icons, stickers, items).
#include "tools/assetgen/canvas.h"

namespace gen {

/// A rectangle of size w × h centred on (cx, cy), turned by `deg` degrees.
Shape RotRect(float cx, float cy, float w, float h, float deg, float radius = 0);
/// A gear: `teeth` teeth between radii r0 and r1, hole of radius `hole`.
Shape Gear(Vec2 c, float r0, float r1, int teeth, float hole);
/// Side view of a saloon car, wheels cut out, fitting the box (x0, y0)-(x1, y1).
Shape CarSide(float x0, float y0, float x1, float y1);
/// A heraldic shield inside the box.
Shape ShieldShape(float x0, float y0, float x1, float y1);
/// A lightning bolt inside the box.
Shape Bolt(float x0, float y0, float x1, float y1);
/// A person (head and shoulders) inside the box.
Shape Person(float x0, float y0, float x1, float y1);
/// Moves a shape by (dx, dy).
Shape Translate(Shape s, float dx, float dy);
/// Mirrors a shape left-right about x = axis.
Shape MirrorX(Shape s, float axis);
/// Scales a shape about (cx, cy).
Shape ScaleAbout(Shape s, float cx, float cy, float k);
/// Turns a shape about (cx, cy) by `deg` degrees.
Shape RotateAbout(Shape s, float cx, float cy, float deg);

}  // namespace gen
