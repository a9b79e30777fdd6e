#pragma once
// One lamp of a traffic light: its kind, how long it stays lit, and how it is
// shown (a renderer switched on, or a texture put into the renderer's
// material; and an optional lamp object shown while lit).
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace ronda {

class Renderer;
class Texture;
class GameObject;

enum class LightType { Green = 0, Red = 1, Yellow = 2, NoLights = 3 };

const char* LightTypeName(LightType t);

struct TSLight {
  LightType lightType = LightType::Green;
  float lightTime = 20.0f;  // seconds
  Ref<Renderer> lightMeshRenderer;
  bool enableDisableRenderer = false;
  std::shared_ptr<Texture> lightTexture;
  std::string shaderTexturePropertyName = "_MainTex";
  Ref<GameObject> lampObject;
};

}  // namespace ronda
