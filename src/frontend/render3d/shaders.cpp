/*
 * Holds the GLSL text the renderer compiles for surfaces, the sun's depth pass, sky, lines and
 * particles. Each vertex source places geometry and hands varyings to the fragment source after
 * it. The surface pair takes the same feature defines in both stages, or a varying read by one
 * would not be written by the other. Its shadow term scales only directional light 0, so the sun
 * must come first in that array. The kMaxDir and kMaxPoint sizes repeat the header's constants and
 * must change with them.
 */
#include "frontend/render3d/shaders.h"

namespace bt::frontend::shaders {

// Like the fragment source, without a #version line; each variant passes on only the
// varyings its fragment shader reads, which spares the rasteriser's per-triangle set-up.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;

uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;

#if defined(POINT_LIT) || defined(FOG)
out vec3 v_world;
#endif
#ifdef LIT
out vec3 v_normal;
#endif
#if defined(TEXTURED) || defined(EMISSIVE)
out vec2 v_uv;
#endif
#ifdef SHADOWED
out vec3 v_shadow;
#endif

void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
#if defined(POINT_LIT) || defined(FOG)
    v_world = world.xyz;
#endif
#ifdef LIT
    v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
#endif
#if defined(TEXTURED) || defined(EMISSIVE)
    v_uv = a_uv;
#endif
#ifdef SHADOWED
    v_shadow = (u_shadow_matrix * world).xyz;
#endif
    gl_Position = u_view_proj * world;
}
)";

// Without a #version line: SurfacePrograms puts it first, then the defines of the features
// the variant draws (TEXTURED, EMISSIVE, LIT, POINT_LIT, SHADOWED, FOG), so a variant computes
// only what it shows. POINT_LIT loops over the point lights that reach the batch.
const char* const kSurfaceFragment = R"(
precision highp float;
precision highp sampler2DShadow;

const int kMaxDir = 4;
const int kMaxPoint = 8;

#if defined(POINT_LIT) || defined(FOG)
in vec3 v_world;
#endif
#ifdef LIT
in vec3 v_normal;
#endif
#if defined(TEXTURED) || defined(EMISSIVE)
in vec2 v_uv;
#endif
#ifdef SHADOWED
in vec3 v_shadow;
#endif

uniform vec4 u_color;
uniform sampler2D u_main_tex;
uniform sampler2D u_emission_tex;
uniform vec3 u_emission;

uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform int u_dir_count;
uniform vec3 u_dir_to_light[kMaxDir];
uniform vec3 u_dir_color[kMaxDir];
uniform int u_point_count;
uniform vec3 u_point_position[kMaxPoint];
uniform vec3 u_point_color[kMaxPoint];
uniform float u_point_inverse_range[kMaxPoint];

uniform float u_shadow_bias;
uniform sampler2DShadow u_shadow_map;

uniform vec3 u_fog_color;
uniform vec2 u_fog_range;

out vec4 o_color;

#ifdef SHADOWED
float sun_visibility() {
    if (any(lessThan(v_shadow, vec3(0.0))) || any(greaterThan(v_shadow, vec3(1.0)))) return 1.0;
    // 3 x 3 filtered taps a texel and a half apart: the shadow's edge fades over a few texels
    // instead of stepping along the map's grid.
    vec2 step = 1.5 / vec2(textureSize(u_shadow_map, 0));
    float depth = v_shadow.z - u_shadow_bias;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) lit += texture(u_shadow_map, vec3(v_shadow.xy + vec2(x, y) * step, depth));
    return lit / 9.0;
}
#endif

void main() {
#ifdef TEXTURED
    vec4 albedo = u_color * texture(u_main_tex, v_uv);
#else
    vec4 albedo = u_color;
#endif
    vec3 colour = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    // A little more ambient from the sky than from the ground gives the shapes their form.
    vec3 light = u_ambient * (0.8 + 0.2 * n.y);
    if (u_dir_count > 0) {
        float d = max(dot(n, u_dir_to_light[0]), 0.0);
#ifdef SHADOWED
        d *= sun_visibility();
#endif
        light += u_dir_color[0] * d;
    }
    for (int i = 1; i < u_dir_count; ++i) light += u_dir_color[i] * max(dot(n, u_dir_to_light[i]), 0.0);
#ifdef POINT_LIT
    for (int i = 0; i < u_point_count; ++i) {
        vec3 to_light = u_point_position[i] - v_world;
        float dist2 = max(dot(to_light, to_light), 1e-8);
        float inverse = inversesqrt(dist2);
        float fade = max(1.0 - dist2 * inverse * u_point_inverse_range[i], 0.0);  // 1 - distance / range
        light += u_point_color[i] * (fade * fade) * max(dot(n, to_light) * inverse, 0.0);
    }
#endif
    colour *= light;
#endif
#ifdef EMISSIVE
    colour += texture(u_emission_tex, v_uv).rgb * u_emission;
#endif
#ifdef FOG
    float dist = distance(v_world, u_eye);
    float keep = clamp((u_fog_range.y - dist) / max(u_fog_range.y - u_fog_range.x, 1e-4), 0.0, 1.0);
    colour = mix(u_fog_color, colour, keep);
#endif
    o_color = vec4(colour, albedo.a);
}
)";

// Uses the surface program's locations for position and the instance matrix, so one vertex layout
// can feed both passes. The matrix here must be the one u_shadow_matrix was built from, which adds
// only the step from -1..1 to 0..1: clip x of -0.5 is looked up at 0.25. The sun's projection is
// orthographic, so the lookup needs no divide by w.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_light_view_proj;
void main() {
    gl_Position = u_light_view_proj * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
}
)";

// Writes no colour, as the shadow framebuffer has only a depth attachment; the rasteriser supplies
// depth from gl_Position. Nothing is discarded, so a caster's triangles shadow in full whatever
// their texture's alpha.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Taking w for z makes the depth exactly 1.0 after the divide, so over a buffer cleared to 1.0 the
// depth test must accept equal values. The direction passed on is already turned, so the gradient
// and sun stay fixed in the world while the texture turns with the dome.
const char* const kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 a_direction;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_proj_rotation;   // projection * the view's rotation: the dome follows the camera
uniform mat4 u_sky_rotation;         // turns the dome about +y
out vec3 v_direction;
out vec2 v_uv;
void main() {
    vec3 d = (u_sky_rotation * vec4(a_direction, 0.0)).xyz;
    v_direction = d;
    v_uv = a_uv;
    vec4 clip = u_view_proj_rotation * vec4(d, 1.0);
    gl_Position = clip.xyww;   // on the far plane
}
)";

// Here d.y is the sine of the height above the horizon. The sun adds a tight disc and a wide glow:
// where the dot product is 0.99, about 8 degrees off, the disc's power has fallen to 0.08 but the
// glow's is still 0.92. u_sun_direction must have unit length, or the 256th power blows up. Clouds
// fade out towards the horizon. The sky has no distance, so fog goes by height instead: all fog
// below -0.02, none above 0.25, for the panorama too.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 v_direction;
in vec2 v_uv;
uniform vec3 u_sky_color;
uniform sampler2D u_sky_tex;      // alpha: cloud cover (procedural) or a panorama (material)
uniform float u_panorama;         // 1: u_sky_tex is the material's own picture
uniform vec3 u_sun_direction;     // towards the sun
uniform vec3 u_sun_color;
uniform float u_fog_on;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
    vec3 d = normalize(v_direction);
    vec4 tex = texture(u_sky_tex, v_uv);
    vec3 colour;
    if (u_panorama > 0.5) {
        colour = u_sky_color * tex.rgb;
    } else {
        vec3 horizon = mix(u_sky_color, vec3(1.0), 0.35);
        vec3 zenith = u_sky_color * 0.8;
        colour = mix(horizon, zenith, smoothstep(0.0, 0.6, d.y));
        vec3 ground = u_sky_color * 0.45;
        colour = mix(colour, ground, smoothstep(0.0, -0.15, d.y));
        float sun = max(dot(d, u_sun_direction), 0.0);
        colour += u_sun_color * (pow(sun, 256.0) * 1.5 + pow(sun, 8.0) * 0.15);
        float cover = tex.a * smoothstep(0.02, 0.2, d.y);
        colour = mix(colour, mix(vec3(1.0), u_sky_color, 0.15), cover * 0.7);
    }
    if (u_fog_on > 0.5) colour = mix(u_fog_color, colour, smoothstep(-0.02, 0.25, d.y));
    o_color = vec4(colour, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. Location 1 holds a colour here but
// a normal in the surface program, so the two need different vertex layouts.
const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
out vec4 v_color;
out vec3 v_world;
void main() {
    v_color = a_color;
    v_world = a_position;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Uses the surface shader's fog formula, so lines and ground at one distance fade alike; change
// both together. With a range of 10 to 50, a point 20 away keeps (50 - 20) / 40 = 0.75 of its
// colour. The 1e-4 floor avoids dividing by zero when start and end are equal.
const char* const kLineFragment = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_eye;
uniform float u_fog_on;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec4 o_color;
void main() {
    vec3 colour = v_color.rgb;
    if (u_fog_on > 0.5) {
        float keep = clamp((u_fog_range.y - distance(v_world, u_eye)) / max(u_fog_range.y - u_fog_range.x, 1e-4), 0.0, 1.0);
        colour = mix(u_fog_color, colour, keep);
    }
    o_color = vec4(colour, v_color.a);
}
)";

const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;          // -1..1
layout(location = 1) in vec4 a_position_size;   // per particle
layout(location = 2) in vec4 a_velocity_alpha;  // per particle
layout(location = 3) in vec3 a_color;           // per particle
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
out vec4 v_color;
out vec2 v_corner;
void main() {
    vec3 p = a_position_size.xyz;
    float half_size = 0.5 * a_position_size.w;
    vec3 velocity = a_velocity_alpha.xyz;
    float speed = length(velocity);
    vec3 right = u_camera_right;
    vec3 up = u_camera_up;
    float stretch = 1.0;
    if (speed > 4.0) {
        // Fast drops and bullets become streaks along their flight.
        up = velocity / speed;
        vec3 side = cross(up, p - u_eye);
        float side_len = length(side);
        right = side_len > 1e-5 ? side / side_len : u_camera_right;
        stretch = 1.0 + speed * 0.6;
    }
    vec3 world = p + right * (a_corner.x * half_size) + up * (a_corner.y * half_size * stretch);
    v_color = vec4(a_color, a_velocity_alpha.w);
    v_corner = a_corner;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// Rounds the quad: opaque to 0.6 of the half-width, half faded at 0.8, gone at 1.0, so the corners
// vanish. v_corner ignores the stretch, which turns a streak into a long ellipse. Only alpha
// carries the fade, so it shows only when blending weighs colour by source alpha.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_corner;
out vec4 o_color;
void main() {
    float edge = 1.0 - smoothstep(0.6, 1.0, length(v_corner));
    o_color = vec4(v_color.rgb, v_color.a * edge);
}
)";

}  // namespace bt::frontend::shaders
