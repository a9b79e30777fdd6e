// The lights-and-sirens component on a police car built like a template: lamp
// groups with their own materials, flare holders, the headlight projector,
// the mirror camera, the car audio's sources with clips of known length.
#include "game/vehicles/vehicle_visual_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/projector.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/scenes/vehicle_templates.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_fx_lightbar.h"
#include "game/vehicles/vehicle_network.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The frame rate the rigs run at, one frame being 0.02 s. Lengths in seconds are turned into
// frames with it: the 0.4 s tick is 20 frames, the 1.2 s starter 60.
constexpr float kFps = 50.0f;
constexpr float kTick = 0.4f;     // signal tick clip: the blink half-period
constexpr float kStarter = 1.2f;  // starter clip: the start delay

AudioClipPtr Clip(const std::string& name, float seconds) {
  const int rate = 8000;
  return AudioClip::Create(name, std::vector<int16_t>(size_t(seconds * rate), 1000), 1, rate);
}

// A day/night manager under the test's control: `night` and `intensity` are what the vehicle
// reads, `wiperCalls` and `clear` record what it asked for.
struct FakeSky : IVehicleSky {
  bool night = true;
  float intensity = 0.3f;
  int wiperCalls = 0;
  bool clear = false;
  bool IsNightTime() const override { return night; }
  float SkyIntensity() const override { return intensity; }
  void RainGlassWiperSimulation(bool isClear) override {
    ++wiperCalls;
    clear = isClear;
  }
};

struct FakeArm : IWiperArm {
  bool sweeping = false;
  void RotateWiper() override { sweeping = true; }
  void StopWiper() override { sweeping = false; }
};

// One recorded call with its own copy of the arguments, so it can be looked at or delivered later.
struct Sent {
  std::string rpc;
  VehicleFxTarget target;
  std::vector<VehicleFxArg> args;
};

/// The vehicle's network side in a test: records what would be sent.
class RecordingNet : public Component, public IVehicleFxNet, public IVehicleNetworkView {
 public:
  // True for the player who owns the car. A rig that stands for another client's copy sets it to
  // false, and the car then no longer obeys the local controls.
  bool mine = true;
  bool chase = false;
  int localTeam = 1;
  std::vector<Sent> sent;
  // Delivers nothing. A state that waits for its call to come back therefore stays unchanged until
  // the test passes the recorded calls on with Deliver or ReceiveRpc.
  void Send(const std::string& rpc, VehicleFxTarget target,
            const std::vector<VehicleFxArg>& args) override {
    sent.push_back({rpc, target, args});
  }
  int LocalPlayerTeam() const override { return localTeam; }
  bool MatchIsChase() const override { return chase; }
  bool IsMine() const override { return mine; }
  int Count(const std::string& rpc) const {
    int n = 0;
    for (const Sent& s : sent) n += s.rpc == rpc;
    return n;
  }
  // Returns a pointer into `sent`, or null when there was no such call. It goes bad as soon as the
  // list grows, is cleared or is moved away, so use it before the next frame or delivery.
  const Sent* Last(const std::string& rpc) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->rpc == rpc) return &*it;
    return nullptr;
  }
};

/// A police car with every lamp group wired, and its world.
class CarRig {
 public:
  /// With `share`, the car is built in that rig's world (another client's copy).
  explicit CarRig(bool withNet = false, CarRig* share = nullptr)
      : own_(share ? nullptr : std::make_unique<TestWorld>()),
        tw(share ? share->tw : *own_),
        in(tw.world.Get<InputManager>()) {
    World& w = tw.world;
    // Four flares a side, because the light bar patterns are written for k = 0..3.
    const int leftRightFlares = 4;
    World::BuildScope scope(w);
    car = w.CreateGameObject("PoliceCar");
    // Without a parent given, the new object hangs directly under the car.
    auto Child = [&](const char* name, GameObject* parent = nullptr) {
      return w.CreateGameObject(name, &(parent ? parent : car)->transform());
    };
    // Each slot gets a material of its own; with a shared one, a write to the brake slot would
    // show up in its neighbour or in another lamp.
    auto Lamp = [&](const char* name, int slots) {
      std::vector<std::shared_ptr<Material>> mats;
      for (int i = 0; i < slots; ++i) mats.push_back(Material::Create("Standard"));
      auto* r = Child(name)->AddComponent<MeshRenderer>(Mesh::Box(), nullptr);
      r->SetSharedMaterials(mats);
      return r;
    };
    // `all` fills the list that works as one group, as on brakes and headlights; `leftRight` adds
    // that many flares to both the left and the right list, which the light bar switches one by
    // one.
    auto Flares = [&](const char* name, int all, int leftRight) {
      GameObject* holder = Child(name);
      auto* set = holder->AddComponent<VehicleFlareSet>();
      for (int i = 0; i < all; ++i)
        set->lensFlares.push_back(Child("flare", holder)->AddComponent<LensFlare>());
      for (int i = 0; i < leftRight; ++i) {
        set->leftFlares.push_back(Child("left", holder)->AddComponent<LensFlare>());
        set->rightFlares.push_back(Child("right", holder)->AddComponent<LensFlare>());
      }
      return set;
    };
    // Makes the two kinds of source the car uses. Horn, reverse beeper and sirens sound by being
    // enabled; the tick, the starter and the wiper stay enabled and wait for a call to play.
    auto Source = [&](const char* name, AudioClipPtr clip, bool enabledLoop) {
      auto* s = Child(name)->AddComponent<AudioSource>();
      s->SetClip(std::move(clip));
      if (enabledLoop) {
        // Plays while enabled; starts disabled.
        s->SetLoop(true);
        s->SetPlayOnAwake(true);
        s->SetEnabled(false);
      } else {
        s->SetPlayOnAwake(false);
      }
      return s;
    };

    controller = car->AddComponent<VehicleController>();
    audio = car->AddComponent<VehicleAudio>();
    input = car->AddComponent<VehicleStandardInput>();
    fx = car->AddComponent<VehicleVisualEffects>();
    // `net` stays null in a rig without it, so the online tests have to ask for it in the
    // constructor.
    if (withNet) net = car->AddComponent<RecordingNet>();

    // Handed to no component by the rig; the engine tests watch whether this object is switched on
    // and off with the engine.
    engineSound = Child("EngineSound");
    audio->seinAudioSource = Source("Sein", Clip("car_sein_tick", kTick), false);
    audio->starterAudioSource = Source("Starter", Clip("car_starter", kStarter), false);
    audio->wiperAudioSource = Source("Wiper", Clip("car_wiper", 1.0f), false);
    audio->hornAudioSource = Source("Horn", Clip("car_horn", 1.0f), true);
    audio->reverseAudioSource = Source("Reverse", Clip("car_reverse_beep", 1.0f), true);
    // The two siren sources start without a clip. The chosen tone is put in from the list below:
    // after the second siren key, the automatic source holds car_sirine_1.
    audio->sirineAutoAudioSource = Source("SirineAuto", nullptr, true);
    audio->sirineManualAudioSource = Source("SirineManual", nullptr, true);
    for (int i = 0; i < 6; ++i)
      audio->sirineAudioClips.push_back(Clip("car_sirine_" + std::to_string(i), 2.0f));

    brake = Lamp("BrakeLamp", 2);
    // The lamp sits in slot 1 of two, so a write to the wrong slot can be noticed. A setup lists
    // its renderers, then the slot for each, then the flares that go with them.
    fx->brakeRenderer = {{brake}, {1}, Flares("BrakeFlares", 2, 0)};
    head = Lamp("HeadLamp", 1);
    headFlares = Flares("HeadFlares", 2, 0);
    fx->nightRenderer = {{head}, {0}, headFlares};
    left = Lamp("SeinLeft", 1);
    right = Lamp("SeinRight", 1);
    fx->seinLeftRenderer = {{left}, {0}, nullptr};
    fx->seinRightRenderer = {{right}, {0}, nullptr};
    bar = Lamp("LightBar", 1);
    barFlares = Flares("BarFlares", 0, leftRightFlares);
    fx->sirineRenderer = {{bar}, {0}, barFlares};
    mirror = Lamp("Mirror", 1);
    fx->spionRenderer = {{mirror}, {0}, nullptr};
    window = Lamp("Window", 3);
    // The tinted glass is in slot 2 although the setup below names slot 0. The colour is
    // see-through, with alpha 0.4, so that a later change to opaque can be measured.
    window->sharedMaterials()[2]->SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    fx->windowRenderer = {{window}, {0}, nullptr};
    body = Lamp("Body", 1);
    fx->liveryRenderers = {body};

    GameObject* proj = Child("HeadlightProjector");
    // x and y are not zero, so the beam tests can show that a beam change moves the projector
    // along z and leaves the other two alone.
    proj->transform().SetLocalPosition({0.1f, 0.6f, 0.0f});
    projector = proj->AddComponent<Projector>();
    projector->SetMaterial(Material::Create("Projector/Light"));
    projector->SetEnabled(false);
    fx->headLightProjector = projector;

    GameObject* cam = Child("MirrorCamera");
    mirrorCamera = cam->AddComponent<Camera>();
    mirrorCamera->SetTargetTexture(RenderTexture::Create(64, 32));
    fx->spionCamera = mirrorCamera;
    // The day and night masks share no bit, so picking the wrong one cannot pass by chance.
    fx->spionDayMask = 0x0F;
    fx->spionNightMask = 0xF0;
    rain = Child("RainGlass");
    fx->wiperGlass = rain;
    fx->rotateWipers = {&armA, &armB};

    GameObject* marker = Child("Indicator");
    // The order of the two children matters: the team marker test finds them by index, Police at 0
    // and BadGuy at 1.
    Child("Police", marker);
    Child("BadGuy", marker);
    marker->SetActive(false);
    fx->indicator = &marker->transform();
    interior = Child("Interior");
    fx->interior = interior;

    if (share) {
      // There is one game manager for each world, so a second car takes over the one of the rig
      // whose world it shares.
      gm = share->gm;
    } else {
      GameObject* mgr = w.CreateGameObject("GameManager");
      gm = mgr->AddComponent<GameManager>();
    }
  }

  // The hooks are global and the sky hook points into this rig, so they are cleared before the rig
  // goes; left in place they would reach a dead object in the next test. A rig in a borrowed world
  // leaves them to the rig that owns it.
  ~CarRig() {
    if (!own_) return;
    VehicleFxHooks::sky = nullptr;
    OnlineState::connectedAndReady = nullptr;
  }

  // Running frames also lets a pressed control come up, so the next press needs no extra frame.
  void Frames(int n) {
    tw.Frames(n, kFps);
    justPressed_ = false;
  }
  /// A touch button goes down for one frame (the frame is run).
  void Press(const char* button) {
    // This may run a frame of its own, so a press directly after another press takes two frames.
    // Tests that count frames have to allow for that.
    ReleaseFrame();
    in.PressVirtualButton(button, InputSource::Script);
    Frames(1);
    justPressed_ = true;
  }
  /// A key goes down for one frame (the frame is run; released for the next).
  void Tap(KeyCode key) {
    ReleaseFrame();
    in.SetKey(key, true, InputSource::Script);
    Frames(1);
    // The key is let go after the frame has run, so the component sees the release in the next
    // frame; the flag below remembers that this frame is still owed.
    in.SetKey(key, false, InputSource::Script);
    justPressed_ = true;
  }
  // A control changes at most once a frame: a press right after a press
  // needs the frame in which the first one comes up.
  void ReleaseFrame() {
    if (justPressed_) Frames(1);
  }
  // Runs no frame: the held state takes effect with the next Frames call and lasts until it is
  // changed here.
  void Hold(KeyCode key, bool held) { in.SetKey(key, held, InputSource::Script); }
  void HoldButton(const char* button, bool held) {
    in.SetVirtualButton(button, held, InputSource::Script);
  }
  // Offline, the controls act on an occupied car, so most tests begin with this. Without it the
  // car behaves as parked.
  void Drive() { fx->vehicleOccupied = true; }
  void UseSky() {
    // Until this is called there is no day/night manager at all, which is a case of its own: the
    // beam strength is then left as it is. The hook hands out this rig's own `sky`, so a test can
    // change night and intensity at any time.
    VehicleFxHooks::sky = [this] { return static_cast<IVehicleSky*>(&sky); };
  }
  // Sets both marks of an online game, the stored multiplayer setting and the connection hook that
  // reports ready.
  void GoOnline() {
    tw.world.MakeCurrent();
    Settings::SetInt("Multiplayer", 1);
    OnlineState::connectedAndReady = [] { return true; };
  }
  AudioEngine& sound() { return tw.world.Get<AudioEngine>(); }

  // Reads 5 for a lit lamp and 1 for a dark one. A value of 0 means that the lamp code has not
  // written to this slot yet, which some tests use as proof that nothing happened.
  static float Emission(MeshRenderer* r, int slot = 0) {
    return r->materialAt(slot)->GetFloat("_Emission");
  }
  static float Intensity(MeshRenderer* r) { return r->materialAt(0)->GetFloat("_Intensity"); }
  std::vector<bool> LeftFlares() const { return States(barFlares->leftFlares); }
  std::vector<bool> RightFlares() const { return States(barFlares->rightFlares); }
  // Returns the states by value, so a result stays as it was while later frames change the flares.
  static std::vector<bool> States(const std::vector<LensFlare*>& flares) {
    std::vector<bool> out;
    for (LensFlare* f : flares) out.push_back(f->enabled());
    return out;
  }
  int RunningBlinks() const {
    return int(fx->seinLeftOn) + int(fx->seinRightOn) + int(fx->seinHazardOn);
  }

  // Declared ahead of `tw` and `in` because members are set up in this order: `tw` is taken from
  // it and `in` from `tw`. It is null in a rig that shares another's world, and such a rig must go
  // before the one that lent it.
  std::unique_ptr<TestWorld> own_;
  TestWorld& tw;
  InputManager& in;
  bool justPressed_ = false;
  GameObject* car = nullptr;
  GameObject* engineSound = nullptr;
  GameObject* rain = nullptr;
  GameObject* interior = nullptr;
  VehicleVisualEffects* fx = nullptr;
  VehicleController* controller = nullptr;
  VehicleAudio* audio = nullptr;
  VehicleStandardInput* input = nullptr;
  RecordingNet* net = nullptr;
  MeshRenderer *brake, *head, *left, *right, *bar, *mirror, *window, *body;
  VehicleFlareSet *headFlares, *barFlares;
  Projector* projector = nullptr;
  Camera* mirrorCamera = nullptr;
  GameManager* gm = nullptr;
  FakeSky sky;
  FakeArm armA, armB;
};

/// Frames (from now) at which `value` changes, over `frames` frames.
template <class F>
std::vector<int> ChangeFrames(CarRig& rig, int frames, F value) {
  // The value is read once before the first frame and then after each frame, and counting starts
  // at 1. A lamp that has just been lit with a half-period of 20 frames gives about 20, 40, 60.
  std::vector<int> out;
  auto last = value();
  for (int i = 1; i <= frames; ++i) {
    rig.Frames(1);
    auto now = value();
    if (now != last) out.push_back(i);
    last = now;
  }
  return out;
}

// --- signals and hazard ----------------------------------------------------------------

TEST(VehicleSignals, PressesKeepAtMostOneSignalOn) {
  struct Case {
    std::vector<const char*> presses;
    bool left, right, hazard;
  };
  // Pressing the signal that is on switches it off; pressing another one replaces it. In the last
  // row the second Hazard press therefore ends with all three off, and the right signal does not
  // come back.
  const Case cases[] = {
      {{"SeinLeft"}, true, false, false},
      {{"SeinLeft", "SeinLeft"}, false, false, false},
      {{"SeinLeft", "SeinRight"}, false, true, false},
      {{"Hazard", "SeinLeft"}, true, false, false},
      {{"SeinRight", "Hazard"}, false, false, true},
      {{"SeinRight", "Hazard", "Hazard"}, false, false, false},
  };
  for (const Case& c : cases) {
    CarRig rig;
    rig.Drive();
    rig.Frames(1);
    std::string seq;
    for (const char* p : c.presses) {
      rig.Press(p);
      seq += std::string(p) + " ";
    }
    EXPECT_EQ(rig.fx->seinLeftOn, c.left) << seq;
    EXPECT_EQ(rig.fx->seinRightOn, c.right) << seq;
    EXPECT_EQ(rig.fx->seinHazardOn, c.hazard) << seq;
    // Only the signal that is on blinks.
    rig.Frames(3 * int(kTick * kFps));
    bool leftBlinked = false, rightBlinked = false;
    // 42 frames cover one lit and one dark phase of 20 frames each with two to spare, so a running
    // signal must show up as lit. The 60 frames before it give a signal that was replaced time to
    // go dark.
    for (int i = 0; i < int(2 * kTick * kFps) + 2; ++i) {
      rig.Frames(1);
      leftBlinked = leftBlinked || CarRig::Emission(rig.left) == 5.0f;
      rightBlinked = rightBlinked || CarRig::Emission(rig.right) == 5.0f;
    }
    EXPECT_EQ(leftBlinked, c.left || c.hazard) << seq;
    EXPECT_EQ(rightBlinked, c.right || c.hazard) << seq;
  }
}

TEST(VehicleSignals, KeysWorkLikeTheTouchButtons) {
  CarRig rig;
  rig.Drive();
  // The taps follow each other without a frame between them in the test; Tap itself adds the frame
  // in which the previous key comes up.
  rig.Tap(KeyCode::K);
  EXPECT_TRUE(rig.fx->seinLeftOn);
  rig.Tap(KeyCode::L);
  EXPECT_TRUE(rig.fx->seinRightOn);
  EXPECT_FALSE(rig.fx->seinLeftOn);
  rig.Tap(KeyCode::Z);
  EXPECT_TRUE(rig.fx->seinHazardOn);
  EXPECT_FALSE(rig.fx->seinRightOn);
}

TEST(VehicleSignals, BlinkHalfPeriodIsTheTickClipLength) {
  CarRig rig;
  rig.Drive();
  rig.Frames(1);
  rig.Press("SeinLeft");
  // The first phase after a press is lit, with the tick sounding.
  EXPECT_EQ(CarRig::Emission(rig.left), 5.0f);
  EXPECT_TRUE(rig.sound().IsPlaying("car_sein_tick"));
  // 100 frames hold five half-periods of 20, enough for the four changes asked for below even if
  // the phase is off by a frame.
  std::vector<int> changes = ChangeFrames(rig, 100, [&] { return CarRig::Emission(rig.left); });
  ASSERT_GE(changes.size(), 4u);
  const int half = int(kTick * kFps);
  // One frame of play either way, since a phase can end only on a frame boundary.
  EXPECT_NEAR(changes[0], half, 1);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], half, 1);
  EXPECT_EQ(CarRig::Emission(rig.right), 1.0f);

  // Pressing again switches it off and leaves both lamps dark.
  rig.Press("SeinLeft");
  // Three half-periods without a change: a blink that was merely hidden would have lit the lamp
  // again by then.
  rig.Frames(60);
  EXPECT_EQ(CarRig::Emission(rig.left), 1.0f);
  EXPECT_FALSE(rig.sound().IsPlaying("car_sein_tick"));
}

TEST(VehicleSignals, HazardBlinksBothSidesTogether) {
  CarRig rig;
  rig.Drive();
  rig.Press("Hazard");
  // Compares the two lamps with each other in every frame, through two changes at about 20 and 40,
  // so a shift of a single frame between the sides fails.
  for (int i = 0; i < 50; ++i) {
    rig.Frames(1);
    ASSERT_EQ(CarRig::Emission(rig.left), CarRig::Emission(rig.right)) << i;
  }
}

TEST(VehicleSignals, LeftDuringHazardRestartsFromTheOffPhaseWithTheTickStoppedFirst) {
  CarRig rig;
  rig.Drive();
  rig.Press("Hazard");
  const int half = int(kTick * kFps);
  // Halfway through the hazard's lit phase, with its tick sounding.
  rig.Frames(half / 2);
  ASSERT_TRUE(rig.fx->blinkSein);
  ASSERT_TRUE(rig.sound().IsPlaying("car_sein_tick"));
  // Drops the tick of the hazard, so that the events below come from the change to the left signal
  // alone.
  rig.sound().ClearEvents();
  rig.Press("SeinLeft");
  EXPECT_FALSE(rig.fx->seinHazardOn);
  EXPECT_TRUE(rig.fx->seinLeftOn);
  const auto& ev = rig.sound().events();
  // Takes the first stop and the last play. With the play later than the stop, the old tick was
  // cut off before the new one began, and the new one is not silenced by it.
  int stop = -1, play = -1;
  for (size_t i = 0; i < ev.size(); ++i) {
    if (ev[i].clip != "car_sein_tick") continue;
    if (ev[i].type == AudioEventType::Stop && stop < 0) stop = int(i);
    if (ev[i].type == AudioEventType::Play) play = int(i);
  }
  EXPECT_GE(stop, 0);
  EXPECT_GT(play, stop);
  // A new lit phase of a whole half-period: the hazard's would have ended
  // half a period from now.
  EXPECT_EQ(CarRig::Emission(rig.left), 5.0f);
  EXPECT_EQ(CarRig::Emission(rig.right), 1.0f);
  // By now the hazard's lit phase would be about 26 frames old and over at 20, while the new one
  // is 15 frames old. The lamp still being lit proves that the timer began afresh.
  rig.Frames(half * 3 / 4);
  EXPECT_EQ(CarRig::Emission(rig.left), 5.0f);
  // Only the left side blinks from now on.
  for (int i = 0; i < 50; ++i) {
    rig.Frames(1);
    ASSERT_EQ(CarRig::Emission(rig.right), 1.0f);
  }
}

TEST(VehicleSignals, EveryBlinkTicks) {
  CarRig rig;
  rig.Drive();
  rig.Press("SeinRight");
  // Leaves out the tick of the press itself, which has already sounded.
  rig.sound().ClearEvents();
  const int phases = 10;
  rig.Frames(int(phases * kTick * kFps));
  // Ten phases of 20 frames give about ten ticks, so the dark phases tick as well as the lit ones;
  // a tick on lit phases alone would give five.
  EXPECT_NEAR(rig.sound().CountEvents(AudioEventType::Play, "car_sein_tick"), phases, 1);
}

TEST(VehicleSignals, BlinkingGoesOnAfterTheDriverLeaves) {
  CarRig rig;
  rig.Drive();
  rig.Press("SeinRight");
  // The driver is needed to press the control, not to keep it going: 60 frames are three
  // half-periods, and two changes are asked for.
  rig.fx->vehicleOccupied = false;
  std::vector<int> changes = ChangeFrames(rig, 60, [&] { return CarRig::Emission(rig.right); });
  EXPECT_GE(changes.size(), 2u);
}

// --- headlights ----------------------------------------------------------------------

TEST(VehicleHeadlights, PressesStepOffNearFarOff) {
  // What one press leads to: the switch and its step, the brightness of the lamp glass, and then
  // the pose and shape of the projected beam.
  struct Step {
    bool on;
    int index;
    float glass;
    float z, pitch, farClip, fov;
  };
  // The first press gives the near beam, close and wide and tilted 30 degrees down; the second the
  // far beam, level and reaching 40 instead of 20; the third switches off.
  const Step steps[] = {
      {true, 1, 8.0f, 2.5f, 30.0f, 20.0f, 100.0f},
      {true, 2, 8.0f, 1.25f, 0.0f, 40.0f, 70.0f},
      {false, 0, 0.0f, 1.25f, 0.0f, 40.0f, 70.0f},  // the pose of the last beam stays
  };
  CarRig rig;
  rig.Drive();
  // The second round starts from the off state with the far pose still set, and must give the same
  // near beam as the first.
  for (int round = 0; round < 2; ++round) {
    for (const Step& s : steps) {
      rig.Press("Headlight");
      rig.Frames(1);
      SCOPED_TRACE(::testing::Message() << "round " << round << " index " << s.index);
      EXPECT_EQ(rig.fx->headlightOn, s.on);
      EXPECT_EQ(rig.fx->headLightIndex, s.index);
      EXPECT_EQ(rig.projector->enabled(), s.on);
      EXPECT_EQ(rig.headFlares->FirstFlareEnabled(), s.on);
      EXPECT_EQ(CarRig::Intensity(rig.head), s.glass);
      Transform& t = rig.projector->transform();
      EXPECT_FLOAT_EQ(t.localPosition().x, 0.1f);
      EXPECT_FLOAT_EQ(t.localPosition().y, 0.6f);
      EXPECT_FLOAT_EQ(t.localPosition().z, s.z);
      // The pitch is measured from where the projector points, not from its angles, which could be
      // written in more than one way. A beam 30 degrees down has y = -0.5, and the arcsine of 0.5
      // is 30 degrees; x must stay 0, so it does not turn sideways.
      Vector3 down = t.localRotation() * Vec3::forward;
      EXPECT_NEAR(std::asin(-down.y) * 180.0f / 3.14159265f, s.pitch, 0.01f);
      EXPECT_NEAR(down.x, 0.0f, 1e-5f);
      EXPECT_FLOAT_EQ(rig.projector->farClipPlane(), s.farClip);
      EXPECT_FLOAT_EQ(rig.projector->fieldOfView(), s.fov);
    }
  }
}

TEST(VehicleHeadlights, FlashWithHeadlightsOffLightsTheFarBeamOnlyWhileHeld) {
  CarRig rig;
  rig.Drive();
  rig.Frames(1);
  // Kept for comparison, because a flash lights projector and flares but must leave the glass at
  // whatever it was.
  const float glass = CarRig::Intensity(rig.head);
  rig.Hold(KeyCode::G, true);
  rig.Frames(1);
  EXPECT_TRUE(rig.fx->warningLightOn);
  EXPECT_TRUE(rig.projector->enabled());
  EXPECT_TRUE(rig.headFlares->FirstFlareEnabled());
  EXPECT_FLOAT_EQ(rig.projector->transform().localPosition().z, 1.25f);
  EXPECT_FLOAT_EQ(rig.projector->farClipPlane(), 40.0f);
  EXPECT_FLOAT_EQ(rig.projector->fieldOfView(), 70.0f);
  // The lamp glass does not light up for a flash.
  EXPECT_EQ(CarRig::Intensity(rig.head), glass);
  rig.Hold(KeyCode::G, false);
  // One frame after the key comes up everything is off again, as the headlights had not been
  // switched on.
  rig.Frames(1);
  EXPECT_FALSE(rig.fx->warningLightOn);
  EXPECT_FALSE(rig.projector->enabled());
  EXPECT_FALSE(rig.headFlares->FirstFlareEnabled());
}

TEST(VehicleHeadlights, ReleasingTheFlashRestoresTheNearBeam) {
  CarRig rig;
  rig.Drive();
  rig.Press("Headlight");
  // The flash borrows the projector for the far beam while the headlights stay on step 1. On
  // release the near beam has to be set again in full: position, range and angle.
  rig.HoldButton("WarningHeadlight", true);
  rig.Frames(2);
  EXPECT_FLOAT_EQ(rig.projector->transform().localPosition().z, 1.25f);
  EXPECT_FLOAT_EQ(rig.projector->fieldOfView(), 70.0f);
  rig.HoldButton("WarningHeadlight", false);
  rig.Frames(1);
  EXPECT_TRUE(rig.projector->enabled());
  EXPECT_TRUE(rig.headFlares->FirstFlareEnabled());
  EXPECT_FLOAT_EQ(rig.projector->transform().localPosition().z, 2.5f);
  EXPECT_FLOAT_EQ(rig.projector->farClipPlane(), 20.0f);
  EXPECT_FLOAT_EQ(rig.projector->fieldOfView(), 100.0f);
  EXPECT_EQ(CarRig::Intensity(rig.head), 8.0f);
}

TEST(VehicleHeadlights, BeamStrengthFollowsTheSkyEvenOnAParkedCar) {
  CarRig rig;
  rig.Drive();
  rig.Press("Headlight");
  rig.fx->vehicleOccupied = false;
  Material* beam = rig.projector->material();
  // A value the component would not write itself, so finding it unchanged after a frame shows that
  // nothing touched the beam.
  beam->SetFloat("_Intensity", -1.0f);
  rig.Frames(1);
  EXPECT_EQ(beam->GetFloat("_Intensity"), -1.0f) << "no day/night manager: left alone";
  rig.UseSky();
  rig.sky.night = true;
  rig.sky.intensity = 0.3f;
  rig.Frames(1);
  // With a sky intensity of 0.3 the night strength is 4 * 0.3 = 1.2 and the day strength below is
  // 4 * (1 - 0.3) = 2.8.
  EXPECT_NEAR(beam->GetFloat("_Intensity"), 1.2f, 1e-5f);
  rig.sky.night = false;
  rig.Frames(1);
  EXPECT_NEAR(beam->GetFloat("_Intensity"), 2.8f, 1e-5f);
}

// --- engine start and stop -----------------------------------------------------------

TEST(VehicleEngine, FirstPressStopsSecondStartsAfterTheStarter) {
  CarRig rig;
  rig.Drive();
  // Full throttle is held through the whole test, so the controller's throttle tells directly
  // whether the engine lets it through.
  rig.tw.world.Get<InputManager>().SetVirtualAxis("Vertical", 1.0f, InputSource::Script);
  rig.Frames(2);
  // The car comes with its engine running, which is why the first press is a stop.
  ASSERT_TRUE(rig.fx->EngineOn());
  EXPECT_TRUE(rig.engineSound->activeSelf());
  EXPECT_GT(rig.controller->throttleInput, 0.5f);

  rig.Press("Engine");
  // Two states are kept apart: `engineStarterOn` is the switch and flips at the press, EngineOn
  // tells whether the engine runs and follows after the starter clip has ended.
  EXPECT_FALSE(rig.fx->engineStarterOn);
  EXPECT_FALSE(rig.fx->EngineOn());
  // 180 frames, three times the starter's length, so a start wrongly left waiting would have come
  // through.
  rig.Frames(int(3 * kStarter * kFps));
  EXPECT_FALSE(rig.fx->EngineOn()) << "stays off";
  EXPECT_FALSE(rig.engineSound->activeSelf());
  EXPECT_EQ(rig.controller->throttleInput, 0.0f);
  EXPECT_FALSE(rig.sound().IsPlaying("car_starter"));

  rig.Tap(KeyCode::E);
  EXPECT_TRUE(rig.fx->engineStarterOn);
  EXPECT_TRUE(rig.sound().IsPlaying("car_starter"));
  // Takes the first frame after the key on which the engine runs. The loop covers 120 frames and
  // the start is due at about 60; if it never comes, -1 stays and fails the check.
  int started = -1;
  for (int i = 1; i <= int(2 * kStarter * kFps); ++i) {
    rig.Frames(1);
    if (!rig.fx->EngineOn()) {
      // Throttle is ignored while the starter turns.
      ASSERT_EQ(rig.controller->throttleInput, 0.0f) << i;
      ASSERT_FALSE(rig.engineSound->activeSelf()) << i;
    } else if (started < 0) {
      started = i;
    }
  }
  EXPECT_NEAR(started, int(kStarter * kFps), 1);
  EXPECT_TRUE(rig.engineSound->activeSelf());
  EXPECT_GT(rig.controller->throttleInput, 0.5f);
}

TEST(VehicleEngine, PressWhileStartingCancelsTheStart) {
  CarRig rig;
  rig.Drive();
  rig.Press("Engine");  // off
  rig.Press("Engine");  // starting
  // Stops halfway through the start, at 30 of its 60 frames, so that the third press meets a start
  // still in progress.
  rig.Frames(int(kStarter * kFps / 2));
  rig.Press("Engine");  // back to off
  EXPECT_FALSE(rig.fx->engineStarterOn);
  EXPECT_FALSE(rig.sound().IsPlaying("car_starter"));
  // Well past the time at which the cancelled start would have finished.
  rig.Frames(int(2 * kStarter * kFps));
  EXPECT_FALSE(rig.fx->EngineOn());
}

// --- light bar -----------------------------------------------------------------------

TEST(VehicleLightBar, EachFrameShowsThePatternCellAndItsFlares) {
  CarRig rig;
  rig.Drive();
  rig.Frames(3);
  rig.Press("SirineLight");
  ASSERT_TRUE(rig.fx->sirineLightOn);
  ASSERT_TRUE(rig.fx->LightBarRunning());
  int checked = 0;
  // 1700 frames are 34 s. Eight patterns of 4 s take 32 s, so every car pattern is seen and the
  // step back to the first one too.
  for (int frame = 0; frame < int(34 * kFps); ++frame) {
    rig.Frames(1);
    const LightBarPattern& p = LightBar::Pattern(rig.fx->LightBarPatternIndex());
    // The cell is worked out from the running game time, not from the time since the press, so the
    // animation can begin in the middle of a strip.
    int cell = LightBar::Cell(p, Time::time());
    Vector2 offset = rig.bar->materialAt(0)->mainTextureOffset();
    // The strip has 16 columns. Cell 3 of a pattern that starts at column 4 shows column 7, an
    // offset of 7 / 16.
    ASSERT_FLOAT_EQ(offset.x, float(cell + p.startColumn) / 16.0f) << frame;
    ASSERT_FLOAT_EQ(offset.y, 0.0f);
    std::vector<bool> left = rig.LeftFlares(), right = rig.RightFlares();
    for (int k = 0; k < 4; ++k) {
      ASSERT_EQ(left[size_t(k)], LightBar::FlareOn(p.flarePattern, cell, k, true))
          << frame << " k" << k;
      ASSERT_EQ(right[size_t(k)], LightBar::FlareOn(p.flarePattern, cell, k, false))
          << frame << " k" << k;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(VehicleLightBar, PatternAdvancesEveryFourSecondsAndWraps) {
  for (bool bike : {false, true}) {
    CarRig rig;
    rig.fx->isMotorbike = bike;
    rig.Drive();
    rig.Press("SirineLight");
    std::vector<int> seen;
    int last = -1;
    // 38 s at 4 s a pattern make nine full patterns and half of a tenth, hence ten entries in the
    // expected list: the car comes round to 0 and 1, the motorbike goes back and forth between its
    // two.
    for (int frame = 0; frame < int(38 * kFps); ++frame) {
      // Read before the frame is run, so the pattern set by the press itself is the first entry.
      int now = rig.fx->LightBarPatternIndex();
      if (now != last) seen.push_back(now);
      last = now;
      rig.Frames(1);
    }
    std::vector<int> expected = bike ? std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1}
                                     : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1};
    EXPECT_EQ(seen, expected) << (bike ? "motorbike" : "car");
  }
}

TEST(VehicleLightBar, SwitchingOffStopsTheAnimationDarkAtOffsetZero) {
  CarRig rig;
  rig.Drive();
  rig.Press("SirineLight");
  // Pattern 2 runs from 8 s to 12 s and its columns start at 4, so the texture offset is certainly
  // not zero when the bar is switched off.
  rig.Frames(int(9 * kFps));  // into pattern 2
  rig.Tap(KeyCode::N);
  EXPECT_FALSE(rig.fx->sirineLightOn);
  EXPECT_FALSE(rig.fx->LightBarRunning());
  // The animation would have moved on within these 30 frames if it were still running.
  rig.Frames(30);
  EXPECT_EQ(rig.bar->materialAt(0)->mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(rig.LeftFlares(), std::vector<bool>(4, false));
  EXPECT_EQ(rig.RightFlares(), std::vector<bool>(4, false));
  // Back on: from pattern 0 again.
  rig.Press("SirineLight");
  EXPECT_EQ(rig.fx->LightBarPatternIndex(), 0);
}

// --- sirens --------------------------------------------------------------------------

TEST(VehicleSirens, NextToneMovesTheCurrentLatchAndKeepsTheOthers) {
  CarRig rig;
  rig.Drive();
  // The keys count from 1 and the latches from 0. Both tones stay latched, and the one pressed
  // last is the current one that sounds.
  rig.Tap(KeyCode::Keypad1);
  rig.Tap(KeyCode::Keypad2);
  rig.Frames(1);
  using Latches = std::array<bool, 6>;
  EXPECT_EQ(rig.fx->sirineAutoSoundOn, (Latches{true, true, false, false, false, false}));
  EXPECT_EQ(rig.fx->sirineSoundIndex, 1);
  EXPECT_TRUE(rig.gm->isSirineOn);
  EXPECT_EQ(rig.audio->sirineAutoAudioSource->clip()->name(), "car_sirine_1");
  EXPECT_TRUE(rig.sound().IsPlaying("car_sirine_1"));

  // Moves the current latch from 1 to 2. Latch 0 was set by its own key and is not the current
  // one, so it stays.
  rig.Tap(KeyCode::KeypadMinus);
  EXPECT_EQ(rig.fx->sirineAutoSoundOn, (Latches{true, false, true, false, false, false}));
  EXPECT_EQ(rig.fx->sirineSoundIndex, 2);
  EXPECT_TRUE(rig.sound().IsPlaying("car_sirine_2"));
  EXPECT_FALSE(rig.sound().IsPlaying("car_sirine_1"));
  EXPECT_TRUE(rig.gm->isSirineOn);
}

TEST(VehicleSirens, NextToneWithNothingLatchedDoesNothingAndReportsOff) {
  CarRig rig;
  rig.Drive();
  // Set by hand to the wrong value, so that finding it false shows the press reported the state
  // even though no tone was on.
  rig.gm->isSirineOn = true;
  rig.Press("NextSirineSound");
  EXPECT_EQ(rig.fx->sirineAutoSoundOn, (std::array<bool, 6>{}));
  EXPECT_EQ(rig.fx->sirineSoundIndex, 0);
  EXPECT_FALSE(rig.fx->sirineSoundOn);
  EXPECT_FALSE(rig.gm->isSirineOn);
  EXPECT_FALSE(rig.audio->sirineAutoAudioSource->enabled());
}

TEST(VehicleSirens, NextToneWrapsFromTheSixthToTheFirst) {
  CarRig rig;
  rig.Drive();
  // The sixth tone is index 5; the step to the next one has to wrap to 0, since there is no clip
  // at index 6.
  rig.Press("Sirine6");
  rig.Press("NextSirineSound");
  EXPECT_EQ(rig.fx->sirineSoundIndex, 0);
  EXPECT_EQ(rig.fx->sirineAutoSoundOn,
            (std::array<bool, 6>{true, false, false, false, false, false}));
  EXPECT_TRUE(rig.sound().IsPlaying("car_sirine_0"));
}

TEST(VehicleSirens, SwitchingTheLatchOffSilencesItAndTellsTheTraffic) {
  CarRig rig;
  rig.Drive();
  rig.Press("Sirine3");
  EXPECT_TRUE(rig.sound().IsPlaying("car_sirine_2"));
  // The game manager's flag goes up and down with the latch; a flag left up would go on telling
  // others that a siren is sounding.
  EXPECT_TRUE(rig.gm->isSirineOn);
  rig.Press("Sirine3");
  EXPECT_FALSE(rig.fx->sirineSoundOn);
  EXPECT_FALSE(rig.gm->isSirineOn);
  EXPECT_FALSE(rig.audio->sirineAutoAudioSource->enabled());
  rig.Frames(1);
  EXPECT_FALSE(rig.sound().IsPlaying("car_sirine_2"));
}

TEST(VehicleSirens, ManualToneIsTheHighestHeldAndSoundsOnlyWhileHeld) {
  CarRig rig;
  rig.Drive();
  // Two tones are held at once. The higher one, index 4, wins; when it is let go, the other, index
  // 1, takes over without a new press.
  rig.HoldButton("Horn2", true);
  rig.HoldButton("Horn5", true);
  rig.Frames(2);
  EXPECT_TRUE(rig.audio->sirineManualAudioSource->enabled());
  EXPECT_TRUE(rig.sound().IsPlaying("car_sirine_4"));
  rig.HoldButton("Horn5", false);
  rig.Frames(1);
  EXPECT_TRUE(rig.sound().IsPlaying("car_sirine_1"));
  rig.HoldButton("Horn2", false);
  rig.Frames(1);
  EXPECT_FALSE(rig.audio->sirineManualAudioSource->enabled());
  // The horn is its own sound, held the same way.
  rig.Hold(KeyCode::X, true);
  rig.Frames(1);
  EXPECT_TRUE(rig.sound().IsPlaying("car_horn"));
  rig.Hold(KeyCode::X, false);
  rig.Frames(1);
  EXPECT_FALSE(rig.sound().IsPlaying("car_horn"));
}

// --- brake lights, mirror, wiper, reverse ----------------------------------------------

TEST(VehicleBody, BrakeLampFollowsTheBrakeInputInItsOwnSlot) {
  CarRig rig;
  rig.Drive();
  rig.in.SetVirtualAxis("Vertical", -1.0f, InputSource::Script);  // standing: drives backwards
  // With the mode off, pulling the axis back is the brake at any speed. In the other mode a
  // standing car would take the same axis as driving backwards and the lamp would stay dark.
  rig.input->continuousForwardAndReverse = false;                 // back pedal is the brake
  rig.Frames(2);
  EXPECT_TRUE(rig.fx->brakes);
  EXPECT_EQ(CarRig::Emission(rig.brake, 1), 5.0f);
  EXPECT_EQ(rig.brake->materialAt(0)->GetFloat("_Emission"), 0.0f) << "other slots untouched";
  EXPECT_TRUE(rig.fx->brakeRenderer.flareAdjustment->FirstFlareEnabled());
  rig.in.SetVirtualAxis("Vertical", 0.0f, InputSource::Script);
  rig.Frames(2);
  EXPECT_FALSE(rig.fx->brakes);
  EXPECT_EQ(CarRig::Emission(rig.brake, 1), 1.0f);
  EXPECT_FALSE(rig.fx->brakeRenderer.flareAdjustment->FirstFlareEnabled());
}

TEST(VehicleBody, MirrorShowsTheCameraImageAndPicksTheNightMask) {
  CarRig rig;
  rig.Drive();
  rig.Frames(1);
  EXPECT_FALSE(rig.mirrorCamera->gameObject().activeSelf()) << "off until switched on";
  rig.UseSky();
  // The sky is set to night by default, so the first mask expected is the night one.
  rig.Tap(KeyCode::Q);
  EXPECT_TRUE(rig.fx->spionOn);
  EXPECT_TRUE(rig.mirrorCamera->gameObject().activeSelf());
  EXPECT_EQ(rig.mirror->materialAt(0)->GetTexture("_MainTex"), rig.mirrorCamera->targetTexture());
  // White leaves the camera image untinted. Switched off, the glass has no texture and is black,
  // so no frozen picture stays on it.
  EXPECT_EQ(rig.mirror->materialAt(0)->color(), Color::White());
  EXPECT_EQ(rig.mirrorCamera->cullingMask(), 0xF0);
  rig.sky.night = false;
  // The mirror stays on while day breaks, and the mask follows in the next frame without another
  // press.
  rig.Frames(1);
  EXPECT_EQ(rig.mirrorCamera->cullingMask(), 0x0F);
  rig.Press("Spion");
  EXPECT_FALSE(rig.mirrorCamera->gameObject().activeSelf());
  EXPECT_EQ(rig.mirror->materialAt(0)->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(rig.mirror->materialAt(0)->color(), Color::Black());
}

TEST(VehicleBody, WiperSwitchesArmsGlassAndSound) {
  CarRig rig;
  rig.Drive();
  rig.UseSky();
  rig.Tap(KeyCode::P);
  EXPECT_TRUE(rig.fx->wiperOn);
  EXPECT_TRUE(rig.armA.sweeping && rig.armB.sweeping);
  EXPECT_TRUE(rig.sky.clear);
  EXPECT_TRUE(rig.sound().IsPlaying("car_wiper"));
  rig.Press("Wiper");
  EXPECT_FALSE(rig.armA.sweeping || rig.armB.sweeping);
  EXPECT_FALSE(rig.sky.clear);
  // Two calls for two presses: the glass is told when the wiper changes, not in every frame.
  EXPECT_EQ(rig.sky.wiperCalls, 2);
  EXPECT_FALSE(rig.sound().IsPlaying("car_wiper"));
  // The rain layer is the rain event's, hidden when the vehicle starts.
  EXPECT_FALSE(rig.rain->activeSelf());
  rig.fx->EnableWiperRender(true);
  EXPECT_TRUE(rig.rain->activeSelf());
}

TEST(VehicleBody, ReverseBeeperFollowsTheReverseToggle) {
  CarRig rig;
  rig.Drive();
  rig.Frames(1);
  EXPECT_FALSE(rig.sound().IsPlaying("car_reverse_beep"));
  rig.Tap(KeyCode::LeftControl);
  rig.Frames(1);
  EXPECT_TRUE(rig.fx->ReverseOn());
  EXPECT_TRUE(rig.sound().IsPlaying("car_reverse_beep"));
  // Button and key flip the same toggle, so the button can switch off what the key switched on.
  rig.Press("DR");
  rig.Frames(1);
  EXPECT_FALSE(rig.sound().IsPlaying("car_reverse_beep"));
}

TEST(VehicleBody, AParkedCarIgnoresTheControls) {
  CarRig rig;
  rig.Frames(1);
  for (const char* b :
       {"SeinLeft", "Headlight", "SirineLight", "Wiper", "Spion", "Engine", "Sirine1"})
    rig.Press(b);
  EXPECT_FALSE(rig.fx->seinLeftOn);
  EXPECT_EQ(rig.fx->headLightIndex, 0);
  EXPECT_FALSE(rig.fx->sirineLightOn);
  EXPECT_FALSE(rig.fx->wiperOn);
  EXPECT_FALSE(rig.fx->spionOn);
  // The engine switch is on from the start, so unlike the others this one must still be true.
  EXPECT_TRUE(rig.fx->engineStarterOn);
  EXPECT_FALSE(rig.fx->sirineAutoSoundOn[0]);
}

// --- entering, leaving, liveries, other players --------------------------------------

TEST(VehicleBody, EnterNeedsTheUnlockAndExitNeedsHandbrakeAndWalkingPace) {
  CarRig rig;
  rig.fx->vehicleIndex = 2;
  // An entry of 1 means the vehicle at that index is unlocked: car 2 is closed with {1, 0, 0} and
  // open with {1, 0, 1}.
  DataManager::PlayerDatas.carUnlocks = {1, 0, 0};
  EXPECT_FALSE(rig.fx->CanEnterCar());
  DataManager::PlayerDatas.carUnlocks = {1, 0, 1};
  EXPECT_TRUE(rig.fx->CanEnterCar());
  // An index past the end counts as locked and must not be read from the table.
  rig.fx->vehicleIndex = 7;  // beyond the table
  EXPECT_FALSE(rig.fx->CanEnterCar());
  rig.Drive();
  EXPECT_FALSE(rig.fx->CanEnterCar());
  EXPECT_FALSE(rig.fx->CanExitCar()) << "handbrake toggle off";
  // The car has not moved in this test, so the pace is no obstacle and the handbrake decides
  // alone.
  rig.input->handbrake = true;
  EXPECT_TRUE(rig.fx->CanExitCar());
  // The player data is static and would otherwise reach the next test.
  DataManager::PlayerDatas.carUnlocks.clear();
}

TEST(VehicleBody, SteeringWheelTurnsWithTheFrontWheels) {
  TestWorld tw;
  // Stored before the car is built, as the component turns it into its degrees of rotation when it
  // starts.
  Settings::SetInt("SteerSensivity", 5);  // 900 degrees lock to lock
  World& w = tw.world;
  GameObject* car = BuildKitCar(w, CarBody{}, "Car", {0, 0.5f, 0});
  Transform* wheel = nullptr;
  VehicleVisualEffects* fx = nullptr;
  {
    World::BuildScope scope(w);
    wheel = &w.CreateGameObject("SteeringWheel", &car->transform())->transform();
    wheel->SetLocalEulerAngles({20, 0, 0});
    fx = car->AddComponent<VehicleVisualEffects>();
    fx->steeringWheel = wheel;
    fx->vehicleOccupied = true;
  }
  EXPECT_FLOAT_EQ(fx->degreesOfRotation, 900.0f);
  auto* controller = car->GetComponent<VehicleController>();
  controller->steerInput = 1.0f;
  tw.Frames(5, kFps);
  float steer = controller->currentSteerAngle();
  // Makes sure the wheels have really turned; close to zero, the comparison below would hold for a
  // steering wheel that never moves.
  ASSERT_GT(steer, 1.0f);
  // Half of the 900 degrees lies on each side. At full lock the wheel stands at -450, at half lock
  // at -225; the sign turns it against the steering angle.
  float expected = -0.5f * 900.0f * steer / controller->maxSteerAngle;
  EXPECT_NEAR(fx->SteeringAngles().z, expected, 0.05f);
  EXPECT_NEAR(fx->SteeringAngles().x, 20.0f, 0.01f);
  // The component's own angle runs past a full turn, while a transform's angles are the same again
  // after 360. Both are reduced to the shortest turn first: -450 compares as -90.
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, wheel->localEulerAngles().z),
              Mathf::DeltaAngle(0.0f, expected), 0.05f);
}

TEST(VehicleBody, LiveryBustedColourAndAnotherPlayersCar) {
  CarRig rig;
  auto tex = Texture::Create(4, 4, Color::Red());
  rig.fx->SetLivery(tex);
  EXPECT_EQ(rig.body->materialAt(0)->GetTexture("_MainTex"), tex.get());
  // A livery that cannot be loaded keeps the one shown.
  rig.fx->SetLivery(std::string("Textures/no_such_livery"));
  EXPECT_EQ(rig.body->materialAt(0)->GetTexture("_MainTex"), tex.get());
  // The player's imported picture, by its path in the data folder.
  std::string file = rig.tw.dataDir() + "/imported_livery.png";
  {
    std::vector<uint8_t> png = Texture::Create(8, 2, Color::Green())->EncodeToPNG();
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the livery is read back.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }
  rig.fx->SetLivery(file);
  Texture* shown = rig.body->materialAt(0)->GetTexture("_MainTex");
  ASSERT_NE(shown, nullptr);
  // 8 by 2 cannot be mistaken for the 4 by 4 texture shown before, so the size proves that the
  // file was loaded.
  EXPECT_EQ(shown->width(), 8);
  EXPECT_EQ(shown->height(), 2);
  rig.fx->SetVehicleBustedColorSkin();
  EXPECT_EQ(rig.body->materialAt(0)->color(), Color::Black());

  // Prepares a car as the others see it: it counts as occupied, its interior is hidden and the
  // glass turns opaque so that this does not show. The glass keeps its colour; blue stays 0.3.
  rig.fx->SetVehicleEffects();
  EXPECT_TRUE(rig.fx->vehicleOccupied);
  EXPECT_FALSE(rig.interior->activeSelf());
  Color glass = rig.window->materialAt(2)->color();
  EXPECT_FLOAT_EQ(glass.a, 1.0f);
  EXPECT_FLOAT_EQ(glass.b, 0.3f);
}

TEST(VehicleBody, PaintingHoldsTheCarStill) {
  CarRig rig;
  // Stands in for the paint surface. It sits on the body, a child of the car, and the component
  // has to find it there through the interface.
  struct Paint : Component, IVehiclePaintable {
    bool active = true;
    void SetPaintingActive(bool a) override { active = a; }
  };
  auto* paint = rig.body->gameObject().AddComponent<Paint>();
  auto* rb = rig.car->AddComponent<Rigidbody>();
  // Set by hand because the body was added after the effects component.
  rig.fx->myRigidbody = rb;
  rig.fx->SetVehiclePaintable(true);
  EXPECT_TRUE(paint->active);
  EXPECT_TRUE(rb->isKinematic());
  rig.fx->SetVehiclePaintable(false);
  EXPECT_FALSE(paint->active);
  EXPECT_FALSE(rb->isKinematic());
  // A new livery must not make the component lose the surface it has found.
  rig.fx->SetLivery(Texture::Create(2, 2));
  EXPECT_EQ(rig.fx->paintable, paint);
}

// --- motorbike -------------------------------------------------------------------------

TEST(VehicleMotorbike, SoundsAndBrakesGoThroughTheBikeController) {
  TestWorld tw;
  World& w = tw.world;
  GameObject* bike = nullptr;
  BikeControl* control = nullptr;
  VehicleVisualEffects* fx = nullptr;
  MeshRenderer* brake = nullptr;
  MeshRenderer* left = nullptr;
  {
    World::BuildScope scope(w);
    bike = w.CreateGameObject("PoliceBike");
    auto Source = [&](const char* name, AudioClipPtr clip, bool whileEnabled) {
      auto* src = w.CreateGameObject(name, &bike->transform())->AddComponent<AudioSource>();
      src->SetClip(std::move(clip));
      src->SetLoop(whileEnabled);
      src->SetPlayOnAwake(whileEnabled);
      if (whileEnabled) src->SetEnabled(false);
      return src;
    };
    auto Lamp = [&](const char* name) {
      auto* r = w.CreateGameObject(name, &bike->transform())
                    ->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create("Standard"));
      return r;
    };
    // Added ahead of the effects component, which has to find it by itself: no line here connects
    // the two, and the ASSERT below checks it.
    control = bike->AddComponent<BikeControl>();
    control->bikeSounds.sein = Source("Sein", Clip("bike_sein_tick", 0.3f), false);
    control->bikeSounds.horn = Source("Horn", Clip("bike_horn", 1.0f), true);
    control->bikeSounds.sirineAuto = Source("SirineAuto", nullptr, true);
    for (int i = 0; i < 6; ++i)
      control->bikeSounds.sirineClips.push_back(Clip("bike_sirine_" + std::to_string(i), 1.0f));
    fx = bike->AddComponent<VehicleVisualEffects>();
    fx->isMotorbike = true;
    brake = Lamp("Brake");
    left = Lamp("SeinLeft");
    fx->brakeRenderer = {{brake}, {0}, nullptr};
    fx->seinLeftRenderer = {{left}, {0}, nullptr};
    fx->vehicleOccupied = true;
  }
  ASSERT_EQ(fx->bikeControl, control);
  EXPECT_EQ(fx->vehicleAudio, nullptr);
  InputManager& in = w.Get<InputManager>();
  auto press = [&](const char* b) {
    in.PressVirtualButton(b, InputSource::Script);
    // Two frames, one for the press and one for the release, so the next button can be pressed
    // straight away.
    tw.Frames(2, kFps);
  };

  control->speed = 12.5f;
  EXPECT_FLOAT_EQ(fx->GetVehicleSpeed(), 12.5f);
  control->brakeInput = 0.5f;
  tw.Frames(1, kFps);
  EXPECT_EQ(brake->materialAt(0)->GetFloat("_Emission"), 5.0f);

  press("SeinLeft");
  std::vector<int> changes;
  float last = left->materialAt(0)->GetFloat("_Emission");
  for (int i = 1; i <= 80; ++i) {
    tw.Frames(1, kFps);
    float now = left->materialAt(0)->GetFloat("_Emission");
    if (now != last) changes.push_back(i);
    last = now;
  }
  ASSERT_GE(changes.size(), 3u);
  // The gap between the second and third change is a whole phase, whereas the first was already
  // running when counting began. 0.3 s at 50 frames a second are 15 frames, clearly apart from the
  // car's 20.
  EXPECT_NEAR(changes[2] - changes[1], int(0.3f * kFps), 1) << "the bike's tick sets the pace";
  EXPECT_TRUE(w.Get<AudioEngine>().IsPlaying("bike_sein_tick"));

  in.SetKey(KeyCode::X, true, InputSource::Script);
  tw.Frames(1, kFps);
  EXPECT_TRUE(w.Get<AudioEngine>().IsPlaying("bike_horn"));
  press("Sirine4");
  EXPECT_TRUE(w.Get<AudioEngine>().IsPlaying("bike_sirine_3"));
  // No car audio: the wiper switches without a sound.
  press("Wiper");
  EXPECT_TRUE(fx->wiperOn);
}

// --- online ----------------------------------------------------------------------------

/// Hands what the owner recorded to every instance the targets name, as the
/// multiplayer service does.
void Deliver(RecordingNet& from, VehicleVisualEffects& sender,
             std::vector<VehicleVisualEffects*> others) {
  // The list is taken away before anything is delivered. Calls that a receiver sends in reply land
  // in the emptied list for the next delivery and do not disturb the loop.
  std::vector<Sent> batch = std::move(from.sent);
  from.sent.clear();
  for (const Sent& s : batch) {
    // The target All includes the sender; with Others the sender is skipped and has to apply its
    // state itself.
    if (s.target == VehicleFxTarget::All) sender.ReceiveRpc(s.rpc, s.args);
    for (VehicleVisualEffects* o : others) o->ReceiveRpc(s.rpc, s.args);
  }
}

TEST(VehicleOnline, OwnerResendsTheHeldStatesEveryFrame) {
  CarRig rig(true);
  rig.GoOnline();
  rig.Frames(1);
  // Throws away what the first frame sent, so that three frames give exactly three of each held
  // state.
  rig.net->sent.clear();
  // The car is not marked as occupied in the online tests; being the owner is enough for the
  // controls to count.
  rig.HoldButton("Horn3", true);
  rig.Frames(3);
  struct Expect {
    const char* rpc;
    VehicleFxTarget target;
  };
  for (Expect e : {Expect{"RPC_BrakingSetup", VehicleFxTarget::Others},
                   Expect{"RPC_WarningLightSetup", VehicleFxTarget::Others},
                   Expect{"RPC_ClaxonSetup", VehicleFxTarget::Others},
                   Expect{"RPC_SirineManualSetup", VehicleFxTarget::All},
                   Expect{"RPC_CarReverse", VehicleFxTarget::All}}) {
    EXPECT_EQ(rig.net->Count(e.rpc), 3) << e.rpc;
    ASSERT_NE(rig.net->Last(e.rpc), nullptr);
    EXPECT_EQ(rig.net->Last(e.rpc)->target, e.target) << e.rpc;
  }
  const Sent* manual = rig.net->Last("RPC_SirineManualSetup");
  // Horn3 is tone index 2, and the second argument says that it is held.
  EXPECT_EQ(std::get<int>(manual->args[0]), 2);
  EXPECT_TRUE(std::get<bool>(manual->args[1]));
  // Presses are sent once each.
  EXPECT_EQ(rig.net->Count("RPC_SeinSetup"), 0);
}

TEST(VehicleOnline, SignalsRunOnlyWhenTheCallComesBack) {
  CarRig owner(true);
  // A second car in the same world plays the part of another client. Both see the same key
  // presses, and the false `mine` is what keeps the copy from acting on them itself.
  CarRig copy(true, &owner);
  owner.GoOnline();
  copy.net->mine = false;
  owner.Frames(1);
  owner.net->sent.clear();
  owner.Press("SeinLeft");
  const Sent* s = owner.net->Last("RPC_SeinSetup");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->target, VehicleFxTarget::All);
  // The switch flips at the press, but the lamp is not touched until the call arrives: it reads 0,
  // not even the 1 of a dark lamp.
  EXPECT_TRUE(owner.fx->seinLeftOn);
  EXPECT_EQ(CarRig::Emission(owner.left), 0.0f) << "no set-up before delivery";
  Deliver(*owner.net, *owner.fx, {copy.fx});
  EXPECT_EQ(CarRig::Emission(owner.left), 5.0f);
  EXPECT_TRUE(copy.fx->seinLeftOn);
  EXPECT_EQ(CarRig::Emission(copy.left), 5.0f);
}

TEST(VehicleOnline, LightBarHeadlightsAndLatchesReachTheCopy) {
  CarRig owner(true);
  CarRig copy(true, &owner);
  owner.GoOnline();
  copy.net->mine = false;
  owner.Frames(1);
  owner.Press("SirineLight");
  owner.Press("Headlight");
  owner.Press("Sirine2");
  EXPECT_TRUE(owner.fx->sirineLightOn) << "flipped locally before the call";
  EXPECT_FALSE(owner.fx->sirineAutoSoundOn[1]) << "latched only when the call comes back";
  // Delivery has to come before the next-tone press. The latch is set by the returning call, and
  // without a latch there would be nothing to move on.
  Deliver(*owner.net, *owner.fx, {copy.fx});
  owner.Press("NextSirineSound");
  Deliver(*owner.net, *owner.fx, {copy.fx});
  EXPECT_TRUE(owner.fx->LightBarRunning());
  EXPECT_TRUE(copy.fx->LightBarRunning());
  EXPECT_TRUE(copy.fx->headlightOn);
  EXPECT_EQ(copy.fx->headLightIndex, 1);
  EXPECT_TRUE(copy.projector->enabled());
  // Sirine2 set latch 1 and the next-tone press moved it to 2, and both cars must agree on that.
  EXPECT_EQ(copy.fx->sirineAutoSoundOn,
            (std::array<bool, 6>{false, false, true, false, false, false}));
  EXPECT_EQ(owner.fx->sirineAutoSoundOn, copy.fx->sirineAutoSoundOn);
  EXPECT_TRUE(copy.sound().IsPlaying("car_sirine_2"));
}

TEST(VehicleOnline, AnotherPlayersCarIgnoresThisPlayersKeys) {
  CarRig rig(true);
  rig.GoOnline();
  rig.net->mine = false;
  rig.Frames(1);
  for (const char* b :
       {"Engine", "Spion", "SeinLeft", "Headlight", "Wiper", "SirineLight", "Sirine1"})
    rig.Press(b);
  EXPECT_TRUE(rig.fx->engineStarterOn);
  EXPECT_FALSE(rig.fx->spionOn);
  EXPECT_FALSE(rig.fx->seinLeftOn);
  EXPECT_EQ(rig.fx->headLightIndex, 0);
  EXPECT_FALSE(rig.fx->wiperOn);
  EXPECT_FALSE(rig.fx->sirineLightOn);
  EXPECT_TRUE(rig.net->sent.empty());
  // It applies what the owner sends, every frame, occupied or not.
  rig.fx->ReceiveRpc("RPC_BrakingSetup", {true});
  rig.fx->ReceiveRpc("RPC_ClaxonSetup", {true});
  rig.Frames(1);
  EXPECT_EQ(CarRig::Emission(rig.brake, 1), 5.0f);
  EXPECT_TRUE(rig.sound().IsPlaying("car_horn"));
}

TEST(VehicleOnline, MalformedCallsChangeNothing) {
  CarRig rig;
  struct Case {
    const char* rpc;
    std::vector<VehicleFxArg> args;
  };
  // Tones run from 0 to 5, so 6, -1 and 9 are out of range. The others have a bool where a number
  // belongs or the reverse, one argument too few, a headlight step that does not exist, or an
  // unknown name.
  const Case bad[] = {
      {"RPC_SirineAutoSetup", {6}},      {"RPC_SirineAutoSetup", {-1}},
      {"RPC_SirineAutoSetup", {true}},   {"RPC_SirineManualSetup", {9, true}},
      {"RPC_SeinSetup", {true, false}},  {"RPC_HeadLightSetup", {true, 7}},
      {"RPC_HeadLightSetup", {1, true}}, {"RPC_Unknown", {}},
  };
  for (const Case& c : bad) rig.fx->ReceiveRpc(c.rpc, c.args);
  EXPECT_EQ(rig.fx->sirineAutoSoundOn, (std::array<bool, 6>{}));
  EXPECT_FALSE(rig.audio->sirineManualAudioSource->enabled());
  EXPECT_FALSE(rig.fx->seinLeftOn);
  EXPECT_EQ(rig.fx->headLightIndex, 0);
  // False means that the call was not applied, for an unknown name as for wrong arguments.
  EXPECT_FALSE(rig.fx->ReceiveRpc("RPC_Unknown", {}));
  EXPECT_FALSE(rig.fx->ReceiveRpc("RPC_SeinSetup", {true, false}));
  // The signal call takes three flags, and the second one is the right signal.
  EXPECT_TRUE(rig.fx->ReceiveRpc("RPC_SeinSetup", {false, true, false}));
  EXPECT_TRUE(rig.fx->seinRightOn);
}

TEST(VehicleOnline, TeamMarkerShowsTheTeamOnlyInAChase) {
  struct Case {
    bool chase;
    int team;
    bool police, badGuy;
  };
  for (Case c :
       {Case{false, 0, true, false}, Case{true, 0, false, true}, Case{true, 1, true, false}}) {
    CarRig rig(true);
    rig.GoOnline();
    rig.net->chase = c.chase;
    rig.net->localTeam = c.team;
    rig.fx->SetPlayerIndicator();
    const Sent* s = rig.net->Last("RPC_SetPlayerIndicator");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->target, VehicleFxTarget::All);
    // The number of the team is sent in either case; whether it matters is decided where the call
    // is received.
    EXPECT_EQ(std::get<int>(s->args[0]), c.team);
    // There are no other cars, so the marker comes from the call that returns to the sender.
    Deliver(*rig.net, *rig.fx, {});
    Transform* marker = rig.fx->indicator;
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_EQ(marker->GetChild(0)->gameObject().activeSelf(), c.police) << c.chase << c.team;
    EXPECT_EQ(marker->GetChild(1)->gameObject().activeSelf(), c.badGuy) << c.chase << c.team;
  }
}

// --- showcase ------------------------------------------------------------------------

TEST(VehicleShowcase, LightsAParkedCar) {
  CarRig rig;
  rig.Frames(1);
  // The car is left unoccupied on purpose: the showcase has to light it without a driver and
  // without a key press.
  ShowcaseVehicleLights(*rig.car);
  rig.Frames(5);
  EXPECT_TRUE(rig.projector->enabled());
  // An angle of 100 is the near beam, the first headlight step.
  EXPECT_FLOAT_EQ(rig.projector->fieldOfView(), 100.0f);
  EXPECT_EQ(CarRig::Intensity(rig.head), 8.0f);
  EXPECT_TRUE(rig.fx->LightBarRunning());
  EXPECT_TRUE(rig.fx->seinLeftOn);
  std::vector<int> changes = ChangeFrames(rig, 60, [&] { return CarRig::Emission(rig.left); });
  EXPECT_GE(changes.size(), 2u);
}

TEST(VehicleShowcase, LightsTheStandardPoliceCarTemplate) {
  for (int index : {kStandardPoliceCar, kStandardPoliceBike}) {
    TestWorld tw;
    GameObject* vehicle = BuildVehicle(tw.world, index);
    ASSERT_NE(vehicle, nullptr);
    tw.Frames(1, kFps);
    auto* fx = vehicle->GetComponentInChildren<VehicleVisualEffects>();
    ASSERT_NE(fx, nullptr);
    ShowcaseVehicleLights(*vehicle);
    EXPECT_TRUE(fx->headlightOn);
    // The projector is checked where the vehicle has one; the headlight switch above is checked
    // regardless.
    if (fx->headLightProjector) {
      EXPECT_TRUE(fx->headLightProjector->enabled()) << index;
    }
    EXPECT_TRUE(fx->LightBarRunning()) << index;
    ASSERT_FALSE(fx->seinLeftRenderer.renderers.empty());
    Material* lamp = fx->seinLeftRenderer.MaterialAt(0);
    std::vector<float> seen;
    for (int i = 0; i < 60; ++i) {
      tw.Frames(1, kFps);
      float e = lamp->GetFloat("_Emission");
      // Adds a value only when it differs from the one before, so two entries mean that the lamp
      // has changed at least once within 1.2 s.
      if (seen.empty() || seen.back() != e) seen.push_back(e);
    }
    EXPECT_GE(seen.size(), 2u) << "the left signal blinks on vehicle " << index;
  }
}

}  // namespace
}  // namespace ronda
