// Sounds of the sound manager: recorded ones from the resources when present,
// generated stand-ins otherwise.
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

// A short generated sound: `kind` picks the shape.
AudioClipPtr MakeClip(const std::string& name, float seconds, float freq, int kind) {
  const int rate = 22050;
  int frames = int(seconds * rate);
  std::vector<int16_t> pcm(static_cast<size_t>(frames));
  uint32_t noise = 12345;
  for (int i = 0; i < frames; ++i) {
    float t = float(i) / rate;
    float env = kind == 2 ? 1.0f : std::max(0.0f, 1.0f - t / seconds);
    float f = kind == 1 ? freq * (1.0f + t / seconds)
                        : (kind == 3 ? freq * (1.5f - 0.5f * std::sin(t * 6.28f)) : freq);
    float v;
    if (kind == 2) {  // noise (rain)
      noise = noise * 1664525u + 1013904223u;
      v = (float((noise >> 9) & 0xFFFF) / 32768.0f - 1.0f) * 0.3f;
    } else {
      v = std::sin(6.2831853f * f * t) * 0.5f * env;
    }
    pcm[size_t(i)] = int16_t(v * 32767.0f);
  }
  return AudioClip::Create(name, std::move(pcm), 1, rate);
}

AudioClipPtr Sound(const std::string& name, float seconds, float freq, int kind) {
  AudioData data;
  if (Resources::LoadAudio("Audios/" + name, data) && data.channels > 0)
    return AudioClip::Create(name, std::move(data.samples), data.channels, data.sampleRate);
  return MakeClip(name, seconds, freq, kind);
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
  s.sirensSFX.clear();
  for (int i = 0; i < 6; ++i) s.sirensSFX.push_back(BuiltInSiren(i));
}

AudioClipPtr BuiltInSiren(int index) {
  static std::map<int, AudioClipPtr> cache;
  if (auto it = cache.find(index); it != cache.end()) return it->second;
  const std::string name = "car_sirine_" + std::to_string(index);
  AudioClipPtr clip = AudioClip::Load("Audios/" + name);
  if (!clip) {
    // The tones are made by the asset generator at build time, nowhere else.
    Log::Error("Siren sound \"Audios/" + name + "\" is missing; that siren stays silent");
    clip = AudioClip::Create(name, std::vector<int16_t>(22050, 0), 1, 22050);
  }
  cache[index] = clip;
  return clip;
}

}  // namespace ronda
