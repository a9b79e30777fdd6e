/*
 * Gives rendering code access to Resources by name, mostly by passing calls on. Pictures are the
 * exception: they are decoded to top-down rows and then become a Texture that carries the resource
 * name.
 */
#include "engine/render/texture_resources.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

namespace ronda {

std::shared_ptr<Texture> LoadTextureResource(const std::string& name) {
  ImageData img;
  std::string error;
  if (!Resources::LoadImage(name, img, &error) || img.empty()) {
    Log::Warning("texture " + name + " not loaded: " + (error.empty() ? "not found" : error));
    return nullptr;
  }
  auto tex = Texture::FromImageRows(img.width, img.height, img.pixels.data());
  tex->SetName(name);
  return tex;
}

std::string FindResourceFile(const std::string& name, const std::vector<std::string>& extensions) {
  return Resources::FindFile(name, extensions);
}

bool LoadTextResource(const std::string& name, std::string& text) {
  return Resources::LoadText(name, text);
}

void AddResourceSearchPath(const std::string& dir) {
  // Paths are compared as plain strings, so the same folder written differently is added again.
  for (const std::string& d : Resources::SearchPaths())
    if (d == dir) return;
  Resources::AddSearchPath(dir);
}

}  // namespace ronda
