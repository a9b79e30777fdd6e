#pragma once
// Integer-hash randomness for procedural content: the same inputs give the
// same values on every machine and run. The one home of this idea (the asset
// generator, the city's sky textures and the showcase use it).
#include <cstdint>

namespace ronda {

/// A well-mixed 32-bit value of one 32-bit input (for a sequence: HashMix(seed + i)).
uint32_t HashMix(uint32_t x);
/// A well-mixed 32-bit value of a lattice point and a seed.
uint32_t HashPoint(uint32_t x, uint32_t y, uint32_t seed);
/// HashMix(state++) as a float in 0..1; advances `state`.
float HashRandom01(uint32_t& state);

/// Smooth value noise in 0..1 over the unit square (x, y in 0..1), `period`
/// lattice cells a side, repeating seamlessly at the square's edges.
float TileNoise(float x, float y, int period, uint32_t seed);
/// `octaves` of TileNoise, the period doubling and the weight times `gain`
/// each octave; normalised to 0..1. Tiles like TileNoise.
float TileFbm(float x, float y, int period, int octaves, uint32_t seed, float gain = 0.5f);

}  // namespace ronda
