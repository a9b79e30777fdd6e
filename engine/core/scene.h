#pragma once
// Scenes hold the objects of one level; the world keeps the active scene and
// a persistent one for objects marked DontDestroyOnLoad.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

class GameObject;
class World;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  /// Objects without a parent, in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

/// The progress of an asynchronous scene load. Progress climbs to 0.9 and waits
/// there until allowSceneActivation is true; the next frame end activates the scene.
struct AsyncOperation {
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
};

/// Builds a scene's objects in the (new, empty) active scene.
using SceneBuilder = std::function<void(World&)>;
/// Builds a template's root object (in the active scene) and returns it.
using TemplateBuilder = std::function<GameObject*(World&)>;

/// Process-wide tables of named scene builders and templates. A world looks here
/// unless it has its own entry of the same name.
struct Registry {
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  static const SceneBuilder* FindScene(const std::string& name);
  static const TemplateBuilder* FindTemplate(const std::string& name);
  static std::vector<std::string> SceneNames();
};

}  // namespace ronda
