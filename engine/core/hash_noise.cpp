/*
 * Mixes integers with xor-shifts and wrapping multiplications, then builds tiling noise on top:
 * TileFbm sums octaves of TileNoise, which blends HashPoint values from the four corners of a
 * lattice cell.
 */
#include "engine/core/hash_noise.h"

#include <cmath>

namespace ronda {

uint32_t HashMix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  return x ^ (x >> 16);
}

uint32_t HashPoint(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float HashRandom01(uint32_t& state) { return float(HashMix(state++) & 0xFFFFFF) / float(0xFFFFFF); }

float TileNoise(float x, float y, int period, uint32_t seed) {
  float fx = x * float(period), fy = y * float(period);
  int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - float(ix), ty = fy - float(iy);
  auto v = [&](int a, int b) {
    // The second modulo lifts negative indices into range, and the wrap makes opposite edges
    // match: with period 4, -1 becomes 3 and 4 becomes 0.
    uint32_t ua = uint32_t(((a % period) + period) % period),
             ub = uint32_t(((b % period) + period) % period);
    return float(HashPoint(ua, ub, seed) & 0xFFFF) / 65535.0f;
  };
  // These weights have zero slope at 0 and 1, so cells join without a crease.
  float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
  float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
  return a + (b - a) * sy;
}

float TileFbm(float x, float y, int period, int octaves, uint32_t seed, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += TileNoise(x, y, period << o, seed + uint32_t(o) * 7919u) * amp;
    norm += amp;
    amp *= gain;
  }
  // Dividing by the summed weights keeps the range: three octaves at gain 0.5 add up to 1.75.
  return sum / norm;
}

}  // namespace ronda
