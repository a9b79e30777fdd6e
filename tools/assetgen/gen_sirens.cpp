// The six built-in siren tones, "Audios/car_sirine_0".."_5", mono loops:
// 0 wail, 1 yelp, 2 hi-lo, 3 phaser, 4 two-tone (pneumatic horn pair), 5 rumbler
// (low-frequency yelp with an air-horn blast). Each loop holds a whole number of
// waveform cycles and is rendered twice so filters are settled: it repeats
// without a click.
#include <cmath>
#include <functional>

#include "tools/assetgen/context.h"

namespace gen {

namespace {

constexpr double kTau = 6.283185307179586;

// An electronic siren: a square-ish driver through a horn loudspeaker.
struct HornSpeaker {
  Biquad hp = Biquad::HighPass(380, 0.8f);
  Biquad body = Biquad::Peak(1250, 1.2f, 5);
  Biquad bell = Biquad::Peak(2600, 2.0f, 3);
  Biquad lp = Biquad::LowPass(5200, 0.7f);
  float Process(float x) { return lp.Process(bell.Process(body.Process(hp.Process(x)))); }
};

Buffer RenderLoop(double seconds, const std::function<double(double)>& freq,
                  const std::function<float(Osc&, Osc&, double f, double t)>& voice,
                  const std::function<float(float)>& post) {
  int n = Frames(seconds);
  std::vector<double> f = LoopableFrequencies(freq, n);
  Osc a(Osc::Square), b(Osc::Saw);
  Buffer out(static_cast<size_t>(n));
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      double t = double(i) / kRate;
      float v = post(voice(a, b, f[size_t(i)], t));
      if (pass == 1) out[size_t(i)] = v;
    }
  RemoveDc(out);
  Normalize(out, -1.5f);
  return out;
}

float SirenVoice(Osc& sq, Osc& saw, double f, double) {
  return SoftClip(1.6f * (0.65f * sq.Next(f) + 0.35f * saw.Next(f)));
}

}  // namespace

void GenerateSirens(Context& ctx) {
  // 0 wail: a slow rise and fall, 4.4 s a cycle.
  {
    HornSpeaker hs;
    auto freq = [](double t) {
      double p = std::fmod(t, 4.4) / 4.4;
      double rise = 0.42;
      double u =
          p < rise ? 1 - std::pow(1 - p / rise, 2.2) : std::pow(1 - (p - rise) / (1 - rise), 1.6);
      return 620.0 + 830.0 * u;
    };
    ctx.Wav("Audios/car_sirine_0",
            RenderLoop(4.4, freq, SirenVoice, [&](float x) { return hs.Process(x); }));
  }
  // 1 yelp: fast sweeps, 0.3 s each.
  {
    HornSpeaker hs;
    auto freq = [](double t) {
      double p = std::fmod(t, 0.3) / 0.3;
      double u = p < 0.62 ? p / 0.62 : 1 - (p - 0.62) / 0.38;
      u = std::sin(u * kTau / 4);
      return 680.0 + 820.0 * u;
    };
    ctx.Wav("Audios/car_sirine_1",
            RenderLoop(1.8, freq, SirenVoice, [&](float x) { return hs.Process(x); }));
  }
  // 2 hi-lo: two alternating pitches with a quick glide.
  {
    HornSpeaker hs;
    auto freq = [](double t) {
      double p = std::fmod(t, 1.0);
      double hi = 1180, lo = 880, g = 0.012;
      if (p < g) return lo + (hi - lo) * (p / g);
      if (p < 0.5) return hi;
      if (p < 0.5 + g) return hi + (lo - hi) * ((p - 0.5) / g);
      return lo;
    };
    auto voice = [](Osc& sq, Osc& saw, double f, double) {
      return SoftClip(2.2f * (0.8f * sq.Next(f) + 0.2f * saw.Next(f * 2.0)));
    };
    ctx.Wav("Audios/car_sirine_2",
            RenderLoop(2.0, freq, voice, [&](float x) { return hs.Process(x); }));
  }
  // 3 phaser: very fast rising sweeps that blur into a warble.
  {
    HornSpeaker hs;
    auto freq = [](double t) {
      double p = std::fmod(t, 0.1) / 0.1;
      return 820.0 + 900.0 * std::pow(p, 0.7);
    };
    auto voice = [](Osc& sq, Osc& saw, double f, double t) {
      float trem = 0.85f + 0.15f * float(std::sin(kTau * 5 * t));
      return trem * SoftClip(1.8f * (0.5f * sq.Next(f) + 0.5f * saw.Next(f)));
    };
    ctx.Wav("Audios/car_sirine_3",
            RenderLoop(1.0, freq, voice, [&](float x) { return hs.Process(x); }));
  }
  // 4 two-tone: a pair of brassy horn notes (A4 and D5) alternating.
  {
    Biquad f1 = Biquad::Peak(700, 1.0f, 8), f2 = Biquad::Peak(1500, 1.4f, 5),
           lp = Biquad::LowPass(3800, 0.7f);
    Biquad hp = Biquad::HighPass(200, 0.7f);
    int n = Frames(2.4);
    // Both notes are exact whole cycles per 0.6 s step, so the loop is seamless.
    double lo = 440.0, hi = 586.666666;
    Osc a(Osc::Saw), b(Osc::Saw), c(Osc::Pulse, 0.3f);
    Buffer out(static_cast<size_t>(n));
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate, p = std::fmod(t, 1.2);
        double target = p < 0.6 ? lo : hi;
        double edge =
            std::min(std::fabs(p - 0.0), std::min(std::fabs(p - 0.6), std::fabs(p - 1.2)));
        float dip = float(std::clamp(edge / 0.02, 0.35, 1.0));  // the valve switching between horns
        float v =
            0.45f * a.Next(target) + 0.35f * b.Next(target + 1.0 / 0.6) + 0.2f * c.Next(target);
        v = lp.Process(f2.Process(f1.Process(hp.Process(SoftClip(1.4f * v))))) * dip;
        if (pass == 1) out[size_t(i)] = v;
      }
    RemoveDc(out);
    Normalize(out, -1.5f);
    ctx.Wav("Audios/car_sirine_4", out);
  }
  // 5 rumbler: low yelp felt as much as heard, with an air-horn blast each cycle.
  {
    Biquad lp = Biquad::LowPass(1800, 0.8f), sub = Biquad::LowPass(140, 0.7f);
    HornSpeaker hs;
    int n = Frames(2.0);
    std::vector<double> f = LoopableFrequencies(
        [](double t) {
          double p = std::fmod(t, 0.5) / 0.5;
          double u = p < 0.6 ? p / 0.6 : 1 - (p - 0.6) / 0.4;
          return 160.0 + 210.0 * std::sin(u * kTau / 4);
        },
        n);
    std::vector<double> half(f);
    for (double& v : half) v *= 0.5;
    // The octave below must also fit whole cycles.
    {
      double cycles = 0;
      for (double v : half) cycles += v / kRate;
      double k = std::max(1.0, std::round(cycles)) / cycles;
      for (double& v : half) v *= k;
    }
    Osc sq(Osc::Square), sine(Osc::Sine), h1(Osc::Saw), h2(Osc::Saw), h3(Osc::Saw);
    Noise hiss(5);
    Biquad hornBody = Biquad::Peak(900, 1.0f, 6), hornLp = Biquad::LowPass(3200, 0.8f);
    Buffer out(static_cast<size_t>(n));
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        float low = 0.7f * lp.Process(sq.Next(f[size_t(i)])) +
                    0.6f * sub.Process(sine.Next(half[size_t(i)]));
        // Air horn: 1.0 s on in each 2 s loop, chord of three horns (whole cycles per loop).
        double p = std::fmod(t, 2.0);
        float env =
            p < 1.0 ? float(std::min(1.0, p / 0.03) * std::min(1.0, (1.0 - p) / 0.08)) : 0.0f;
        float horn = 0.4f * h1.Next(311.0) + 0.35f * h2.Next(370.0) + 0.3f * h3.Next(466.0) +
                     0.05f * hiss.White();
        horn = hornLp.Process(hornBody.Process(SoftClip(2.0f * horn)));
        float v = SoftClip(1.3f * low) * 0.8f + horn * env * 0.55f;
        v = 0.75f * v + 0.25f * hs.Process(v);
        if (pass == 1) out[size_t(i)] = v;
      }
    RemoveDc(out);
    Normalize(out, -1.5f);
    ctx.Wav("Audios/car_sirine_5", out);
  }
}

}  // namespace gen
