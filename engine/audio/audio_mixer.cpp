/*
 * Turns named decibel settings into the linear gain that the engine multiplies into each voice.
 * Groups form a tree through parent indexes into groups_, and a parameter is a public name for one
 * group's level. SetFloat() writes that level and GroupGain() reads it on the way up to the root.
 * Entries are only ever appended, which keeps the stored indexes valid.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace ronda {

AudioMixer::AudioMixer() {
  // A parent must exist before its children, and a group before its parameter, or the calls are
  // refused.
  AddGroup("Master", "");
  AddGroup("BGM", "Master");
  AddGroup("SFX", "Master");
  ExposeParameter("MasterVol", "Master");
  ExposeParameter("BGMVol", "BGM");
  ExposeParameter("SFXVol", "SFX");
}

int AudioMixer::GroupIndex(const std::string& name) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return int(i);
  return -1;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
  if (name.empty() || GroupIndex(name) >= 0) return false;
  int p = -1;
  if (!parent.empty()) {
    // The parent is looked up before the group is added, so it has a lower index and the tree
    // cannot contain a cycle.
    p = GroupIndex(parent);
    if (p < 0) return false;
  }
  groups_.push_back({name, p, 0.0f});
  return true;
}

bool AudioMixer::ExposeParameter(const std::string& parameter, const std::string& group) {
  int g = GroupIndex(group);
  if (g < 0 || parameter.empty() || FindParameter(parameter)) return false;
  parameters_.push_back({parameter, g});
  return true;
}

bool AudioMixer::HasGroup(const std::string& name) const { return GroupIndex(name) >= 0; }

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  // std::clamp would let NaN through, and it would then spread into the gains.
  if (std::isnan(decibels)) decibels = kSilentDb;
  groups_[size_t(p->group)].decibels = std::clamp(decibels, kSilentDb, kMaxDb);
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  decibels = groups_[size_t(p->group)].decibels;
  return true;
}

float AudioMixer::GroupGain(const std::string& group) const {
  int g = GroupIndex(group.empty() ? "Master" : group);
  if (g < 0) g = GroupIndex("Master");
  float gain = 1.0f;
  // Gains multiply up the tree: SFX at -6 dB under Master at -6 dB gives about 0.5 × 0.5 = 0.25.
  for (int guard = 0; g >= 0 && guard < 64; ++guard) {
    gain *= DecibelsToGain(groups_[size_t(g)].decibels);
    g = groups_[size_t(g)].parent;
  }
  return gain;
}

float AudioMixer::VolumeToDecibels(float sliderValue) {
  // Written as a negated test so that NaN also counts as silence; DecibelsToGain() and
  // GainToDecibels() do the same.
  if (!(sliderValue > 0.0f)) return kSilentDb;
  return std::clamp(30.0f * std::log10(sliderValue / 10.0f), kSilentDb, kMaxDb);
}

float AudioMixer::DecibelsToGain(float decibels) {
  if (!(decibels > kSilentDb)) return 0.0f;
  return std::pow(10.0f, std::min(decibels, kMaxDb) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
  if (!(gain > 0.0f)) return kSilentDb;
  return std::clamp(20.0f * std::log10(gain), kSilentDb, kMaxDb);
}

}  // namespace ronda
