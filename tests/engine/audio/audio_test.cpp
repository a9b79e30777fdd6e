/*
 * Checks the audio engine from volume arithmetic up to sound written by a real device. Most
 * playback tests use an engine without a device, where voices advance with the frame clock;
 * stepping the test world by frames therefore gives exact positions and end times. Sources are
 * driven through their own methods, and the results are read both from the source and from the
 * engine's list of playing sounds and its event counts. Clip tests cover sample storage and
 * conversion on their own. The last test routes OpenAL to a wave file, and reads that file after
 * the world has closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/streaming_audio_source.h"
#include "engine/core/core.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Makes a mono sine clip. The sample count is cut to a whole number, for example 0.5 s at 44100
// gives 22050 samples, and the peak of 12000 stays well inside the 16-bit range.
AudioClipPtr Tone(const std::string& name, float seconds, float hz = 440.0f, int rate = 44100) {
  std::vector<int16_t> pcm(size_t(seconds * float(rate)));
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = int16_t(12000.0 * std::sin(2.0 * M_PI * hz * double(i) / rate));
  return AudioClip::Create(name, std::move(pcm), 1, rate);
}

// --- mixer ----------------------------------------------------------------------

TEST(AudioMixer, SliderVolumeMapsToDecibels) {
  struct Case {
    float slider, db, gain;
  };
  // The expected decibels follow 30 * log10(slider / 10): slider 5 gives 30 * -0.30103 = -9.0309,
  // and the gain is then 10^(-9.0309 / 20) = 0.3536. Zero and negative sliders land on the -80
  // floor, where the logarithm has no usable value.
  const Case cases[] = {
      {10, 0.0f, 1.0f},     {5, -9.0309f, 0.3536f}, {8, -2.9073f, 0.7155f},
      {1, -30.0f, 0.0316f}, {0, -80.0f, 0.0f},  // silent, not minus infinity
      {-3, -80.0f, 0.0f},
  };
  for (const Case& c : cases) {
    float db = AudioMixer::VolumeToDecibels(c.slider);
    EXPECT_NEAR(db, c.db, 1e-3) << "slider " << c.slider;
    EXPECT_NEAR(AudioMixer::DecibelsToGain(db), c.gain, 1e-3) << "slider " << c.slider;
  }
  // Exactly zero, although 10^(-80 / 20) would be 0.0001: at the floor and below it the sound is
  // cut off altogether.
  EXPECT_EQ(AudioMixer::DecibelsToGain(-80.0f), 0.0f);
  EXPECT_EQ(AudioMixer::DecibelsToGain(-200.0f), 0.0f);
  EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3);
  EXPECT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);
}

TEST(AudioMixer, ExposedParametersScaleTheirGroupAndChildren) {
  AudioMixer m;
  // A marker value: a lookup of an unknown name must report failure and leave the output as it
  // was.
  float db = 123;
  EXPECT_FALSE(m.GetFloat("Nope", db));
  EXPECT_EQ(db, 123);
  EXPECT_FALSE(m.SetFloat("Nope", -3));
  ASSERT_TRUE(m.GetFloat("BGMVol", db));
  EXPECT_EQ(db, 0.0f);

  EXPECT_TRUE(m.SetFloat("SFXVol", -6.0206f));
  EXPECT_TRUE(m.SetFloat("MasterVol", -6.0206f));
  // -6.0206 dB is a gain of one half. SFX sits under Master, so the two halves multiply to 0.25,
  // while BGM gets just Master's half.
  EXPECT_NEAR(m.GroupGain("SFX"), 0.25f, 1e-4);
  EXPECT_NEAR(m.GroupGain("BGM"), 0.5f, 1e-4);
  EXPECT_NEAR(m.GroupGain(""), 0.5f, 1e-4);  // unrouted goes through Master
  EXPECT_NEAR(m.GroupGain("Unknown"), 0.5f, 1e-4);

  EXPECT_TRUE(m.SetFloat("BGMVol", -500));  // clamped to silence
  ASSERT_TRUE(m.GetFloat("BGMVol", db));
  EXPECT_EQ(db, AudioMixer::kSilentDb);
  EXPECT_EQ(m.GroupGain("BGM"), 0.0f);
  // Setting NaN is accepted but must not turn the gain into NaN, which would spread into whatever
  // is multiplied by it.
  EXPECT_TRUE(m.SetFloat("BGMVol", NAN));
  EXPECT_EQ(m.GroupGain("BGM"), 0.0f);

  EXPECT_TRUE(m.AddGroup("Engine", "SFX"));
  // A group name can be added once, and its parent has to exist already.
  EXPECT_FALSE(m.AddGroup("Engine", "SFX"));
  EXPECT_FALSE(m.AddGroup("Orphan", "Missing"));
  EXPECT_TRUE(m.ExposeParameter("EngineVol", "Engine"));
  EXPECT_TRUE(m.SetFloat("EngineVol", -6.0206f));
  // Three levels of one half: Engine, SFX and Master give 0.5 * 0.5 * 0.5 = 0.125.
  EXPECT_NEAR(m.GroupGain("Engine"), 0.125f, 1e-4);
}

// --- playback without a device --------------------------------------------------

class AudioPlayback : public ::testing::Test {
 protected:
  // No device whatever the environment says: the clock is the frame clock.
  AudioPlayback() : audio(w.Provide(std::make_unique<AudioEngine>(w, false))) {}
  // Switches off playOnAwake so that a test decides itself when the sound starts. The object's
  // name is what PlayingOn later looks up.
  AudioSource* MakeSource(const std::string& name) {
    GameObject* go = w.CreateGameObject(name);
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    return s;
  }
  // Members are initialised in the order they are declared: the world must exist before the
  // reference to it, and both before the engine that the constructor provides to that world.
  // Reordering these lines would use the world before it is built.
  TestWorld tw;
  World& w = tw.world;
  AudioEngine& audio;
};

TEST_F(AudioPlayback, NoDeviceInTests) { EXPECT_FALSE(audio.hasDevice()); }

TEST_F(AudioPlayback, ClipPlaysForItsLengthThenEnds) {
  AudioSource* s = MakeSource("tick");
  s->SetClip(Tone("tick", 0.5f));
  s->SetVolume(0.7f);
  s->SetPitch(1.0f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(audio.Playing().size(), 1u);
  PlayingSound p = audio.Playing()[0];
  EXPECT_EQ(p.object, "tick");
  EXPECT_EQ(p.clip, "tick");
  EXPECT_FLOAT_EQ(p.volume, 0.7f);
  EXPECT_FALSE(p.loop);

  tw.Frames(14);  // 14/30 s < 0.5 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 14.0f / 30.0f, 1e-4);
  // The fifteenth frame brings the position to 15/30 = 0.5 s, exactly the clip's length, and
  // reaching the length counts as the end.
  tw.Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(audio.IsPlaying("tick"));
  EXPECT_EQ(audio.CountEvents(AudioEventType::Play, "tick"), 1);
  EXPECT_EQ(audio.CountEvents(AudioEventType::End, "tick"), 1);
  // A finished source goes back to the start instead of resting at its end.
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioPlayback, PitchChangesHowFastTheClipRuns) {
  AudioSource* s = MakeSource("fast");
  s->SetClip(Tone("fast", 1.0f));
  s->SetPitch(2.0f);
  s->Play();
  // At double pitch 14 frames cover 28/30 s of the one-second clip, and the fifteenth reaches its
  // end.
  tw.Frames(14);
  EXPECT_TRUE(s->isPlaying());
  tw.Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlayback, LoopKeepsPlayingAndWraps) {
  AudioSource* s = MakeSource("rain");
  s->SetClip(Tone("rain", 0.4f));
  s->SetLoop(true);
  s->Play();
  tw.Run(1.0f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.4f);
  // 1.0 s is two full passes of 0.4 s plus 0.2 s. The tolerance is smaller than one frame (0.033
  // s), so a lost or extra frame would show.
  EXPECT_NEAR(s->time(), std::fmod(1.0f, 0.4f), 0.02f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.CountEvents(AudioEventType::Stop, "rain"), 1);
}

TEST_F(AudioPlayback, OneShotsOverlapAndStopEndsThemAll) {
  AudioSource* s = MakeSource("buttons");
  auto click = Tone("click", 0.2f);
  s->PlayOneShot(click);
  tw.Frames(2);
  s->PlayOneShot(click, 0.5f);
  EXPECT_EQ(audio.CountPlaying("click"), 2);
  EXPECT_TRUE(s->isPlaying());
  // Looked up by object name, in the order the sounds were started, while CountPlaying goes by
  // clip name.
  auto sounds = audio.PlayingOn("buttons");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_TRUE(sounds[0].oneShot);
  EXPECT_FLOAT_EQ(sounds[1].volume, 0.5f);

  tw.Frames(5);  // the first has run 7/30 s > 0.2 s
  // The second click has run 5/30 = 0.167 s of its 0.2 s and is still there.
  EXPECT_EQ(audio.CountPlaying("click"), 1);
  s->PlayOneShot(click);
  s->Stop();
  EXPECT_EQ(audio.CountPlaying("click"), 0);
  EXPECT_EQ(audio.CountEvents(AudioEventType::PlayOneShot, "click"), 3);
}

TEST_F(AudioPlayback, OneShotDoesNotReplaceTheMainClip) {
  AudioSource* s = MakeSource("mixed");
  s->SetClip(Tone("music", 3.0f));
  s->SetLoop(true);
  s->Play();
  s->PlayOneShot(Tone("click", 0.1f));
  EXPECT_TRUE(audio.IsPlaying("music"));
  EXPECT_TRUE(audio.IsPlaying("click"));
  // 5/30 s outlasts the 0.1 s click, whose end must leave the looping main clip alone.
  tw.Frames(5);
  EXPECT_TRUE(audio.IsPlaying("music"));
  EXPECT_FALSE(audio.IsPlaying("click"));
}

TEST_F(AudioPlayback, LoopingSourcePlaysWhileEnabled) {
  AudioSource* horn = nullptr;
  {
    // Within the scope the source can be given its clip and loop flag before it is enabled, so
    // playOnAwake has something to play when the scope closes.
    World::BuildScope scope(w);
    GameObject* go = w.CreateGameObject("horn");
    horn = go->AddComponent<AudioSource>();
    horn->SetClip(Tone("horn", 0.3f));
    horn->SetLoop(true);
  }
  EXPECT_TRUE(horn->isPlaying()) << "playOnAwake plays when enabled";
  // Moves the position to 0.1 s, so that the later check for time 0 proves a restart and not a
  // source that had never advanced.
  tw.Frames(3);
  horn->SetEnabled(false);
  EXPECT_FALSE(horn->isPlaying());
  EXPECT_EQ(audio.CountEvents(AudioEventType::Stop, "horn"), 1);
  horn->Play();
  EXPECT_FALSE(horn->isPlaying()) << "a disabled source does not play";
  horn->SetEnabled(true);
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_EQ(horn->time(), 0.0f) << "re-enabling starts from the beginning";

  horn->gameObject().SetActive(false);
  EXPECT_FALSE(audio.IsPlaying("horn"));
  horn->gameObject().SetActive(true);
  EXPECT_TRUE(audio.IsPlaying("horn"));

  // Switching tones the way the siren code does: disable, change clip, enable.
  horn->SetEnabled(false);
  horn->SetClip(Tone("siren2", 1.0f));
  horn->SetEnabled(true);
  EXPECT_TRUE(audio.IsPlaying("siren2"));
  EXPECT_FALSE(audio.IsPlaying("horn"));
}

TEST_F(AudioPlayback, ParentDeactivationAndDestroyStopSources) {
  GameObject* car = w.CreateGameObject("car");
  GameObject* child = w.CreateGameObject("siren", &car->transform());
  auto* s = child->AddComponent<AudioSource>();
  s->SetPlayOnAwake(false);
  s->SetClip(Tone("wail", 2.0f));
  s->SetLoop(true);
  s->Play();
  // Deactivating the parent reaches the child's source as well, and the sound does not come back
  // with the parent unless playOnAwake is on.
  car->SetActive(false);
  EXPECT_FALSE(audio.IsPlaying("wail"));
  car->SetActive(true);
  EXPECT_FALSE(audio.IsPlaying("wail")) << "playOnAwake is off";
  s->Play();
  Destroy(car);
  // The destroyed car gets a frame to go away before the list is checked.
  tw.Frames(1);
  EXPECT_TRUE(audio.Playing().empty());
}

TEST_F(AudioPlayback, SwitchingClipWhilePlayingRestartsWithTheNewClip) {
  AudioSource* s = MakeSource("manual");
  auto a = Tone("tone_a", 1.0f), b = Tone("tone_b", 1.0f);
  s->SetClip(a);
  s->SetLoop(true);
  s->Play();
  tw.Frames(6);
  s->SetClip(a);  // same clip every frame changes nothing
  // Six frames are 0.2 s; had setting the same clip restarted it, the time would be 0.
  EXPECT_NEAR(s->time(), 0.2f, 1e-4);
  s->SetClip(b);
  EXPECT_TRUE(audio.IsPlaying("tone_b"));
  EXPECT_FALSE(audio.IsPlaying("tone_a"));
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioPlayback, PauseHoldsThePosition) {
  AudioSource* s = MakeSource("bgm");
  s->SetClip(Tone("song", 2.0f));
  s->Play();
  tw.Frames(3);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(audio.Playing().empty());
  tw.Frames(30);
  // Still the three frames played before the pause: the 30 frames in between add nothing.
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);
  s->UnPause();
  tw.Frames(3);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4);
  s->SetTime(1.5f);
  EXPECT_NEAR(s->time(), 1.5f, 1e-4);
  s->SetTime(99.0f);
  // A time beyond the two-second clip is brought back inside it.
  EXPECT_LT(s->time(), 2.0f);
}

// Holding the world's sounds stops every world voice where it is (clips,
// one-shots, streams, and sounds started meanwhile) while interface sounds go
// on; a source the game paused itself stays paused after the release.
TEST_F(AudioPlayback, HoldingWorldSoundsKeepsEachWhereItWas) {
  AudioSource* siren = MakeSource("siren");
  siren->SetClip(Tone("wail", 2.0f));
  siren->SetLoop(true);
  siren->Play();
  AudioSource* paused = MakeSource("radio");
  paused->SetClip(Tone("talk", 2.0f));
  paused->Play();
  AudioSource* click = MakeSource("button");
  click->SetInterfaceSound(true);
  click->SetClip(Tone("music", 2.0f));
  click->Play();
  auto* engine = w.CreateGameObject("engine")->AddComponent<StreamingAudioSource>();
  tw.Frames(3);
  // Paused before the hold begins, so that the release has to tell the game's own pause from the
  // engine's.
  paused->Pause();
  siren->PlayOneShot(Tone("horn", 1.0f));

  audio.HoldWorldSounds(true);
  EXPECT_TRUE(audio.worldSoundsHeld());
  AudioSource* late = MakeSource("late");
  late->SetClip(Tone("crash", 1.0f));
  late->Play();  // started while held: waits too
  // The stream's position is measured by how many samples it has asked for, and that number has to
  // stand still during the hold.
  const int64_t pulled = engine->framesPulled();
  tw.Frames(30);
  EXPECT_NEAR(siren->time(), 0.1f, 1e-4);
  EXPECT_EQ(late->time(), 0.0f);
  EXPECT_EQ(engine->framesPulled(), pulled);
  // 3 frames before the hold and 30 during it: 33/30 = 1.1 s.
  EXPECT_NEAR(click->time(), 1.1f, 1e-4) << "interface sounds go on";
  EXPECT_TRUE(siren->isPlaying()) << "still playing to the game: nothing restarts it";
  std::vector<std::string> heard;
  // The engine lists what can be heard at the moment, so held voices are missing here although
  // their sources still report that they are playing.
  for (const PlayingSound& p : audio.Playing()) heard.push_back(p.clip);
  EXPECT_EQ(heard, std::vector<std::string>{"music"});

  audio.HoldWorldSounds(false);
  tw.Frames(3);
  EXPECT_NEAR(siren->time(), 0.2f, 1e-4);
  EXPECT_NEAR(late->time(), 0.1f, 1e-4);
  // The horn lasts 1.0 s. Had it run on through the 30 held frames, it would be over by now.
  EXPECT_EQ(audio.CountPlaying("horn"), 1);
  EXPECT_GT(engine->framesPulled(), pulled);
  EXPECT_NEAR(paused->time(), 0.1f, 1e-4);
  EXPECT_FALSE(paused->isPlaying());
  paused->UnPause();
  tw.Frames(3);
  EXPECT_NEAR(paused->time(), 0.2f, 1e-4);
}

TEST_F(AudioPlayback, GainFollowsMixerMuteAndDistance) {
  AudioSource* bgm = MakeSource("bgm");
  bgm->SetOutputGroup("BGM");
  bgm->SetVolume(0.5f);
  bgm->SetClip(Tone("music", 5.0f));
  bgm->Play();
  // No frame is stepped in this test, so a gain read here has to reflect the setters called just
  // before. at(0) throws when the object has no voice, so the test fails instead of reading past
  // the list.
  auto gainOf = [&](const std::string& obj) { return audio.PlayingOn(obj).at(0).gain; };
  EXPECT_FLOAT_EQ(gainOf("bgm"), 0.5f);
  audio.mixer().SetFloat("BGMVol", AudioMixer::VolumeToDecibels(0));
  EXPECT_EQ(gainOf("bgm"), 0.0f);
  audio.mixer().SetFloat("BGMVol", AudioMixer::VolumeToDecibels(10));
  audio.mixer().SetFloat("SFXVol", AudioMixer::VolumeToDecibels(0));
  EXPECT_FLOAT_EQ(gainOf("bgm"), 0.5f) << "SFX does not touch BGM";
  bgm->SetMute(true);
  EXPECT_EQ(gainOf("bgm"), 0.0f);
  bgm->SetMute(false);

  GameObject* ears = w.CreateGameObject("ears");
  ears->AddComponent<AudioListener>();
  AudioSource* car = MakeSource("car");
  car->SetClip(Tone("engine", 5.0f));
  // Fully spatial: the gain is the minimum distance divided by the distance to the listener. The
  // car has no output group, so the silenced SFX group does not affect it.
  car->SetSpatialBlend(1.0f);
  car->SetMinDistance(2.0f);
  car->SetMaxDistance(50.0f);
  car->transform().SetPosition({0, 0, 20});
  car->Play();
  // The listener is at the origin, so this is 2 / 20.
  EXPECT_NEAR(gainOf("car"), 0.1f, 1e-5);
  car->transform().SetPosition({0, 0, 1});
  // Closer than the minimum distance the gain stays at 1 and does not grow to 2 / 1.
  EXPECT_NEAR(gainOf("car"), 1.0f, 1e-5);
  car->transform().SetPosition({0, 0, 500});
  EXPECT_NEAR(gainOf("car"), 2.0f / 50.0f, 1e-5) << "held at the max distance";
  ears->transform().SetPosition({0, 0, 490});
  // The listener has moved to within 10 of the car, giving 2 / 10; the distance is relative and
  // not taken from the origin.
  EXPECT_NEAR(gainOf("car"), 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(gainOf("bgm"), 0.5f) << "2D sources ignore distance";
}

TEST_F(AudioPlayback, ClipWithoutSamplesEndsOnTheNextFrame) {
  AudioSource* s = MakeSource("empty");
  s->SetClip(AudioClip::Create("empty", {}, 1, 44100));
  // A loop over zero samples could go round without advancing, so looping must not keep an empty
  // clip alive.
  s->SetLoop(true);
  s->Play();
  tw.Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

// --- streaming -------------------------------------------------------------------

TEST_F(AudioPlayback, StreamingSourcePullsSamplesWhileEnabled) {
  GameObject* go = w.CreateGameObject("engine_sound");
  auto* s = go->AddComponent<StreamingAudioSource>();
  int calls = 0;
  int64_t phase = 0;
  // Writes a repeating ramp whose phase runs on from one call to the next; a dropped or repeated
  // block would show in the last sample checked below. The captured locals have to outlive the
  // frames stepped here.
  s->SetFill([&](int16_t* out, int frames) {
    ++calls;
    for (int i = 0; i < frames; ++i, ++phase) out[i] = int16_t((phase % 100) * 100);
  });
  EXPECT_TRUE(s->isPlaying()) << "plays while enabled (silence until a fill is set)";
  tw.Run(1.0f);
  // 30 frames of 44100 / 30 = 1470 samples; the tolerance allows for rounding.
  EXPECT_NEAR(double(s->framesPulled()), 44100.0, 2.0);
  EXPECT_GT(calls, 0);
  ASSERT_FALSE(s->lastBlock().empty());
  // phase has already moved past the last sample written, hence the minus one.
  EXPECT_EQ(s->lastBlock().back(), int16_t(((phase - 1) % 100) * 100));
  auto playing = audio.PlayingOn("engine_sound");
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_TRUE(playing[0].stream);

  s->SetPitch(2.0f);
  int64_t before = s->framesPulled();
  tw.Run(0.5f);
  // Half a second at double pitch uses as many samples as one second at normal pitch.
  EXPECT_NEAR(double(s->framesPulled() - before), 44100.0, 2.0);

  s->Pause();
  before = s->framesPulled();
  tw.Frames(10);
  EXPECT_EQ(s->framesPulled(), before);
  s->UnPause();

  go->SetActive(false);
  before = s->framesPulled();
  tw.Frames(10);
  EXPECT_EQ(s->framesPulled(), before);
  go->SetActive(true);  // playOnAwake: plays again while enabled
  tw.Frames(3);
  EXPECT_GT(s->framesPulled(), before);
}

TEST_F(AudioPlayback, StereoStreamFillsBothChannels) {
  GameObject* go = w.CreateGameObject("stereo");
  auto* s = go->AddComponent<StreamingAudioSource>();
  s->SetChannels(2);
  // The count is in frames, so a stereo buffer holds twice as many samples, left and right in
  // turn.
  s->SetFill([](int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) {
      out[2 * i] = 100;
      out[2 * i + 1] = -100;
    }
  });
  s->Play();
  tw.Frames(2);
  ASSERT_GE(s->lastBlock().size(), 2u);
  EXPECT_EQ(s->lastBlock().size() % 2, 0u);
  EXPECT_EQ(s->lastBlock()[1], -100);
}

// --- clips -----------------------------------------------------------------------

TEST(AudioClipTest, WavRoundTripKeepsSamplesAndFormat) {
  // Eight samples in two channels make four frames; both ends of the 16-bit range are included.
  std::vector<int16_t> pcm = {0, 1000, -1000, 32767, -32768, 5, 6, 7};
  auto clip = AudioClip::Create("st", pcm, 2, 22050);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 4);
  EXPECT_FLOAT_EQ(clip->length(), 4.0f / 22050.0f);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(EncodeWav(clip->ToAudioData(), bytes));
  auto back = AudioClip::FromWav("back", bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pcm(), pcm);
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->frequency(), 22050);
  float f[3];
  // The offset counts frames and the result counts samples: frame 1 of a stereo clip starts at
  // index 2, which is -1000. Offset 4 is the end of the clip and yields nothing.
  EXPECT_EQ(back->GetData(f, 3, 1), 3u);
  EXPECT_FLOAT_EQ(f[0], -1000.0f / 32768.0f);
  EXPECT_EQ(back->GetData(f, 3, 4), 0u);

  EXPECT_FALSE(AudioClip::FromWav("junk", {1, 2, 3}));
  EXPECT_FALSE(AudioClip::Create("bad", {}, 0, 44100));
  auto odd = AudioClip::Create("odd", {1, 2, 3}, 2, 44100);
  EXPECT_EQ(odd->samples(), 1) << "a partial frame is dropped";
}

TEST(AudioClipTest, FloatSamplesAreClamped) {
  float in[] = {0.0f, 0.5f, -2.0f, 2.0f};
  auto clip = AudioClip::CreateFromFloat("f", in, 4, 1, 44100);
  // 0.5 * 32767 = 16383.5, cut to 16383. Values outside -1 to 1 are clamped first, so the lowest
  // result is -32767 and not -32768.
  EXPECT_EQ(clip->pcm()[1], 16383);
  EXPECT_EQ(clip->pcm()[2], -32767);
  EXPECT_EQ(clip->pcm()[3], 32767);
}

// --- a real OpenAL device writing to a file ---------------------------------------

double Rms(const AudioData& d) {
  double sum = 0;
  // Summed as double, since squares of 16-bit samples would soon overflow an int.
  for (int16_t v : d.samples) sum += double(v) * v;
  return d.samples.empty() ? 0 : std::sqrt(sum / double(d.samples.size()));
}

// Sets environment variables for the life of a scope.
class EnvGuard {
 public:
  void Set(const char* name, const std::string& value) {
    // The old value is copied into a string before the variable is overwritten, because getenv's
    // pointer may not survive setenv. The name is kept as a bare pointer and must outlive the
    // guard, as a string literal does.
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? old : "", old != nullptr});
    setenv(name, value.c_str(), 1);
  }
  ~EnvGuard() {
    // Goes backwards so that, for a name set twice, the value from before the first call is
    // restored last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had)
        setenv(it->name, it->value.c_str(), 1);
      else
        unsetenv(it->name);
    }
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    // Tells a variable that was unset from one that was empty; the first is removed again, the
    // second is put back.
    bool had;
  };
  std::vector<Saved> saved_;
};

TEST(AudioDevice, WaveDriverHearsClipsAndStreams) {
  std::string dir = MakeTempDir("ronda-audio");
  std::string wav = dir + "/out.wav", conf = dir + "/alsoft.conf";
  std::ofstream(conf) << "[general]\nchannels=stereo\nfrequency=44100\n[wave]\nfile=" << wav
                      << "\n";
  {
    // Declared before the world, so the variables are set when the engine starts and are restored
    // after the world is gone.
    EnvGuard env;
    env.Set("ALSOFT_DRIVERS", "wave");
    env.Set("ALSOFT_CONF", conf);
    TestWorld tw;
    AudioEngine& audio = tw.world.Get<AudioEngine>();
    if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL's wave writer is not available here";
    GameObject* go = tw.world.CreateGameObject("speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(Tone("beep", 0.15f));
    s->Play();
    auto* st = go->AddComponent<StreamingAudioSource>();
    int64_t n = 0;
    st->SetFill([&](int16_t* out, int frames) {
      for (int i = 0; i < frames; ++i, ++n) out[i] = int16_t(8000 * std::sin(double(n) * 0.05));
    });
    // The wave writer runs in real time: step until the clip has ended and the
    // stream has been refilled, or give up after a few seconds.
    for (int i = 0; i < 150 && (s->isPlaying() || st->framesPulled() <= 8 * 1024); ++i) {
      tw.world.Step(1.0f / 30.0f);
      // With 150 passes of at least 20 ms, the loop gives up after three seconds or a little more.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(s->isPlaying()) << "the device reports the clip has ended";
    EXPECT_GT(st->framesPulled(), 8 * 1024) << "the stream queue is refilled";
  }
  AudioData out;
  // Read after the inner scope has closed the world, so that nothing is still writing the file.
  ASSERT_TRUE(ReadWav(wav, out));
  EXPECT_GT(out.seconds(), 0.1);
  // A full-scale Tone has an RMS of about 8500; the low threshold leaves room for silence in the
  // recording.
  EXPECT_GT(Rms(out), 500.0) << "something was heard";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ronda
