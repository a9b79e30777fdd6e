// The game's packaged sounds, with generated stand-ins where the resources lack them.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/sound_manager.h"

namespace ronda {

namespace {

// A stand-in shape: 0 a fading tone, 1 a rising one, 2 noise (rain), 3 a warble.
std::function<float(float)> Shape(float seconds, float freq, int kind) {
  // The noise state lives in the closure and moves on with each call, hence `mutable`. The fixed
  // start value makes a new shape give the same noise every time.
  return [=, noise = uint32_t(12345)](float t) mutable {
    if (kind == 2) {
      // The product wraps at 32 bits by design. Sixteen of its bits give 0..65535, which maps to
      // about -1..1 before the volume of 0.3.
      noise = noise * 1664525u + 1013904223u;
      return (float((noise >> 9) & 0xFFFF) / 32768.0f - 1.0f) * 0.3f;
    }
    float env = std::max(0.0f, 1.0f - t / seconds);
    // The factor for kind 1 grows from 1 to 2, but it is multiplied by t again in the sine, so the
    // pitch heard climbs from `freq` to three times that at the end.
    float f = kind == 1 ? freq * (1.0f + t / seconds)
                        : (kind == 3 ? freq * (1.5f - 0.5f * std::sin(t * 6.28f)) : freq);
    return std::sin(6.2831853f * f * t) * 0.5f * env;
  };
}

AudioClipPtr Sound(const std::string& name, float seconds, float freq, int kind) {
  return PackagedClip(name, seconds, Shape(seconds, freq, kind));
}

}  // namespace

void LoadSounds(SoundManager& s) {
  s.buttonClickSFX = Sound("ui_click", 0.08f, 1800, 0);
  s.rainAmbientSFX = Sound("rain_loop", 1.0f, 0, 2);
  s.bgmSFX = Sound("bgm_loop", 2.0f, 220, 3);
  s.winSFX = Sound("jingle_win", 1.0f, 523, 1);
  s.loseSFX = Sound("jingle_lose", 1.0f, 196, 0);
  s.tickSFX = Sound("ui_tick", 0.05f, 2400, 0);
  s.manDyingSFX = Sound("man_die", 0.6f, 180, 1);
  s.womenDyingSFX = Sound("woman_die", 0.6f, 320, 1);
  // Cleared first, so that a second call does not append another six.
  s.sirensSFX.clear();
  for (int i = 0; i < 6; ++i) s.sirensSFX.push_back(BuiltInSiren(i));
}

AudioClipPtr PackagedClip(const std::string& name, float seconds,
                          const std::function<float(float t)>& wave) {
  // The name alone is the key: a later call with another length or wave still gets the first clip.
  static std::map<std::string, AudioClipPtr> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  AudioClipPtr clip = AudioClip::Load("Audios/" + name);
  if (!clip) {
    const int rate = 22050;
    std::vector<float> pcm(size_t(seconds * rate));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = wave(float(i) / rate);
    clip = AudioClip::CreateFromFloat(name, pcm.data(), pcm.size(), 1, rate);
  }
  cache[name] = clip;
  return clip;
}

AudioClipPtr BuiltInSiren(int index) {
  static std::map<int, AudioClipPtr> cache;
  if (auto it = cache.find(index); it != cache.end()) return it->second;
  const std::string name = "car_sirine_" + std::to_string(index);
  AudioClipPtr clip = AudioClip::Load("Audios/" + name);
  if (!clip) {
    // The tones are made by the asset generator at build time, nowhere else.
    Log::Error("Siren sound \"Audios/" + name + "\" is missing; that siren stays silent");
    // One second of silence takes the clip's place and is cached like a real one, so the error is
    // logged once per index.
    clip = AudioClip::Create(name, std::vector<int16_t>(22050, 0), 1, 22050);
  }
  cache[index] = clip;
  return clip;
}

}  // namespace ronda
