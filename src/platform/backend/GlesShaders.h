/*
 * GLSL ES sources for three kinds of drawing: shaded meshes, outline silhouettes and textured
 * quads. Each string starts with its #version directive, which GLSL ES requires ahead of
 * everything else, so no newline may slip in after the opening parenthesis. Attribute locations
 * agree across the vertex stages (0 position, 2 UV, 3 colour), and the outline stage takes its
 * smoothed normal from 4, clear of the mesh normal at 1. Vertex buffers must be bound to match.
 */
#pragma once

namespace th::gles {

// Meshes: lit flat shading (key light + sky/ground ambient + a soft highlight) or unlit.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";

// Alpha testing uses the combined alpha of tint, vertex colour and texel, and discards before any
// lighting. The wrapped diffuse reaches zero at ndl = -0.25, gives 0.2 at ndl = 0 and 1 at ndl =
// 1. uToLight must arrive normalized, since only the normal and half vector are normalized here.
// Zero gloss removes the highlight entirely, and full emission replaces the lit result with albedo
// * 1.05. Premultiplying comes last so that it scales the highlight too.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
uniform int uLit;
uniform int uAlphaTest;
uniform float uCutoff;
uniform int uPremultiply;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uToViewer;
uniform float uGloss;
uniform float uEmission;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTex, vUv);
    if (uAlphaOnly == 1) texel = vec4(1.0, 1.0, 1.0, texel.r);
    vec4 albedo = uColor * vColor * texel;
    if (uAlphaTest == 1 && albedo.a < uCutoff) discard;
    vec3 c = albedo.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float ndl = dot(n, uToLight);
        // Wrapped diffuse keeps the shadow side soft rather than flat black.
        float diffuse = clamp((ndl + 0.25) / 1.25, 0.0, 1.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        vec3 h = normalize(uToLight + uToViewer);
        float specular = pow(max(dot(n, h), 0.0), mix(6.0, 48.0, uGloss)) * uGloss * 0.28;
        vec3 lit = c * (ambient + uLightColor * diffuse * 0.62) + uLightColor * specular;
        c = mix(lit, c * 1.05, uEmission);
    }
    if (uPremultiply == 1) c *= albedo.a;
    fragColor = vec4(c, albedo.a);
}
)";

// The outline's widened silhouette: vertices pushed out along their smoothed normals, in pixels.
inline constexpr const char* kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPos, 1.0));
    vec3 n = normalize(uNormalMatrix * aSmooth);
    vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-5) clip.xy += dir / len * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

// Reads no varyings, so it links with a vertex stage that outputs only a position, as the outline
// one does.
inline constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Textured, tinted quads: sprites, contact shadows and the UI.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Colour leaves here without being multiplied by alpha, so blending has to apply it.
inline constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;  // one-channel images: white with the red channel as alpha
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTex, vUv);
    if (uAlphaOnly == 1) texel = vec4(1.0, 1.0, 1.0, texel.r);
    fragColor = texel * vColor;
}
)";

}  // namespace th::gles
