/*
 * Keeps one table of 32 layer names, shared by all worlds in the process, and turns names into
 * layer numbers and bit masks.
 */
#include <array>
#include <string>

#include "engine/physics/physics_types.h"

namespace ronda {
namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& n = Names();
  for (int i = 0; i < 32; ++i)
    if (n[size_t(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return Names()[size_t(layer)];
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer < 0 || layer > 31) return;
  Names()[size_t(layer)] = name;
}

// Unknown names add no bits. "Water" and "UI" are layers 4 and 5, giving 16 + 32 = 48.
int LayerMask::GetMask(const std::vector<std::string>& layerNames) {
  int mask = 0;
  for (const auto& name : layerNames) {
    int layer = NameToLayer(name);
    if (layer >= 0) mask |= int(1u << layer);
  }
  return mask;
}

}  // namespace ronda
