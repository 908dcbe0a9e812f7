#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/render/Mesh.h"

// Procedural meshes for characters, rooms and props. Every shape is centred on the
// origin (y up, z forward, left-handed), has normals, texture coordinates and vertex
// colours (`color`, white by default so the material's colour shows), and its front
// faces are wound clockwise seen from outside, as Mesh::RecalculateNormals expects.
// Build parts, then place and colour them with Merge:
//
//   auto head = MeshBuilder::Merge({
//       MeshBuilder::At(MeshBuilder::Sphere(0.5f), {0, 1.6f, 0}, {}, {1, 1.1f, 1}, skin),
//       MeshBuilder::At(MeshBuilder::Box({0.2f, 0.05f, 0.05f}), {0, 1.5f, -0.45f}, {}, {1, 1, 1}, mouth),
//   });
class MeshBuilder {
public:
    // An axis-aligned box of the given full size; each face maps the whole texture.
    static MeshPtr Box(const glm::vec3& size, Color color = Colors::White);
    // A box whose edges and corners are rounded by `radius` (clamped to half the smallest
    // side), with `segments` steps per quarter round.
    static MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments = 3, Color color = Colors::White);
    static MeshPtr Sphere(float radius, int segments = 24, int rings = 16, Color color = Colors::White);
    // Along y, capped at both ends.
    static MeshPtr Cylinder(float radius, float height, int segments = 24, Color color = Colors::White);
    // Along y from the bottom radius to the top radius; a zero top radius makes a cone.
    static MeshPtr Frustum(float bottomRadius, float topRadius, float height, int segments = 24,
                           Color color = Colors::White);
    // Base at y = -height/2, tip at +height/2.
    static MeshPtr Cone(float radius, float height, int segments = 24, Color color = Colors::White);
    // Along y; `height` is the full height including both round ends (at least 2 x radius).
    static MeshPtr Capsule(float radius, float height, int segments = 24, int rings = 8, Color color = Colors::White);
    // Lying in the x-z plane, facing +y.
    static MeshPtr Plane(float width, float depth, int divisionsX = 1, int divisionsZ = 1, Color color = Colors::White);
    // Standing in the x-y plane, facing -z (towards a camera that looks along +z).
    static MeshPtr Quad(float width, float height, Color color = Colors::White);
    // A flat round in the x-y plane, facing -z.
    static MeshPtr Disc(float radius, int segments = 24, Color color = Colors::White);
    // A ring around the y axis.
    static MeshPtr Torus(float majorRadius, float minorRadius, int segments = 24, int sides = 12,
                         Color color = Colors::White);
    // A surface of revolution around y. `profile` holds (radius, y) points from bottom to
    // top; corners sharper than `creaseDegrees` get hard edges; open ends with a radius
    // get flat caps when `caps` is set.
    static MeshPtr Lathe(const std::vector<glm::vec2>& profile, int segments = 24, Color color = Colors::White,
                         float creaseDegrees = 40, bool caps = true);

    // Placement: translation, Euler degrees in the engine's convention, scale.
    static glm::mat4 TRS(const glm::vec3& position, const glm::vec3& eulerDegrees = {0, 0, 0},
                         const glm::vec3& scale = {1, 1, 1});

    struct Part {
        MeshPtr mesh;
        glm::mat4 transform{1};
        std::optional<Color> color;   // multiplies the part's vertex colours
    };
    static Part At(MeshPtr mesh, const glm::vec3& position, const glm::vec3& eulerDegrees = {0, 0, 0},
                   const glm::vec3& scale = {1, 1, 1}, std::optional<Color> color = std::nullopt);
    // One mesh from placed, coloured parts. Blend shapes of the parts are dropped.
    static MeshPtr Merge(const std::vector<Part>& parts, std::string name = "");

    // In-place edits. A mirroring transform flips the winding so faces stay outward.
    static void ApplyTransform(Mesh& mesh, const glm::mat4& m);
    static MeshPtr Transformed(const Mesh& mesh, const glm::mat4& m);
    static void SetColor(Mesh& mesh, Color color);
    // Flat shading: every triangle gets its own vertices and face normal.
    static void Faceted(Mesh& mesh);
    // Adds a blend shape whose full weight (100) moves each vertex to deform(vertex).
    // Returns its index.
    static int AddBlendShape(Mesh& mesh, std::string name, const std::function<glm::vec3(const glm::vec3&)>& deform);
};
