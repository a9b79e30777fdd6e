// Vehicle and interface sounds, mono. Loops (horn, wiper, beeper, skid, bike
// engines, nitro) repeat seamlessly; the signal tick's length (0.4 s) is the blink
// half-period and the starter's length (1.2 s) the engine start delay.
#include <cmath>
#include <functional>
#include <string>

#include "tools/assetgen/context.h"

namespace gen {

namespace {

constexpr double kTau = 6.283185307179586;

// Decay is 1 at t = 0, about 0.37 at t = tau and 0.05 at three times tau. Negative t gives 0
// rather than a value above 1, so a delayed layer can pass its own shifted time.
float Decay(double t, double tau) { return t < 0 ? 0.0f : float(std::exp(-t / tau)); }

Buffer Horn() {
  // Two disc horns a major third apart; both whole cycles in 1 s.
  int n = Frames(1.0);
  // Both oscillators run on through the two passes. 420 and 525 stand in the ratio 4:5 and each
  // fits a whole number of cycles into the 1 s buffer, so pass 1 begins at the same phase as pass
  // 0. A new pitch or length has to keep that property, or the loop point clicks.
  Osc a(Osc::Pulse, 0.18f), b(Osc::Pulse, 0.22f);
  Biquad body = Biquad::Peak(1800, 1.5f, 6), lp = Biquad::LowPass(4500, 0.7f),
         hp = Biquad::HighPass(250, 0.7f);
  Buffer out(static_cast<size_t>(n));
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      float v = 0.55f * a.Next(420) + 0.45f * b.Next(525);
      // Clipping comes before the filters on purpose: SoftClip adds the harmonics, then the
      // high-pass thins the bottom, the peak at 1800 colours them and the low-pass rounds off the
      // top.
      v = lp.Process(body.Process(hp.Process(SoftClip(2.5f * v))));
      // Pass 0 is thrown away. It brings the filters from rest to their steady state, so that the
      // recorded second pass ends in the same state it began in.
      if (pass) out[size_t(i)] = v;
    }
  Normalize(out, -2);
  return out;
}

Buffer Tick() {
  // Relay click: a sharp transient, a metallic ping and a small thump, then silence.
  int n = Frames(0.4);
  Buffer out(size_t(n), 0.0f);
  Noise nz(3);
  Biquad bp = Biquad::BandPass(3200, 1.5f);
  // The loop stops at 60 ms and leaves the zeros of the buffer in place up to 0.4 s. By then the
  // slowest layer, the thump, has fallen to exp(-5), under 1% of its start, so no fade is needed
  // at the cut.
  for (int i = 0; i < Frames(0.06); ++i) {
    double t = double(i) / kRate;
    float click = bp.Process(nz.White()) * Decay(t, 0.0015) * 1.5f;
    float ping = float(std::sin(kTau * 2300 * t)) * Decay(t, 0.006) * 0.5f +
                 float(std::sin(kTau * 5100 * t)) * Decay(t, 0.003) * 0.25f;
    float thump = float(std::sin(kTau * 170 * t)) * Decay(t, 0.012) * 0.6f;
    out[size_t(i)] = click + ping + thump;
  }
  Normalize(out, -3);
  return out;
}

Buffer Starter() {
  int n = Frames(1.2);
  Buffer out(size_t(n), 0.0f);
  Osc motor(Osc::Saw), gear(Osc::Square), fire(Osc::Pulse, 0.2f);
  Noise nz(7);
  Biquad mlp = Biquad::LowPass(1400, 0.9f), flp = Biquad::LowPass(380, 1.0f),
         nlp = Biquad::LowPass(900, 0.7f);
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // Cranking: the starter whines and slows on each compression stroke.
    double crank = 7.5 + 2.5 * std::min(t / 0.8, 1.0);
    // stroke swings between 0 and 1 and ties the cranking parts together: it bends the motor from
    // 190 to 240 Hz and the gear from 760 to 960 Hz, raises the whine's level and, squared, gates
    // the noise chug.
    double stroke = 0.5 + 0.5 * std::sin(kTau * crank * t);
    // The cranking fades in over 20 ms, holds until 0.8 s and reaches zero at 0.9 s; at 0.85 s it
    // is at 0.5. It therefore overlaps the first 0.1 s of the engine, which hides the handover.
    float crankEnv = float(std::clamp((0.9 - t) / 0.1, 0.0, 1.0) * std::min(1.0, t / 0.02));
    float whine =
        mlp.Process(0.6f * motor.Next(190 + 50 * stroke) + 0.25f * gear.Next(760 + 200 * stroke));
    float chug = float(stroke * stroke) * 0.7f;
    float crankSound =
        (whine * (0.55f + 0.45f * float(stroke)) + chug * nlp.Process(nz.White()) * 1.2f) *
        crankEnv;
    // The engine catches at 0.8 s and settles to idle.
    float catchEnv =
        t < 0.8
            ? 0.0f
            : float(std::min(1.0, (t - 0.8) / 0.03) * (0.5 + 0.5 * std::exp(-(t - 0.8) / 0.12)));
    // From the catch at 0.8 s the firing rate drops from 75 towards 40 Hz, for example to about 53
    // Hz at 0.9 s. catchEnv rises in 30 ms over the same stretch and then sinks towards half
    // level. Both use the literal 0.8, as does the crank ramp, so moving the catch means changing
    // them together.
    double firing = 40 + 35 * std::exp(-(t - 0.8) / 0.1);
    // The same noise source also feeds the chug above, so each sample takes two draws from it.
    // Adding or removing a draw changes the noise in both layers.
    float engine = flp.Process(fire.Next(firing) + 0.3f * nz.White()) * catchEnv;
    out[size_t(i)] = SoftClip(1.2f * (crankSound + engine * 0.7f));
  }
  // The engine is still running when the buffer ends, so the last 0.12 s is faded out to avoid a
  // cut at full level.
  FadeEdges(out, 0.005, 0.12);
  Normalize(out, -2);
  return out;
}

Buffer Wiper() {
  // Motor hum under two rubber sweeps per 1.6 s, with a knock at each turn.
  int n = Frames(1.6);
  Buffer out(size_t(n), 0.0f);
  Osc hum(Osc::Saw), whine(Osc::Sine);
  Noise nz(9);
  Biquad swish = Biquad::BandPass(2400, 0.9f), humLp = Biquad::LowPass(500, 0.7f);
  // As in Horn, the first pass just settles the filters and oscillators. The hum makes 160 cycles
  // and the whine 1000 cycles in 1.6 s, so both meet at the loop point.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      // p runs from 0 to 1 within each 0.8 s sweep, so t = 1.0 gives p = 0.25. The loop length
      // must stay a multiple of 0.8 s, or the last sweep is cut off.
      double t = double(i) / kRate, p = std::fmod(t, 0.8) / 0.8;
      // Half a sine per sweep: zero at each turn and 1 in the middle. As p stays below 1 the sine
      // is not negative, which the fractional power needs. The rubbing noise is silent at the loop
      // point too, so its random samples need no cross-fade.
      float sweep = float(std::pow(std::sin(p * kTau / 2), 1.5));
      float rub = swish.Process(nz.White()) * sweep * 0.9f;
      float squeak = float(std::sin(kTau * (1250 + 180 * std::sin(kTau * 3.75 * t)) * t)) * sweep *
                     sweep * 0.08f;
      float motor = humLp.Process(hum.Next(100)) * 0.25f + whine.Next(625) * 0.04f;
      // knockT restarts at 0 at the start of each sweep, where the sine is also 0, so the knock
      // sets in without a jump.
      double knockT = std::fmod(t, 0.8);
      float knock = float(std::sin(kTau * 140 * knockT)) * Decay(knockT, 0.02) * 0.5f;
      if (pass) out[size_t(i)] = rub + squeak + motor + knock;
    }
  Normalize(out, -4);
  return out;
}

Buffer Beeper() {
  int n = Frames(1.0);
  Buffer out(size_t(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // The second half stays at the buffer's zeros, making the repeating pattern half a second on,
    // half a second off.
    if (t >= 0.5) continue;
    // The smallest of the three terms wins: a 6 ms rise, a flat top at 1 and a 6 ms fall. At 3 ms
    // the value is 0.5. It is 0 at both ends of the beep, so neither the loop point nor the stop
    // clicks.
    float env = float(std::min({1.0, t / 0.006, (0.5 - t) / 0.006}));
    double ph = kTau * 1000 * t;
    out[size_t(i)] =
        env * float(0.8 * std::sin(ph) + 0.2 * std::sin(3 * ph) + 0.08 * std::sin(5 * ph));
  }
  Normalize(out, -3);
  return out;
}

Buffer Click() {
  // A 1900 Hz ping carries the sound while a high-passed noise burst with a fifth of its decay
  // time gives the attack. After 50 ms both are far below hearing level, so the short buffer loses
  // nothing.
  Buffer out(size_t(Frames(0.05)), 0.0f);
  Noise nz(11);
  Biquad hp = Biquad::HighPass(2500, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    out[i] = float(std::sin(kTau * 1900 * t)) * Decay(t, 0.006) * 0.8f +
             hp.Process(nz.White()) * Decay(t, 0.0012) * 0.6f;
  }
  FadeEdges(out, 0.0005, 0.01);
  Normalize(out, -4);
  return out;
}

Buffer CounterTick() {
  // A bright two-partial "ding", like a small bar being struck.
  Buffer out(size_t(Frames(0.25)), 0.0f);
  // The partials lie at 1, 2 and 4 times 1318.5 Hz. The higher ones die away sooner, so the strike
  // is bright and the ring that follows is nearly a pure tone.
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    out[i] = float(std::sin(kTau * 1318.5 * t)) * Decay(t, 0.06) +
             0.35f * float(std::sin(kTau * 5274 * t)) * Decay(t, 0.015) +
             0.2f * float(std::sin(kTau * 2637 * t)) * Decay(t, 0.03);
  }
  FadeEdges(out, 0.001, 0.02);
  Normalize(out, -4);
  return out;
}

// A vocal cry by formant synthesis: a glottal buzz through vowel resonances.
Buffer Cry(bool female, uint64_t seed) {
  // The cry is built in two stages: first the whole excitation (buzz plus breath, with pitch and
  // loudness already shaped) goes into out, then three resonances read that buffer and are summed
  // into voiced. The female flag picks the length, pitch range and resonances, while the seed
  // drives breath and jitter.
  double len = female ? 0.85 : 0.95;
  int n = Frames(len);
  Buffer out(size_t(n), 0.0f);
  Noise nz(seed), jit(seed + 1);
  Osc glottis(Osc::Saw);
  Biquad tilt = Biquad::LowPass(female ? 3200.0f : 2400.0f, 0.6f);
  float f0a = female ? 420 : 210, f0b = female ? 240 : 105;
  // Vowel moves from "aa" to a closing "uh".
  const float fa[3] = {female ? 950.0f : 780.0f, female ? 1550.0f : 1250.0f,
                       female ? 2950.0f : 2550.0f};
  const float fb[3] = {female ? 650.0f : 520.0f, female ? 1150.0f : 950.0f,
                       female ? 2700.0f : 2350.0f};
  float jitter = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate, u = t / len;
    // Pitch: a strained peak early, then falling away.
    double peak = std::exp(-std::pow((u - 0.12) / 0.12, 2.0));
    // f0 glides from near f0a to f0b with a bump at 12% of the length. With the female values 420
    // and 240, u = 0.12 gives 240 + 180 * (0.55 * 0.88 + 0.45), about 408 Hz, and u = 1 would give
    // 240 Hz.
    double f0 = f0b + (f0a - f0b) * (0.55 * (1 - u) + 0.45 * peak);
    // White noise passed through a very slow one-pole smoother, so the pitch wanders instead of
    // jumping from sample to sample.
    jitter += (jit.White() * 0.02f - jitter) * 0.002f;
    // The 6.5 Hz vibrato is scaled by u, so it is absent at the start and nears 2.5% at the end.
    f0 *= 1.0 + jitter + 0.025 * std::sin(kTau * 6.5 * t) * u;
    float amp = float(std::min(1.0, t / 0.03) * std::pow(1 - u, 0.6) * (0.8 + 0.2 * peak));
    // The breath share grows from 0.12 to about 0.37, so the voice turns hoarser as it falls.
    float src = tilt.Process(glottis.Next(f0)) * 0.9f + nz.White() * (0.12f + 0.25f * float(u));
    out[size_t(i)] = src * amp;
  }
  // Formant filters follow the vowel glide, retuned every 64 samples.
  Buffer voiced(out.size(), 0.0f);
  const float gains[3] = {1.0f, 0.7f, 0.35f};
  // The resonances work side by side on the same input, not in a chain, so the first must not
  // write back into out.
  for (int k = 0; k < 3; ++k) {
    float q = k == 0 ? 5.0f : 8.0f;
    Biquad bq = Biquad::BandPass(fa[k], q);
    for (int i = 0; i < n; ++i) {
      if (i % 64 == 0) {
        double u = double(i) / n;
        // The factor 1.4 ends the glide at about 71% of the length, after which the vowel is held.
        // Half way through, the female first resonance is at 950 - 300 * 0.7 = 740 Hz.
        bq.Retune(Biquad::BandPass(fa[k] + (fb[k] - fa[k]) * float(std::min(1.0, u * 1.4)), q));
      }
      voiced[size_t(i)] += bq.Process(out[size_t(i)]) * gains[k];
    }
  }
  // The drive of 3 pushes the summed resonances into the soft clipper for a strained tone. It has
  // to precede Normalize, since afterwards the distortion would depend on the target level.
  for (float& v : voiced) v = SoftClip(v * 3.0f);
  FadeEdges(voiced, 0.005, 0.1);
  Normalize(voiced, -2);
  return voiced;
}

Buffer Door() {
  Buffer out(size_t(Frames(0.5)), 0.0f);
  Noise nz(21);
  Biquad lp = Biquad::LowPass(600, 0.9f), bp = Biquad::BandPass(2800, 2.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    float thud =
        (float(std::sin(kTau * 85 * t)) * 0.8f + lp.Process(nz.White()) * 1.5f) * Decay(t, 0.06);
    // The latch has its own clock that starts 12 ms after the thud. Until then the branch draws no
    // noise for it, so moving this offset also changes the noise that the thud receives.
    double lt = t - 0.012;
    float latch = lt > 0 ? bp.Process(nz.White()) * Decay(lt, 0.008) * 1.2f +
                               float(std::sin(kTau * 1900 * lt)) * Decay(lt, 0.02) * 0.3f
                         : 0.0f;
    float rattle = float(std::sin(kTau * 240 * t)) * Decay(t, 0.09) * 0.15f;
    out[i] = SoftClip(thud + latch + rattle);
  }
  FadeEdges(out, 0.001, 0.05);
  Normalize(out, -2);
  return out;
}

Buffer Crash() {
  Buffer out(size_t(Frames(1.2)), 0.0f);
  Noise nz(23);
  Biquad lp = Biquad::LowPass(900, 0.7f), m1 = Biquad::BandPass(1750, 12),
         m2 = Biquad::BandPass(3100, 14), m3 = Biquad::BandPass(620, 10);
  Rng r(24);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    // One noise sample per step feeds the thump and the three narrow resonances, so they sound as
    // one blow. The resonances ring on with a 0.35 s decay against 0.09 s for the hit.
    float w = nz.White();
    float hit = (lp.Process(w) * 2.0f + float(std::sin(kTau * 55 * t)) * 1.2f) * Decay(t, 0.09);
    float metal = (m1.Process(w) + m2.Process(w) * 0.8f + m3.Process(w)) * Decay(t, 0.35) * 6.0f;
    // Random single-sample spikes that thin out: the chance per sample is 0.0015 at the start and
    // about 0.00055 at 0.4 s. The height is drawn just when a spike occurs.
    float debris = (r.Uniform() < 0.0015f * Decay(t, 0.4)) ? r.Range(-1.0f, 1.0f) : 0.0f;
    out[i] = SoftClip(hit + metal + debris * 2);
  }
  FadeEdges(out, 0.0005, 0.2);
  Normalize(out, -1);
  return out;
}

Buffer Shot() {
  Buffer out(size_t(Frames(0.7)), 0.0f);
  Noise nz(31);
  Biquad lp = Biquad::LowPass(2500, 0.7f), tail = Biquad::LowPass(700, 0.7f);
  Reverb rv(0.6f, 0.4f);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    float w = nz.White();
    float crack = w * Decay(t, 0.004) * 1.5f;
    // The tone under the boom sinks as t grows and stays at 50 Hz from 50 ms on, where 110 - 60 *
    // 1 = 50. The crack, boom and body decay in 4, 30 and 120 ms, so the sound darkens as it
    // fades.
    float boom = (lp.Process(w) * 1.4f +
                  float(std::sin(kTau * (110 - 60 * std::min(t / 0.05, 1.0)) * t)) * 1.0f) *
                 Decay(t, 0.03);
    float body = tail.Process(w) * Decay(t, 0.12) * 0.8f;
    float dry = SoftClip(2.0f * (crack + boom + body));
    float l, rr;
    rv.Process(dry, l, rr);
    // The file is mono, so both reverb outputs are added together on top of the dry shot. The long
    // fade below then closes the tail, which would otherwise be cut at 0.7 s.
    out[i] = dry + (l + rr) * 1.2f;
  }
  FadeEdges(out, 0.0002, 0.15);
  Normalize(out, -1);
  return out;
}

Buffer Impact(uint64_t seed) {
  Buffer out(size_t(Frames(0.25)), 0.0f);
  // The seed changes just the noise; the 320 Hz body tone and the timing are the same for each
  // seed.
  Noise nz(seed);
  Biquad bp = Biquad::BandPass(1400, 1.2f);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    out[i] = bp.Process(nz.White()) * Decay(t, 0.02) * 2.0f +
             float(std::sin(kTau * 320 * t)) * Decay(t, 0.03) * 0.4f;
  }
  FadeEdges(out, 0.0005, 0.05);
  Normalize(out, -3);
  return out;
}

Buffer Footstep(uint64_t seed) {
  Buffer out(size_t(Frames(0.22)), 0.0f);
  Noise nz(seed);
  Rng r(seed);
  // One random factor moves both filters and the heel tone together, so a step sounds like a
  // heavier or lighter foot. At 1.15 the 90 Hz tone becomes 103.5 Hz.
  float pitch = r.Range(0.85f, 1.15f);
  Biquad lp = Biquad::LowPass(700 * pitch, 0.8f), grit = Biquad::BandPass(3500 * pitch, 1.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    float heel = lp.Process(nz.White()) * Decay(t, 0.025) * 2.2f +
                 float(std::sin(kTau * 90 * pitch * t)) * Decay(t, 0.02) * 0.6f;
    // The toe lands 50 ms after the heel, when the heel noise has decayed to exp(-2), about 0.14.
    double tt = t - 0.05;
    float toe = tt > 0 ? grit.Process(nz.White()) * Decay(tt, 0.03) * 0.35f : 0.0f;
    out[i] = heel + toe;
  }
  FadeEdges(out, 0.0005, 0.04);
  Normalize(out, -6);
  return out;
}

Buffer Jump() {
  // Cloth and breath whoosh.
  Buffer out(size_t(Frames(0.35)), 0.0f);
  Noise nz(41);
  for (size_t i = 0; i < out.size(); ++i) {
    double u = double(i) / kRate / 0.35;
    // Half a sine over the length starts and ends near zero, which is why this sound has no
    // FadeEdges. A new length must be changed in both places where 0.35 appears.
    out[i] = nz.Pink() * float(std::sin(u * kTau / 2));
  }
  Biquad lp = Biquad::LowPass(2200, 0.7f);
  for (float& v : out) v = lp.Process(v);
  Normalize(out, -8);
  return out;
}

Buffer GearShift() {
  Buffer out(size_t(Frames(0.3)), 0.0f);
  Noise nz(43);
  Biquad bp = Biquad::BandPass(900, 2.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    // The second knock comes 90 ms after the first, at 0.7 of its strength. The first burst has
    // decayed to exp(-6) by then, so the two are heard apart.
    double t2 = t - 0.09;
    out[i] = bp.Process(nz.White()) * (Decay(t, 0.015) + (t2 > 0 ? Decay(t2, 0.02) * 0.7f : 0.0f)) *
                 2.0f +
             float(std::sin(kTau * 180 * t)) * Decay(t, 0.03) * 0.5f;
  }
  FadeEdges(out, 0.0005, 0.05);
  Normalize(out, -4);
  return out;
}

// A seamless noise loop: the tail is faded over the start.
Buffer NoiseLoop(double seconds, uint64_t seed, const std::function<float(Noise&, double)>& gen) {
  int n = Frames(seconds), tail = Frames(0.25);
  Buffer raw(size_t(n + tail));
  Noise nz(seed);
  // gen is called once per sample with rising time, so callers may keep filters with memory in the
  // lambda. It also runs for the 0.25 s past the loop length, and periodic modulation in it should
  // make whole cycles in `seconds` so that the blended stretches agree.
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = gen(nz, double(i) / kRate);
  Buffer out(raw.begin(), raw.begin() + n);
  for (int i = 0; i < tail; ++i) {
    float a = float(i) / float(tail);
    // out[0] equals raw[n], the sample that follows the loop's last one, raw[n - 1], so the jump
    // back is continuous. Square-root weights suit unrelated noise, whose powers add: half way
    // both are 0.707 and the loudness holds. The loop must be at least as long as the tail.
    out[size_t(i)] = raw[size_t(i)] * std::sqrt(a) + raw[size_t(n + i)] * std::sqrt(1 - a);
  }
  return out;
}

Buffer Skid() {
  Biquad bp = Biquad::BandPass(1300, 3.0f), bp2 = Biquad::BandPass(2600, 4.0f);
  Osc wob(Osc::Sine);
  Buffer out = NoiseLoop(2.0, 51, [&](Noise& nz, double t) {
    float w = nz.White();
    // The level flutters between 0.6 and 1.0. The two sines make 14 and 3 whole cycles in the 2 s
    // loop.
    float m = 0.8f + 0.2f * float(std::sin(kTau * 7 * t) * std::sin(kTau * 1.5 * t));
    return SoftClip((bp.Process(w) * 4 + bp2.Process(w) * 2) * m);
  });
  Normalize(out, -3);
  return out;
}

Buffer Nitro() {
  Biquad hp = Biquad::HighPass(900, 0.7f), lp = Biquad::LowPass(7000, 0.7f),
         body = Biquad::LowPass(250, 0.8f);
  Buffer out = NoiseLoop(2.0, 53, [&](Noise& nz, double t) {
    // The hiss and the rumble use separate noise draws, so they do not move together. The rumble's
    // 3 Hz wobble makes 6 whole cycles in 2 s.
    float w = nz.White();
    return lp.Process(hp.Process(w)) * 0.8f +
           body.Process(nz.White()) * 1.5f * (0.9f + 0.1f * float(std::sin(kTau * 3 * t)));
  });
  Normalize(out, -4);
  return out;
}

// Motorbike engine loops: exhaust pulses at the firing rate (whole cycles per loop)
// with some mechanical noise; the noise tail is faded over the start.
Buffer BikeEngine(double firing, double roughness, uint64_t seed) {
  // Pulse and saw make a whole number of cycles in the 1 s loop when firing is a whole number. The
  // low-pass rises with the engine speed: 24 gives 336 Hz and 118 gives 1652 Hz, with a ceiling at
  // 4000 Hz.
  int n = Frames(1.0), tail = Frames(0.1);
  Buffer raw(static_cast<size_t>(n + tail));
  Osc pulse(Osc::Pulse, 0.25f), sub(Osc::Sine), harm(Osc::Saw);
  Noise nz(seed);
  Biquad lp = Biquad::LowPass(float(std::min(4000.0, firing * 14)), 1.1f),
         nlp = Biquad::LowPass(1200, 0.7f);
  for (int i = 0; i < n + tail; ++i) {
    double t = double(i) / kRate;
    // Loudness varies at a quarter of the firing rate, as if the cylinders were uneven. With
    // firing 24 and roughness 0.8 that is 12% at 6 Hz.
    float flutter = 1.0f + float(roughness) * 0.15f * float(std::sin(kTau * firing / 4 * t));
    float v = lp.Process(pulse.Next(firing) * flutter + 0.5f * harm.Next(firing * 2)) +
              0.6f * sub.Next(firing / 2) + nlp.Process(nz.White()) * float(roughness) * 0.5f;
    raw[size_t(i)] = SoftClip(1.5f * v);
  }
  Buffer out(raw.begin(), raw.begin() + n);
  for (int i = 0; i < tail; ++i) {
    float a = float(i) / float(tail);
    // The weights are linear here, unlike in NoiseLoop: the pulse repeats exactly after 1 s, so
    // both copies match and weights that sum to 1 keep its level.
    out[size_t(i)] = raw[size_t(i)] * a + raw[size_t(n + i)] * (1 - a);
  }
  // A 25% pulse and the clipper can leave the wave off centre. The offset goes before Normalize,
  // so that the level is set on the centred wave.
  RemoveDc(out);
  Normalize(out, -3);
  return out;
}

}  // namespace

// The strings are the paths below the root folder, so renaming one renames the file. Generators
// that take a seed get a fixed one here, and changing it gives a different take of the same sound.
void GenerateEffects(Context& ctx) {
  ctx.Wav("Audios/car_horn", Horn());
  ctx.Wav("Audios/car_sein_tick", Tick());
  ctx.Wav("Audios/car_starter", Starter());
  ctx.Wav("Audios/car_wiper", Wiper());
  ctx.Wav("Audios/car_reverse_beep", Beeper());
  ctx.Wav("Audios/car_door", Door());
  ctx.Wav("Audios/car_crash", Crash());
  ctx.Wav("Audios/car_gear_shift", GearShift());
  ctx.Wav("Audios/car_skid", Skid());
  ctx.Wav("Audios/bike_nitro", Nitro());
  // From idle to high the firing rate rises from 24 to 118 while the roughness falls from 0.8 to
  // 0.3, so the idle is lumpy and the high loop smooth.
  ctx.Wav("Audios/bike_engine_idle", BikeEngine(24, 0.8, 61));
  ctx.Wav("Audios/bike_engine_low", BikeEngine(55, 0.5, 62));
  ctx.Wav("Audios/bike_engine_high", BikeEngine(118, 0.3, 63));
  ctx.Wav("Audios/ui_click", Click());
  ctx.Wav("Audios/ui_tick", CounterTick());
  ctx.Wav("Audios/man_die", Cry(false, 71));
  ctx.Wav("Audios/woman_die", Cry(true, 72));
  ctx.Wav("Audios/pistol_shot", Shot());
  ctx.Wav("Audios/bullet_impact", Impact(81));
  for (int i = 0; i < 4; ++i)
    ctx.Wav("Audios/footstep_" + std::to_string(i), Footstep(90 + uint64_t(i)));
  ctx.Wav("Audios/player_jump", Jump());
  // Plain zeros written as they are, without Normalize, as there is no peak to scale from.
  ctx.Wav("Audios/silence", Buffer(size_t(Frames(0.1)), 0.0f));
}

}  // namespace gen
