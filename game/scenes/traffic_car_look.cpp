/*
 * Turns a traffic vehicle's id into its measures and its visible body. The id selects a kind,
 * which decides the measures and the mesh, and separately a paint, so vehicles of one kind differ
 * in material only. Meshes are put together from a lofted body and simple primitives, sorted into
 * numbered material slots, and BuildTrafficCarLook supplies the materials in the same slot order.
 * Meshes and materials are cached for the whole run and shared, so a change to one shows on every
 * vehicle that uses it.
 */
#include "game/scenes/traffic_car_look.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/car_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/scenes/car_body_shapes.h"
#include "game/scenes/world_kit.h"

namespace ronda {

namespace {

// Material slots of a kind's mesh, in this order.
enum Slot { kPaint, kGlass, kTrim, kHead, kTail, kExtra, kSkin };

// Civilian paints; white and silver lead, as on the country's roads.
const Color kPalette[] = {
    Color(0.92f, 0.92f, 0.9f),  Color(0.62f, 0.64f, 0.66f), Color(0.06f, 0.06f, 0.07f),
    Color(0.66f, 0.08f, 0.07f), Color(0.32f, 0.33f, 0.35f), Color(0.1f, 0.18f, 0.42f),
    Color(0.9f, 0.9f, 0.88f),   Color(0.72f, 0.64f, 0.5f),  Color(0.4f, 0.06f, 0.1f),
    Color(0.12f, 0.3f, 0.2f),   Color(0.95f, 0.75f, 0.1f),  Color(0.2f, 0.65f, 0.95f),
    Color(0.15f, 0.62f, 0.3f),  Color(0.85f, 0.35f, 0.1f)};
// These are positions in kPalette, so a colour inserted before them shifts both, along with the
// plain numbers in PaintIndex.
constexpr int kAngkotBlue = 11, kAngkotGreen = 12;
// Two minibuses, nine cars, seven trucks and buses and three motorbikes. The table in PaintIndex
// and the ranges in TrafficLookOf follow the same split and have to change together.
constexpr int kTrafficLookIds = 21;

int PaintIndex(int id) {
  static const int paints[kTrafficLookIds] = {kAngkotBlue,
                                              kAngkotGreen,  // minibuses
                                              0,
                                              1,
                                              2,
                                              3,
                                              4,
                                              5,
                                              6,
                                              7,
                                              8,  // cars
                                              10,
                                              5,
                                              0,
                                              13,
                                              3,
                                              1,
                                              9,  // trucks and buses
                                              3,
                                              2,
                                              5};  // motorbikes
  // An id outside the table gets palette entry 0, the off-white.
  return id >= 0 && id < kTrafficLookIds ? paints[id] : 0;
}

// One material per palette colour, shared by every vehicle painted in it.
std::shared_ptr<Material> PaintMaterial(int index) {
  static std::map<int, std::shared_ptr<Material>> cache;
  // Looking up a new index inserts an empty pointer, and the reference lets the next line fill it
  // in place.
  auto& m = cache[index];
  if (!m) m = WorldKit::Lit(kPalette[index], 0.55f, 0.2f);
  return m;
}

struct SharedMaterials {
  std::shared_ptr<Material> glass = WorldKit::Lit(Color(0.07f, 0.09f, 0.12f), 0.9f);
  std::shared_ptr<Material> trim = WorldKit::Lit(Color(0.06f, 0.06f, 0.07f), 0.3f);
  std::shared_ptr<Material> head =
      WorldKit::Lamp(Color(0.85f, 0.85f, 0.8f), Color(1.0f, 0.97f, 0.85f), 0.35f);
  std::shared_ptr<Material> tail =
      WorldKit::Lamp(Color(0.6f, 0.04f, 0.03f), Color(0.7f, 0.03f, 0.02f), 0.6f);
  std::shared_ptr<Material> cargo = WorldKit::Lit(Color(0.82f, 0.82f, 0.78f), 0.2f);
  std::shared_ptr<Material> metal = WorldKit::Lit(Color(0.6f, 0.62f, 0.64f), 0.6f, 0.8f);
  std::shared_ptr<Material> jacket = WorldKit::Lit(Color(0.2f, 0.26f, 0.38f), 0.15f);
  std::shared_ptr<Material> skin = WorldKit::Lit(Color(0.62f, 0.45f, 0.32f), 0.2f);
  std::shared_ptr<Material> tyre = WorldKit::Lit(Color(0.05f, 0.05f, 0.055f), 0.15f);
};

const SharedMaterials& Shared() {
  // Runs once, on first use. The night colours are set before anyone can get hold of the lamps,
  // and copying the struct out copies only the pointers.
  static const SharedMaterials m = [] {
    SharedMaterials s;
    s.head->SetColor("_NightColor", Color(1.0f, 0.93f, 0.75f));
    s.tail->SetColor("_NightColor", Color(0.9f, 0.06f, 0.03f));
    return s;
  }();
  return m;
}

Matrix4 Trs(const Vector3& p, const Quaternion& q, const Vector3& s) {
  // Read from right to left: scale, then turn, then move. The size therefore applies along the
  // part's own axes, before it is rotated.
  return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q) * glm::scale(Matrix4(1.0f), s);
}

// Adds unit primitives, placed and sized, to the slots of one mesh.
struct Parts {
  // Held by reference, so the mesh has to outlive this helper. The primitives below measure 1
  // across, which lets the callers give sizes directly in metres.
  Mesh& mesh;
  std::shared_ptr<Mesh> box = Mesh::RoundedBox({1, 1, 1}, 0.2f, 1);
  std::shared_ptr<Mesh> cube = Mesh::Box();
  std::shared_ptr<Mesh> ball = Mesh::Sphere(0.5f, 10, 7);
  std::shared_ptr<Mesh> drum = Mesh::Cylinder(0.5f, 1.0f, 14);

  void Box(Slot slot, const Vector3& at, const Vector3& size, const Quaternion& q = Quat::identity,
           bool round = true) {
    mesh.Append(round ? *box : *cube, Trs(at, q, size), Color::White(), slot);
  }
  void Ball(Slot slot, const Vector3& at, const Vector3& size) {
    mesh.Append(*ball, Trs(at, Quat::identity, size), Color::White(), slot);
  }
  // A limb or rod from a to b, `thick` across.
  void Rod(Slot slot, const Vector3& a, const Vector3& b, float thick) {
    Vector3 d = b - a;
    float len = Vec3::Magnitude(d);
    // Ends this close give no usable direction, and dividing by the length would blow up.
    if (len < 1e-4f) return;
    // The up hint must not run parallel to the rod. Within about 18 degrees of vertical (cosine
    // 0.95) forward is used in its place.
    Vector3 up = std::fabs(d.y) > 0.95f * len ? Vec3::forward : Vec3::up;
    // The extra half thickness lets the rod pass each end by a quarter of its thickness, so limbs
    // overlap at elbow and knee. A rod 0.1 thick reaches 0.025 further at both ends.
    Box(slot, (a + b) * 0.5f, {thick, thick, len + thick * 0.5f}, Quat::LookRotation(d / len, up));
  }
  // A wheel across x at `at`: the tyre, and the rim on both faces.
  void Wheel(Slot tyre, Slot rim, const Vector3& at, float radius, float width) {
    // The drum stands along y, so a quarter turn lays its axis across the vehicle. Its width is
    // therefore given as the y scale.
    Quaternion side = Quat::Euler(0, 0, 90);
    mesh.Append(*drum, Trs(at, side, {radius * 2, width, radius * 2}), Color::White(), tyre);
    // The rim is 0.01 wider than the tyre, so it shows 5 mm proud on both faces and does not share
    // a plane with them. Its radius is 65% of the tyre's.
    mesh.Append(*drum, Trs(at, side, {radius * 1.3f, width + 0.01f, radius * 1.3f}), Color::White(),
                rim);
  }
};

// BuildKindMesh handles trucks and bikes itself, so of its calls only the other looks arrive here.
BodyProfile ProfileOf(TrafficLook look) {
  switch (look) {
    case TrafficLook::Angkot:
      return BodyProfile::Van;
    case TrafficLook::Hatchback:
      return BodyProfile::Hatchback;
    case TrafficLook::Mpv:
      return BodyProfile::Suv;
    case TrafficLook::Bus:
    case TrafficLook::Truck:
      return BodyProfile::Bus;
    default:
      return BodyProfile::Sedan;
  }
}

// Bumpers, grille, mirrors and the lamps in their housings on a lofted body.
void CarFittings(Parts& p, const CarBodyShape& shape, const CarBody& b, float zOffset,
                 float lampScale) {
  const Vector3& sz = b.size;
  const float bottom = b.groundClearance, top = bottom + sz.y, halfW = sz.x * 0.5f;
  const Vector3 shift(0, 0, zOffset);
  // `nose` and `tail` find a point on the body's front or rear surface. A positive `out` leads
  // away from the body in both, which is why `tail` subtracts it.
  auto nose = [&](float x, float y, float out) {
    return CarBodySurfacePoint(shape, x, y, true) + Vector3(0, 0, out) + shift;
  };
  auto tail = [&](float x, float y, float out) {
    return CarBodySurfacePoint(shape, x, y, false) - Vector3(0, 0, out) + shift;
  };
  const float bumperY = shape.profile.front().bottom + 0.1f;
  p.Box(kTrim, nose(0, bumperY, 0.02f), {sz.x * 0.96f, 0.2f, 0.22f});
  p.Box(kTrim, tail(0, bumperY, 0.02f), {sz.x * 0.96f, 0.2f, 0.22f});
  p.Box(kTrim, nose(0, bumperY + 0.2f * lampScale, 0.0f), {sz.x * 0.4f, 0.14f, 0.06f});
  // Bodies lower than 1.63 pull their lamps down in proportion, while taller ones stop at a factor
  // of 1. The Mpv tops out at 0.3 + 1.55 = 1.85, so its headlamps sit 0.24 and its tail lamps 0.43
  // above the bumper line.
  const float scaleY = std::min(top, 1.63f) / 1.63f;
  const float lampY = bumperY + 0.24f * scaleY * lampScale;
  const float tailY = bumperY + 0.43f * scaleY * lampScale;
  const float lampX = halfW - 0.36f;
  for (float x : {-lampX, lampX}) {
    Vector3 h = nose(x, lampY, 0), t = tail(x, tailY, 0);
    // The housing is sunk 0.03 into the body and its outer face stands 0.02 out. The lamp's face
    // reaches 0.045, so it shows in front of the housing.
    p.Box(kTrim, h - Vector3(0, 0, 0.03f), {0.42f, 0.2f, 0.1f});
    p.Box(kTrim, t + Vector3(0, 0, 0.03f), {0.42f, 0.2f, 0.1f});
    p.Box(kHead, h + Vector3(0, 0, 0.025f), {0.34f, 0.14f, 0.04f});
    p.Box(kTail, t - Vector3(0, 0, 0.025f), {0.34f, 0.13f, 0.04f});
  }
  // Door mirrors just behind the windscreen's foot.
  const float mirrorZ = CarBodySurfacePoint(shape, 0, shape.beltline + 0.05f, true).z - 0.15f;
  for (float s : {-1.0f, 1.0f})
    p.Box(kTrim, Vector3(s * (halfW + 0.07f), shape.beltline + 0.06f, mirrorZ) + shift,
          {0.14f, 0.12f, 0.08f});
}

std::shared_ptr<Mesh> BuildKindMesh(TrafficLook look, const CarBody& b, bool low) {
  const Vector3& sz = b.size;
  const float halfW = sz.x * 0.5f, halfL = sz.z * 0.5f;
  std::shared_ptr<Mesh> mesh;
  // The bike ignores `low` and returns early. Its kGlass slot is given metal and its kExtra slot
  // the jacket, so rims, forks and exhaust are put in kGlass on purpose.
  if (look == TrafficLook::Bike) {
    mesh = std::make_shared<Mesh>();
    Parts p{*mesh};
    const float r = b.wheelRadius, axle = b.wheelbase * 0.5f;
    // Bike: tank, seat, tail, a small fairing with the lamp, forks, engine,
    // swing arm and exhaust.
    p.Wheel(kTrim, kGlass, {0, r, axle}, r, 0.11f);
    p.Wheel(kTrim, kGlass, {0, r, -axle}, r, 0.13f);
    p.Box(kPaint, {0, 0.8f, 0.14f}, {0.32f, 0.24f, 0.55f});
    p.Box(kTrim, {0, 0.83f, -0.28f}, {0.28f, 0.08f, 0.56f});
    p.Box(kPaint, {0, 0.8f, -0.62f}, {0.24f, 0.14f, 0.36f});
    p.Box(kPaint, {0, 0.98f, axle - 0.12f}, {0.3f, 0.28f, 0.2f});
    p.Box(kHead, {0, 0.98f, axle - 0.01f}, {0.14f, 0.1f, 0.04f});
    p.Box(kTail, {0, 0.84f, -0.81f}, {0.13f, 0.06f, 0.04f});
    p.Box(kTrim, {0, 0.48f, 0.02f}, {0.28f, 0.3f, 0.42f});
    for (float x : {-0.08f, 0.08f}) {
      p.Rod(kGlass, {x, 1.02f, axle - 0.2f}, {x, r, axle}, 0.045f);
      p.Rod(kTrim, {x, 0.45f, -0.1f}, {x, r, -axle}, 0.05f);
    }
    p.Rod(kGlass, {0.17f, 0.34f, -0.05f}, {0.2f, 0.46f, -0.85f}, 0.08f);
    p.Rod(kTrim, {-0.33f, 1.05f, axle - 0.22f}, {0.33f, 1.05f, axle - 0.22f}, 0.035f);
    // The rider: seated, leaning a little forward, hands on the grips and
    // feet on the pegs.
    const float hipY = 0.9f, hipZ = -0.26f;
    p.Box(kExtra, {0, 1.16f, -0.16f}, {0.38f, 0.52f, 0.24f},
          Quat::LookRotation(Vec3::Normalized(Vector3(0, 0.35f, 1)), Vec3::up));
    p.Ball(kTrim, {0, 1.56f, -0.02f}, {0.27f, 0.28f, 0.3f});  // helmet
    p.Box(kGlass, {0, 1.55f, 0.11f}, {0.2f, 0.08f, 0.04f});   // visor
    for (float s : {-1.0f, 1.0f}) {
      // The hand uses the same `axle - 0.22f` as the handlebar above and lies just inside its ends
      // (0.31 against 0.33). Move one and the other has to follow.
      Vector3 shoulder(s * 0.19f, 1.36f, -0.06f), elbow(s * 0.27f, 1.17f, 0.16f),
          hand(s * 0.31f, 1.06f, axle - 0.22f);
      p.Rod(kExtra, shoulder, elbow, 0.1f);
      p.Rod(kExtra, elbow, hand, 0.09f);
      p.Ball(kSkin, hand, {0.08f, 0.07f, 0.1f});
      Vector3 hip(s * 0.12f, hipY, hipZ), knee(s * 0.2f, 0.9f, 0.2f), peg(s * 0.19f, 0.38f, 0.0f);
      p.Rod(kTrim, hip, knee, 0.14f);
      p.Rod(kTrim, knee, peg, 0.11f);
      p.Box(kTrim, peg + Vector3(0, -0.02f, 0.06f), {0.09f, 0.07f, 0.22f});
    }
    p.Box(kSkin, {0, 1.42f, -0.04f}, {0.1f, 0.08f, 0.1f});  // neck
    return mesh;
  }

  const int rings = low ? 16 : 48, around = low ? 12 : 28;
  if (look == TrafficLook::Truck) {
    // A cab over the front axle on a chassis, a box behind it.
    const float cabLen = 2.1f;
    CarBody cb = b;
    cb.size = {sz.x, 1.7f, cabLen};
    cb.groundClearance = 0.95f;
    CarBodyShape cab = FittedCarBody(BodyProfile::Bus, cb, rings / 2, around, false);
    // Raised after the fitting but before BuildCarBody, as the mesh is made from these sections.
    for (auto& sec : cab.profile) sec.bottom = 1.0f;  // it sits high over the wheels
    cab.beltline = 1.7f;
    mesh = BuildCarBody(cab);
    Parts p{*mesh};
    // With a length of 7.0 the centre is at 3.5 - 1.05 = 2.45, so the cab fills z from 1.4 to 3.5.
    const float cabZ = halfL - cabLen * 0.5f;
    // The shift goes over all vertices in the mesh, so it has to come before the chassis, box and
    // lamps are added; those are already placed in vehicle space.
    Matrix4 moved = glm::translate(Matrix4(1.0f), Vector3(0, 0, cabZ));
    {
      // Move the cab forward in place.
      for (auto& v : mesh->vertices) v.position = Vector3(moved * Vector4(v.position, 1));
      // The vertices were edited directly, so the mesh has to be told.
      mesh->MarkChanged();
    }
    p.Box(kTrim, {0, 0.8f, 0}, {1.1f, 0.4f, sz.z - 0.4f}, Quat::identity, false);
    // The 0.15 is the gap behind the cab. For a length of 7.0 the box is 4.75 long and runs from
    // -3.5 to 1.25, with the cab starting at 1.4.
    const float boxLen = sz.z - cabLen - 0.15f;
    // Centred at 1.925 and 1.85 high, so it spans from 1.0, the cab's raised underside, up to
    // 2.85.
    p.Box(kExtra, {0, 1.0f + (2.85f - 1.0f) * 0.5f, -halfL + boxLen * 0.5f}, {sz.x, 1.85f, boxLen},
          Quat::identity, false);
    p.Box(kTrim, {0, 0.8f, halfL - 0.02f}, {sz.x * 0.98f, 0.32f, 0.22f});
    p.Box(kTrim, {0, 1.45f, halfL + 0.02f}, {sz.x * 0.5f, 0.3f, 0.06f});
    for (float s : {-1.0f, 1.0f}) {
      p.Box(kTrim, {s * (halfW - 0.32f), 1.15f, halfL}, {0.44f, 0.24f, 0.08f});
      p.Box(kHead, {s * (halfW - 0.32f), 1.15f, halfL + 0.04f}, {0.36f, 0.16f, 0.04f});
      p.Box(kTail, {s * (halfW - 0.25f), 0.7f, -halfL - 0.01f}, {0.28f, 0.14f, 0.04f});
      // Mudguards over the wheels.
      for (float z : {b.wheelbase * 0.5f, -b.wheelbase * 0.5f})
        p.Box(kTrim, {s * (b.track * 0.5f), b.wheelRadius * 2 + 0.08f, z},
              {0.36f, 0.06f, b.wheelRadius * 2 + 0.2f});
      p.Box(kTrim, {s * (halfW + 0.08f), 2.0f, halfL - 0.3f}, {0.06f, 0.3f, 0.14f});
    }
    p.Box(kTrim, {0, 0.7f, -halfL + 0.05f}, {sz.x * 0.9f, 0.14f, 0.1f}, Quat::identity, false);
  } else {
    CarBodyShape shape = FittedCarBody(ProfileOf(look), b, rings, around);
    mesh = BuildCarBody(shape);
    Parts p{*mesh};
    // The bus gets its lamps and grille 1.3 times as far above the bumper line.
    CarFittings(p, shape, b, 0, look == TrafficLook::Bus ? 1.3f : 1.0f);
    if (look == TrafficLook::Angkot) {
      // The roof rack of the public minibuses.
      p.Box(kTrim, {0, b.groundClearance + sz.y + 0.04f, -0.2f}, {sz.x * 0.75f, 0.06f, 1.8f});
    }
  }
  return mesh;
}

std::shared_ptr<Mesh> KindMesh(TrafficLook look, const CarBody& b) {
  static std::map<int, std::shared_ptr<Mesh>> cache;
  // The kind alone is the key, so the first body passed in shapes the mesh for all later ones.
  // This holds as long as the bodies come from TrafficCarBody, which gives equal measures to all
  // ids of a kind.
  auto& m = cache[int(look)];
  if (!m) {
    m = BuildKindMesh(look, b, false);
    m->name = "TrafficBody";
    // A bike would come out the same with `low` set, so it gets no second mesh.
    if (look != TrafficLook::Bike) {
      m->lod = BuildKindMesh(look, b, true);
      m->lodFactor = 9.0f;
    }
  }
  return m;
}

std::shared_ptr<Mesh> WheelMesh(float radius) {
  static std::map<int, std::shared_ptr<Mesh>> cache;
  // Keyed in whole millimetres, so radii that differ only by float rounding share a mesh: 0.31
  // gives 310.
  auto& m = cache[int(std::lround(radius * 1000))];
  if (!m) {
    m = std::make_shared<Mesh>();
    Parts p{*m};
    // These are plain slot numbers, not paint and glass: 0 is the tyre and 1 the rim, matching the
    // two materials set in BuildTrafficCarLook.
    p.Wheel(Slot(0), Slot(1), Vec3::zero, radius, 0.24f);
    m->name = "TrafficWheel";
  }
  return m;
}

}  // namespace

std::vector<std::shared_ptr<Material>> TrafficNightMaterials() {
  // These are the shared lamps themselves, not copies, so a change made through them reaches all
  // traffic vehicles at once.
  return {Shared().head, Shared().tail};
}

TrafficLook TrafficLookOf(int id) {
  if (id <= 1) return TrafficLook::Angkot;
  if (id <= 10) {
    const TrafficLook cars[3] = {TrafficLook::Sedan, TrafficLook::Hatchback, TrafficLook::Mpv};
    // The nine car ids cycle through the three shapes: id 7 gives (7 - 2) % 3 = 2, an Mpv.
    return cars[(id - 2) % 3];
  }
  // Ids 11 to 17 mix buses and trucks, and 13, 14 and 17 are the buses. Anything higher is a bike,
  // while ids of 1 and below, negative ones included, were taken as minibuses above.
  if (id <= 17) return id == 13 || id == 14 || id == 17 ? TrafficLook::Bus : TrafficLook::Truck;
  return TrafficLook::Bike;
}

CarBody TrafficCarBody(int id) {
  // Each case overrides only what differs from the CarBody defaults; the sedan keeps them all.
  CarBody b;
  switch (TrafficLookOf(id)) {
    case TrafficLook::Angkot:
      b.mass = 1600;
      b.size = {1.7f, 1.9f, 4.4f};
      b.wheelbase = 2.6f;
      b.track = 1.45f;
      b.centerOfMassHeight = 0.5f;
      break;
    case TrafficLook::Hatchback:
      b.mass = 1150;
      b.size = {1.72f, 1.4f, 3.95f};
      b.wheelbase = 2.45f;
      b.track = 1.48f;
      b.wheelRadius = 0.31f;
      break;
    case TrafficLook::Mpv:
      b.mass = 1500;
      b.size = {1.78f, 1.55f, 4.5f};
      b.groundClearance = 0.3f;
      b.wheelbase = 2.75f;
      b.track = 1.52f;
      b.wheelRadius = 0.34f;
      b.centerOfMassHeight = 0.48f;
      break;
    case TrafficLook::Truck:
    // Truck and bus share all measures and differ only in their mesh.
    case TrafficLook::Bus:
      b.mass = 4200;
      b.size = {2.3f, 2.5f, 7.0f};
      b.wheelbase = 4.3f;
      b.track = 1.9f;
      b.wheelRadius = 0.46f;
      b.spring = 120000;
      b.damper = 12000;
      b.centerOfMassHeight = 0.7f;
      break;
    case TrafficLook::Bike:
      b.mass = 320;
      b.size = {0.8f, 1.2f, 2.0f};
      b.wheelbase = 1.35f;
      b.track = 0.7f;
      b.wheelRadius = 0.3f;
      b.spring = 14000;
      b.damper = 1600;
      b.centerOfMassHeight = 0.3f;
      break;
    case TrafficLook::Sedan:
      break;
  }
  return b;
}

void BuildTrafficCarLook(GameObject* car, Transform* look, int id, const CarBody& body) {
  World& world = car->world();
  const SharedMaterials& m = Shared();
  TrafficLook kind = TrafficLookOf(id);
  auto mesh = KindMesh(kind, body);
  GameObject* go = world.CreateGameObject("Shell", look);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  // The order has to match the Slot enum. Slots 1 and 5 change meaning with the kind: metal and
  // jacket on a bike, glass and cargo box otherwise.
  std::vector<std::shared_ptr<Material>> mats = {PaintMaterial(PaintIndex(id)),
                                                 kind == TrafficLook::Bike ? m.metal : m.glass,
                                                 m.trim,
                                                 m.head,
                                                 m.tail,
                                                 kind == TrafficLook::Bike ? m.jacket : m.cargo,
                                                 m.skin};
  // Cuts the list down to the slots that the mesh has; the skin, for one, is used by the bike's
  // rider alone.
  mats.resize(size_t(mesh->subMeshCount()));
  r->SetSharedMaterials(std::move(mats));
  BlobShadow::Add(car, {body.size.x * 1.5f, body.size.z * 1.2f}, 0.8f);
  // The bike's wheels are already part of its body mesh.
  if (kind == TrafficLook::Bike) return;
  auto wheel = WheelMesh(body.wheelRadius);
  // The tyres hang under the car's own wheel nodes, so they move with them. A wheel whose node is
  // not found is left without a tyre.
  for (int i = 0; i < 4; ++i)
    if (Transform* w = car->transform().Find(std::string(kCarWheelNames[i]) + "/" +
                                             kCarWheelNames[i] + "_Mesh")) {
      GameObject* t = world.CreateGameObject("Tyre", w);
      auto* wr = t->AddComponent<MeshRenderer>();
      wr->SetMesh(wheel);
      wr->SetSharedMaterials({m.tyre, m.metal});
      wr->SetShadowCastingMode(ShadowCasting::Off);
    }
}

}  // namespace ronda
