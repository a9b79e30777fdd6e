/*
 * Makes, filters, mixes, measures and saves sound at kRate samples per second. Oscillators,
 * filters, noise and reverb carry state from one sample to the next, so give each signal its own
 * instance and feed it in order. The buffer helpers then work in place on finished buffers, and
 * both WriteWav overloads pass through one interleaved 16-bit writer. Analyse only reads its
 * buffer.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace gen {

namespace {
constexpr double kTau = 6.283185307179586;

// Smooths a step at the phase wrap over one sample on either side, which reduces aliasing. The
// value falls from 0 to -1 across the wrap's far side and is zero elsewhere: t = 0.05 with dt =
// 0.1 gives -0.25. A dt of 0 enters neither branch, so nothing divides by zero.
float PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return float(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return float(t * t + t + t + 1.0);
  }
  return 0.0f;
}
}  // namespace

float Osc::Next(double freq) {
  // A step of at most half a cycle means one subtraction is enough to wrap the phase; a negative
  // frequency holds it still.
  double dt = std::clamp(freq / kRate, 0.0, 0.5);
  double t = phase_;
  float out = 0;
  switch (wave_) {
    case Sine:
      out = float(std::sin(kTau * t));
      break;
    case Saw:
      out = float(2.0 * t - 1.0) - PolyBlep(t, dt);
      break;
    case Square:
    case Pulse: {
      double pw = wave_ == Square ? 0.5 : pw_;
      out = t < pw ? 1.0f : -1.0f;
      out += PolyBlep(t, dt);
      // Phase measured from the falling edge: with pw = 0.25, t = 0.25 gives t2 = 1, wrapped to 0,
      // so the same correction smooths that edge.
      double t2 = t + (1.0 - pw);
      if (t2 >= 1.0) t2 -= 1.0;
      out -= PolyBlep(t2, dt);
      break;
    }
    case Triangle: {
      float sq = (t < 0.5 ? 1.0f : -1.0f) + PolyBlep(t, dt);
      double t2 = t + 0.5;
      if (t2 >= 1.0) t2 -= 1.0;
      sq -= PolyBlep(t2, dt);
      // Half a cycle lasts 0.5 / dt samples, each adding 4 * dt, so the ramp climbs 2 in all, from
      // -1 to 1. The leak drains the starting offset over the first cycles.
      tri_ = float(dt) * 4.0f * sq + (1.0f - float(dt) * 0.5f) * tri_;  // leaky integrator
      out = tri_;
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return out;
}

// --- filters ----------------------------------------------------------------------

Biquad Biquad::LowPass(float f, float q) {
  double w = kTau * f / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
  Biquad b;
  // Every coefficient is divided by a0, so Process needs no division. Here the gain at 0 Hz comes
  // to exactly 1.
  double a0 = 1 + a;
  b.b0_ = float((1 - c) / 2 / a0);
  b.b1_ = float((1 - c) / a0);
  b.b2_ = b.b0_;
  b.a1_ = float(-2 * c / a0);
  b.a2_ = float((1 - a) / a0);
  return b;
}
Biquad Biquad::HighPass(float f, float q) {
  double w = kTau * f / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
  Biquad b;
  double a0 = 1 + a;
  b.b0_ = float((1 + c) / 2 / a0);
  b.b1_ = float(-(1 + c) / a0);
  b.b2_ = b.b0_;
  b.a1_ = float(-2 * c / a0);
  b.a2_ = float((1 - a) / a0);
  return b;
}
Biquad Biquad::BandPass(float f, float q) {
  double w = kTau * f / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
  Biquad b;
  double a0 = 1 + a;
  b.b0_ = float(a / a0);
  b.b1_ = 0;
  b.b2_ = float(-a / a0);
  b.a1_ = float(-2 * c / a0);
  b.a2_ = float((1 - a) / a0);
  return b;
}
Biquad Biquad::Peak(float f, float q, float gainDb) {
  // Divides by 40, not 20, because A acts in both numerator and denominator and the centre gain is
  // A squared: 6 dB gives A = 1.41 and a gain of 2.
  double A = std::pow(10.0, gainDb / 40.0);
  double w = kTau * f / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
  Biquad b;
  double a0 = 1 + a / A;
  b.b0_ = float((1 + a * A) / a0);
  b.b1_ = float(-2 * c / a0);
  b.b2_ = float((1 - a * A) / a0);
  b.a1_ = float(-2 * c / a0);
  b.a2_ = float((1 - a / A) / a0);
  return b;
}
float Biquad::Process(float x) {
  float y = b0_ * x + z1_;
  // Needs the old z2_, so it must run before the next line overwrites it.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

OnePole::OnePole(float cutoff) : a_(float(1.0 - std::exp(-kTau * cutoff / kRate))) {}
float OnePole::LowPass(float x) { return y_ += a_ * (x - y_); }
// Keeps its own memory, hp_, apart from the y_ of LowPass; calls to one do not disturb the other.
float OnePole::HighPass(float x) {
  hp_ += a_ * (x - hp_);
  return x - hp_;
}

// --- reverb -----------------------------------------------------------------------

Reverb::Reverb(float room, float damping, float width)
    : feedback_(0.7f + room * 0.28f), damp_(damping), width_(width) {
  // Delay lengths in samples, all different so that the echoes do not coincide. The right
  // channel's are 23 longer, which makes the two sides differ.
  const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int aps[] = {556, 441, 341, 225};
  for (int c : combs) {
    combL_.push_back({Buffer(size_t(c), 0.0f)});
    combR_.push_back({Buffer(size_t(c + 23), 0.0f)});
  }
  for (int a : aps) {
    apL_.push_back({Buffer(size_t(a), 0.0f)});
    apR_.push_back({Buffer(size_t(a + 23), 0.0f)});
  }
}

void Reverb::Process(float in, float& outL, float& outR) {
  auto run = [&](std::vector<Comb>& combs, std::vector<AllPass>& aps) {
    float acc = 0;
    for (Comb& c : combs) {
      float y = c.buf[c.i];
      c.store = y * (1 - damp_) + c.store * damp_;
      // feedback_ must stay below 1 or the tail grows: room 0.8 gives 0.924, room 1 gives 0.98.
      // The old sample is read first, so the delay is the whole buffer length.
      c.buf[c.i] = in * 0.015f + c.store * feedback_;
      c.i = (c.i + 1) % c.buf.size();
      acc += y;
    }
    for (AllPass& a : aps) {
      float b = a.buf[a.i];
      a.buf[a.i] = acc + b * 0.5f;
      a.i = (a.i + 1) % a.buf.size();
      acc = b - acc;
    }
    return acc;
  };
  float l = run(combL_, apL_), r = run(combR_, apR_);
  // Width 1 gives w1 = 1 and w2 = 0, fully separate sides; width 0 gives 0.5 each, the same signal
  // on both.
  float w1 = (1 + width_) / 2, w2 = (1 - width_) / 2;
  outL = l * w1 + r * w2;
  outR = r * w1 + l * w2;
}

// --- noise, envelopes ---------------------------------------------------------------

float Noise::White() {
  // Steps a counter and scrambles it, so a seed always yields the same sequence. The top 53 bits
  // are then mapped to the range -1 to 1.
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return float(double(z >> 11) / double(1ull << 53) * 2.0 - 1.0);
}

float Noise::Pink() {
  float w = White();
  b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
  b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
  b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
  b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
  b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
  b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
  // Sums filtered copies of one white sample with different decay rates, approximating a spectrum
  // that falls 3 dB per octave. b_[6] is read before its update because it holds the previous
  // sample's share.
  float p = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
  b_[6] = w * 0.115926f;
  return p * 0.11f;
}

float Adsr(double t, double hold, float a, float d, float s, float r) {
  if (t < 0) return 0;
  auto held = [&](double u) -> float {
    if (u < a) return float(u / a);
    if (u < a + d) return float(1.0 - (1.0 - s) * (u - a) / d);
    return s;
  };
  if (t < hold) return held(t);
  // Release starts from the level actually reached: with a = 0.1 and hold = 0.05 it falls from
  // 0.5, not from the sustain level. Zero stage times skip their branch and its division.
  float at = held(hold);
  double u = t - hold;
  return u < r ? float(at * (1.0 - u / r)) : 0.0f;
}

float SoftClip(float x) { return std::tanh(x); }

std::vector<double> LoopableFrequencies(const std::function<double(double)>& freq, int frames) {
  std::vector<double> f(static_cast<size_t>(frames));
  double cycles = 0;
  for (int i = 0; i < frames; ++i) {
    f[size_t(i)] = freq(double(i) / kRate);
    cycles += f[size_t(i)] / kRate;
  }
  double target = std::max(1.0, std::round(cycles));
  // One factor for the whole curve keeps its shape: one second at 440.4 Hz rounds to 440 cycles
  // and plays at 440 Hz.
  double k = target / cycles;
  for (double& v : f) v *= k;
  return f;
}

void MixWrapped(Buffer& dst, const Buffer& src, int offset, float gain) {
  if (dst.empty()) return;
  size_t n = dst.size();
  // With 100 frames in dst, offset 90 puts src[10] at dst[0]. The offset must not be negative, as
  // it is cast to size_t first.
  for (size_t i = 0; i < src.size(); ++i) dst[(size_t(offset) + i) % n] += src[i] * gain;
}

void Mix(Buffer& dst, const Buffer& src, int offset, float gain) {
  for (size_t i = 0; i < src.size(); ++i) {
    // Signed, so a negative offset drops the start of src: at -5, src[5] lands on dst[0]. Samples
    // past the end are dropped too.
    long j = long(offset) + long(i);
    if (j >= 0 && size_t(j) < dst.size()) dst[size_t(j)] += src[i] * gain;
  }
}

void FadeEdges(Buffer& b, double in, double out) {
  size_t fi = size_t(in * kRate), fo = size_t(out * kRate);
  // A zero fade time skips its loop, and so the division. Where the two fades overlap, their gains
  // multiply.
  for (size_t i = 0; i < fi && i < b.size(); ++i) b[i] *= float(i) / float(fi);
  for (size_t i = 0; i < fo && i < b.size(); ++i) b[b.size() - 1 - i] *= float(i) / float(fo);
}

void Normalize(Buffer& b, float peakDb) {
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) return;
  float k = Db(peakDb) / peak;
  for (float& v : b) v *= k;
}

void Normalize(Stereo& s, float peakDb) {
  // One peak for both channels keeps the balance between them.
  float peak = 0;
  for (float v : s.l) peak = std::max(peak, std::fabs(v));
  for (float v : s.r) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) return;
  float k = Db(peakDb) / peak;
  for (float& v : s.l) v *= k;
  for (float& v : s.r) v *= k;
}

// Shifts the peak, so call it before Normalize, not after.
void RemoveDc(Buffer& b) {
  if (b.empty()) return;
  double sum = 0;
  for (float v : b) sum += v;
  float m = float(sum / double(b.size()));
  for (float& v : b) v -= m;
}

// --- files ------------------------------------------------------------------------

namespace {
bool WriteInterleaved(const std::string& path, const std::vector<float>& data, int channels) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  uint32_t dataBytes = uint32_t(data.size() * 2);
  auto u32 = [&](uint32_t v) {
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(kRate);
  u32(uint32_t(kRate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  Noise dither(12345);
  std::vector<int16_t> pcm(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    // Averaging two uniform values gives triangular noise within one 16-bit step. The clamp comes
    // after it, so a full-scale sample cannot overflow int16_t.
    float d = (dither.White() + dither.White()) * 0.5f / 32768.0f;
    float v = std::clamp(data[i] + d, -1.0f, 1.0f);
    pcm[i] = int16_t(std::lround(v * 32767.0f));
  }
  for (int16_t s : pcm) u16(uint16_t(s));
  bool ok = std::ferror(f) == 0;
  // fclose comes first so the file is closed even after a write error; it also reports a failed
  // final flush.
  return std::fclose(f) == 0 && ok;
}
}  // namespace

bool WriteWav(const std::string& path, const Buffer& mono) {
  return WriteInterleaved(path, mono, 1);
}

bool WriteWav(const std::string& path, const Stereo& s) {
  std::vector<float> inter(s.l.size() * 2);
  for (size_t i = 0; i < s.l.size(); ++i) {
    inter[2 * i] = s.l[i];
    // The left channel sets the length; a shorter right one is padded with silence and a longer
    // one cut.
    inter[2 * i + 1] = i < s.r.size() ? s.r[i] : 0.0f;
  }
  return WriteInterleaved(path, inter, 2);
}

SoundStats Analyse(const Buffer& b) {
  SoundStats st;
  st.seconds = double(b.size()) / kRate;
  double sum = 0;
  for (float v : b) {
    st.peak = std::max(st.peak, double(std::fabs(v)));
    sum += double(v) * v;
  }
  st.rms = b.empty() ? 0 : std::sqrt(sum / double(b.size()));
  if (b.size() > 2) st.loopJump = std::fabs(double(b.back()) - double(b.front()));
  // Average magnitude spectrum over 4096-sample windows (plain DFT by bins of 10 Hz).
  const int n = 4096;
  // Shorter buffers keep dominantHz and centroidHz at 0.
  if (int(b.size()) >= n) {
    std::vector<double> mag(n / 2, 0.0);
    int windows = 0;
    for (size_t start = 0; start + n <= b.size() && windows < 16;
         start += std::max<size_t>(n, (b.size() - n) / 15), ++windows) {
      std::vector<std::complex<double>> x(n);
      for (int i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(kTau * i / (n - 1));
        x[size_t(i)] = b[start + size_t(i)] * w;
      }
      // Iterative radix-2 FFT.
      for (int i = 1, j = 0; i < n; ++i) {
        // Adds 1 to j with its bits reversed, carrying downwards from the top bit, so n must be a
        // power of two. The i < j test swaps each pair once.
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[size_t(i)], x[size_t(j)]);
      }
      for (int len = 2; len <= n; len <<= 1) {
        std::complex<double> wl = std::polar(1.0, -kTau / len);
        for (int i = 0; i < n; i += len) {
          std::complex<double> w(1);
          for (int k = 0; k < len / 2; ++k, w *= wl) {
            auto u = x[size_t(i + k)], v = x[size_t(i + k + len / 2)] * w;
            x[size_t(i + k)] = u + v;
            x[size_t(i + k + len / 2)] = u - v;
          }
        }
      }
      for (int k = 0; k < n / 2; ++k) mag[size_t(k)] += std::abs(x[size_t(k)]);
    }
    // Skips bin 0, the DC level. Bins are 44100 / 4096 = 10.77 Hz apart, so best = 41 reports
    // about 441 Hz.
    int best = 1;
    double total = 0, weighted = 0;
    for (int k = 1; k < n / 2; ++k) {
      if (mag[size_t(k)] > mag[size_t(best)]) best = k;
      total += mag[size_t(k)];
      weighted += mag[size_t(k)] * k;
    }
    st.dominantHz = double(best) * kRate / n;
    st.centroidHz = total > 0 ? weighted / total * kRate / n : 0;
  }
  return st;
}

}  // namespace gen
