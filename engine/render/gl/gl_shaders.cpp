// GLSL bodies written in the common subset of GLSL 3.30 core and GLSL ES 3.00.
#include "engine/render/gl/gl_program.h"

namespace ronda::gl {

// The string has no #version line and no macro definitions, so both must be put ahead of it, with
// PROJECTORS and LIGHTS at most 4 to fit the uniform arrays. The model matrix arrives as four
// column attributes at locations 4 to 7. Dividing each normal component by its column's squared
// length inverts the scale: a column of length 2 gives 2 / 4 = 0.5. In light falloff, half the
// range gives 0.5 squared, 0.25, and a u_lightDir.w of -2 skips the cone test. Linear fog from 10
// to 50 leaves v_fog at 0.75 at distance 20, where 1 means no fog.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
uniform mat4 u_viewProj;
uniform vec4 u_mainST;
invariant gl_Position;  // the same depth as the depth pre-pass
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#if PROJECTORS > 0
// Projector space is linear in the world position, so it is exact per vertex.
uniform mat4 u_projMatrix[4];
out vec4 v_proj[PROJECTORS];
#endif
#if VERTEXLIT
// Spot and point lights per vertex: a software rasteriser pays for every
// pixel, and matt tessellated surfaces look the same either way.
uniform vec4 u_lightPos[4];
uniform vec4 u_lightDir[4];
uniform vec4 u_lightColor[4];
out vec3 v_light;
#endif
#if FOG > 0
// Fog per vertex: distances change slowly across a triangle, and the pixel
// shader is what software rasterisers pay for.
uniform vec4 u_fog;  // -, density, start, end
uniform vec3 u_cameraPos;
out float v_fog;
#endif
void main() {
  mat4 model = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 wp = model * vec4(a_position, 1.0);
#if FOG > 0
  float fd = length(wp.xyz - u_cameraPos);
#if FOG == 1
  v_fog = clamp((u_fog.w - fd) / max(u_fog.w - u_fog.z, 1e-3), 0.0, 1.0);
#elif FOG == 2
  v_fog = exp(-u_fog.y * fd);
#else
  v_fog = exp(-(u_fog.y * fd) * (u_fog.y * fd));
#endif
#endif
  // Inverse transpose of rotation times scale, without a matrix inverse.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  v_normal = c0 * (a_normal.x / max(dot(c0, c0), 1e-12)) +
             c1 * (a_normal.y / max(dot(c1, c1), 1e-12)) +
             c2 * (a_normal.z / max(dot(c2, c2), 1e-12));
  v_world = wp.xyz;
#if VERTEXLIT
  v_light = vec3(0.0);
  vec3 vn = normalize(v_normal);
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 toL = u_lightPos[i].xyz - wp.xyz;
    float dist = length(toL);
    vec3 l = toL / max(dist, 1e-4);
    float att = clamp(1.0 - dist / u_lightPos[i].w, 0.0, 1.0);
    att *= att;
    if (u_lightDir[i].w > -1.5) att *= smoothstep(u_lightDir[i].w, u_lightColor[i].w, dot(-l, u_lightDir[i].xyz));
    v_light += u_lightColor[i].rgb * (att * max(dot(vn, l), 0.0));
  }
#endif
#if PROJECTORS > 0
  for (int i = 0; i < PROJECTORS; ++i) v_proj[i] = u_projMatrix[i] * wp;
#endif
  v_uv = a_uv * u_mainST.xy + u_mainST.zw;
  v_color = vec4(pow(a_color.rgb, vec3(2.2)), a_color.a);
  gl_Position = u_viewProj * wp;
}
)";

// Variants by #define: SHADOWS (0 none, 1 hard, 2 soft), LIGHTS and PROJECTORS
// (how many; VERTEXLIT: the lights per vertex), GLOSSY, EMISSIVE, UNLIT, FOG
// (0 none, 1 linear, 2 exp, 3 exp2). Software
// rasterisers run both sides of a branch, so whatever a draw does not need
// is compiled out rather than skipped.
const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform sampler2D u_emissionMap;
uniform vec3 u_emission;
uniform float u_gloss;
uniform float u_metal;
uniform float u_receiveShadows;
uniform int u_layerBit;

uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;

uniform highp sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
uniform vec4 u_shadowParams;  // strength, -, texel, distance
uniform sampler2D u_shadeMap;  // baked sun visibility seen from above
uniform vec4 u_shadeST;        // world xz to its uv
uniform vec4 u_fog;           // -, density, start, end
uniform vec3 u_fogColor;

uniform vec4 u_lightPos[4];    // position, range
uniform vec4 u_lightDir[4];    // direction it shines, cos of the outer angle (-2: point light)
uniform vec4 u_lightColor[4];  // colour x intensity, cos of the inner angle

uniform vec4 u_projColor[4];   // light: colour x intensity, 1; multiply: strength, 0, 0, -1
uniform vec4 u_projPos[4];     // position, far clip
uniform int u_projIgnore[4];   // layers each projector skips

vec3 SkyColor(vec3 d) {
  float h = d.y;
  if (h >= 0.0) return mix(u_skyHorizon, u_skyTop, sqrt(h));
  return mix(u_skyHorizon, u_skyGround, clamp(-h * 4.0, 0.0, 1.0));
}

#if SHADOWS > 0
float Shadow(vec3 n) {
  float ndl = clamp(dot(n, u_sunDir), 0.0, 1.0);
  float texel = u_shadowParams.z;
  vec3 wp = v_world + n * (texel * (1.5 + 3.0 * (1.0 - ndl)));
  vec4 sc = u_shadowMatrix * vec4(wp, 1.0);
  vec3 p = sc.xyz / sc.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOWS == 1
  float s = texture(u_shadowMap, p);
#else
  // Rotated Poisson taps: soft penumbrae without a regular pattern.
  // Interleaved gradient noise: a cheap per-pixel rotation.
  float a = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) * 6.2831853;
  mat2 r = mat2(cos(a), sin(a), -sin(a), cos(a)) * (texel * 2.5);
  float s = texture(u_shadowMap, vec3(p.xy + r * vec2(-0.613, 0.617), p.z));
  s += texture(u_shadowMap, vec3(p.xy + r * vec2(0.170, -0.040), p.z));
  s += texture(u_shadowMap, vec3(p.xy + r * vec2(-0.299, 0.791), p.z));
  s += texture(u_shadowMap, vec3(p.xy + r * vec2(0.645, 0.493), p.z));
  s += texture(u_shadowMap, vec3(p.xy + r * vec2(-0.651, -0.717), p.z));
  s += texture(u_shadowMap, vec3(p.xy + r * vec2(0.421, 0.027), p.z));
  s += texture(u_shadowMap, vec3(p.xy + r * vec2(-0.817, -0.271), p.z));
  s += texture(u_shadowMap, vec3(p.xy + r * vec2(0.977, -0.108), p.z));
  s *= 0.125;
#endif
  float d = length(v_world - u_cameraPos);
  float fade = clamp((u_shadowParams.w - d) / (u_shadowParams.w * 0.2), 0.0, 1.0);
  return mix(1.0, s, u_shadowParams.x * fade * u_receiveShadows);
}
#endif

#if VERTEXLIT
in vec3 v_light;
#endif
#if PROJECTORS > 0
in vec4 v_proj[PROJECTORS];
#endif
#if FOG > 0
in float v_fog;
#endif
vec3 Fog(vec3 c) {
#if FOG == 0
  return c;
#else
  return mix(u_fogColor, c, v_fog);
#endif
}

#if TONEMAP
// Straight into the window: the tone curve and gamma the composite pass
// would apply, done here instead of in a pass of its own.
vec3 Display(vec3 x) {
  x = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
  // Gamma 1/2.2 within 0.015 of pow(): a square root and a bend, where pow
  // costs a log and an exponential per channel on a software rasteriser.
  vec3 r = sqrt(x);
  return r * (1.1 - 0.1 * r);
}
#endif

void main() {
  vec4 base = texture(u_mainTex, v_uv) * u_color * v_color;
  vec3 albedo = base.rgb;
#if UNLIT
  vec3 color = albedo;
#else
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 toCam = u_cameraPos - v_world;
  vec3 v = toCam * inversesqrt(max(dot(toCam, toCam), 1e-8));
#if SHADOWS > 0
  float shadow = Shadow(n);
#elif BAKEDSHADOW
  float shadow = mix(1.0, texture(u_shadeMap, v_world.xz * u_shadeST.xy + u_shadeST.zw).r,
                     u_shadowParams.x);
#else
  float shadow = 1.0;
#endif
  float ndl = max(dot(n, u_sunDir), 0.0);
  vec3 diffuse = albedo * (1.0 - u_metal);
  vec3 color = diffuse * (u_ambient * (0.8 + 0.2 * n.y) + u_sunColor * (ndl * shadow));
#if GLOSSY
  // Blinn-Phong highlight and a sky reflection, both stronger at grazing angles.
  float gloss = clamp(u_gloss, 0.0, 1.0);
  float specPow = exp2(gloss * 10.0 + 1.0);
  vec3 f0 = mix(vec3(0.04), albedo, u_metal);
  float k = 1.0 - max(dot(n, v), 0.0);
  float k2 = k * k;
  vec3 fresnel = f0 + (vec3(1.0) - f0) * (k2 * k2 * k * gloss * gloss);
  vec3 h = normalize(u_sunDir + v);
  float spec = pow(max(dot(n, h), 0.0), specPow) * (specPow + 8.0) * 0.04;
  color += u_sunColor * (spec * ndl * shadow * gloss) * fresnel;
  color += SkyColor(reflect(-v, n)) * fresnel * (gloss * (0.35 + 0.65 * shadow));
#endif
#if VERTEXLIT
  color += diffuse * v_light;
#elif LIGHTS
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 toL = u_lightPos[i].xyz - v_world;
    float dist = length(toL);
    vec3 l = toL / max(dist, 1e-4);
    float att = clamp(1.0 - dist / u_lightPos[i].w, 0.0, 1.0);
    att *= att;
    if (u_lightDir[i].w > -1.5) att *= smoothstep(u_lightDir[i].w, u_lightColor[i].w, dot(-l, u_lightDir[i].xyz));
    vec3 lc = u_lightColor[i].rgb * (att * max(dot(n, l), 0.0));
    color += diffuse * lc;
#if GLOSSY
    color += lc * fresnel * (pow(max(dot(n, normalize(l + v)), 0.0), specPow) * gloss);
#endif
  }
#endif
#if PROJECTORS > 0
  // Without branches: a software rasteriser would run both sides anyway.
  for (int i = 0; i < PROJECTORS; ++i) {
    vec3 q = v_proj[i].xyz / max(v_proj[i].w, 1e-6);
    float inside = v_proj[i].w > 0.0 && abs(q.x) < 1.0 && abs(q.y) < 1.0 && abs(q.z) < 1.0 &&
                   (u_projIgnore[i] & u_layerBit) == 0 ? 1.0 : 0.0;
    float cookie = inside * (1.0 - smoothstep(0.25, 1.0, length(q.xy)));
    if (u_projColor[i].w > 0.0) {
      vec3 toP = u_projPos[i].xyz - v_world;
      float dist = length(toP);
      float fall = clamp(1.0 - dist / max(u_projPos[i].w, 1e-3), 0.0, 1.0);
      float facing = max(dot(n, toP / max(dist, 1e-4)), 0.0);
      color += diffuse * u_projColor[i].rgb * (cookie * fall * facing);
    } else {
      color *= 1.0 - clamp(u_projColor[i].x * cookie, 0.0, 1.0);
    }
  }
#endif
#endif
#if EMISSIVE
  color += u_emission * texture(u_emissionMap, v_uv).rgb;
#endif
#if TONEMAP
  o_color = vec4(Display(Fog(color)), base.a);
#else
  o_color = vec4(Fog(color), base.a);
#endif
}
)";

// Builds the model matrix and the position with the same expressions, in the same order, as
// kLitVertex, and declares gl_Position invariant as it does. Invariance only holds between
// programs when the inputs and the computation match, so a change to the position maths in one has
// to be made in the other, or their depths can differ slightly and surfaces flicker. The attribute
// locations are shared too, so the same mesh and instance layout serves both, with locations 1 to
// 3 simply left unread.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
uniform mat4 u_viewProj;
invariant gl_Position;
void main() {
  mat4 model = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 wp = model * vec4(a_position, 1.0);
  gl_Position = u_viewProj * wp;
}
)";

// Depth comes from the rasterised position, because gl_FragDepth is not written, and the white
// colour is a constant that carries no information. No texture is sampled and nothing is
// discarded, so a triangle leaves depth over its whole area, even where its texture would be
// transparent.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Makes one triangle from gl_VertexID alone, so it is drawn with three vertices and no attributes.
// IDs 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which cover the screen without a diagonal seam.
// With z equal to w, the depth is that of the far plane: if the depth buffer was cleared to 1, the
// depth test must accept equal values, or the sky would be rejected everywhere.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 v_ndc;
layout(location = 0) out vec4 o_color;
uniform mat4 u_invViewProj;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_tint;
uniform float u_exposure;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform float u_sunSize;
uniform float u_time;
uniform float u_cloudCover;

// Cloud cover in red, star field in green, both tileable.
uniform sampler2D u_clouds;
void main() {
  vec4 a = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
  vec4 b = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float h = dir.y;
  vec3 sky = mix(u_horizon, u_top, pow(clamp(h, 0.0, 1.0), 0.45));
  if (h < 0.0) sky = mix(u_horizon, u_ground, clamp(-h * 5.0, 0.0, 1.0));
  float cs = max(dot(dir, u_sunDir), 0.0);
  vec3 glow = u_sunColor * (pow(cs, 6.0) * 0.18 + pow(cs, 96.0) * 0.6);
  float disc = smoothstep(cos(u_sunSize * 1.6), cos(u_sunSize), cs);
  vec3 color = (sky + glow * clamp(h * 6.0 + 0.6, 0.0, 1.0)) * u_tint * u_exposure;
  if (h > 0.0) {
    vec2 cp = dir.xz / (h + 0.12) * 0.2 + vec2(u_time * 0.0005, u_time * 0.00025);
    float c = smoothstep(0.48 - 0.46 * u_cloudCover, 0.85 - 0.3 * u_cloudCover, texture(u_clouds, cp).r);
    vec3 lit = mix(u_horizon, vec3(1.0), 0.55) * u_tint * u_exposure * 1.2 + u_sunColor * pow(cs, 8.0) * 0.3 * u_exposure;
    color = mix(color, lit, c * smoothstep(0.0, 0.12, h) * (0.85 + 0.1 * u_cloudCover));
    // Stars once the sky is dark.
    float night = 1.0 - smoothstep(0.08, 0.35, u_exposure * max(max(u_tint.r, u_tint.g), u_tint.b) * 2.0);
    float star = textureLod(u_clouds, dir.xz / (h + 0.05) * 0.35, 0.0).g * 3.0;
    color += vec3(star * night * (1.0 - c) * 1.5);
  }
  color += u_sunColor * disc * 12.0 * clamp(h * 20.0 + 0.5, 0.0, 1.0);
#if TONEMAP
  color = pow(clamp((color * (2.51 * color + 0.03)) / (color * (2.43 * color + 0.59) + 0.14), 0.0, 1.0), vec3(1.0 / 2.2));
#endif
  o_color = vec4(color, 1.0);
}
)";

// Positions are taken as world space, with no model matrix, so sprites have to be placed and
// turned before their vertices are uploaded. The same position goes on as v_world for the fog
// distance in kSpriteFragment. Uv and colour sit at locations 1 and 2, unlike in kLitVertex, so
// the two vertex layouts can't be swapped. The colour also passes through unchanged, where
// kLitVertex raises rgb to 2.2.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_world = a_position;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* const kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_tex;
uniform int u_mode;          // 0 textured, 1 soft dot, 2 flare glow
uniform vec4 u_fog;
uniform vec3 u_fogColor;
uniform vec3 u_cameraPos;
uniform float u_additive;
void main() {
  vec4 c;
  if (u_mode == 0) {
    c = texture(u_tex, v_uv) * v_color;
  } else if (u_mode == 1) {
    vec2 d = v_uv * 2.0 - 1.0;
    float a = clamp(1.0 - dot(d, d), 0.0, 1.0);
    c = vec4(v_color.rgb, v_color.a * a * a);
  } else {
    vec2 d = v_uv * 2.0 - 1.0;
    float r = length(d);
    float core = exp(-r * r * 40.0) * 2.5;
    float halo = exp(-r * 4.5) * 0.45 * clamp(1.0 - r, 0.0, 1.0);
    float streak = exp(-abs(d.y) * 60.0) * clamp(1.0 - abs(d.x), 0.0, 1.0) * 0.9;
    float ring = exp(-abs(r - 0.62) * 40.0) * 0.06;
    c = vec4(v_color.rgb * (core + halo + streak + ring) * v_color.a, 1.0);
  }
  if (u_fog.x > 0.5) {
    float d = length(v_world - u_cameraPos);
    float f;
    if (u_fog.x < 1.5) f = clamp((u_fog.w - d) / max(u_fog.w - u_fog.z, 1e-3), 0.0, 1.0);
    else if (u_fog.x < 2.5) f = exp(-u_fog.y * d);
    else f = exp(-(u_fog.y * d) * (u_fog.y * d));
    if (u_additive > 0.5) c.rgb *= f;
    else c.rgb = mix(u_fogColor, c.rgb, f);
  }
#if TONEMAP
  c.rgb = pow(clamp((c.rgb * (2.51 * c.rgb + 0.03)) / (c.rgb * (2.43 * c.rgb + 0.59) + 0.14), 0.0, 1.0), vec3(1.0 / 2.2));
#endif
  o_color = c;
}
)";

// Uses the same three-vertex triangle as kSkyVertex, but passes on the corner values 0 and 2 as
// v_uv. The part inside the screen therefore spans exactly 0 to 1: at the right edge p.x is 1 and
// the clip position is 1 * 2 - 1 = 1. Depth is in the middle of the range, not at the far plane,
// so a depth test left on against a target with scene depth could reject the pass.
const char* const kPostVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1 so that whatever blending left in the source's alpha doesn't reach the
// target. Colour is passed on without exposure, tone curve or gamma.
const char* const kCopyFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_src;
void main() { o_color = vec4(texture(u_src, v_uv).rgb, 1.0); }
)";

// Averages four taps before thresholding. With u_texel as one source texel and a target half the
// size, v_uv falls on the corner shared by four texels, and the half-texel offsets hit their
// centres. Scaling by the largest channel keeps the hue: with a threshold of 1, a peak of 4 gives
// k = 3 / 4 and comes out as 3, while a peak at or below the threshold gives black. The 1e-4 floor
// avoids dividing by zero on black pixels, and the cap of 16 limits how far one very bright spot
// can spread in a blur.
const char* const kBrightFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_src;
uniform vec2 u_texel;
uniform float u_threshold;
void main() {
  vec3 c = texture(u_src, v_uv + u_texel * vec2(-0.5, -0.5)).rgb;
  c += texture(u_src, v_uv + u_texel * vec2(0.5, -0.5)).rgb;
  c += texture(u_src, v_uv + u_texel * vec2(-0.5, 0.5)).rgb;
  c += texture(u_src, v_uv + u_texel * vec2(0.5, 0.5)).rgb;
  c *= 0.25;
  float l = max(max(c.r, c.g), c.b);
  float k = max(l - u_threshold, 0.0) / max(l, 1e-4);
  o_color = vec4(min(c * k, vec3(16.0)), 1.0);
}
)";

// Blurs along u_step only, so a round blur takes two passes, one per axis, the second reading the
// first's result. The source can't also be the render target. The offsets fall between texels on
// purpose: with linear filtering, the tap at 1.3846154 blends texels 1 and 2, so five fetches
// cover nine texels. Nearest filtering would break those weights. They add up to 1 (0.2270270 + 2
// * 0.3162162 + 2 * 0.0702703), so brightness is kept; any change must preserve that sum.
const char* const kBlurFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_src;
uniform vec2 u_step;
void main() {
  vec3 c = texture(u_src, v_uv).rgb * 0.2270270;
  c += texture(u_src, v_uv + u_step * 1.3846154).rgb * 0.3162162;
  c += texture(u_src, v_uv - u_step * 1.3846154).rgb * 0.3162162;
  c += texture(u_src, v_uv + u_step * 3.2307692).rgb * 0.0702703;
  c += texture(u_src, v_uv - u_step * 3.2307692).rgb * 0.0702703;
  o_color = vec4(c, 1.0);
}
)";

// The order matters: bloom and exposure work on linear light, then come the tone curve, the
// vignette, gamma and last the dither. The dither adds less than one 8-bit step, from -0.5/255 to
// 0.5/255, and must follow gamma to match the steps of the stored value and hide banding. The
// vignette uses the unscaled v_uv so that it stays centred when u_uvScale selects only part of the
// texture; a corner is dimmed to 1 - 0.5 * 0.35 = 0.825. Output from TONEMAP variants already has
// the curve and gamma, so sending it through here would apply them twice.
const char* const kCompositeFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_scene;
uniform sampler2D u_bloom;
uniform float u_bloomStrength;
uniform float u_exposure;
uniform vec2 u_uvScale;
vec3 Aces(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  vec2 uv = v_uv * u_uvScale;
  vec3 c = texture(u_scene, uv).rgb;
  if (u_bloomStrength > 0.0) c += texture(u_bloom, uv).rgb * u_bloomStrength;
  c = Aces(c * u_exposure);
  vec2 d = v_uv - 0.5;
  c *= 1.0 - dot(d, d) * 0.35;
  c = pow(c, vec3(1.0 / 2.2));
  float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  c += (n - 0.5) / 255.0;
  o_color = vec4(c, 1.0);
}
)";

}  // namespace ronda::gl
