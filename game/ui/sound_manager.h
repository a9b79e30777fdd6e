#pragma once
// The game's non-positional sounds, one audio channel per kind so they overlap:
// music, clicks and cries, the rain loop, the garage siren preview, the
// end-of-mission jingle and the counter tick.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class AudioSource;
class Itembar;

enum class EffectSounds { CLICK = 0, NONE = 1, MAN_DIE = 2, WOMEN_DIE = 3 };
enum class AmbientSounds { RAINY = 0, SUNNY = 1 };

class SoundManager : public SingletonComponent<SoundManager> {
 public:
  AudioClipPtr buttonClickSFX;
  AudioClipPtr rainAmbientSFX;
  std::vector<AudioClipPtr> sirensSFX;  // six slots
  AudioClipPtr bgmSFX;
  AudioClipPtr winSFX, loseSFX;
  AudioClipPtr tickSFX;
  AudioClipPtr manDyingSFX, womenDyingSFX;

  Ref<AudioSource> buttonAudioSource;
  Ref<AudioSource> weatherAudioSource;
  Ref<AudioSource> sirenAudioSource;
  Ref<AudioSource> bgmAudioSource;
  Ref<AudioSource> winloseAudioSource;
  Ref<AudioSource> tickAudioSource;
  int sirenIndex = -1;

  void PlayBGM();
  void PlaySoundEffect(EffectSounds sound);
  void PlaySirenSFX(int index);
  void StopSirenSFX();
  void SetSirenSFX(std::vector<AudioClipPtr> sirens) { sirensSFX = std::move(sirens); }
  void PlayAmbientSoundEffect(AmbientSounds sound, bool play);
  void SetWeatherVolume(float volume);
  void PlayWinLoseSFX(bool win);
  void PlayTickSFX();
  /// Rain loop and siren preview stop; the music goes on.
  void StopAllSound();

 protected:
  void Start() override;
};

}  // namespace ronda
