#pragma once
// Builders for the 3D side of the game's scenes: textured props, sky and sun,
// buildings, trees, street lamps and mission markers. Pieces share meshes and
// materials through the kit so a scene stays at a few hundred draws.
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace ronda {

class World;
class GameObject;
class Transform;
class Mesh;
class Material;
class MeshRenderer;
class Camera;
class Texture;

class WorldKit {
 public:
  explicit WorldKit(World& world);

  World& world;
  bool night = false;
  std::shared_ptr<Mesh> box, cylinder, sphere, cone;

  GameObject* Object(const std::string& name, Transform* parent = nullptr,
                     Vector3 pos = Vec3::zero);
  MeshRenderer* Put(const std::string& name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> mat, Vector3 pos, Vector3 scale,
                    Vector3 euler = Vec3::zero, Transform* parent = nullptr);
  /// A box that also blocks (a static box collider of its size).
  MeshRenderer* Solid(const std::string& name, std::shared_ptr<Material> mat, Vector3 pos,
                      Vector3 scale, Transform* parent = nullptr);

  static std::shared_ptr<Material> Lit(Color c, float gloss = 0.2f, float metal = 0.0f);
  static std::shared_ptr<Material> Lamp(Color glass, Color glow, float intensity);
  /// A lit material of a generated texture ("Textures/Environment/<name>"),
  /// shared per name and tiling; plain grey when the texture is missing.
  std::shared_ptr<Material> Textured(const std::string& texture, Vector2 tiling,
                                     float gloss = 0.15f);

  /// Sun, procedural sky, ambient and fog; night follows `night`.
  void SkyAndSun();
  /// The main camera (tagged "MainCamera").
  Camera* MainCamera(const std::string& name = "Main Camera");

  /// A block of `size` (base centred at `pos`) with a facade texture
  /// ("building_office", "building_shop", "building_apartment") and a roof.
  void Building(const std::string& name, Vector3 pos, Vector3 size, const std::string& facade,
                bool collide = true);
  void Tree(Vector3 pos, float scale);
  /// A street lamp whose arm reaches out along the lamp's +z after `yaw`.
  void StreetLamp(Vector3 pos, float yaw);

 private:
  std::map<std::string, std::shared_ptr<Material>> materials_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace ronda
