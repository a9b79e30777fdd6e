#pragma once
// The "bare" scene: one lit ground, a few boxes, a sun and a camera; the
// machine's reference frame rate for the benchmarks (nothing of the game).
namespace ronda {
void RegisterBareScene();
}
