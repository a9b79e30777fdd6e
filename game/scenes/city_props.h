#pragma once
// The city's small props: a pond with rippling water and a boat going round
// it, cones at the raid's check place that are set up again whenever the
// check place opens, the street trees and lamps merged into static batches,
// and the HUD buttons' touch filter.
namespace ronda {

class WorldKit;

/// Call once the streets, triggers and HUD are built.
void BuildCityProps(WorldKit& kit);

}  // namespace ronda
