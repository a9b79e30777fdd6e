#pragma once
// Mixer groups with exposed decibel parameters. A source routed to a group is
// scaled by that group's gain and by every parent's ("BGM" and "SFX" sit under
// "Master"). -80 dB and below is silence.
//
//   mixer.SetFloat("BGMVol", AudioMixer::VolumeToDecibels(5));   // about -9 dB
#include <string>
#include <vector>

namespace ronda {

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  /// Makes "Master" with "BGM" and "SFX" under it, exposed as "MasterVol",
  /// "BGMVol" and "SFXVol", all at 0 dB.
  AudioMixer();

  /// Sets an exposed parameter in decibels (clamped to -80..20); false when unknown.
  bool SetFloat(const std::string& parameter, float decibels);
  /// Reads an exposed parameter; false (and `decibels` untouched) when unknown.
  bool GetFloat(const std::string& parameter, float& decibels) const;

  /// Adds a group under `parent` (an existing group, or "" for a root).
  bool AddGroup(const std::string& name, const std::string& parent = "Master");
  /// Exposes the volume of `group` under `parameter`.
  bool ExposeParameter(const std::string& parameter, const std::string& group);
  bool HasGroup(const std::string& name) const;
  /// Linear gain of a group through its parents; an unknown or empty name is
  /// routed to "Master".
  float GroupGain(const std::string& group) const;

  /// The settings screen's slider (0..10) as mixer decibels: 30 × log10(v / 10);
  /// 10 gives 0 dB, 5 about -9 dB, 0 (or less) silence.
  static float VolumeToDecibels(float sliderValue);
  /// 10^(dB / 20), exactly 0 at -80 dB and below.
  static float DecibelsToGain(float decibels);
  /// The inverse; -80 for a gain of 0.
  static float GainToDecibels(float gain);

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float decibels = 0.0f;
  };
  struct Parameter {
    std::string name;
    int group = -1;
  };
  int GroupIndex(const std::string& name) const;
  const Parameter* FindParameter(const std::string& name) const;
  std::vector<Group> groups_;
  std::vector<Parameter> parameters_;
};

}  // namespace ronda
