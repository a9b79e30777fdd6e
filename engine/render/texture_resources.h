#pragma once
// Textures and files from the game's resources by name ("Textures/UI/button").
// Kept apart so renderer code that also sees the UI model's Image need not
// include the picture loader.
#include <memory>
#include <string>
#include <vector>

namespace ronda {

class Texture;

/// A picture resource as a texture; null (and a warning) when missing or broken.
std::shared_ptr<Texture> LoadTextureResource(const std::string& name);
/// The file a resource name resolves to, or "" (see Resources::FindFile).
std::string FindResourceFile(const std::string& name, const std::vector<std::string>& extensions);
bool LoadTextResource(const std::string& name, std::string& text);
/// Another folder to find resources in (see Resources::AddSearchPath).
void AddResourceSearchPath(const std::string& dir);

}  // namespace ronda
