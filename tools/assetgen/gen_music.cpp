// Music and ambience, stereo: the menu and city music loop ("Audios/bgm_loop",
// 8 bars at 100 beats a minute, seamless), the mission jingles ("Audios/jingle_win",
// "Audios/jingle_lose") and the rain loop ("Audios/rain_loop", seamless).
#include <cmath>
#include <functional>
#include <vector>

#include "tools/assetgen/context.h"

namespace gen {

namespace {

constexpr double kTau = 6.283185307179586;

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz and 60 about 261.6 Hz.
// Fractional notes work too.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
float Decay(double t, double tau) { return t < 0 ? 0.0f : float(std::exp(-t / tau)); }

// --- instruments: each returns a mono note buffer -------------------------------------

Buffer Kick() {
  Buffer b(size_t(Frames(0.35)));
  double ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double f = 45 + 85 * std::exp(-t / 0.03);
    // The pitch drops from 130 towards 45 Hz, so the phase is summed step by step. Computing
    // sin(kTau * f * t) with a changing f would give a different pitch curve.
    ph += kTau * f / kRate;
    b[i] = float(std::sin(ph)) * Decay(t, 0.11) +
           float(std::sin(kTau * 1800 * t)) * Decay(t, 0.002) * 0.2f;
  }
  return b;
}

Buffer Snare(uint64_t seed) {
  Buffer b(size_t(Frames(0.25)));
  Noise nz(seed);
  // Band-passed noise forms the rattle and a shorter 190 Hz tone the drum head. The seed alters
  // just the noise, so repeated hits need not be identical.
  Biquad bp = Biquad::BandPass(3500, 0.8f);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    b[i] = bp.Process(nz.White()) * Decay(t, 0.05) * 1.2f +
           float(std::sin(kTau * 190 * t)) * Decay(t, 0.03) * 0.6f;
  }
  return b;
}

Buffer Hat(bool open, uint64_t seed) {
  // Open and closed hats differ in length and decay alone. Both buffers last at least three decay
  // times, which keeps the cut at the end small.
  Buffer b(size_t(Frames(open ? 0.3 : 0.06)));
  Noise nz(seed);
  Biquad hp = Biquad::HighPass(7500, 0.7f);
  for (size_t i = 0; i < b.size(); ++i)
    b[i] = hp.Process(nz.White()) * Decay(double(i) / kRate, open ? 0.09 : 0.015);
  return b;
}

Buffer Bass(double note, double len) {
  // The 0.05 s added to the length leaves room for the last Adsr argument, the release. The other
  // enveloped instruments add room in the same way; lengthening a release without it would cut the
  // note.
  Buffer b(size_t(Frames(len + 0.05)));
  Osc saw(Osc::Saw), sub(Osc::Sine);
  Biquad lp = Biquad::LowPass(600, 1.2f);
  double f = Midi(note);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // The filter is retuned for each sample, from 1150 Hz at the start down towards 250 Hz, giving
    // a plucked attack. The 600 Hz set above is replaced before the first sample is processed.
    lp.Retune(Biquad::LowPass(float(250 + 900 * std::exp(-t / 0.08)), 1.1f));
    float env = Adsr(t, len, 0.004f, 0.15f, 0.6f, 0.05f);
    b[i] = (lp.Process(saw.Next(f)) * 0.7f + sub.Next(f) * 0.5f) * env;
  }
  return b;
}

// Electric-piano-like tone: a sine carrier with a decaying modulator (simple FM).
Buffer Keys(double note, double len) {
  Buffer b(size_t(Frames(len + 0.6)));
  double f = Midi(note), pc = 0, pm = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // The modulation depth sets the brightness: 1.6 at the strike and about 0.59 after 0.25 s. The
    // modulator runs at the carrier's own frequency, so the added partials stay harmonic.
    double index = 1.6 * std::exp(-t / 0.25);
    pm += kTau * f * 1.0 / kRate;
    pc += kTau * f / kRate;
    float env = Adsr(t, len, 0.003f, 0.9f, 0.35f, 0.5f);
    b[i] = float(std::sin(pc + index * std::sin(pm))) * env * 0.5f +
           float(std::sin(2 * pc)) * env * Decay(t, 0.1) * 0.15f;
  }
  return b;
}

Buffer Pluck(double note, double len) {
  Buffer b(size_t(Frames(len + 0.4)));
  Osc tri(Osc::Triangle), sq(Osc::Pulse, 0.3f);
  Biquad lp = Biquad::LowPass(3000, 0.8f);
  double f = Midi(note);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // The vibrato of 0.4% grows in over 0.3 s, so short notes stay almost steady and long ones
    // begin to sing.
    double vib = 1.0 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.3);
    float env = Adsr(t, len, 0.005f, 0.3f, 0.55f, 0.3f);
    b[i] = lp.Process(tri.Next(f * vib) * 0.8f + sq.Next(f * vib) * 0.25f) * env;
  }
  return b;
}

Buffer Brass(double note, double len, double vibrato) {
  Buffer b(size_t(Frames(len + 0.25)));
  Osc s1(Osc::Saw), s2(Osc::Saw);
  Biquad lp = Biquad::LowPass(800, 0.9f);
  double f = Midi(note);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    float env = Adsr(t, len, 0.03f, 0.2f, 0.8f, 0.2f);
    // The cutoff follows the envelope: 500 Hz in silence, 3100 Hz at the peak and 2580 Hz at the
    // 0.8 sustain. Louder is therefore also brighter, as on a real brass instrument.
    lp.Retune(Biquad::LowPass(float(500 + 2600 * env), 0.9f));
    double vib = 1.0 + vibrato * std::sin(kTau * 5.0 * t) * std::min(1.0, t / 0.4);
    // The second saw is 0.4% sharp, which makes a slow beating of about 1 Hz at note 60.
    b[i] = lp.Process(s1.Next(f * vib) * 0.5f + s2.Next(f * vib * 1.004) * 0.5f) * env;
  }
  return b;
}

Buffer Bell(double note) {
  Buffer b(size_t(Frames(1.2)));
  double f = Midi(note);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // The ratios 2.76 and 5.4 are not whole numbers, which gives the metallic ring. The higher
    // partials fade sooner and leave the plain note.
    b[i] = float(std::sin(kTau * f * t)) * Decay(t, 0.45) * 0.6f +
           float(std::sin(kTau * f * 2.76 * t)) * Decay(t, 0.18) * 0.3f +
           float(std::sin(kTau * f * 5.4 * t)) * Decay(t, 0.06) * 0.15f;
  }
  return b;
}

// --- mixing -----------------------------------------------------------------------

struct Track {
  Buffer l, r;
  explicit Track(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  void Add(const Buffer& note, double atSeconds, float gain, float pan, bool wrap) {
    // Constant-power panning: the squares of gl and gr add up to gain squared, so a note keeps its
    // loudness wherever it sits. In the centre both are 0.707 times gain. pan must stay within -1
    // to 1, as beyond that a square root would be of a negative number.
    float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
    int at = Frames(atSeconds);
    // Wrapped mixing carries the end of a note over to the start of the track, which a seamless
    // loop needs. The last chord stab in Music starts at 18.9 s and lasts 0.81 s, so about half a
    // second of it lands at the beginning.
    if (wrap) {
      MixWrapped(l, note, at, gl);
      MixWrapped(r, note, at, gr);
    } else {
      Mix(l, note, at, gl);
      Mix(r, note, at, gr);
    }
  }
};

// Adds reverb; with `loop` the dry signal is run through twice so the tail of the
// end flows into the start.
Stereo WithReverb(const Track& dry, float wet, bool loop) {
  size_t n = dry.l.size();
  Reverb rv(0.82f, 0.35f, 0.9f);
  Stereo out{Buffer(n), Buffer(n)};
  for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
    for (size_t i = 0; i < n; ++i) {
      float wl, wr;
      // The reverb hears a mono mix, while the dry signal keeps its panning. Its state carries
      // over between the passes, which is what brings the end's tail to the start.
      rv.Process(0.5f * (dry.l[i] + dry.r[i]), wl, wr);
      if (pass == (loop ? 1 : 0)) {
        out.l[i] = dry.l[i] + wl * wet;
        out.r[i] = dry.r[i] + wr * wet;
      }
    }
  return out;
}

Stereo Music() {
  const double beat = 0.6;  // 100 beats a minute
  const int bars = 8;
  // 0.6 * 4 * 8 makes 19.2 s. Notes are placed by beat, so the tempo can change here, but a
  // different bar count also affects the chord cycle and the melody table.
  size_t n = size_t(Frames(beat * 4 * bars));
  Track t(n);
  // Fmaj7 - Em7 - Dm7 - C(add9), two bars each.
  const int roots[4] = {41, 40, 38, 36};
  const int chords[4][4] = {{53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {48, 52, 55, 62}};
  Buffer kick = Kick();
  for (int bar = 0; bar < bars; ++bar) {
    // Two bars share a chord, so the four chords fill the eight bars exactly once and the loop
    // returns from C to F.
    int c = (bar / 2) % 4;
    double b0 = bar * 4 * beat;
    // Drums: kick on 1 and 3 (and a push before 3 on odd bars), snare on 2 and 4, hats in eighths.
    t.Add(kick, b0, 0.9f, 0, true);
    t.Add(kick, b0 + 2 * beat, 0.9f, 0, true);
    if (bar % 2) t.Add(kick, b0 + 1.5 * beat, 0.6f, 0, true);
    t.Add(Snare(uint64_t(bar * 2)), b0 + beat, 0.55f, 0.05f, true);
    t.Add(Snare(uint64_t(bar * 2 + 1)), b0 + 3 * beat, 0.55f, 0.05f, true);
    for (int e = 0; e < 8; ++e) {
      // The open hat is struck on the last eighth of bars 3 and 7, leading into the next half and
      // back to the loop start.
      bool open = e == 7 && bar % 4 == 3;
      // On-beat hats are louder than off-beat ones, and the seed changes with each hit so the
      // pattern does not sound stamped.
      t.Add(Hat(open, uint64_t(bar * 8 + e)), b0 + e * beat / 2, e % 2 ? 0.16f : 0.24f, 0.35f,
            true);
    }
    // Bass: root with an octave jump and a passing fifth.
    const double bassRhythm[6][3] = {{0, 0, 0.9},   {1.5, 12, 0.4}, {2, 0, 0.45},
                                     {2.5, 7, 0.4}, {3, 0, 0.4},    {3.5, 12, 0.4}};
    // The columns are start in beats, semitones above the root, and length in beats. The row {1.5,
    // 12, 0.4} in bar 0 plays note 53 at 0.9 s for 0.24 s.
    for (auto& br : bassRhythm)
      t.Add(Bass(roots[c] + br[1], br[2] * beat), b0 + br[0] * beat, 0.55f, 0, true);
    // Keys: chord stabs on the off-beats.
    for (double off : {0.5, 1.5, 2.5, 3.5})
      for (int k = 0; k < 4; ++k)
        t.Add(Keys(chords[c][k], 0.35 * beat), b0 + off * beat, 0.14f, -0.3f + 0.2f * float(k),
              true);
  }
  // Lead melody over the loop (bar, beat, note, length in beats).
  const double melody[][4] = {
      {0, 0, 72, 1.5},   {0, 1.5, 69, 0.5}, {0, 2, 72, 1},   {0, 3, 74, 1},     {1, 0, 76, 2},
      {1, 2.5, 74, 0.5}, {1, 3, 72, 1},     {2, 0, 71, 1.5}, {2, 1.5, 67, 0.5}, {2, 2, 71, 1},
      {2, 3, 72, 1},     {3, 0, 74, 3},     {4, 0, 69, 1},   {4, 1, 72, 1},     {4, 2, 77, 1.5},
      {4, 3.5, 76, 0.5}, {5, 0, 74, 2},     {5, 2, 72, 2},   {6, 0, 71, 1},     {6, 1, 72, 1},
      {6, 2, 74, 1},     {6, 3, 76, 1},     {7, 0, 72, 2.5}, {7, 3, 67, 1},
  };
  for (auto& m : melody)
    t.Add(Pluck(m[2], m[3] * beat * 0.9), (m[0] * 4 + m[1]) * beat, 0.32f, 0.15f, true);
  Stereo s = WithReverb(t, 0.9f, true);
  // Levels are set after mixing and reverb, because both change the peak.
  Normalize(s, -3);
  return s;
}

Stereo Jingle(bool win) {
  // 2.6 s leaves room for the longest notes: the last one of the losing tune ends at 1.26 + 1.0 +
  // 0.25 = 2.51 s. Notes are not wrapped here, as a one-shot sound has no start to flow into.
  size_t n = size_t(Frames(2.6));
  Track t(n);
  if (win) {
    // Rising fanfare C-E-G then a held C major chord with bells.
    const double notes[][3] = {
        {60, 0.0, 0.16}, {64, 0.16, 0.16}, {67, 0.32, 0.16}, {72, 0.48, 1.3}};
    // The columns are note, start and length in seconds. The top note starts at 0.48 s, and the
    // other chord notes, bass, kick, hat and first bell use that same time, so a timing change
    // must reach them all.
    for (auto& nt : notes) t.Add(Brass(nt[0], nt[2], 0.0), nt[1], 0.5f, 0, false);
    for (int k : {64, 67}) t.Add(Brass(k, 1.3, 0.0), 0.48, 0.35f, k == 64 ? -0.4f : 0.4f, false);
    t.Add(Bass(36, 1.2), 0.48, 0.5f, 0, false);
    for (int i = 0; i < 4; ++i)
      t.Add(Bell(84 + (i % 2) * 7), 0.48 + i * 0.12, 0.25f, -0.5f + 0.33f * float(i), false);
    t.Add(Kick(), 0.48, 0.7f, 0, false);
    t.Add(Hat(true, 3), 0.48, 0.25f, 0.3f, false);
  } else {
    // "Wah wah wah waaah": a falling trombone line ending on a wobbling note.
    const double notes[][3] = {
        {67, 0.0, 0.34}, {66, 0.42, 0.34}, {65, 0.84, 0.34}, {64, 1.26, 1.0}};
    for (int i = 0; i < 4; ++i)
      t.Add(Brass(notes[i][0] - 12, notes[i][2], i == 3 ? 0.03 : 0.0), notes[i][1], 0.6f, 0, false);
    t.Add(Bass(28, 1.0), 1.26, 0.4f, 0, false);
  }
  Stereo s = WithReverb(t, 0.8f, false);
  // The fade closes the reverb tail, which is still ringing when the buffer ends.
  FadeEdges(s.l, 0.002, 0.3);
  FadeEdges(s.r, 0.002, 0.3);
  Normalize(s, -2);
  return s;
}

Stereo Rain() {
  // Steady hiss, a low rumble and many small drop ticks; 6 s with the tail
  // cross-faded over the start so the loop has no seam.
  double seconds = 6.0;
  // Half a second more than the loop is made, so there is material to blend over the start. The
  // loop must be longer than this tail.
  int n = Frames(seconds), tail = Frames(0.5), total = n + tail;
  Stereo raw{Buffer(size_t(total), 0.0f), Buffer(size_t(total), 0.0f)};
  for (int ch = 0; ch < 2; ++ch) {
    Buffer& b = ch ? raw.r : raw.l;
    // Each channel has its own noise and drop seeds, so left and right are unrelated and the rain
    // sounds wide. With equal seeds the picture would shrink towards the middle.
    Noise nz(uint64_t(100 + ch));
    Biquad hp = Biquad::HighPass(350, 0.7f), lp = Biquad::LowPass(6500, 0.7f),
           rum = Biquad::LowPass(180, 0.7f);
    for (int i = 0; i < total; ++i) {
      double t = double(i) / kRate;
      // The swell makes about one cycle in 6 s, so the blended stretches are at nearly the same
      // level. Adding ch shifts the right channel's swell by one radian.
      float swell = 0.85f + 0.15f * float(std::sin(kTau * 0.17 * t + ch));
      b[size_t(i)] =
          lp.Process(hp.Process(nz.Pink())) * 0.9f * swell + rum.Process(nz.White()) * 0.5f;
    }
    Rng r(uint64_t(200 + ch));
    // 5200 drops over 6.5 s come to 800 a second in each channel. They are added before the
    // cross-fade, so they blend along with the hiss.
    for (int d = 0; d < 5200; ++d) {
      int at = int(r.Uniform() * float(total));
      float f = r.Range(1800, 6500), amp = r.Range(0.05f, 0.35f);
      int len = Frames(0.012);
      // The second test cuts off a drop that begins within 12 ms of the end of the raw buffer, so
      // the write stays inside it.
      for (int k = 0; k < len && at + k < total; ++k) {
        double t = double(k) / kRate;
        b[size_t(at + k)] += float(std::sin(kTau * f * t)) * Decay(t, 0.0025) * amp;
      }
    }
  }
  Stereo out{Buffer(raw.l.begin(), raw.l.begin() + n), Buffer(raw.r.begin(), raw.r.begin() + n)};
  for (int i = 0; i < tail; ++i) {
    float a = float(i) / float(tail);
    // At i = 0 the output is raw[n], the natural successor of the last sample raw[n - 1].
    // Square-root weights keep the power even half way, where both are 0.707. Both channels need
    // the same weights, or the stereo image would shift during the blend.
    out.l[size_t(i)] = raw.l[size_t(i)] * std::sqrt(a) + raw.l[size_t(n + i)] * std::sqrt(1 - a);
    out.r[size_t(i)] = raw.r[size_t(i)] * std::sqrt(a) + raw.r[size_t(n + i)] * std::sqrt(1 - a);
  }
  Normalize(out, -4);
  return out;
}

}  // namespace

// Loops and one-shots are written alike; what makes a loop seamless is done inside Music and Rain,
// so the files must be played at their full length.
void GenerateMusic(Context& ctx) {
  ctx.Wav("Audios/bgm_loop", Music());
  ctx.Wav("Audios/jingle_win", Jingle(true));
  ctx.Wav("Audios/jingle_lose", Jingle(false));
  ctx.Wav("Audios/rain_loop", Rain());
}

}  // namespace gen
