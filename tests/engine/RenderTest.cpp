/*
 * Checks the engine's render data by inspecting vertices, pixels, version counters and log lines
 * rather than drawn frames. Tests that create objects or read the log use a fixture with its own
 * Engine and a cleared log. Blending, line and light tests add a component to an object, change
 * its settings and read back the mesh or light it yields. The mesh builders share one
 * parameterised check, run over a table of shapes, for winding, normals and bounds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

class RenderTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so lines from earlier tests would otherwise be
    // counted by CountLines.
    void SetUp() override { Log::ClearLines(); }
    // gtest builds a new fixture for each test, so each starts with a new Engine, before any
    // object is created.
    Engine engine;
};

// Counts matching lines, not matches: a line holding the fragment twice adds one.
int CountLines(const std::string& fragment) {
    int n = 0;
    for (auto& l : Log::Lines())
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

// A pencil-like body whose shape 0 shortens it from the top.
MeshPtr ShrinkingCylinder() {
    // Height 2 centred on the origin puts the ends at y = -1 and y = 1. The shape lowers the top
    // by 1, so full weight brings it to 0 and the bottom stays.
    MeshPtr m = MeshBuilder::Cylinder(0.1f, 2.0f, 6);
    MeshBuilder::AddBlendShape(*m, "Length", [](const glm::vec3& p) { return p.y > 0 ? p - glm::vec3(0, 1, 0) : p; });
    return m;
}

TEST_F(RenderTest, BlendWeightMovesVerticesAndZeroGivesTheSourceBack) {
    Object* o = Object::Create("Pencil");
    auto* r = o->AddComponent<SkinnedMeshRenderer>(ShrinkingCylinder(), Material::Create());
    // With no weight set, the renderer hands out the shared mesh itself, without a blended copy.
    EXPECT_EQ(r->DrawMesh(), r->mesh.get());
    EXPECT_FLOAT_EQ(r->DrawMesh()->boundsMax().y, 1.0f);

    r->SetBlendShapeWeight(0, 50);
    // Weights are percentages: at 50 the top moves half of its 1 unit, from 1 to 0.5.
    const Mesh* half = r->DrawMesh();
    ASSERT_NE(half, r->mesh.get());
    EXPECT_NEAR(half->boundsMax().y, 0.5f, 1e-5f);
    EXPECT_NEAR(half->boundsMin().y, -1.0f, 1e-5f);   // the bottom does not move
    // Kept as a number, because the renderer may refill the mesh behind the pointer when the
    // weight changes.
    uint64_t v50 = half->version();
    EXPECT_EQ(r->DrawMesh()->version(), v50) << "unchanged weights must not look like new geometry";

    r->SetBlendShapeWeight(0, 100);
    EXPECT_NEAR(r->DrawMesh()->boundsMax().y, 0.0f, 1e-5f);
    EXPECT_NE(r->DrawMesh()->version(), v50);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 100);

    r->SetBlendShapeWeight(0, 0);
    // Back at zero the source pointer is returned again, not a copy that happens to look the same.
    EXPECT_EQ(r->DrawMesh(), r->mesh.get());
    EXPECT_FLOAT_EQ(r->mesh->boundsMax().y, 1.0f) << "blending must not touch the shared mesh";
}

TEST_F(RenderTest, EditingTheSourceMeshRebuildsTheBlendedCopy) {
    Object* o = Object::Create("Pencil");
    auto* r = o->AddComponent<SkinnedMeshRenderer>(ShrinkingCylinder(), nullptr);
    r->SetBlendShapeWeight(0, 100);
    EXPECT_NEAR(r->DrawMesh()->boundsMin().y, -1.0f, 1e-5f);
    // Edits the source while the weight stays at 100. The bottom goes from -1 to 4, so the blended
    // copy has to follow the source mesh as well as the weights.
    MeshBuilder::ApplyTransform(*r->mesh, MeshBuilder::TRS({0, 5, 0}));
    EXPECT_NEAR(r->DrawMesh()->boundsMin().y, 4.0f, 1e-5f);
}

TEST_F(RenderTest, BlendShapeIndexOutOfRangeWarnsOnceAndReadsZero) {
    Object* o = Object::Create("Nib");
    auto* r = o->AddComponent<SkinnedMeshRenderer>(ShrinkingCylinder(), nullptr);
    // The cylinder has shape 0 alone, so both calls are out of range. Neither stores a weight, and
    // together they log one line.
    r->SetBlendShapeWeight(3, 50);
    r->SetBlendShapeWeight(3, 60);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(3), 0);
    EXPECT_EQ(CountLines("no blend shape 3"), 1);
    EXPECT_EQ(r->DrawMesh(), r->mesh.get());

    r->mesh.reset();
    r->SetBlendShapeWeight(0, 10);   // no mesh at all: still no crash
    EXPECT_EQ(r->DrawMesh(), nullptr);
}

TEST_F(RenderTest, MaterialTexturesByName) {
    auto chalk = Texture2D::Create(4, 4, Colors::White, "chalk");
    auto mask = Texture2D::Create(2, 2, Colors::Black, "mask");
    auto m = Material::Create("Board", ColorHex(0x224422));
    m->SetMainTexture(chalk);
    m->SetTexture("_MaskTex", mask);
    // SetMainTexture is a shorthand for the "_MainTex" slot, so both ways of reading must give the
    // same object.
    EXPECT_EQ(m->GetTexture("_MainTex"), chalk);
    EXPECT_EQ(m->mainTexture(), chalk);
    EXPECT_EQ(m->GetTexture("_MaskTex"), mask);
    EXPECT_EQ(m->GetTexture("_DirtMask"), nullptr);
    EXPECT_FALSE(m->HasTexture("_DirtMask"));

    auto copy = m->Clone();
    // Setting null empties the slot, so HasTexture turns false, as for a name that was not set at
    // all.
    copy->SetTexture("_MaskTex", nullptr);
    EXPECT_FALSE(copy->HasTexture("_MaskTex"));
    EXPECT_EQ(m->GetTexture("_MaskTex"), mask) << "a clone must not edit the original";
    EXPECT_EQ(copy->mainTexture(), chalk) << "a clone shares the texture objects";
}

TEST_F(RenderTest, TexturePixelsRoundTripAndApplyBumpsVersion) {
    auto tex = Texture2D::Create(3, 2, Colors::Clear);
    struct Case {
        int x, y;
        Color c;
    } cases[] = {
        {0, 0, {1, 0, 0, 1}}, {2, 0, {0, 1, 0, 0.5f}}, {1, 1, {0.2f, 0.4f, 0.6f, 0.8f}}, {2, 1, {0, 0, 0, 0}},
    };
    // Version is the sign that pixels need uploading: four SetPixel calls leave it alone and one
    // Apply raises it by one, so many edits cost one upload.
    uint64_t v = tex->version();
    for (auto& c : cases) tex->SetPixel(c.x, c.y, c.c);
    EXPECT_EQ(tex->version(), v) << "writes alone are not uploaded";
    tex->Apply();
    EXPECT_EQ(tex->version(), v + 1);
    for (auto& c : cases) {
        Color got = tex->GetPixel(c.x, c.y);
        // A channel is kept in 8 bits, so rounding can be off by half a step. For example 0.5 is
        // 127.5 steps and lands 0.5/255 away; 0.51 leaves a little room for float error.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.c[i], 0.51f / 255) << c.x << "," << c.y << " channel " << i;
    }
    tex->SetPixel(-1, 0, Colors::White);   // outside: ignored
    tex->SetPixel(3, 0, Colors::White);
    // Writes and reads treat the outside differently: a write at x = -1 is dropped, while a read
    // at x = -5 gives the pixel at x = 0.
    EXPECT_EQ(tex->GetPixel(-5, 0), tex->GetPixel(0, 0)) << "reads clamp to the edge";
}

TEST_F(RenderTest, PngRoundTripKeepsPixelsAndBottomLeftOrigin) {
    auto tex = Texture2D::Create(4, 3, Colors::Blue);
    // Two different corners are marked, so a decoder that flipped the rows or mirrored the columns
    // would fail the byte comparison.
    tex->SetPixel(0, 0, Colors::Red);        // bottom-left
    tex->SetPixel(3, 2, {0, 1, 0, 0.5f});    // top-right
    std::vector<uint8_t> png = tex->EncodePNG();
    ASSERT_GT(png.size(), 8u);
    auto back = Texture2D::DecodePNG(png, "shot");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->data(), tex->data());

    // Input that is no PNG gives null and logs the name passed in, which is how a bad file can be
    // found.
    EXPECT_EQ(Texture2D::DecodePNG({1, 2, 3}, "junk.png"), nullptr);
    EXPECT_TRUE(Log::Contains("junk.png"));
    EXPECT_EQ(Texture2D::LoadPNG("/nonexistent/dir/x.png"), nullptr);
}

TEST_F(RenderTest, DrawingHelpersCoverTheirShapeOnly) {
    auto tex = Texture2D::Create(16, 16, Colors::Black);
    // Pixel centres lie at half coordinates. Pixel (8, 14) has its centre about 6.5 from (8, 8),
    // well outside radius 4, so it stays black.
    tex->FillCircle({8, 8}, 4, Colors::White);
    EXPECT_EQ(tex->GetPixel(8, 8), Colors::White);
    EXPECT_EQ(tex->GetPixel(1, 1), Colors::Black);
    EXPECT_EQ(tex->GetPixel(8, 14), Colors::Black);
    float edge = tex->GetPixel(11, 8).r;   // pixel centre 3.5 from the centre: partly covered
    EXPECT_GT(edge, 0.9f);

    // Starting at -4 with size 6, the rectangle ends before 2. Pixels 0 and 1 are filled and 2 is
    // not.
    tex->FillRect(-4, -4, 6, 6, Colors::Red);   // clipped at the corner
    EXPECT_EQ(tex->GetPixel(0, 0), Colors::Red);
    EXPECT_EQ(tex->GetPixel(1, 1), Colors::Red);
    EXPECT_EQ(tex->GetPixel(2, 2), Colors::Black);

    // y = 15.5 is the middle of the top row, so a line one pixel wide covers row 15 and leaves row
    // 13 alone.
    tex->DrawLine({0, 15.5f}, {15, 15.5f}, 1, Colors::Green);
    EXPECT_EQ(tex->GetPixel(7, 15), Colors::Green);
    EXPECT_EQ(tex->GetPixel(7, 13), Colors::Black);

    auto over = Texture2D::Create(1, 1, Colors::Red);
    // Half-transparent blue over opaque red gives 0.5 blue, 0.5 remaining red, and alpha 0.5 + 1 *
    // 0.5 = 1.
    over->FillRect(0, 0, 1, 1, {0, 0, 1, 0.5f}, Texture2D::Blend::Over);
    Color c = over->GetPixel(0, 0);
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.b, 0.5f, 0.01f);
    EXPECT_NEAR(c.a, 1.0f, 0.01f);
}

TEST_F(RenderTest, CloneIsIndependentAndCopyNeedsTheSameSize) {
    auto base = Texture2D::Create(2, 2, Colors::Green, "dirt");
    auto work = base->Clone("work");
    // The clone owns its pixels: blackening one here must leave the base green.
    work->SetPixel(0, 0, Colors::Black);
    EXPECT_EQ(base->GetPixel(0, 0), Colors::Green);
    EXPECT_EQ(work->name(), "work");
    EXPECT_TRUE(work->CopyPixelsFrom(*base));
    EXPECT_EQ(work->GetPixel(0, 0), Colors::Green);
    // A 3x2 source does not fit the 2x2 texture, so the copy is refused by its return value.
    EXPECT_FALSE(work->CopyPixelsFrom(*Texture2D::Create(3, 2)));
}

// Every builder must wind its front faces clockwise from outside, which is what
// RecalculateNormals reads as outward: each triangle's face normal agrees with the
// normals the builder wrote, and for closed convex shapes points away from the centre.
struct ShapeCase {
    const char* name;
    // A function rather than a finished mesh, so the shape is built while its test runs and not
    // when the suite is registered.
    std::function<MeshPtr()> build;
    // Turns on the check against the centre. It would be wrong for a torus, whose inner side faces
    // the middle, and for flat shapes, whose centre lies in their own plane.
    bool closedConvex;
    glm::vec3 extent;   // expected full bounds size (0: not checked)
};

class MeshBuilderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderShapes, ConsistentOutwardWindingAndBounds) {
    const ShapeCase& c = GetParam();
    MeshPtr m = c.build();
    ASSERT_TRUE(m);
    size_t n = m->vertices.size();
    ASSERT_GT(n, 0u);
    // Normals, uv and colours run parallel to the vertices, so one index must be valid in all four
    // arrays.
    EXPECT_EQ(m->normals.size(), n);
    EXPECT_EQ(m->uv.size(), n);
    EXPECT_EQ(m->colors.size(), n);
    ASSERT_EQ(m->indices.size() % 3, 0u);
    glm::vec3 centre = (m->boundsMin() + m->boundsMax()) * 0.5f;
    int checked = 0;
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        uint32_t a = m->indices[t], b = m->indices[t + 1], d = m->indices[t + 2];
        // Checked before the index is used, so a bad one stops the test instead of reading past
        // the end.
        ASSERT_LT(std::max({a, b, d}), n);
        // The cross product points to the side the triangle faces, and its length is twice the
        // area, so a collapsed triangle gives almost zero.
        glm::vec3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[d] - m->vertices[a]);
        if (glm::length(face) < 1e-7f) continue;   // poles and apexes
        ++checked;
        glm::vec3 avg = m->normals[a] + m->normals[b] + m->normals[d];
        ASSERT_GT(glm::dot(face, avg), 0) << c.name << " triangle " << t / 3 << " is wound inwards";
        if (c.closedConvex) {
            // In a convex shape the centre lies behind every face, so the vector from it to the
            // triangle's middle must agree with the face direction.
            glm::vec3 mid = (m->vertices[a] + m->vertices[b] + m->vertices[d]) / 3.0f;
            ASSERT_GT(glm::dot(face, mid - centre), 0) << c.name << " triangle " << t / 3 << " faces the centre";
        }
    }
    // Guards against a mesh made up entirely of collapsed triangles, which would skip the winding
    // checks and pass.
    EXPECT_GT(checked, 0);
    for (auto& nn : m->normals) EXPECT_NEAR(glm::length(nn), 1.0f, 1e-4f);
    // A zero extent skips the centring check too, which the Lathe needs: its profile runs from y =
    // 0 to 1.6. Plane, Quad and Disc have one zero axis, which is still checked as real flatness.
    if (c.extent != glm::vec3(0)) {
        glm::vec3 size = m->boundsMax() - m->boundsMin();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.extent[i], 1e-3f) << c.name << " axis " << i;
        EXPECT_NEAR(glm::length(centre), 0, 1e-4f) << c.name << " is not centred";
    }
}

MeshPtr MirroredMerge() {
    // A scale of -1 on x turns each triangle inside out, so the index order has to be swapped
    // during the merge for the winding check to pass.
    return MeshBuilder::Merge({MeshBuilder::At(MeshBuilder::Sphere(0.5f), {0, 0, 0}, {}, {-1, 1, 1})});
}

// Extents are full sizes: the torus spans 2 * (1 + 0.25) = 2.5, and the capsule's height of 2
// includes its round ends. HexPrism gives no extent, because six sides measure about 0.87 across
// the flats instead of 1.
INSTANTIATE_TEST_SUITE_P(
    Builders, MeshBuilderShapes,
    ::testing::Values(
        ShapeCase{"Box", [] { return MeshBuilder::Box({1, 2, 3}); }, true, {1, 2, 3}},
        ShapeCase{"RoundedBox", [] { return MeshBuilder::RoundedBox({1, 2, 3}, 0.25f, 3); }, true, {1, 2, 3}},
        ShapeCase{"RoundedBoxFullRound", [] { return MeshBuilder::RoundedBox({1, 1, 1}, 0.5f, 4); }, true, {1, 1, 1}},
        ShapeCase{"Sphere", [] { return MeshBuilder::Sphere(0.5f, 16, 12); }, true, {1, 1, 1}},
        ShapeCase{"Cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 24); }, true, {1, 2, 1}},
        ShapeCase{"HexPrism", [] { return MeshBuilder::Cylinder(0.5f, 2, 6); }, true, {0, 0, 0}},
        ShapeCase{"Cone", [] { return MeshBuilder::Cone(0.5f, 1, 24); }, true, {1, 1, 1}},
        ShapeCase{"FlatCone", [] { return MeshBuilder::Cone(2, 0.2f, 24); }, true, {4, 0.2f, 4}},
        ShapeCase{"Capsule", [] { return MeshBuilder::Capsule(0.25f, 2, 16, 6); }, true, {0.5f, 2, 0.5f}},
        ShapeCase{"Plane", [] { return MeshBuilder::Plane(2, 3, 2, 3); }, false, {2, 0, 3}},
        ShapeCase{"Quad", [] { return MeshBuilder::Quad(2, 1); }, false, {2, 1, 0}},
        ShapeCase{"Disc", [] { return MeshBuilder::Disc(0.5f, 32); }, false, {1, 1, 0}},
        ShapeCase{"Torus", [] { return MeshBuilder::Torus(1, 0.25f, 24, 12); }, false, {2.5f, 0.5f, 2.5f}},
        ShapeCase{"Lathe", [] { return MeshBuilder::Lathe({{0.3f, 0}, {0.3f, 1}, {0.1f, 1.5f}, {0, 1.6f}}); }, false,
                  {0, 0, 0}},
        ShapeCase{"MirroredMerge", MirroredMerge, true, {1, 1, 1}},
        ShapeCase{"Faceted", [] {
                      // Faceted changes the mesh in place. Its rewritten normals must still have
                      // unit length and agree with the winding, and the bounds stay those of the
                      // sphere.
                      MeshPtr m = MeshBuilder::Sphere(0.5f, 8, 6);
                      MeshBuilder::Faceted(*m);
                      return m;
                  }, true, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(MeshBuilderTest, FacingOfFlatShapes) {
    // The quad and disc face a default camera (which looks along +z); the plane faces up.
    EXPECT_EQ(MeshBuilder::Quad(1, 1)->normals[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(MeshBuilder::Disc(1)->normals[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(MeshBuilder::Plane(1, 1)->normals[0], glm::vec3(0, 1, 0));
}

TEST(MeshBuilderTest, MergePlacesAndColoursParts) {
    Color skin = ColorHex(0xE0B090), shirt = ColorHex(0x3050C0);
    MeshPtr body = MeshBuilder::Merge({
        MeshBuilder::At(MeshBuilder::Box({1, 1, 1}), {0, 0.5f, 0}, {}, {1, 1, 1}, shirt),
        MeshBuilder::At(MeshBuilder::Sphere(0.25f), {0, 1.25f, 0}, {0, 90, 0}, {1, 1, 1}, skin),
    }, "Body");
    EXPECT_EQ(body->name, "Body");
    // The box, centred at 0.5, fills y from 0 to 1, and the sphere of radius 0.25 at 1.25 fills 1
    // to 1.5.
    EXPECT_NEAR(body->boundsMin().y, 0.0f, 1e-5f);
    EXPECT_NEAR(body->boundsMax().y, 1.5f, 1e-5f);
    // Parts are appended in the order given, so the sphere's first vertex comes right after the
    // last one of the box.
    size_t boxVerts = MeshBuilder::Box({1, 1, 1})->vertices.size();
    EXPECT_EQ(body->colors.front(), shirt);
    EXPECT_EQ(body->colors[boxVerts], skin);
    EXPECT_TRUE(body->blendShapes.empty());
}

TEST(MeshBuilderTest, AddBlendShapeStoresDeltasOfTheDeformation) {
    MeshPtr m = MeshBuilder::Box({1, 1, 1});
    // The function returns the position at full weight and the shape stores the difference from
    // the source. A corner at y = 0.5 goes to 1.5, so its delta is 1.
    int index = MeshBuilder::AddBlendShape(*m, "Tall", [](const glm::vec3& p) { return p * glm::vec3(1, 3, 1); });
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m->BlendShapeIndex("Tall"), 0);
    std::vector<glm::vec3> v, n;
    m->Blend({100}, v, n);
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i].y, m->vertices[i].y * 3, 1e-5f);
}

TEST_F(RenderTest, LineRibbonFacesTheViewerWithWidthAndColourRamps) {
    Object* o = Object::Create("Stroke");
    auto* line = o->AddComponent<LineRenderer>();
    line->startWidth = 0.2f;
    line->endWidth = 0.4f;
    line->startColor = Colors::Green;
    line->endColor = Colors::Red;
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    glm::vec3 eye(1, 0, -10);
    Mesh ribbon;
    line->BuildMesh(eye, ribbon);
    // Two vertices per point make 6, and two triangles for each of the 2 segments make 12 indices.
    ASSERT_EQ(ribbon.vertices.size(), 6u);
    ASSERT_EQ(ribbon.indices.size(), 12u);
    // Vertices 0 and 1 are the two edges at the first point and 4 and 5 those at the last, so
    // their distances are the start and end widths.
    EXPECT_NEAR(glm::length(ribbon.vertices[1] - ribbon.vertices[0]), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(ribbon.vertices[5] - ribbon.vertices[4]), 0.4f, 1e-5f);
    EXPECT_EQ(ribbon.colors.front(), Colors::Green);
    EXPECT_EQ(ribbon.colors.back(), Colors::Red);
    for (size_t t = 0; t < ribbon.indices.size(); t += 3) {
        glm::vec3 a = ribbon.vertices[ribbon.indices[t]], b = ribbon.vertices[ribbon.indices[t + 1]],
                  c = ribbon.vertices[ribbon.indices[t + 2]];
        // The ribbon is built for this eye, so its triangles must turn their front to it.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), eye - a), 0) << "triangle " << t / 3 << " faces away";
    }

    // The stored points now count as local, so the object's offset of 5 is added when they are
    // read as world positions.
    line->useWorldSpace = false;
    o->transform.localPosition = {0, 5, 0};
    EXPECT_EQ(line->WorldPositions()[0], glm::vec3(0, 5, 0));
    line->SetPositionCount(1);
    // One point makes no ribbon. The mesh still holds the six vertices from before, so BuildMesh
    // has to clear it and not just return.
    line->BuildMesh(eye, ribbon);
    EXPECT_TRUE(ribbon.vertices.empty());
    line->SetPositionCount(3);
    // The old third point (2, 0, 0) was dropped by the cut to one and must not come back.
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0, 0, 0)) << "growing repeats the last point";
}

TEST_F(RenderTest, MainLightIsTheFirstEnabledDirectionalLight) {
    EXPECT_EQ(Light::Main(), nullptr);
    // Created ahead of the sun, like the disabled light below, so that picking simply the first
    // light would fail.
    auto* point = Object::Create("Bulb")->AddComponent<Light>();
    point->type = LightType::Point;
    auto* off = Object::Create("Off")->AddComponent<Light>();
    off->SetEnabled(false);
    Object* sunObj = Object::Create("Sun");
    // A light shines along its forward axis, +z when unrotated; a pitch of 90 degrees turns that
    // to straight down.
    sunObj->transform.SetEulerAngles({90, 0, 0});
    auto* sun = sunObj->AddComponent<Light>();
    EXPECT_EQ(Light::Main(), sun);
    EXPECT_NEAR(sun->Direction().y, -1.0f, 1e-5f) << "a positive pitch shines down";
    // The sun's component is still enabled, but its inactive object rules it out. What remains is
    // a point light and a disabled one, so there is no main light.
    sunObj->SetActive(false);
    EXPECT_EQ(Light::Main(), nullptr);
}

}  // namespace
