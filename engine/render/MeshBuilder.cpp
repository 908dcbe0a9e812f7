/*
 * Builds primitive meshes and offers tools to transform, tint, merge, facet and morph them. Boxes,
 * planes and quads come from one grid routine, while spheres, cylinders, cones and capsules are
 * profiles passed to Lathe. Discs and tori write their own vertices. The primitives end in Finish,
 * which names and colours the mesh and moves it into a shared pointer. Throughout, triangles are
 * wound so that (b - a) x (c - a) points out of the surface, which is the convention
 * Mesh::RecalculateNormals relies on.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"

namespace {

constexpr float kPi = 3.14159265358979f;

uint32_t AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddTri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// Takes over the mesh's buffers. The colours are assigned last because their count must match the
// finished vertices.
MeshPtr Finish(Mesh&& m, const char* name, Color color) {
    m.name = name;
    m.colors.assign(m.vertices.size(), color);
    m.MarkChanged();
    return std::make_shared<Mesh>(std::move(m));
}

// One face as a grid. `right` and `up` are the face's directions as seen from outside,
// so the outward normal is cross(up, right); `us` and `vs` are grid coordinates in
// [-1, 1] along them. `project` may move each point and set its normal.
void AddGridFace(Mesh& m, const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                 const std::vector<float>& us, const std::vector<float>& vs,
                 const std::function<void(glm::vec3&, glm::vec3&)>& project = nullptr) {
    glm::vec3 normal = glm::normalize(glm::cross(up, right));
    // Indices are offset by the vertices already present, so several faces can be added to one
    // mesh.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (float v : vs)
        for (float u : us) {
            glm::vec3 p = centre + right * u + up * v;
            glm::vec3 n = normal;
            if (project) project(p, n);
            // The uv comes from the grid coordinates and not from the projected point: -1 maps to
            // 0 and 1 maps to 1.
            AddVertex(m, p, n, {(u + 1) * 0.5f, (v + 1) * 0.5f});
        }
    uint32_t w = static_cast<uint32_t>(us.size());
    for (uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (uint32_t i = 0; i + 1 < w; ++i) {
            // Corners are named by column then row, so p10 is one step right and p01 one step up.
            // Going p00, p01, p10 gives up x right, which is the outward normal.
            uint32_t p00 = base + j * w + i, p10 = p00 + 1, p01 = p00 + w, p11 = p01 + 1;
            AddTri(m, p00, p01, p10);
            AddTri(m, p10, p01, p11);
        }
}

// Returns n + 1 evenly spaced values from -1 to 1; n = 2 gives -1, 0, 1. Counts below one are
// raised to one.
std::vector<float> Steps(int n) {
    n = std::max(1, n);
    std::vector<float> out;
    for (int i = 0; i <= n; ++i) out.push_back(-1.0f + 2.0f * i / n);
    return out;
}

// The six faces of a box of half extents h as (centre, right, up) seen from outside.
struct FaceFrame {
    glm::vec3 centre, right, up;
};
// The right and up vectors carry the half extents as their lengths, so grid coordinates of -1 and
// 1 land exactly on the box's edges.
std::vector<FaceFrame> BoxFaces(const glm::vec3& h) {
    return {
        {{0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}},    // front (-z)
        {{0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}},    // back (+z)
        {{h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}},     // right (+x)
        {{-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}},   // left (-x)
        {{0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}},     // top (+y)
        {{0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}},   // bottom (-y)
    };
}

// Longitude zero lies on -z and turns towards +x, so a quarter turn gives (r, y, 0).
glm::vec3 RingPoint(float r, float y, float lon) { return {r * std::sin(lon), y, -r * std::cos(lon)}; }

}  // namespace

MeshPtr MeshBuilder::Box(const glm::vec3& size, Color color) {
    Mesh m;
    glm::vec3 h = glm::abs(size) * 0.5f;
    // Faces share no vertices, which keeps the edges hard: 6 faces of 4 vertices make 24 vertices
    // and 12 triangles.
    for (auto& f : BoxFaces(h)) AddGridFace(m, f.centre, f.right, f.up, {-1, 1}, {-1, 1});
    return Finish(std::move(m), "Box", color);
}

MeshPtr MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int segments, Color color) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    // A radius beyond the smallest half extent would turn the inner box inside out. Size (2, 4, 6)
    // with radius 5 is therefore limited to 1.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // Without rounding, the projection below would normalise a zero vector, so a plain box is
    // returned under this shape's name.
    if (r <= 1e-6f) {
        MeshPtr box = Box(size, color);
        box->name = "RoundedBox";
        return box;
    }
    segments = std::max(1, segments);
    glm::vec3 inner = h - glm::vec3(r);
    // Grid points along one face axis of half length `half` (inner part `e`), spaced so
    // that after projection onto the rounding they sit at even angles.
    auto axis = [&](float half, float e) {
        std::vector<float> out;
        // Tangents of even angles up to 45 degrees give the spacing. With half 1, r 0.5, e 0.5 and
        // two segments, the list is -1, -0.707, -0.5, 0.5, 0.707, 1.
        for (int k = segments; k >= 1; --k) out.push_back((-e - r * std::tan(kPi / 4 * k / segments)) / half);
        out.push_back(-e / half);
        // When the flat part has no width, -e and e coincide, and a second copy would add a column
        // of empty quads.
        if (e > 1e-6f) out.push_back(e / half);
        for (int k = 1; k <= segments; ++k) out.push_back((e + r * std::tan(kPi / 4 * k / segments)) / half);
        return out;
    };
    auto project = [&](glm::vec3& p, glm::vec3& n) {
        // The core is the nearest point of the inner box, and the vertex is placed r away from it.
        // Points over the flat part are already at that distance and stay where they are.
        glm::vec3 core = glm::clamp(p, -inner, inner);
        glm::vec3 d = p - core;
        n = glm::normalize(d);
        p = core + n * r;
    };
    // Each face vector lies along one axis, so the sum of its absolute components is its length,
    // and innerOf picks the inner extent on that same axis.
    auto extentOf = [&](const glm::vec3& v) { return std::abs(v.x) + std::abs(v.y) + std::abs(v.z); };
    auto innerOf = [&](const glm::vec3& v) {
        glm::vec3 a = glm::abs(glm::normalize(v));
        return a.x * inner.x + a.y * inner.y + a.z * inner.z;
    };
    Mesh m;
    for (auto& f : BoxFaces(h))
        AddGridFace(m, f.centre, f.right, f.up, axis(extentOf(f.right), innerOf(f.right)),
                    axis(extentOf(f.up), innerOf(f.up)), project);
    return Finish(std::move(m), "RoundedBox", color);
}

// Sweeps a profile of (radius, height) points around the y axis. The profile must run from bottom
// to top for the surface to face outwards; running downwards turns both the normals and the
// winding inwards.
MeshPtr MeshBuilder::Lathe(const std::vector<glm::vec2>& profileIn, int segments, Color color, float creaseDegrees,
                           bool caps) {
    Mesh m;
    segments = std::max(3, segments);
    std::vector<glm::vec2> profile;
    for (auto& p : profileIn) {
        glm::vec2 q{std::max(0.0f, p.x), p.y};
        // Repeated points are dropped because a segment of no length has no normal.
        if (profile.empty() || glm::length(q - profile.back()) > 1e-7f) profile.push_back(q);
    }
    // Fewer than two distinct points leave no segment to sweep, so the result is an empty mesh and
    // not null.
    if (profile.size() < 2) return Finish(std::move(m), "Lathe", color);

    size_t n = profile.size();
    // Outward 2D normal (radial, vertical) of each profile segment.
    std::vector<glm::vec2> segNormal(n - 1);
    std::vector<float> along(n, 0.0f);
    for (size_t k = 0; k + 1 < n; ++k) {
        glm::vec2 t = profile[k + 1] - profile[k];
        // Turning the segment a quarter turn gives its outward side: a vertical step (0, 1) yields
        // (1, 0), straight away from the axis.
        segNormal[k] = glm::normalize(glm::vec2(t.y, -t.x));
        along[k + 1] = along[k] + glm::length(t);
    }
    float total = along.back() > 0 ? along.back() : 1.0f;
    // The angles are compared through their cosines, where a smaller dot product means a sharper
    // bend. At 30 degrees the limit is about 0.866, so a right-angled corner with dot 0 is split.
    float creaseCos = std::cos(glm::radians(creaseDegrees));

    // A pole (radius 0 at an end) on a flat-ish segment points straight along y.
    auto endNormal = [&](size_t k, size_t seg) {
        glm::vec2 t = profile[seg + 1] - profile[seg];
        // On a rising profile the first pole points down and the last one up. A steep segment,
        // such as the tip of a tall cone, keeps its slanted normal instead.
        if (profile[k].x <= 1e-6f && std::abs(t.x) > std::abs(t.y))
            return glm::vec2(0, k == 0 ? (t.y >= 0 ? -1.0f : 1.0f) : (t.y >= 0 ? 1.0f : -1.0f));
        return segNormal[seg];
    };

    auto addRing = [&](size_t k, glm::vec2 n2) {
        uint32_t first = static_cast<uint32_t>(m.vertices.size());
        // The ring has one vertex more than it has segments. The last repeats the first position
        // with u = 1, so the texture does not run backwards across the seam.
        for (int i = 0; i <= segments; ++i) {
            float lon = 2 * kPi * i / segments;
            glm::vec3 p = RingPoint(profile[k].x, profile[k].y, lon);
            glm::vec3 nn = glm::normalize(glm::vec3(n2.x * std::sin(lon), n2.y, -n2.x * std::cos(lon)));
            AddVertex(m, p, nn, {static_cast<float>(i) / segments, along[k] / total});
        }
        return first;
    };

    // ringIn[k] serves the segment arriving at point k and ringOut[k] the one leaving it. They
    // differ only at a crease, where the same positions need two normals.
    std::vector<uint32_t> ringIn(n), ringOut(n);
    for (size_t k = 0; k < n; ++k) {
        if (k == 0) {
            ringOut[k] = ringIn[k] = addRing(k, endNormal(k, 0));
        } else if (k == n - 1) {
            ringIn[k] = ringOut[k] = addRing(k, endNormal(k, k - 1));
        } else {
            glm::vec2 a = segNormal[k - 1], b = segNormal[k];
            if (glm::dot(a, b) < creaseCos) {
                ringIn[k] = addRing(k, a);
                ringOut[k] = addRing(k, b);
            } else {
                // A smooth point takes the mean of both segment normals, and both segments share
                // one ring.
                ringIn[k] = ringOut[k] = addRing(k, glm::normalize(a + b));
            }
        }
    }
    for (size_t k = 0; k + 1 < n; ++k)
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            // Each strip starts at the outgoing ring of its lower point and ends at the incoming
            // ring of the next, so it uses its own side's normals at a crease. At a pole, one
            // triangle of each quad has no area.
            uint32_t p00 = ringOut[k] + i, p10 = p00 + 1, p01 = ringIn[k + 1] + i, p11 = p01 + 1;
            AddTri(m, p00, p01, p10);
            AddTri(m, p10, p01, p11);
        }

    auto addCap = [&](size_t k, bool top) {
        float r = profile[k].x, y = profile[k].y;
        glm::vec3 normal(0, top ? 1.0f : -1.0f, 0);
        // The cap does not reuse the wall's ring, because its vertices need a vertical normal to
        // keep the rim sharp.
        uint32_t centre = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            float lon = 2 * kPi * i / segments;
            glm::vec3 p = RingPoint(r, y, lon);
            AddVertex(m, p, normal, {0.5f + 0.5f * p.x / r, 0.5f + 0.5f * p.z / r});
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            // The two caps face opposite ways, so they go round the rim in opposite orders.
            if (top) AddTri(m, centre, first + i + 1, first + i);
            else AddTri(m, centre, first + i, first + i + 1);
        }
    };
    // An end already on the axis is closed. Skipping it also keeps addCap from dividing by a zero
    // radius. The first point is taken as the bottom and the last as the top.
    if (caps && profile.front().x > 1e-6f) addCap(0, false);
    if (caps && profile.back().x > 1e-6f) addCap(n - 1, true);
    return Finish(std::move(m), "Lathe", color);
}

MeshPtr MeshBuilder::Sphere(float radius, int segments, int rings, Color color) {
    rings = std::max(2, rings);
    std::vector<glm::vec2> profile;
    for (int j = 0; j <= rings; ++j) {
        float a = kPi * j / rings;
        // The angle starts at the south pole, so the profile rises as Lathe expects.
        profile.push_back({radius * std::sin(a), -radius * std::cos(a)});
    }
    // The sine of a rounded pi is not quite zero, so both poles are put exactly on the axis.
    profile.front().x = profile.back().x = 0;
    // A crease limit of 179 degrees keeps the bends between rings smooth even with very few rings.
    MeshPtr m = Lathe(profile, segments, color, 179, false);
    m->name = "Sphere";
    return m;
}

MeshPtr MeshBuilder::Frustum(float bottomRadius, float topRadius, float height, int segments, Color color) {
    float h = height * 0.5f;
    MeshPtr m = Lathe({{bottomRadius, -h}, {topRadius, h}}, segments, color);
    // Only the top radius decides the name; a shape that narrows to a point at the bottom is still
    // called a cylinder.
    m->name = topRadius <= 1e-6f ? "Cone" : "Cylinder";
    return m;
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments, Color color) {
    return Frustum(radius, radius, height, segments, color);
}

MeshPtr MeshBuilder::Cone(float radius, float height, int segments, Color color) {
    return Frustum(radius, 0, height, segments, color);
}

MeshPtr MeshBuilder::Capsule(float radius, float height, int segments, int rings, Color color) {
    rings = std::max(1, rings);
    // The height includes both round ends and cannot be less than the diameter. Radius 0.5 and
    // height 2 leave a body of 0.5 either side of the centre, while height 0.6 gives a sphere.
    float half = std::max(height * 0.5f, radius);
    float body = half - radius;
    std::vector<glm::vec2> profile;
    for (int j = 0; j <= rings; ++j) {
        float a = kPi / 2 * j / rings;
        profile.push_back({radius * std::sin(a), -body - radius * std::cos(a)});
    }
    // The upper half begins at the full radius where the lower half ended. The two points form the
    // straight wall, or nearly coincide when there is no body, and Lathe drops such a repeat
    // within its tolerance.
    for (int j = 0; j <= rings; ++j) {
        float a = kPi / 2 * j / rings;
        profile.push_back({radius * std::cos(a), body + radius * std::sin(a)});
    }
    profile.front().x = profile.back().x = 0;
    MeshPtr m = Lathe(profile, segments, color, 179, false);
    m->name = "Capsule";
    return m;
}

MeshPtr MeshBuilder::Plane(float width, float depth, int divisionsX, int divisionsZ, Color color) {
    Mesh m;
    // With right along +x and up along +z, the plane lies flat and faces +y.
    AddGridFace(m, {0, 0, 0}, {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, Steps(divisionsX), Steps(divisionsZ));
    return Finish(std::move(m), "Plane", color);
}

MeshPtr MeshBuilder::Quad(float width, float height, Color color) {
    Mesh m;
    // With right along +x and up along +y, the quad stands upright and faces -z.
    AddGridFace(m, {0, 0, 0}, {width * 0.5f, 0, 0}, {0, height * 0.5f, 0}, {-1, 1}, {-1, 1});
    return Finish(std::move(m), "Quad", color);
}

MeshPtr MeshBuilder::Disc(float radius, int segments, Color color) {
    Mesh m;
    segments = std::max(3, segments);
    glm::vec3 normal(0, 0, -1);
    uint32_t centre = AddVertex(m, {0, 0, 0}, normal, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        AddVertex(m, {radius * std::cos(a), radius * std::sin(a), 0}, normal,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // Rim vertices start just after the centre. Each triangle takes the later rim vertex first, so
    // the front faces -z like the normals.
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) AddTri(m, centre, centre + i + 2, centre + i + 1);
    return Finish(std::move(m), "Disc", color);
}

MeshPtr MeshBuilder::Torus(float majorRadius, float minorRadius, int segments, int sides, Color color) {
    Mesh m;
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    // Both loops include their end value, repeating the first row and column so the uv can reach 1
    // at each seam.
    for (int j = 0; j <= sides; ++j) {
        float psi = 2 * kPi * j / sides;
        for (int i = 0; i <= segments; ++i) {
            float lon = 2 * kPi * i / segments;
            glm::vec3 d(std::sin(lon), 0, -std::cos(lon));
            // The normal turns around the tube: psi = 0 points away from the torus's axis, and a
            // quarter turn points up. The same vector places the vertex at minorRadius from the
            // tube's centre line.
            glm::vec3 n = std::cos(psi) * d + std::sin(psi) * glm::vec3(0, 1, 0);
            AddVertex(m, d * majorRadius + n * minorRadius, n,
                      {static_cast<float>(i) / segments, static_cast<float>(j) / sides});
        }
    }
    uint32_t w = static_cast<uint32_t>(segments + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            uint32_t p00 = j * w + i, p10 = p00 + 1, p01 = p00 + w, p11 = p01 + 1;
            AddTri(m, p00, p01, p10);
            AddTri(m, p10, p01, p11);
        }
    return Finish(std::move(m), "Torus", color);
}

glm::mat4 MeshBuilder::TRS(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    glm::mat4 r = glm::mat4_cast(Transform::Euler(eulerDegrees));
    // Scaling the columns of the rotation means a point is scaled first, then rotated, then moved.
    r[0] *= scale.x;
    r[1] *= scale.y;
    r[2] *= scale.z;
    r[3] = glm::vec4(position, 1);
    return r;
}

// Only records the placement. The vertices are not moved until Merge applies the matrix to a copy,
// so one mesh can be used in several parts.
MeshBuilder::Part MeshBuilder::At(MeshPtr mesh, const glm::vec3& position, const glm::vec3& eulerDegrees,
                                  const glm::vec3& scale, std::optional<Color> color) {
    return {std::move(mesh), TRS(position, eulerDegrees, scale), color};
}

void MeshBuilder::ApplyTransform(Mesh& mesh, const glm::mat4& m) {
    glm::mat3 linear(m);
    // Normals need the inverse transpose to stay perpendicular under uneven scale: doubling x
    // halves a normal's x before it is renormalised. The matrix must be invertible, so no scale
    // may be zero.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (auto& v : mesh.vertices) v = glm::vec3(m * glm::vec4(v, 1));
    for (auto& n : mesh.normals) {
        glm::vec3 t = normalMatrix * n;
        float len = glm::length(t);
        n = len > 1e-12f ? t / len : n;
    }
    for (auto& shape : mesh.blendShapes) {
        // Offsets are differences between points, so they take the linear part without the
        // translation.
        for (auto& d : shape.deltaVertices) d = linear * d;
        for (auto& d : shape.deltaNormals) d = normalMatrix * d;
    }
    // A negative determinant means the transform mirrors the mesh and reverses its winding.
    // Swapping two corners of each triangle turns the front faces outwards again.
    if (glm::determinant(linear) < 0)
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    mesh.MarkChanged();
}

MeshPtr MeshBuilder::Transformed(const Mesh& mesh, const glm::mat4& m) {
    auto out = std::make_shared<Mesh>(mesh);
    ApplyTransform(*out, m);
    return out;
}

void MeshBuilder::SetColor(Mesh& mesh, Color color) {
    mesh.colors.assign(mesh.vertices.size(), color);
    mesh.MarkChanged();
}

MeshPtr MeshBuilder::Merge(const std::vector<Part>& parts, std::string name) {
    Mesh out;
    // Sized once: a merged room or body lives as long as its scene, and grown buffers
    // would keep up to twice the memory they hold.
    size_t vertexTotal = 0, indexTotal = 0;
    for (const Part& part : parts)
        if (part.mesh) vertexTotal += part.mesh->vertices.size(), indexTotal += part.mesh->indices.size();
    out.vertices.reserve(vertexTotal);
    out.normals.reserve(vertexTotal);
    out.uv.reserve(vertexTotal);
    out.colors.reserve(vertexTotal);
    out.indices.reserve(indexTotal);
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        Mesh piece = *part.mesh;
        // Parts may have different shapes or none, so the merged mesh carries no blend shapes.
        piece.blendShapes.clear();
        ApplyTransform(piece, part.transform);
        size_t count = piece.vertices.size();
        // Missing attributes are filled in so that each array stays as long as the vertices.
        // Otherwise a later part's values would attach to the wrong vertices.
        piece.normals.resize(count, glm::vec3(0, 1, 0));
        piece.uv.resize(count, glm::vec2(0));
        piece.colors.resize(count, Colors::White);
        if (part.color)
            for (auto& c : piece.colors) c *= *part.color;
        // Taken before the vertices are appended. After a first part of 24 vertices, index 3 of
        // the next part becomes 27.
        uint32_t base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), piece.vertices.begin(), piece.vertices.end());
        out.normals.insert(out.normals.end(), piece.normals.begin(), piece.normals.end());
        out.uv.insert(out.uv.end(), piece.uv.begin(), piece.uv.end());
        out.colors.insert(out.colors.end(), piece.colors.begin(), piece.colors.end());
        for (uint32_t i : piece.indices)
            if (i < count) out.indices.push_back(base + i);
    }
    out.name = name.empty() ? "Merged" : std::move(name);
    out.MarkChanged();
    return std::make_shared<Mesh>(std::move(out));
}

// Gives each triangle three vertices of its own with the face's normal, so no shading is shared
// across edges. A box of 12 triangles grows from 24 to 36 vertices.
void MeshBuilder::Faceted(Mesh& mesh) {
    Mesh flat;
    flat.name = mesh.name;
    size_t count = mesh.vertices.size();
    // Partly filled uv or colour arrays are treated as absent, because they cannot be indexed by
    // vertex.
    bool hasUv = mesh.uv.size() == count, hasColor = mesh.colors.size() == count;
    // Remembers which old vertex each new one came from, so blend shape offsets can follow it.
    std::vector<uint32_t> source;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t idx[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (idx[0] >= count || idx[1] >= count || idx[2] >= count) continue;
        glm::vec3 a = mesh.vertices[idx[0]], b = mesh.vertices[idx[1]], c = mesh.vertices[idx[2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
        for (uint32_t i : idx) {
            flat.indices.push_back(static_cast<uint32_t>(flat.vertices.size()));
            flat.vertices.push_back(mesh.vertices[i]);
            flat.normals.push_back(n);
            if (hasUv) flat.uv.push_back(mesh.uv[i]);
            if (hasColor) flat.colors.push_back(mesh.colors[i]);
            source.push_back(i);
        }
    }
    for (auto& shape : mesh.blendShapes) {
        Mesh::BlendShape s{shape.name, {}, {}};
        for (uint32_t i : source)
            s.deltaVertices.push_back(i < shape.deltaVertices.size() ? shape.deltaVertices[i] : glm::vec3(0));
        flat.blendShapes.push_back(std::move(s));
    }
    mesh.name = flat.name;
    mesh.vertices = std::move(flat.vertices);
    mesh.normals = std::move(flat.normals);
    mesh.uv = std::move(flat.uv);
    mesh.colors = std::move(flat.colors);
    mesh.indices = std::move(flat.indices);
    mesh.blendShapes = std::move(flat.blendShapes);
    mesh.MarkChanged();
}

int MeshBuilder::AddBlendShape(Mesh& mesh, std::string name,
                               const std::function<glm::vec3(const glm::vec3&)>& deform) {
    // Normal deltas compare recomputed normals of both shapes, so areas the shape does
    // not move keep their authored shading.
    Mesh base, moved;
    base.vertices = mesh.vertices;
    base.indices = mesh.indices;
    base.RecalculateNormals();
    moved.indices = mesh.indices;
    Mesh::BlendShape shape{std::move(name), {}, {}};
    for (auto& v : mesh.vertices) {
        // The callback receives the rest position and returns the new position, not an offset.
        glm::vec3 target = deform(v);
        moved.vertices.push_back(target);
        shape.deltaVertices.push_back(target - v);
    }
    // Both temporary meshes share the same indices, so their normals can be subtracted vertex by
    // vertex.
    moved.RecalculateNormals();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) shape.deltaNormals.push_back(moved.normals[i] - base.normals[i]);
    // A name already in use is added again, and BlendShapeIndex then keeps finding the earlier
    // shape. The returned index still identifies this one in the weights given to Blend.
    mesh.blendShapes.push_back(std::move(shape));
    mesh.MarkChanged();
    return static_cast<int>(mesh.blendShapes.size() - 1);
}
