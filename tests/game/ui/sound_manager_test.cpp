// The sound manager's channels, recorded by the audio engine without a device.
#include "game/ui/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/scenes/scene_kit.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Builds the scene core inside a build scope and keeps the sound manager it returns, so the tests
// drive the manager wired as a scene has it. What it plays is read back from the audio engine of
// the same world. The pointer is not owned here and is good only as long as tw lives.
class Sounds : public ::testing::Test {
 protected:
  Sounds() {
    World::BuildScope scope(tw.world);
    sound = BuildSceneCore(tw.world).sound;
  }
  AudioEngine& audio() { return tw.world.Get<AudioEngine>(); }
  TestWorld tw;
  SoundManager* sound;
};

TEST_F(Sounds, MusicStartsWithTheManager) {
  tw.Frames(1);
  EXPECT_TRUE(audio().IsPlaying("bgm_loop"));
}

TEST_F(Sounds, EffectsOverlapAndNoneIsSilent) {
  tw.Frames(1);
  // Drops what start-up recorded, the music among it, so the count of events below covers the
  // effects alone.
  audio().ClearEvents();
  sound->PlaySoundEffect(EffectSounds::CLICK);
  sound->PlaySoundEffect(EffectSounds::CLICK);
  sound->PlaySoundEffect(EffectSounds::NONE);
  EXPECT_EQ(audio().CountPlaying("ui_click"), 2);
  sound->PlaySoundEffect(EffectSounds::WOMEN_DIE);
  EXPECT_TRUE(audio().IsPlaying("woman_die"));
  // Two clicks and one woman_die make three, so NONE left no event at all. This has to be read
  // before the jingle and the tick add theirs.
  EXPECT_EQ(audio().events().size(), 3u);
  sound->PlayWinLoseSFX(false);
  EXPECT_TRUE(audio().IsPlaying("jingle_lose"));
  sound->PlayTickSFX();
  EXPECT_TRUE(audio().IsPlaying("ui_tick"));
}

TEST_F(Sounds, SirenPreviewKeepsTheFirstIndex) {
  tw.Frames(1);
  sound->PlaySirenSFX(1);
  EXPECT_TRUE(audio().IsPlaying("car_sirine_1"));
  EXPECT_EQ(sound->sirenIndex, 1);
  sound->PlaySirenSFX(3);  // switches, but the remembered index stays 1
  EXPECT_TRUE(audio().IsPlaying("car_sirine_3"));
  EXPECT_FALSE(audio().IsPlaying("car_sirine_1"));
  EXPECT_EQ(sound->sirenIndex, 1);
  sound->PlaySirenSFX(1);  // so tapping the first one stops the second
  EXPECT_FALSE(sound->sirenAudioSource->isPlaying());
  // The siren is already stopped here, so this shows that an index without a slot starts nothing.
  sound->PlaySirenSFX(9);  // no such slot
  EXPECT_FALSE(sound->sirenAudioSource->isPlaying());
}

TEST_F(Sounds, StopAllKeepsTheMusic) {
  tw.Frames(1);
  sound->PlayAmbientSoundEffect(AmbientSounds::RAINY, true);
  sound->PlaySirenSFX(0);
  sound->SetWeatherVolume(0.25f);
  EXPECT_TRUE(audio().IsPlaying("rain_loop"));
  EXPECT_FLOAT_EQ(sound->weatherAudioSource->volume(), 0.25f);
  sound->StopAllSound();
  EXPECT_FALSE(audio().IsPlaying("rain_loop"));
  EXPECT_FALSE(audio().IsPlaying("car_sirine_0"));
  EXPECT_TRUE(audio().IsPlaying("bgm_loop"));
  // Sunny weather has no rain loop, so asking for it after the stop must not bring the rain back.
  sound->PlayAmbientSoundEffect(AmbientSounds::SUNNY, true);
  EXPECT_FALSE(audio().IsPlaying("rain_loop"));
}

}  // namespace
}  // namespace ronda
