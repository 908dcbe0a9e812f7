#pragma once

// GLSL bodies shared by GL ES 3.0 and desktop GL 3.3 (GlProgram adds the version line).
struct Shaders {
    // Scene meshes: colour x texture x vertex colour, a mask tint, one directional light
    // plus ambient (or unlit), emission added after lighting.
    static constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

    // The same without a texture or mask, for the many plain-coloured materials.
    static constexpr const char* PlainColourDefine = "#define PLAIN_COLOUR 1\n";
    static constexpr const char* MeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uMaskTex;
uniform int uHasMask;
uniform vec4 uMaskColor;
uniform int uUnlit;
uniform vec3 uLightDirection;   // the way the light travels
uniform vec3 uLightColor;       // colour x intensity
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform int uOpaque;
out vec4 fragColor;
void main() {
#ifdef PLAIN_COLOUR
    vec4 c = uColor * vColor;   // no texture and no mask: nothing to fetch
#else
    vec4 c = uColor * texture(uMainTex, vUv) * vColor;
    if (uHasMask != 0) {
        float m = texture(uMaskTex, vUv).g * uMaskColor.a;
        c.rgb = mix(c.rgb, uMaskColor.rgb, clamp(m, 0.0, 1.0));
    }
#endif
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    c.rgb += uEmission;
    if (uOpaque != 0) c.a = 1.0;
    fragColor = c;
}
)";

    // Flat coloured, textured triangles: UI, text, particles, lines. Positions go through
    // one matrix to clip space (homogeneous, so
    // world-space UI keeps perspective-correct texturing).
    static constexpr const char* SpriteVertex = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * aPosition;
}
)";

    static constexpr const char* SpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";
};
