/*
 * Keeps two process-wide tables, one of scene builders and one of template builders, keyed by
 * name, and finds a scene's root objects. The tables are function-local statics, built on first
 * use, so static initialisers in other source files can register in any order.
 */
#include "engine/core/scene.h"

#include <map>

#include "engine/core/game_object.h"

namespace ronda {
namespace {
std::map<std::string, SceneBuilder>& Scenes() {
  static std::map<std::string, SceneBuilder> m;
  return m;
}
std::map<std::string, TemplateBuilder>& Templates() {
  static std::map<std::string, TemplateBuilder> m;
  return m;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (!go->transform().parent()) out.push_back(go.get());
  return out;
}

void Registry::RegisterScene(const std::string& name, SceneBuilder builder) {
  Scenes()[name] = std::move(builder);
}
void Registry::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  Templates()[name] = std::move(builder);
}
// The pointer aims into the map: later insertions leave it valid, but registering the same name
// again replaces the builder behind it.
const SceneBuilder* Registry::FindScene(const std::string& name) {
  auto it = Scenes().find(name);
  return it == Scenes().end() ? nullptr : &it->second;
}
const TemplateBuilder* Registry::FindTemplate(const std::string& name) {
  auto it = Templates().find(name);
  return it == Templates().end() ? nullptr : &it->second;
}
std::vector<std::string> Registry::SceneNames() {
  std::vector<std::string> out;
  for (const auto& [name, _] : Scenes()) out.push_back(name);
  return out;
}

}  // namespace ronda
