/*
 * Builds police cars and motorbikes entirely in code from one table of specs. A row's index is the
 * key to everything: it gives the template name, the spec and, through the shape, the choice
 * between the car builder and the motorbike builder. Both builders assemble meshes, lamps,
 * cameras, sounds and anchor points with the same small helpers, then pass the finished renderers
 * to one effects component that switches lights, glass and livery. The common sound clips, the
 * dial faces and the light-bar texture are made on first use and shared between vehicles, while
 * liveries and lamp materials are made per vehicle.
 */
#include "game/scenes/vehicle_templates.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/kits/engine_sound/engine_sound.h"
#include "engine/kits/vehicle/vehicle_audio.h"
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/car_body.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/projector.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/scenes/car_body_shapes.h"
#include "game/scenes/scene_kit.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/dashboard_dials.h"
#include "game/vehicles/engine_sound_bridges.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_stats.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "game/world/lens_flare_adjustment.h"
#include "game/world/manual_camera_renderer.h"

namespace ronda {

namespace {

using S = VehicleShape;
// These paints serve the table but also some fixed parts: yellow for the livery's blocks, orange
// for the signal flares, silver for the rims, black for seats and wiper arms. Changing one
// recolours those parts too.
constexpr Color kWhite{0.95f, 0.95f, 0.95f};
constexpr Color kBlue{0.12f, 0.25f, 0.62f};
constexpr Color kNavy{0.08f, 0.12f, 0.3f};
constexpr Color kBlack{0.08f, 0.08f, 0.09f};
constexpr Color kYellow{0.95f, 0.8f, 0.1f};
constexpr Color kSilver{0.7f, 0.72f, 0.75f};
constexpr Color kOrange{0.95f, 0.45f, 0.1f};
constexpr Color kGreen{0.1f, 0.55f, 0.3f};

// In the vehicle table's order. Cars: top speed, torque scale, brake force per
// wheel, gear-up rate. Motorbikes: top speed, bikePower, brakePower, shiftPower.
const VehicleTemplateSpec kSpecs[kVehicleTemplateCount] = {
    {"Patroli Sedan", S::Sedan, 200, 1.0f, 7800, 13, kWhite, kBlue},
    {"Patroli Hatchback", S::Van, 180, 0.85f, 7000, 11, kWhite, kBlue},
    {"Patroli MPV", S::Van, 175, 0.95f, 7200, 10, kSilver, kBlue},
    {"Patroli SUV", S::Suv, 185, 1.15f, 8200, 12, kWhite, kNavy},
    {"Patwal Sedan Sport", S::Sedan, 230, 1.3f, 8800, 16, kBlack, kYellow},
    {"Motor Patroli 110", S::LightBike, 110, 90, 6000, 110, kWhite, kBlue},
    {"Motor Patroli 150", S::LightBike, 125, 110, 7000, 140, kWhite, kBlue},
    {"Motor Patwal 250", S::HeavyBike, 150, 120, 8000, 150, kWhite, kNavy},
    {"Motor Trail Polisi", S::LightBike, 130, 115, 7500, 150, kWhite, kOrange},
    {"Motor Patwal 500", S::HeavyBike, 170, 150, 9000, 190, kWhite, kBlue},
    {"Patroli Double Cabin", S::Suv, 175, 1.1f, 7800, 11, kWhite, kBlue},
    {"Patroli Jip 4x4", S::Suv, 165, 1.05f, 7600, 10, kGreen, kWhite},
    {"Mobil Derek Polisi", S::Suv, 150, 1.2f, 8200, 9, kYellow, kBlack},
    {"Patroli Minibus", S::Van, 160, 1.0f, 7400, 9, kWhite, kNavy},
    {"Sedan Reserse", S::Sedan, 210, 1.1f, 8200, 14, kBlack, kSilver},
    {"Patroli Sedan Listrik", S::Sedan, 190, 1.2f, 8000, 17, kWhite, kGreen},
    {"Patwal SUV Premium", S::Suv, 210, 1.35f, 8800, 14, kBlack, kWhite},
    {"Mobil Taktis", S::Suv, 170, 1.45f, 9000, 10, kNavy, kYellow},
    {"Patroli Jalan Tol", S::Sedan, 220, 1.25f, 8600, 15, kWhite, kOrange},
    {"Sedan Patwal Eksekutif", S::Sedan, 225, 1.3f, 8800, 15, kNavy, kSilver},
    {"Motor Skuter Patroli", S::LightBike, 100, 80, 5500, 100, kWhite, kBlue},
    {"Motor Sport Polisi 650", S::HeavyBike, 200, 170, 10000, 220, kBlue, kWhite},
    {"Motor Touring Patwal", S::HeavyBike, 185, 160, 10500, 200, kWhite, kNavy},
    {"Motor Listrik Patroli", S::LightBike, 120, 120, 7000, 160, kWhite, kGreen},
    {"Motor Patwal 1000", S::HeavyBike, 220, 200, 12000, 260, kBlack, kYellow},
    {"Interceptor Sport", S::Sedan, 250, 1.55f, 9400, 18, kBlue, kWhite},
    {"Kendaraan Komando", S::Van, 170, 1.2f, 8400, 10, kNavy, kWhite},
    {"Patroli Supercar", S::Sedan, 280, 1.9f, 9800, 20, kWhite, kBlue},
    {"Mobil Pengurai Massa", S::Suv, 140, 1.5f, 9000, 8, kNavy, kOrange},
    {"Interceptor Kombes", S::Sedan, 265, 1.75f, 9800, 19, kBlack, kBlue},
};

// --- sounds -------------------------------------------------------------------------

float Square(float phase) { return std::sin(phase) >= 0 ? 0.35f : -0.35f; }
// Hashes the sample number at 22050 Hz, so a given t gives the same value on each run. The low 16
// bits map to -1 up to just under 1; t = 0 hashes to 0 and gives -1. t must not be negative, since
// it is converted to an unsigned number.
float Noise(float t) {
  uint32_t n = uint32_t(t * 22050.0f) * 2654435761u;
  n ^= n >> 13;
  n *= 1274126177u;
  return float(n & 0xFFFF) / 32768.0f - 1.0f;
}
// One full turn in radians: kTau * f * t is the phase of a tone of f hertz after t seconds.
constexpr float kTau = 6.2831853f;

// Clips used by cars and motorbikes alike. The bike also borrows the door clip for its crash and
// the wind clip for its nitro, so a change to either is heard there as well.
struct CarSounds {
  AudioClipPtr sein, horn, starter, wiper, door, reverse, skid, wind;
  std::vector<AudioClipPtr> sirens;
};

// The clips are made inside a function-local static, so the work is done once, on the first call,
// and the returned reference stays valid from then on. Each formula below takes the time in
// seconds and returns the sample.
const CarSounds& Sounds() {
  static CarSounds s = [] {
    CarSounds c;
    // A 2200 Hz click fills the first 0.02 s, which is 44 whole cycles, so it ends near zero
    // without a pop; the rest of the 0.4 s is silence.
    c.sein = PackagedClip("car_sein_tick", 0.4f, [](float t) {
      return t < 0.02f ? std::sin(kTau * 2200 * t) * 0.6f : 0.0f;
    });
    // Each square tone is ±0.35, so half their sum also peaks at 0.35. The horn loops, and both
    // 420 Hz and 500 Hz fit whole cycles into the 1 s clip, which keeps the seam in phase.
    c.horn = PackagedClip("car_horn", 1.0f, [](float t) {
      return 0.5f * (Square(kTau * 420 * t) + Square(kTau * 500 * t));
    });
    // The phase grows as (18 + 10t)t, so the pitch heard is its slope, 18 + 20t: from 18 Hz up to
    // 42 Hz at 1.2 s. The last factor drops below 1 after 0.95 s and fades the end to zero.
    c.starter = PackagedClip("car_starter", 1.2f, [](float t) {
      return 0.4f * std::sin(kTau * (18 + 10 * t) * t) * (0.6f + 0.4f * Noise(t)) *
             std::min(1.0f, (1.2f - t) * 4);
    });
    // One cycle of 0.8333 Hz takes 1.2 s, and the absolute value turns it into two swells with
    // silence at 0, 0.6 and 1.2 s. That is WiperSweep's default period, so the quiet moments match
    // the ends of the arm's stroke.
    c.wiper = PackagedClip("car_wiper", 1.2f, [](float t) {
      return 0.15f * Noise(t) * std::fabs(std::sin(kTau * 0.8333f * t));
    });
    // The decay is quick: after 0.1 s the noise is down to 0.7 × e^-2.5, about 0.06, so the thud
    // is over well before the clip ends.
    c.door =
        PackagedClip("car_door", 0.3f, [](float t) { return 0.7f * Noise(t) * std::exp(-t * 25); });
    // Half a second of tone and half of silence, so looping the clip gives one beep a second.
    c.reverse = PackagedClip("car_reverse_beep", 1.0f, [](float t) {
      return t < 0.5f ? std::sin(kTau * 1000 * t) * 0.4f : 0.0f;
    });
    // The 900 Hz ripple moves the noise level between 0.4 and 1.0 of its peak, which gives the
    // hiss a hint of pitch.
    c.skid = PackagedClip("car_skid", 1.0f, [](float t) {
      return 0.3f * Noise(t) * (0.7f + 0.3f * std::sin(kTau * 900 * t));
    });
    // The slow swell runs at 0.5 Hz, exactly one cycle in the 2 s clip, so its level meets itself
    // when the wind loops.
    c.wind = PackagedClip("car_wind", 2.0f, [](float t) {
      return 0.2f * Noise(t) * (0.8f + 0.2f * std::sin(kTau * 0.5f * t));
    });
    // Both builders read entry 0 as the starting clip of their automatic and manual sirens, so
    // this list must not be left empty.
    for (int i = 0; i < 6; ++i) c.sirens.push_back(BuiltInSiren(i));
    return c;
  }();
  return s;
}

// Puts one sound on a child object of its own, so it follows the vehicle and can be switched
// without touching the others. The returned pointer is only a handle: the component belongs to the
// created object. A volume of 0 is used for loops that run silent until something raises them.
AudioSource* Source(GameObject* parent, const std::string& name, AudioClipPtr clip, bool loop,
                    bool playWhileEnabled, float volume = 1.0f) {
  GameObject* go = parent->world().CreateGameObject(name, &parent->transform());
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(std::move(clip));
  s->SetLoop(loop);
  s->SetVolume(volume);
  s->SetSpatialBlend(1.0f);
  s->SetMinDistance(3.0f);
  s->SetMaxDistance(150.0f);
  s->SetOutputGroup("SFX");
  // Sources that sound while enabled (horn, sirens, beeper) start disabled;
  // the others are played on demand.
  s->SetPlayOnAwake(playWhileEnabled);
  if (playWhileEnabled) s->SetEnabled(false);
  return s;
}

// --- looks ----------------------------------------------------------------------------

std::shared_ptr<Material> Mat(const Color& c, const char* shader = "Standard") {
  // A caller that keeps the result can give one material to several parts, as the tyres do, and a
  // later property change then shows on those parts together.
  auto m = Material::Create(shader);
  m->SetColor(Material::kColor, c);
  return m;
}

// A lamp: coloured glass glowing in its own colour ("_EmissionColor" ×
// "_Color") at "_Emission" × "_Intensity". The lights write "_Emission" 1 for
// a lamp that is off and 5 for one that is on; at this intensity that is a dim
// glass and a lamp at its full colour (any brighter washes red and amber out
// towards white).
constexpr float kLampIntensity = 0.2f;
// Saturated, because the screen's tone curve pales bright colours.
constexpr Color kBrakeRed{1.0f, 0.05f, 0.03f};
constexpr Color kSignalAmber{1.0f, 0.46f, 0.0f};

// Starts the lamp in its off state. With kLampIntensity the glow is 1 × 0.2 = 0.2 of the lamp's
// colour when off and 5 × 0.2 = 1.0 when lit. An intensity of 0, as the headlamps pass, cancels
// the glow whatever the emission, leaving the plain glass colour.
std::shared_ptr<Material> LampMat(const Color& c, float intensity) {
  auto m = Mat(c);
  m->SetColor(Material::kEmissionColor, Color::White());
  m->SetFloat(Material::kEmission, 1);
  m->SetFloat(Material::kIntensity, intensity);
  return m;
}

// The order of mats is the mesh's material slot order. Code that later swaps a livery or a window
// finds it by that slot number, so reordering a list here means changing the matching index in
// AddVisualEffects or its caller.
MeshRenderer* Part(GameObject* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                   std::vector<std::shared_ptr<Material>> mats, const Vector3& pos,
                   const Vector3& euler = Vec3::zero) {
  GameObject* go = parent->world().CreateGameObject(name, &parent->transform());
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalEulerAngles(euler);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterials(std::move(mats));
  return r;
}

// An empty child used as a pivot, a holder or an anchor. Position and angles are relative to the
// parent, so the choice of parent decides what the point moves with.
GameObject* Point(GameObject* parent, const std::string& name, const Vector3& pos,
                  const Vector3& euler = Vec3::zero) {
  GameObject* go = parent->world().CreateGameObject(name, &parent->transform());
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalEulerAngles(euler);
  return go;
}

// The default livery: the paint with a stripe along the sides and "POLISI" blocks.
std::shared_ptr<Texture> Livery(const VehicleTemplateSpec& spec) {
  // Starts from a sheet of the body colour; the loop then paints over it, so the untouched rows
  // keep the paint.
  auto tex = Texture::Create(64, 64, spec.body);
  for (int x = 0; x < 64; ++x) {
    for (int y = 26; y < 38; ++y) tex->SetPixel(x, y, spec.stripe);
    // x / 4 is even for x = 0–3, 8–11, 16–19 and so on, which gives eight blocks of 4 pixels with
    // equal gaps, in the rows next to the stripe.
    if ((x / 4) % 2 == 0)
      for (int y = 22; y < 26; ++y) tex->SetPixel(x, y, kYellow);
  }
  // The name tells the liveries of different specs apart, for example livery_Patroli SUV.
  tex->SetName(std::string("livery_") + spec.name);
  tex->Apply();
  return tex;
}

// A dial face: dark with a light rim and ticks on the 240 degrees the needle
// sweeps; the rev counter's last quarter is red.
std::shared_ptr<Material> DialMaterial(bool revs) {
  // One cached material per dial kind. m is a reference into this array, so the assignment near
  // the end fills the cache, and later calls return at once. Vehicles share the result: changing a
  // property on it changes that dial in every car.
  static std::shared_ptr<Material> mats[2];
  auto& m = mats[revs ? 1 : 0];
  if (m) return m;
  const int n = 128;
  auto tex = Texture::Create(n, n, Color(0, 0, 0, 0));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Maps pixel centres to -1..1 across the face, so column 0 of 128 becomes about -0.992. The
      // half pixel keeps the circle centred.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1,
            r = std::sqrt(dx * dx + dy * dy);
      // Pixels outside the circle keep the clear fill colour, which makes the square quad look
      // round under the transparent shader.
      if (r > 1) continue;
      Color c(0.04f, 0.045f, 0.05f, 1);
      if (r > 0.92f) c = Color(0.75f, 0.76f, 0.78f, 1);
      // Angle clockwise from straight up, -120..120 on the scale.
      float a = std::atan2(dx, dy) * 180.0f / 3.14159265f;
      // The angle comes from atan2(dx, dy) with the arguments swapped, so that 0 is straight up
      // and clockwise is positive. The limit is 121 rather than 120 degrees to leave the end ticks
      // some width.
      if (r > 0.7f && r < 0.88f && std::fabs(a) <= 121.0f) {
        // Main ticks fall every 24 degrees, ten steps over the 240. Testing both ends of the
        // remainder lets a tick straddle its angle: at a = -1 the remainder is 23, at a = 1 it is
        // 1, and both belong to the tick at the top.
        float step = std::fmod(a + 120.0f, 24.0f);
        bool tick = step < 2.2f || step > 21.8f;
        // Small ticks come every 12 degrees and start further out, at r 0.78 instead of 0.7, so
        // they look shorter. Every second one falls on a main tick and disappears into it.
        bool minor = std::fmod(a + 120.0f, 12.0f) < 1.5f && r > 0.78f;
        if (tick || minor)
          c = (revs && a > 60.0f) ? Color(0.95f, 0.15f, 0.1f, 1) : Color(0.95f, 0.95f, 0.92f, 1);
      }
      tex->SetPixel(x, y, c);
    }
  // Clamping stops texture filtering at the rim from picking up pixels from the opposite edge.
  tex->SetWrapMode(TextureWrapMode::Clamp);
  tex->Apply();
  m = Mat(Color::White(), "Unlit/Transparent");
  m->SetTexture(Material::kMainTex, tex);
  return m;
}

// The light bar's strip: 16 frames side by side, each lighting a different
// mix of the bar's red (left) and blue (right) halves.
std::shared_ptr<Texture> LightBarStrip() {
  // Built once and shared by the vehicles. The texture is 256 by 8 pixels; a material scaled to a
  // sixteenth in width shows one 16-pixel frame, and an offset of f / 16 selects frame f.
  static std::shared_ptr<Texture> strip = [] {
    const int frameW = 16, h = 8;
    auto tex = Texture::Create(frameW * 16, h, Color(0.15f, 0.15f, 0.18f));
    for (int f = 0; f < 16; ++f) {
      // Frames 0 to 3 alternate, with red on the even ones and blue on the odd ones. Frame 12
      // lights red alone, and frames 13 to 15 light both halves.
      bool left = (f % 2 == 0) || f >= 12;
      bool right = (f % 2 == 1) || f >= 14;
      int lit = f % 4;
      for (int x = 0; x < frameW; ++x) {
        bool leftHalf = x < frameW / 2;
        bool on = leftHalf ? left : right;
        // Frames 4 to 11 ignore the halves and light one 4-pixel segment: frame 5 has lit = 1, so
        // x = 4–7 glows red, and frame 6 has lit = 2, so x = 8–11 glows blue.
        if (f >= 4 && f < 12) on = (x / 4) == lit;  // running segments
        if (!on) continue;
        Color c = leftHalf ? Color(1, 0.1f, 0.1f) : Color(0.1f, 0.3f, 1);
        // The first and last rows stay dark, which leaves a thin frame around the lit part.
        for (int y = 1; y < h - 1; ++y) tex->SetPixel(f * frameW + x, y, c);
      }
    }
    tex->SetName("lightbar_strip");
    // Point filtering keeps colours from bleeding in from the neighbouring frame at a frame's
    // edges.
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    return tex;
  }();
  return strip;
}

// Which lamps' flares dim by the camera's distance and angle.
enum class FlareUse { Plain, Front, Back, Siren };

// A lamp group of `count` lamps mirrored left and right, with a flare each.
MaterialSetup LampGroup(GameObject* parent, const std::string& name,
                        const std::vector<Vector3>& where, const Vector3& size, const Color& c,
                        float intensity, const Color& flare, FlareUse use = FlareUse::Plain) {
  // The renderers and indexes lists run in parallel: entry i of one names a renderer, and entry i
  // of the other names its material slot. They must grow or be replaced together.
  MaterialSetup g;
  // Headlamps are seen from ahead: their holder faces backwards, towards a
  // camera in front (the lamps keep their places).
  const bool front = use == FlareUse::Front;
  GameObject* holder = Point(parent, name, Vec3::zero, front ? Vector3(0, 180, 0) : Vec3::zero);
  VehicleFlareSet* flares = nullptr;
  // Plain groups, the turn signals, get the simple flare set. The other uses get the adjusting
  // one, told by a flag which kind of lamp it serves. Either way flares points at a
  // VehicleFlareSet, so the loop below fills both alike.
  if (use == FlareUse::Plain) {
    flares = holder->AddComponent<VehicleFlareSet>();
  } else {
    auto* adjust = holder->AddComponent<LensFlareAdjustment>();
    adjust->useFrontlight = use == FlareUse::Front;
    adjust->useBacklight = use == FlareUse::Back;
    adjust->useSirinelight = use == FlareUse::Siren;
    flares = adjust;
  }
  // The lamps of a group share this mesh, but LampMat runs once per lamp, so each has a material
  // of its own.
  auto mesh = Mesh::Box(size);
  int k = 0;
  for (const Vector3& p : where) {
    // A half turn about y maps (x, y, z) to (-x, y, -z), so negating x and z first puts the lamp
    // back where it was asked for: (-0.5, 0.8, 2.2) is stored as (0.5, 0.8, -2.2). The side test
    // below must use p, because local has left and right exchanged.
    const Vector3 local = front ? Vector3(-p.x, p.y, -p.z) : p;
    MeshRenderer* r =
        Part(holder, name + std::to_string(k++), mesh, {LampMat(c, intensity)}, local);
    g.renderers.push_back(r);
    g.indexes.push_back(0);
    auto* lf = r->gameObject().AddComponent<LensFlare>();
    lf->SetColor(flare);
    lf->SetBrightness(0.6f);
    // Flares start dark, and switching them on is left to the code that receives the set.
    lf->SetEnabled(false);
    // A flare goes into the full list and into one side's list. A lamp at x = 0, like the single
    // brake lamp of a bike, counts as right.
    flares->lensFlares.push_back(lf);
    (p.x < 0 ? flares->leftFlares : flares->rightFlares).push_back(lf);
  }
  g.flareAdjustment = flares;
  return g;
}

// A wiper arm that sweeps about its pivot while the wipers run.
class WiperSweep : public Component, public IWiperArm {
 public:
  // Amplitude is the full stroke in degrees, and period is the time in seconds for one sweep out
  // and back.
  float amplitude = 70, period = 1.2f;
  // Raises a flag and nothing more, so repeated calls while the arm is moving do not restart the
  // stroke.
  void RotateWiper() override { running_ = true; }
  // Clearing the time as well as the flag makes the next start begin from rest; otherwise the arm
  // would jump to the point where it had stopped.
  void StopWiper() override {
    running_ = false;
    t_ = 0;
    transform().SetLocalRotation(rest_);
  }

 protected:
  // Remembers the angle the builder gave the pivot. The sweep is added to it, so Awake has to come
  // after the pivot has been placed.
  void Awake() override { rest_ = transform().localRotation(); }
  void Update() override {
    if (!running_) return;
    t_ += Time::deltaTime();
    // A raised cosine: 0 degrees at t = 0, 35 at 0.3 s, 70 at 0.6 s and 0 again at 1.2 s. The arm
    // slows down at both ends instead of reversing abruptly.
    float a = amplitude * 0.5f * (1 - std::cos(kTau * t_ / period));
    // Built from rest_ each frame, not from the current rotation, so rounding errors do not add
    // up.
    transform().SetLocalRotation(rest_ * Quat::AngleAxis(a, Vec3::forward));
  }

 private:
  bool running_ = false;
  float t_ = 0;
  Quaternion rest_ = Quat::identity;
};

// Parts every vehicle shares: the engine-sound object, markers, views.
GameObject* EngineSoundObject(GameObject* root, bool bike) {
  // The sound sits ahead of the middle on cars and at the middle on bikes.
  GameObject* es = Point(root, "EngineSound", {0, 0.5f, bike ? 0.0f : 1.2f});
  auto* cam = es->AddComponent<MSK_Camera_RES>();
  GameObject* outside = Point(es, "ExteriorRES", Vec3::zero);
  GameObject* helmet = Point(es, "HelmetRES", Vec3::zero);
  // Both listening variants, outside and helmet, are made in one pass and differ only in their
  // variant setting. Bikes and cars use different sound components, each paired with its own
  // bridge, so a change to one pair does not reach the other.
  for (GameObject* g : {outside, helmet}) {
    bool cabin = g == helmet;
    if (bike) {
      auto* res = g->AddComponent<EngineSoundLite>();
      res->variant =
          cabin ? EngineSoundSynth::Variant::Helmet : EngineSoundSynth::Variant::Exterior;
      g->AddComponent<MSKToRES_Mobile>();
    } else {
      auto* res = g->AddComponent<EngineSound>();
      res->variant =
          cabin ? EngineSoundSynth::Variant::Helmet : EngineSoundSynth::Variant::Exterior;
      g->AddComponent<OrvikToRes>();
    }
  }
  // The camera component holds both objects.
  cam->exteriorRES = outside;
  cam->helmetRES = helmet;
  es->SetActive(false);  // on while occupied with the engine running
  return es;
}

// The two plates take the same place above the roof, so they would overlap if both were visible;
// one has to be hidden when the marker is switched on.
Transform* TeamMarker(GameObject* root, float height) {
  GameObject* ind = Point(root, "Indicator", {0, height, 0});
  auto mesh = Mesh::Box({0.5f, 0.5f, 0.05f});
  Part(ind, "PoliceMarker", mesh, {Mat(Color(0.1f, 0.4f, 1), "Unlit")}, Vec3::zero);
  Part(ind, "BadGuyMarker", mesh, {Mat(Color(1, 0.15f, 0.1f), "Unlit")}, Vec3::zero);
  ind->SetActive(false);
  return &ind->transform();
}

// The box is a trigger, so it reports contact without blocking anyone. It is added to the root
// itself, and the centre is therefore in the vehicle's own space.
void DoorArea(GameObject* root, const Vector3& centre, const Vector3& size) {
  auto* area = root->AddComponent<BoxCollider>();
  area->SetIsTrigger(true);
  area->SetCenter(centre);
  area->SetSize(size);
}

// --- cars -----------------------------------------------------------------------------

CarBody ShapeBody(VehicleShape shape) {
  CarBody b;  // the sedan: the kit's own tuning
  // Fields a branch does not set keep the kit's values, so a change to those defaults reaches
  // these shapes too. The van, for instance, leaves ground clearance, spring and damper alone.
  if (shape == S::Van) {
    b.mass = 1650;
    b.size = {1.85f, 1.75f, 4.5f};
    b.wheelbase = 2.75f;
    b.track = 1.58f;
    b.wheelRadius = 0.34f;
    b.centerOfMassHeight = 0.5f;
    b.frontDrive = true;
    b.rearDrive = false;
  } else if (shape == S::Suv) {
    b.mass = 1950;
    b.size = {1.95f, 1.7f, 4.8f};
    b.groundClearance = 0.38f;
    b.wheelbase = 2.85f;
    b.track = 1.66f;
    b.wheelRadius = 0.38f;
    b.suspensionDistance = 0.28f;
    b.spring = 48000;
    b.damper = 5200;
    b.centerOfMassHeight = 0.55f;
    b.frontDrive = true;  // four-wheel drive
  }
  return b;
}

// What the lights code switches on a vehicle, the same for both shapes.
struct LampRenderers {
  // Both builders fill this struct by position: brakes, heads, left, right, bar, glass, mirror,
  // body. Two entries of the same type put in the wrong order still compile and cross the wires,
  // so keep the calls in step with this order.
  MaterialSetup brakes, heads, left, right, bar;
  Renderer* glass;  // cabin or fairing; its material 2 is the window
  Renderer* mirror;
  Renderer* body;  // shell or tank, carrying the livery with the glass
};

// windowSlot is the material slot of the glass on r.glass: 1 on a car, whose shell carries livery
// and glass, and 2 on a bike, whose fairing has a black layer between them.
VehicleVisualEffects* AddVisualEffects(GameObject* vehicle, bool motorbike, int index,
                                       const LampRenderers& r, int windowSlot = 2) {
  auto* vfx = vehicle->AddComponent<VehicleVisualEffects>();
  vfx->isMotorbike = motorbike;
  vfx->vehicleIndex = index;
  vfx->windowRenderer.renderers = {r.glass};
  vfx->windowRenderer.indexes = {windowSlot};
  vfx->brakeRenderer = r.brakes;
  vfx->nightRenderer = r.heads;
  vfx->seinLeftRenderer = r.left;
  vfx->seinRightRenderer = r.right;
  vfx->sirineRenderer = r.bar;
  vfx->spionRenderer.renderers = {r.mirror};
  vfx->spionRenderer.indexes = {0};
  vfx->bodyRenderer.renderers = {r.body};
  vfx->bodyRenderer.indexes = {0};
  vfx->liveryRenderers = {r.body};
  // A car passes its shell as both glass and body, and the test keeps it from being listed twice.
  // A bike's fairing is a separate part with the livery in its slot 0, so it is added.
  if (r.glass != r.body) vfx->liveryRenderers.push_back(r.glass);
  return vfx;
}

// The body's side profile for a shape, sized to the kit's collider box.
CarBodyShape BodyShape(const CarBody& b, VehicleShape shape) {
  // A shape that is neither van nor SUV gets the sedan profile.
  return FittedCarBody(shape == S::Van   ? BodyProfile::Van
                       : shape == S::Suv ? BodyProfile::Suv
                                         : BodyProfile::Sedan,
                       b);
}

GameObject* BuildCar(World& world, int index, const VehicleTemplateSpec& spec, const Vector3& pos,
                     const Quaternion& rot) {
  CarBody body = ShapeBody(spec.shape);
  // The scope object lives until the function returns, so it covers the creation of every part and
  // component below.
  World::BuildScope scope(world);
  GameObject* car = BuildKitCar(world, body, VehicleTemplateName(index), pos, rot);
  car->SetTag("PlayerCar");
  auto* ctrl = car->GetComponent<VehicleController>();
  // The table is in km/h and the controller in metres per second: 200 becomes about 55.6.
  ctrl->maxSpeedForward = spec.topSpeedKmh / 3.6f;
  ctrl->maxBrakeForce = spec.brake;
  // Scaling by mass keeps the power column comparable between light and heavy cars. An SUV of 1950
  // kg with power 1.15 gets 1.15 × 1950 / 1450, about 1.55 times the curve. The loop changes this
  // car's own torque points in place.
  for (TorquePoint& p : ctrl->torqueCurve) p.torque *= spec.power * body.mass / 1450.0f;
  ctrl->antiRoll = 9000.0f * body.mass / 1450.0f;
  // A shorter final drive trades speed per engine turn for more pull at the wheels.
  if (spec.shape == S::Suv) ctrl->finalDriveRatio = 4.3f;

  const Vector3& sz = body.size;
  // The car's origin is on the ground, so these are heights above the road. An SUV runs from 0.38
  // to 0.38 + 1.7 = 2.08.
  const float bottom = body.groundClearance;
  const float top = bottom + sz.y;
  const float halfW = sz.x * 0.5f, halfL = sz.z * 0.5f;

  // Body: one lofted shell, painted with the livery by side, with a
  // glasshouse (windows with the pillars between them in paint).
  GameObject* look = Point(car, "Body", Vec3::zero);
  // White leaves the livery texture's colours unchanged, since the shader multiplies the two.
  auto livery = Mat(Color::White());
  livery->SetTexture(Material::kMainTex, Livery(spec));
  livery->SetFloat(Material::kGlossiness, 0.55f);
  const CarBodyShape shape = BodyShape(body, spec.shape);
  auto glass = Mat(Color(0.08f, 0.1f, 0.13f, 0.92f), "Standard/Transparent");
  glass->SetFloat(Material::kGlossiness, 0.9f);
  // Livery is slot 0 and glass is slot 1; the effects set up further down rely on both numbers.
  MeshRenderer* shell = Part(look, "Shell", BuildCarBody(shape), {livery, glass}, Vec3::zero);
  BlobShadow::Add(car, {sz.x * 1.7f, sz.z * 1.3f}, 0.85f);
  MeshRenderer* cabin = shell;  // the windows are the shell's second slot
  auto trim = Mat(Color(0.06f, 0.06f, 0.07f));
  trim->SetFloat(Material::kGlossiness, 0.3f);
  // Finds the shell's surface at (x, y) and moves out along z from there, so bumpers and lamps
  // follow the curve of each body shape without a fixed depth for every one.
  auto nose = [&](float x, float y, float out) {
    return CarBodySurfacePoint(shape, x, y, true) + Vector3(0, 0, out);
  };
  auto tail = [&](float x, float y, float out) {
    return CarBodySurfacePoint(shape, x, y, false) - Vector3(0, 0, out);
  };
  // Bumpers across nose and tail, and a grille.
  const float bumperY = bottom + 0.12f;
  auto bumper = Mesh::RoundedBox({sz.x * 0.96f, 0.2f, 0.22f}, 0.08f, 2);
  Part(look, "BumperFront", bumper, {trim}, nose(0, bumperY, 0.02f));
  Part(look, "BumperRear", bumper, {trim}, tail(0, bumperY, 0.02f));
  Part(look, "Grille", Mesh::RoundedBox({sz.x * 0.4f, 0.14f, 0.06f}, 0.03f, 2), {trim},
       nose(0, bottom + sz.y * 0.3f, 0.0f));

  // Wheels: tyre, rim and hub, sitting in the arches.
  auto tyre = Mesh::Cylinder(body.wheelRadius, 0.24f, 20);
  auto rimMesh = Mesh::Cylinder(body.wheelRadius * 0.62f, 0.25f, 16);
  auto tyreMat = Mat(Color(0.05f, 0.05f, 0.055f));
  auto rimMat = Mat(kSilver);
  rimMat->SetFloat(Material::kGlossiness, 0.6f);
  rimMat->SetFloat(Material::kMetallic, 0.8f);
  for (int i = 0; i < 4; ++i) {
    // The kit names its wheel meshes by path, a wheel name followed by the same name with _Mesh.
    // The tyre and rim hang on that node, so they go wherever it goes.
    Transform* meshT =
        car->transform().Find(std::string(kCarWheelNames[i]) + "/" + kCarWheelNames[i] + "_Mesh");
    // A wheel the kit did not provide is passed over and simply gets no tyre or rim.
    if (!meshT) continue;
    // The cylinder stands upright by default, and 90 degrees about z lays it along the axle. The
    // rim is 0.25 wide against the tyre's 0.24, so its face stands just clear of the rubber.
    Part(&meshT->gameObject(), "Tyre", tyre, {tyreMat}, Vec3::zero, {0, 0, 90});
    Part(&meshT->gameObject(), "Rim", rimMesh, {rimMat}, Vec3::zero, {0, 0, 90});
  }

  // Lamp groups.
  // Lamps sit on the shell's nose and tail, each in a dark housing.
  const float scaleY = top / 1.63f;
  // Lamp heights grow with the roof height, measured against 1.63. For an SUV the scale is 2.08 /
  // 1.63, about 1.28, which puts the headlamps at 0.38 + 0.36 × 1.28, about 0.84 above the road.
  const float lampY = bottom + 0.36f * scaleY, tailY = bottom + 0.55f * scaleY;
  const float lampX = halfW - 0.36f;
  const Vector3 headL = nose(-lampX, lampY, 0.0f), headR = nose(lampX, lampY, 0.0f);
  const Vector3 tailL = tail(-lampX, tailY, 0.0f), tailR = tail(lampX, tailY, 0.0f);
  auto housing = Mesh::RoundedBox({0.42f, 0.2f, 0.1f}, 0.04f, 2);
  // The sign of z tells nose from tail. Housings move 3 cm into the body while the lamps move 2.5
  // cm out of it, so the glass stands in front of its dark surround.
  for (const Vector3& p : {headL, headR, tailL, tailR})
    Part(look, "LampHousing", housing, {trim}, p + Vector3(0, 0, p.z > 0 ? -0.03f : 0.03f));
  MaterialSetup brakes = LampGroup(
      look, "BrakeLamps", {tailL - Vector3(0, 0, 0.025f), tailR - Vector3(0, 0, 0.025f)},
      {0.34f, 0.13f, 0.04f}, kBrakeRed, kLampIntensity, Color(1, 0.1f, 0.05f), FlareUse::Back);
  MaterialSetup heads = LampGroup(
      look, "Headlamps", {headL + Vector3(0, 0, 0.025f), headR + Vector3(0, 0, 0.025f)},
      {0.34f, 0.14f, 0.04f}, Color(0.9f, 0.9f, 0.85f), 0, Color(1, 1, 0.9f), FlareUse::Front);
  // The front signals sit low in the bumper corners, out of the headlamps' glare.
  const float frontSignalY = bottom + 0.2f * scaleY;
  const Vector3 sigFL = nose(-halfW + 0.22f, frontSignalY, 0.03f),
                sigFR = nose(halfW - 0.22f, frontSignalY, 0.03f);
  const Vector3 sigRL = tail(-lampX - 0.2f, tailY, 0.03f), sigRR = tail(lampX + 0.2f, tailY, 0.03f);
  // Each side's group holds its front and rear signal, so switching one setup blinks both ends
  // together.
  MaterialSetup left = LampGroup(look, "SeinLeft", {sigFL, sigRL}, {0.16f, 0.08f, 0.05f},
                                 kSignalAmber, kLampIntensity, kOrange);
  MaterialSetup right = LampGroup(look, "SeinRight", {sigFR, sigRR}, {0.16f, 0.08f, 0.05f},
                                  kSignalAmber, kLampIntensity, kOrange);
  // The light bar: one strip material showing a sixteenth of the frames.
  MaterialSetup bar =
      LampGroup(look, "LightBar", {{-0.35f, top + 0.07f, -0.1f}, {0.35f, top + 0.07f, -0.1f}},
                {0.01f, 0.01f, 0.01f}, Color::Black(), 0, Color(1, 0.2f, 0.2f), FlareUse::Siren);
  // The texture is shared but the material belongs to this car, so two vehicles can show different
  // frames at the same time.
  auto stripMat = Mat(Color::White(), "Unlit");
  stripMat->SetTexture(Material::kMainTex, LightBarStrip());
  stripMat->SetMainTextureScale({1.0f / 16.0f, 1.0f});
  MeshRenderer* barBody = Part(look, "LightBarBody", Mesh::Box({1.2f, 0.12f, 0.28f}), {stripMat},
                               {0, top + 0.07f, -0.1f});
  // The tiny black boxes from LampGroup serve as places for the flares. What the siren code should
  // animate is the strip body, so it replaces them in the setup, and both parallel lists are reset
  // together.
  bar.renderers = {barBody};
  bar.indexes = {0};
  // The right flares are blue.
  auto* barFlares = dynamic_cast<VehicleFlareSet*>(bar.flareAdjustment);
  for (LensFlare* f : barFlares->rightFlares) f->SetColor(Color(0.2f, 0.4f, 1));

  // Mirror: a camera drawing into the mirror surface.
  auto mirrorMat = Mat(Color::Black(), "Unlit");
  // The surface starts black. The effects component receives both this renderer and the camera
  // below, which draws into its own texture.
  MeshRenderer* mirror = Part(look, "Spion", Mesh::Quad(0.25f, 0.08f), {mirrorMat},
                              {0, bottom + sz.y * 0.9f, 0.6f}, {0, 180, 0});
  GameObject* mirrorCam = Point(car, "SpionCamera", {0, bottom + sz.y * 0.9f, 0.5f}, {0, 180, 0});
  auto* cam = mirrorCam->AddComponent<Camera>();
  cam->SetTargetTexture(std::make_shared<RenderTexture>(256, 96));
  // The short range and the narrow view keep down what has to be drawn for such a small picture.
  cam->SetFarClipPlane(150);
  cam->SetFieldOfView(30);
  mirrorCam->AddComponent<ManualCameraRenderer>();  // 15 renders a second

  // Headlight projector and beams.
  GameObject* proj = Point(car, "HeadlightProjector", {0, lampY + 0.2f, 1.25f});
  // The projector and the beams start disabled; the effects component gets both and decides when
  // they shine.
  auto* projector = proj->AddComponent<Projector>();
  auto projMat = Material::Create("Projector/Light");
  projMat->SetColor(Material::kColor, Color(1, 0.97f, 0.85f));
  projMat->SetFloat(Material::kIntensity, 4);
  projector->SetMaterial(projMat);
  projector->SetEnabled(false);
  std::vector<Light*> beams;
  // One spot light per side, 5 cm ahead of the body's end so the shell does not sit in the cone,
  // and pitched 8 degrees towards the road.
  for (float x : {-halfW + 0.25f, halfW - 0.25f}) {
    GameObject* b = Point(car, "HeadlightBeam", {x, lampY, halfL + 0.05f}, {8, 0, 0});
    auto* l = b->AddComponent<Light>();
    l->SetType(LightType::Spot);
    l->SetRange(40);
    l->SetSpotAngle(60);
    l->SetIntensity(2);
    l->SetColor(Color(1, 0.97f, 0.85f));
    l->SetEnabled(false);
    beams.push_back(l);
  }

  // Windscreen rain, wipers, interior, seat and door.
  GameObject* rainGlass =
      Point(look, "WiperGlass", {0, bottom + sz.y * 0.75f, sz.z * 0.27f}, {-60, 0, 0});
  Part(rainGlass, "Drops", Mesh::Quad(sz.x * 0.85f, 0.6f),
       {Mat(Color(0.6f, 0.7f, 0.8f, 0.35f), "Standard/Transparent")}, Vec3::zero);
  std::vector<IWiperArm*> wipers;
  for (float x : {-0.45f, 0.25f}) {
    GameObject* pivot = Point(look, "Wiper", {x, bottom + sz.y * 0.56f, sz.z * 0.3f});
    // The arm is 0.6 long and centred 0.3 from the pivot, so the pivot is at its end and the arm
    // swings instead of spinning about its middle.
    Part(pivot, "Arm", Mesh::Box({0.6f, 0.02f, 0.02f}), {Mat(kBlack)}, {0.3f, 0, 0});
    wipers.push_back(pivot->AddComponent<WiperSweep>());
  }
  GameObject* interior = Point(car, "Interior", Vec3::zero);
  // Indonesia drives on the left: the driver sits on the right.
  const float seatX = halfW * 0.45f;
  Part(interior, "Seat", Mesh::Box({0.5f, 0.5f, 0.5f}), {Mat(kBlack)},
       {seatX, bottom + 0.45f, -0.2f});
  // The steering wheel is a ring with three spokes, so the view through it
  // stays open.
  GameObject* wheelPivot =
      Point(interior, "SteeringWheel", {seatX, bottom + 0.85f, 0.35f}, {-20, 0, 0});
  auto grip = Mat(Color(0.05f, 0.05f, 0.055f));
  grip->SetFloat(Material::kGlossiness, 0.3f);
  auto segment = Mesh::Box({0.105f, 0.028f, 0.03f});
  // Twelve segments, 30 degrees apart. Neighbouring centres are about 0.096 apart and a segment is
  // 0.105 long, so they overlap slightly and close the ring. The extra 90 degrees turns each one
  // along the rim instead of outwards.
  for (int i = 0; i < 12; ++i) {
    float a = float(i) * 30.0f * Mathf::Deg2Rad;
    Part(wheelPivot, "Rim", segment, {grip}, {std::cos(a) * 0.185f, std::sin(a) * 0.185f, 0},
         {0, 0, float(i) * 30.0f + 90.0f});
  }
  Part(wheelPivot, "Hub", Mesh::Cylinder(0.05f, 0.04f, 12), {grip}, Vec3::zero, {90, 0, 0});
  // Spokes point right, left and down, leaving the top half open. Each reaches from 0.03 to 0.17
  // from the centre, so it starts inside the hub and ends at the rim.
  for (float a : {0.0f, 180.0f, 270.0f}) {
    float r = a * Mathf::Deg2Rad;
    Part(wheelPivot, "Spoke", Mesh::Box({0.14f, 0.025f, 0.015f}), {grip},
         {std::cos(r) * 0.1f, std::sin(r) * 0.1f, 0.005f}, {0, 0, a});
  }
  // Dashboard with the speedometer and the rev counter behind the wheel.
  auto dash = Mat(Color(0.12f, 0.12f, 0.13f));
  dash->SetFloat(Material::kGlossiness, 0.2f);
  Part(interior, "Dashboard", Mesh::RoundedBox({sz.x * 0.92f, 0.2f, 0.4f}, 0.06f, 2), {dash},
       {0, bottom + 0.66f, 0.82f});
  Part(interior, "Binnacle", Mesh::RoundedBox({0.42f, 0.2f, 0.16f}, 0.05f, 2), {dash},
       {seatX, bottom + 0.7f, 0.74f});
  auto* dials = interior->AddComponent<DashboardDials>();
  // The scale rounds up to the next 20 and never ends below 120: a top speed of 185 gives a 200
  // dial, and 200 stays 200. The rev counter rounds up to whole thousands.
  dials->maxKmh = std::max(120.0f, std::ceil(spec.topSpeedKmh / 20.0f) * 20.0f);
  dials->maxRpm = std::ceil(ctrl->maxRpm / 1000.0f) * 1000.0f;
  for (int d = 0; d < 2; ++d) {
    GameObject* face = Point(interior, d ? "RevCounter" : "Speedometer",
                             {seatX + (d ? 0.1f : -0.1f), bottom + 0.86f, 0.655f}, {-15, 0, 0});
    Part(face, "Face", Mesh::Quad(0.145f, 0.145f), {DialMaterial(d == 1)}, Vec3::zero);
    // The needle turns about this point, set 4 mm in front of the face to keep the two surfaces
    // from flickering. The pointer is shifted up so that it reaches outwards from the pivot with
    // just a short tail behind it.
    GameObject* pivot = Point(face, "Needle", {0, 0, -0.004f});
    Part(pivot, "Pointer", Mesh::Box({0.004f, 0.058f, 0.002f}),
         {Mat(Color(1.0f, 0.3f, 0.1f), "Unlit")}, {0, 0.026f, 0});
    (d ? dials->rpmNeedle : dials->speedNeedle) = &pivot->transform();
  }
  GameObject* seat = Point(car, "DriveCarTrans", {seatX, bottom + 0.3f, -0.2f});
  // The door point is on the ground 0.7 outside the right flank, and the turn of -90 degrees faces
  // whoever stands there towards the car.
  GameObject* door = Point(car, "EnterCarTrans", {halfW + 0.7f, 0.0f, -0.1f}, {0, -90, 0});
  // The area reaches from 0.3 inside the flank to 1.3 outside it, so it takes in the door point.
  DoorArea(car, {halfW + 0.5f, 1.0f, -0.1f}, {1.6f, 2.0f, 2.4f});
  GameObject* eyes = Point(car, "DriverView", {seatX, bottom + 0.95f, -0.1f});

  // Sounds.
  const CarSounds& snd = Sounds();
  GameObject* audioRoot = Point(car, "Audio", Vec3::zero);
  auto* va = car->AddComponent<VehicleAudio>();
  // The rev range is copied from the controller here, so tuning of idleRpm or maxRpm must happen
  // before this point to be heard.
  va->idleRpm = ctrl->idleRpm;
  va->maxRpm = ctrl->maxRpm;
  va->gearUpRate = spec.gearUpRate;
  // Skid and wind are loops that start at volume 0, so they add nothing until their volume is
  // raised.
  va->skidAudio = Source(audioRoot, "Skid", snd.skid, true, false, 0);
  va->windAudio = Source(audioRoot, "Wind", snd.wind, true, false, 0);
  va->seinAudioSource = Source(audioRoot, "Sein", snd.sein, false, false, 0.6f);
  va->hornAudioSource = Source(audioRoot, "Horn", snd.horn, true, true);
  va->starterAudioSource = Source(audioRoot, "Starter", snd.starter, false, false);
  va->wiperAudioSource = Source(audioRoot, "Wiper", snd.wiper, true, false, 0.5f);
  va->doorAudioSource = Source(audioRoot, "Door", snd.door, false, false);
  va->reverseAudioSource = Source(audioRoot, "Reverse", snd.reverse, true, true, 0.5f);
  // Both sirens start with the first clip; the full list is handed over as well, so another can be
  // chosen.
  va->sirineAutoAudioSource = Source(audioRoot, "SirineAuto", snd.sirens[0], true, true);
  va->sirineManualAudioSource = Source(audioRoot, "SirineManual", snd.sirens[0], true, true);
  va->sirineAudioClips = snd.sirens;
  va->engineSoundObject = EngineSoundObject(car, false);

  // Game components.
  auto* vfx = AddVisualEffects(car, false, index,
                               {brakes, heads, left, right, bar, cabin, mirror, shell}, 1);
  // These anchors and parts exist on cars; the bike builder leaves the steering wheel, wipers and
  // interior unset.
  vfx->steeringWheel = &wheelPivot->transform();
  vfx->headLightProjector = projector;
  vfx->headLightBeams = beams;
  vfx->enterCarTrans = &door->transform();
  vfx->driveCarTrans = &seat->transform();
  vfx->spionCamera = cam;
  // -1 has every bit set, so the mirror's mask takes in all layers by day and by night.
  vfx->spionDayMask = -1;
  vfx->spionNightMask = -1;
  vfx->wiperGlass = rainGlass;
  vfx->rotateWipers = wipers;
  vfx->interior = interior;
  vfx->indicator = TeamMarker(car, top + 1.2f);
  // The audio component was made before the effects component, so the two can be joined only now.
  va->SetHost(vfx);

  car->AddComponent<VehicleStandardInput>();
  car->AddComponent<VehicleEvents>();
  car->AddComponent<VehicleStats>();
  auto* view = car->AddComponent<VehicleViewConfig>();
  // The taller vans and SUVs are viewed from a metre further back than sedans.
  view->viewDistance = spec.shape == S::Sedan ? 7.5f : 8.5f;
  view->viewHeightOffset = top * 0.8f;
  view->viewMinDistance = 4.5f;
  view->viewMaxDistance = 20.0f;
  view->viewMinHeight = -5.0f;
  view->viewMaxHeight = 60.0f;
  view->driverView = &eyes->transform();
  return car;
}

// --- motorbikes -------------------------------------------------------------------

GameObject* BuildBike(World& world, int index, const VehicleTemplateSpec& spec, const Vector3& pos,
                      const Quaternion& rot) {
  // Unlike a car, a bike does not start from the vehicle kit: its collider, rigidbody, axles and
  // wheels are made here and handed to BikeControl.
  bool heavy = spec.shape == S::HeavyBike;
  World::BuildScope scope(world);
  GameObject* bike = world.CreateGameObject(VehicleTemplateName(index));
  bike->transform().SetPositionAndRotation(pos, rot);
  bike->SetTag("PlayerCar");

  const float radius = heavy ? 0.32f : 0.28f;
  const float travel = 0.2f;
  // The axle rests at half the suspension travel above the tyre's radius: 0.32 + 0.1 = 0.42 on a
  // heavy bike and 0.38 on a light one. Body, lamps and rider points are measured from this
  // height.
  const float wheelY = radius + travel * 0.5f;
  const float halfBase = heavy ? 0.75f : 0.65f;

  auto* box = bike->AddComponent<BoxCollider>();
  // On a heavy bike the box is centred at 0.87 and is 0.7 high, so it ends 0.52 above the road.
  // That leaves room underneath for the wheels and their suspension.
  box->SetSize({0.45f, 0.7f, halfBase * 2 + 0.3f});
  box->SetCenter({0, wheelY + 0.45f, 0});
  auto* rb = bike->AddComponent<Rigidbody>();
  rb->SetMass(heavy ? 320.0f : 220.0f);
  // Air and rolling drag slow a coasting bike; the speed limit sets the top speed.
  rb->SetDrag(0.03f);
  // Interpolation smooths the picture when frames are drawn between two physics steps.
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);

  GameObject* mainBody = Point(bike, "MainBody", Vec3::zero);
  BlobShadow::Add(bike, {1.0f, halfBase * 2 + 1.2f}, 0.7f);
  auto livery = Mat(Color::White());
  livery->SetTexture(Material::kMainTex, Livery(spec));
  // The body's top is the seat's level: the rider sits on it, not in it.
  MeshRenderer* tank =
      Part(mainBody, "Body", Mesh::RoundedBox({0.4f, 0.36f, halfBase * 1.6f}, 0.08f), {livery},
           {0, wheelY + 0.37f, 0});
  auto seatMat = Mat(Color(0.05f, 0.05f, 0.055f));
  seatMat->SetFloat(Material::kGlossiness, 0.3f);
  Part(mainBody, "Seat", Mesh::RoundedBox({0.3f, 0.07f, 0.55f}, 0.03f, 2), {seatMat},
       {0, wheelY + 0.56f, -0.22f});
  // Slot 0 is the livery and slot 2 the window, matching the default windowSlot of
  // AddVisualEffects.
  MeshRenderer* fairing =
      Part(mainBody, "Fairing", Mesh::RoundedBox({0.5f, 0.5f, 0.35f}, 0.08f),
           {livery, Mat(kBlack), Mat(Color(0.2f, 0.25f, 0.3f, 0.6f), "Standard/Transparent")},
           {0, wheelY + 0.7f, halfBase * 0.75f});
  // The bar, the mirror and the hand grips hang on this object, so they turn with it when the bike
  // steers.
  GameObject* steerT = Point(mainBody, "Handlebar", {0, wheelY + 0.85f, halfBase * 0.6f});
  Part(steerT, "Bar", Mesh::Box({0.7f, 0.04f, 0.04f}), {Mat(kBlack)}, Vec3::zero);
  // The axles hang on the bike, not on MainBody, so the body can lean without carrying them along.
  // Each wheel is a child of its axle, which lets it spin while the axle moves.
  GameObject* axleF = Point(bike, "AxleFront", {0, wheelY, halfBase});
  GameObject* axleB = Point(bike, "AxleBack", {0, wheelY, -halfBase});
  GameObject* wheelF = Point(axleF, "WheelFront", Vec3::zero);
  GameObject* wheelB = Point(axleB, "WheelBack", Vec3::zero);
  // Tyres with spoked-look metal rims, forks to the front axle and a swing arm to the back.
  auto tyre = Mesh::Cylinder(radius, 0.12f, 20);
  auto rimMesh = Mesh::Cylinder(radius * 0.66f, 0.13f, 14);
  auto tyreMat = Mat(Color(0.05f, 0.05f, 0.055f));
  auto rimMat = Mat(kSilver);
  rimMat->SetFloat(Material::kGlossiness, 0.6f);
  rimMat->SetFloat(Material::kMetallic, 0.8f);
  for (GameObject* w : {wheelF, wheelB}) {
    Part(w, "Tyre", tyre, {tyreMat}, Vec3::zero, {0, 0, 90});
    Part(w, "Rim", rimMesh, {rimMat}, Vec3::zero, {0, 0, 90});
  }
  auto metal = Mat(Color(0.2f, 0.21f, 0.23f));
  metal->SetFloat(Material::kGlossiness, 0.5f);
  for (float x : {-0.09f, 0.09f}) {
    Part(mainBody, "Fork", Mesh::Box({0.035f, 0.75f, 0.035f}), {metal},
         {x, wheelY + 0.33f, halfBase - 0.12f}, {-22, 0, 0});
    Part(mainBody, "SwingArm", Mesh::Box({0.03f, 0.04f, halfBase * 0.9f}), {metal},
         {x, wheelY + 0.06f, -halfBase * 0.55f}, {-6, 0, 0});
  }

  const float lampY = wheelY + 0.55f;
  MaterialSetup brakes =
      LampGroup(mainBody, "BrakeLamps", {{0, lampY, -halfBase - 0.1f}}, {0.16f, 0.06f, 0.03f},
                kBrakeRed, kLampIntensity, Color(1, 0.1f, 0.05f), FlareUse::Back);
  MaterialSetup heads =
      LampGroup(mainBody, "Headlamps", {{0, lampY + 0.1f, halfBase * 0.95f}}, {0.16f, 0.1f, 0.03f},
                Color(0.9f, 0.9f, 0.85f), 0, Color(1, 1, 0.9f), FlareUse::Front);
  MaterialSetup left = LampGroup(mainBody, "SeinLeft",
                                 {{-0.18f, lampY, halfBase * 0.9f}, {-0.15f, lampY, -halfBase}},
                                 {0.05f, 0.05f, 0.05f}, kSignalAmber, kLampIntensity, kOrange);
  MaterialSetup right =
      LampGroup(mainBody, "SeinRight", {{0.18f, lampY, halfBase * 0.9f}, {0.15f, lampY, -halfBase}},
                {0.05f, 0.05f, 0.05f}, kSignalAmber, kLampIntensity, kOrange);
  MaterialSetup bar = LampGroup(
      mainBody, "LightBar",
      {{-0.12f, lampY + 0.35f, -halfBase * 0.8f}, {0.12f, lampY + 0.35f, -halfBase * 0.8f}},
      {0.01f, 0.01f, 0.01f}, Color::Black(), 0, Color(1, 0.2f, 0.2f), FlareUse::Siren);
  auto stripMat = Mat(Color::White(), "Unlit");
  stripMat->SetTexture(Material::kMainTex, LightBarStrip());
  stripMat->SetMainTextureScale({1.0f / 16.0f, 1.0f});
  MeshRenderer* barBody = Part(mainBody, "LightBarBody", Mesh::Box({0.36f, 0.08f, 0.1f}),
                               {stripMat}, {0, lampY + 0.35f, -halfBase * 0.8f});
  // The bar stands on a post at the back of the body.
  Part(mainBody, "LightBarPost", Mesh::Box({0.03f, 0.32f, 0.03f}), {seatMat},
       {0, lampY + 0.15f, -halfBase * 0.8f});
  // As on the car, the strip body takes the place of the flare holders in the setup.
  bar.renderers = {barBody};
  bar.indexes = {0};
  for (LensFlare* f : dynamic_cast<VehicleFlareSet*>(bar.flareAdjustment)->rightFlares)
    f->SetColor(Color(0.2f, 0.4f, 1));

  GameObject* proj = Point(bike, "HeadlightProjector", {0, lampY + 0.2f, 1.25f});
  auto* projector = proj->AddComponent<Projector>();
  auto projMat = Material::Create("Projector/Light");
  projMat->SetColor(Material::kColor, Color(1, 0.97f, 0.85f));
  // No intensity is set here, so the bike's projector keeps the shader's default, where a car sets
  // 4.
  projector->SetMaterial(projMat);
  projector->SetEnabled(false);
  // The beam belongs to MainBody and leans with it, while the projector above is fixed to the
  // bike's root.
  GameObject* beamGo = Point(mainBody, "HeadlightBeam", {0, lampY + 0.1f, halfBase}, {8, 0, 0});
  auto* beam = beamGo->AddComponent<Light>();
  beam->SetType(LightType::Spot);
  beam->SetRange(35);
  beam->SetSpotAngle(55);
  beam->SetIntensity(1.6f);
  beam->SetEnabled(false);

  // Mirror camera and surface (the bike's mirrors show it too).
  auto mirrorMat = Mat(Color::Black(), "Unlit");
  MeshRenderer* mirror =
      Part(steerT, "Spion", Mesh::Quad(0.1f, 0.06f), {mirrorMat}, {0.3f, 0.15f, 0}, {0, 180, 0});
  GameObject* mirrorCam =
      Point(bike, "SpionCamera", {0, wheelY + 1.0f, halfBase * 0.5f}, {0, 180, 0});
  auto* cam = mirrorCam->AddComponent<Camera>();
  cam->SetTargetTexture(std::make_shared<RenderTexture>(128, 64));
  mirrorCam->AddComponent<ManualCameraRenderer>();  // 15 renders a second

  // Rider points: seat, door (the kerb side) and the hand and foot grips.
  GameObject* seat = Point(bike, "DriveCarTrans", {0, wheelY + 0.55f, -0.15f});
  GameObject* door = Point(bike, "EnterCarTrans", {0.9f, 0, -0.1f}, {0, -90, 0});
  DoorArea(bike, {0.6f, 1.0f, 0}, {1.4f, 2.0f, 2.0f});
  GameObject* eyes = Point(bike, "DriverView", {0, wheelY + 1.25f, -0.05f});
  GameObject* fake = Point(bike, "FakeDriver", {0, wheelY + 0.55f, -0.15f});
  Part(fake, "Rider", Mesh::Capsule(0.2f, 1.0f), {Mat(Color(0.8f, 0.7f, 0.55f))}, {0, 0.45f, 0});
  fake->SetActive(false);
  GameObject* rainGlass =
      Point(mainBody, "WiperGlass", {0, wheelY + 0.95f, halfBase * 0.8f}, {-60, 0, 0});
  Part(rainGlass, "Drops", Mesh::Quad(0.3f, 0.2f),
       {Mat(Color(0.6f, 0.7f, 0.8f, 0.35f), "Standard/Transparent")}, Vec3::zero);

  auto* bc = bike->AddComponent<BikeControl>();
  // s is a reference, so the lines below write straight into the component.
  BikeControl::BikeSetting& s = bc->bikeSetting;
  s.bikePower = spec.power;
  s.shiftPower = spec.gearUpRate;
  s.brakePower = spec.brake;
  // The field is not in plain metres per second: 110 km/h is 30.6 m/s, and with the factor 2.7 the
  // limit becomes 82.5. Keep the factor when setting a limit from another place.
  s.LimitForwardSpeed = spec.topSpeedKmh / 3.6f * 2.7f;
  s.MainBody = &mainBody->transform();
  s.bikeSteer = &steerT->transform();
  // The order is fixed by position: front wheel, back wheel, front axle, back axle.
  bc->bikeWheels.wheels = {&wheelF->transform(), &wheelB->transform(), &axleF->transform(),
                           &axleB->transform()};
  // A real wheel with its tyre and brake disc.
  bc->bikeWheels.setting = {radius, heavy ? 18.0f : 14.0f, travel};
  // The bike's origin is on the ground: the centre of mass of bike and rider
  // sits between the wheels at about hip height of a standing man, which loads
  // the rear tyre when pulling away.
  s.shiftCentre = {0, 0.45f, 0};
  // The hand points are children of the handlebar and follow the steering; the foot points belong
  // to the bike and stay put.
  bc->bikePosition.leftHand = &Point(steerT, "LeftHand", {-0.3f, 0, 0})->transform();
  bc->bikePosition.rightHand = &Point(steerT, "RightHand", {0.3f, 0, 0})->transform();
  bc->bikePosition.leftFoot = &Point(bike, "LeftFoot", {-0.2f, wheelY, 0.1f})->transform();
  bc->bikePosition.rightFoot = &Point(bike, "RightFoot", {0.2f, wheelY, 0.1f})->transform();

  const CarSounds& snd = Sounds();
  GameObject* audio = Point(bike, "Audio", Vec3::zero);
  BikeControl::BikeSounds& bs = bc->bikeSounds;
  // The bike's own engine loops (the engine-sound kit replaces them once its bridge starts).
  auto hum = [](float f) {
    // The inner lambda copies f, because hum's argument is gone by the time the samples are made.
    // The tones of 40, 60 and 90 Hz fit whole cycles into the 1 s clips, so the loops join in
    // phase.
    return [f](float t) { return 0.3f * Square(kTau * f * t) * (0.8f + 0.2f * Noise(t)); };
  };
  // The three loops start as an idle mix: idle at full volume, low at half and high silent.
  bs.IdleEngine =
      Source(audio, "IdleEngine", PackagedClip("bike_engine_idle", 1.0f, hum(40)), true, false, 1);
  bs.LowEngine =
      Source(audio, "LowEngine", PackagedClip("bike_engine_low", 1.0f, hum(60)), true, false, 0.5f);
  bs.HighEngine =
      Source(audio, "HighEngine", PackagedClip("bike_engine_high", 1.0f, hum(90)), true, false, 0);
  bs.lowCrash = Source(audio, "Crash", snd.door, false, false);
  bs.nitro = Source(audio, "Nitro", snd.wind, true, false, 0);
  bs.switchGear = Source(audio, "SwitchGear",
                         PackagedClip("car_gear_shift", 0.15f,
                                      [](float t) { return 0.5f * Noise(t) * std::exp(-t * 40); }),
                         false, false);
  bs.sein = Source(audio, "Sein", snd.sein, false, false, 0.6f);
  // The reverse beeper, horn and sirens are the sources that sound by being enabled, so they start
  // disabled; the starter and gear change are played on demand.
  bs.reverse = Source(audio, "Reverse", snd.reverse, true, true, 0.5f);
  bs.horn = Source(audio, "Horn", snd.horn, true, true);
  bs.sirineAuto = Source(audio, "SirineAuto", snd.sirens[0], true, true);
  bs.sirineManual = Source(audio, "SirineManual", snd.sirens[0], true, true);
  bs.sirineClips = snd.sirens;
  bs.claxonClip = snd.horn;
  bs.starter = Source(audio, "Starter", snd.starter, false, false);
  bc->mSK_Camera_RES = EngineSoundObject(bike, true);

  // No slot is passed, so the window is slot 2 of the fairing. The tank stands as the body.
  auto* vfx =
      AddVisualEffects(bike, true, index, {brakes, heads, left, right, bar, fairing, mirror, tank});
  vfx->headLightProjector = projector;
  vfx->headLightBeams = {beam};
  vfx->enterCarTrans = &door->transform();
  vfx->driveCarTrans = &seat->transform();
  vfx->spionCamera = cam;
  vfx->wiperGlass = rainGlass;
  vfx->fakeDriver = fake;
  // The marker has a fixed height here, since a bike has no roof to measure from.
  vfx->indicator = TeamMarker(bike, 2.4f);

  bike->AddComponent<BikeAnimator>();
  bike->AddComponent<VehicleStandardInput>();
  bike->AddComponent<VehicleEvents>();
  bike->AddComponent<VehicleStats>();
  auto* view = bike->AddComponent<VehicleViewConfig>();
  // A bike is smaller, so its camera starts closer than a car's and may come nearer.
  view->viewDistance = 5.5f;
  view->viewHeightOffset = 1.4f;
  view->viewMinDistance = 3.0f;
  view->viewMaxDistance = 15.0f;
  view->driverView = &eyes->transform();
  return bike;
}

}  // namespace

// Returns null for an index outside the table. Otherwise the pointer refers to the constant table
// itself, so it stays valid and must not be freed.
const VehicleTemplateSpec* VehicleTemplate(int index) {
  return index >= 0 && index < kVehicleTemplateCount ? &kSpecs[index] : nullptr;
}

// Bikes get the Car/ prefix too. An index outside the table gives an empty string instead of
// failing.
std::string VehicleTemplateName(int index) {
  const VehicleTemplateSpec* s = VehicleTemplate(index);
  return s ? std::string("Car/") + s->name : std::string();
}

GameObject* BuildVehicle(World& world, int index, const Vector3& position,
                         const Quaternion& rotation) {
  // A bad index ends here with null, before anything is created, so callers must check the result.
  // The shape alone decides which builder runs, and that builder reads the table's shared columns
  // in its own units.
  const VehicleTemplateSpec* s = VehicleTemplate(index);
  if (!s) return nullptr;
  return s->isMotorbike() ? BuildBike(world, index, *s, position, rotation)
                          : BuildCar(world, index, *s, position, rotation);
}

void RegisterVehicleTemplates(World& world) {
  // The lambda keeps its own copy of i, since the loop variable is gone by the time a template is
  // built. The two-argument call relies on the default position and rotation.
  for (int i = 0; i < kVehicleTemplateCount; ++i)
    world.RegisterTemplate(VehicleTemplateName(i), [i](World& w) { return BuildVehicle(w, i); });
}

}  // namespace ronda
