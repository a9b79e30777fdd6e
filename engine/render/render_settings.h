/*
 * Static accessors that hold no state: values live in the Graphics that is current at the time of
 * the call, mostly in its lighting environment, so a change of current Graphics changes what is
 * read and written.
 */
#pragma once
// Scene lighting as game code sets it: ambient colour, skybox, sun, fog.
#include <memory>

#include "engine/render/graphics.h"

namespace ronda {

struct RenderSettings {
  static Color ambientLight() { return Env().ambientLight; }
  static void SetAmbientLight(const Color& c) { Env().ambientLight = c; }
  static float ambientIntensity() { return Env().ambientIntensity; }
  static void SetAmbientIntensity(float v) { Env().ambientIntensity = v; }
  static Material* skybox() { return Env().skybox.get(); }
  static void SetSkybox(std::shared_ptr<Material> m) { Env().skybox = std::move(m); }
  // Asks Graphics rather than reading the field SetSun writes, so Graphics decides what is
  // returned.
  static Light* sun() { return Graphics::Current().sun(); }
  // Stores a plain pointer, which does not keep the light alive, unlike the shared skybox and
  // shade map.
  static void SetSun(Light* l) { Env().sun = l; }
  static bool fog() { return Env().fog; }
  static void SetFog(bool on) { Env().fog = on; }
  static Color fogColor() { return Env().fogColor; }
  static void SetFogColor(const Color& c) { Env().fogColor = c; }
  static float fogDensity() { return Env().fogDensity; }
  static void SetFogDensity(float d) { Env().fogDensity = d; }
  static Texture* shadeMap() { return Env().shadeMap.get(); }
  static Vector4 shadeMapTransform() { return Env().shadeMapST; }
  static void SetShadeMap(std::shared_ptr<Texture> t, Vector4 st) {
    Env().shadeMap = std::move(t);
    Env().shadeMapST = st;
  }

 private:
  static LightingEnvironment& Env() { return Graphics::Current().environment(); }
};

}  // namespace ronda
