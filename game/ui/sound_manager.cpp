/*
 * Starts and stops the game's flat sounds, each kind on its own audio source. Music, siren and
 * rain are set as the source's clip and played, while short effects go through PlayOneShot. A
 * request whose source is not assigned is ignored, so a scene may leave channels out. Music begins
 * by itself in Start; the rest waits for callers.
 */
#include "game/ui/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ronda {

void SoundManager::Start() { PlayBGM(); }

void SoundManager::PlayBGM() {
  if (!bgmAudioSource || !bgmSFX) return;
  bgmAudioSource->SetClip(bgmSFX);
  bgmAudioSource->Play();
}

void SoundManager::PlaySoundEffect(EffectSounds sound) {
  if (!buttonAudioSource) return;
  AudioClipPtr clip;
  switch (sound) {
    case EffectSounds::CLICK:
      clip = buttonClickSFX;
      break;
    case EffectSounds::MAN_DIE:
      clip = manDyingSFX;
      break;
    case EffectSounds::WOMEN_DIE:
      clip = womenDyingSFX;
      break;
    // NONE leaves before any clip is chosen; a sound whose clip is not assigned is dropped by the
    // test after the switch.
    case EffectSounds::NONE:
      return;
  }
  if (clip) buttonAudioSource->PlayOneShot(clip);
}

void SoundManager::PlaySirenSFX(int index) {
  // An index outside the list does nothing at all, even while a siren is playing.
  if (!sirenAudioSource || index < 0 || index >= int(sirensSFX.size())) return;
  AudioSource& channel = *sirenAudioSource;
  if (channel.isPlaying()) {
    if (index == sirenIndex) {
      channel.Stop();
    } else {
      channel.SetClip(sirensSFX[size_t(index)]);
      channel.Play();
    }
    return;
  }
  channel.SetClip(sirensSFX[size_t(index)]);
  channel.Play();
  sirenIndex = index;
}

void SoundManager::StopSirenSFX() {
  if (sirenAudioSource) sirenAudioSource->Stop();
}

void SoundManager::PlayAmbientSoundEffect(AmbientSounds sound, bool play) {
  // Rain is the only ambient sound with a channel. SUNNY is ignored whatever the play flag says,
  // so ending the rain takes RAINY with play set to false.
  if (sound != AmbientSounds::RAINY || !weatherAudioSource) return;
  if (play) {
    weatherAudioSource->SetClip(rainAmbientSFX);
    weatherAudioSource->Play();
  } else {
    weatherAudioSource->Stop();
  }
}

void SoundManager::SetWeatherVolume(float volume) {
  if (weatherAudioSource) weatherAudioSource->SetVolume(volume);
}

void SoundManager::PlayWinLoseSFX(bool win) {
  AudioClipPtr clip = win ? winSFX : loseSFX;
  if (winloseAudioSource && clip) winloseAudioSource->PlayOneShot(clip);
}

void SoundManager::PlayTickSFX() {
  if (tickAudioSource && tickSFX) tickAudioSource->PlayOneShot(tickSFX);
}

void SoundManager::StopAllSound() {
  if (weatherAudioSource) weatherAudioSource->Stop();
  if (sirenAudioSource) sirenAudioSource->Stop();
}

}  // namespace ronda
