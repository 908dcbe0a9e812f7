/*
 * Draws small scenes with the real GL renderer into a hidden window and checks single pixels of
 * the frame read back. The fixture keeps one window for the suite and gives each test a fresh
 * engine; helpers build cameras, quads and canvases, Frame steps, renders and reads back, and At
 * picks a pixel. Later tests feed SDL events to the window, resize it, save a screenshot and
 * compare partial redraws with whole ones. Window size and renderer settings outlive a test, so
 * one that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlatformTestEnv.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/GameWindow.h"
#include "platform/GlRenderer.h"
#include "platform/SdlGameWindow.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

// One hidden window for the whole suite (a context costs a little); a fresh engine per test.
class WindowRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseTestDrivers();
        WindowOptions o;
        o.width = 180;
        o.height = 320;
        o.hidden = true;
        o.samples = 0;   // exact pixel colours
        std::string error;
        // The static raw pointer takes ownership, and TearDownTestSuite deletes it. It stays null
        // when opening fails, and SetUp then skips each test with the kept error.
        window = GameWindow::Open(o, error).release();
        if (!window) openError = error;
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        if (!window) GTEST_SKIP() << "no GL context under the offscreen driver: " << openError;
        // Clears out waiting events and brings Screen up to date with the window before the test
        // starts.
        window->PumpEvents();
        engine = std::make_unique<Engine>();
        // Input is static, so buttons or keys left down by the previous test would still be held.
        Input::Reset();
    }
    // The engine goes before the shared window does, and its scene must go with it: the test
    // without a camera relies on finding none from earlier tests.
    void TearDown() override { engine.reset(); }

    Camera* MakeCamera(Color background = Colors::Black) {
        Object* o = Object::Create("Main Camera");
        o->tag = "MainCamera";
        // An unturned camera looks along +z, so from here it faces the origin and a smaller z is
        // nearer to it.
        o->transform.localPosition = {0, 0, -5};
        auto* cam = o->AddComponent<Camera>();
        cam->backgroundColor = background;
        return cam;
    }
    // A quad facing the camera at the origin.
    MeshRenderer* MakeQuad(const std::string& name, Color color, float size = 2, float z = 0, bool unlit = true) {
        Object* o = Object::Create(name);
        o->transform.localPosition = {0, 0, z};
        auto mat = Material::Create(name, color);
        mat->unlit = unlit;
        // Transparency follows from the alpha, so a colour such as (0, 1, 0, 0.5) is enough to
        // make a pane of glass.
        mat->transparent = color.a < 1;
        return o->AddComponent<MeshRenderer>(MeshBuilder::Quad(size, size), mat);
    }
    Canvas* MakeCanvas(int order = 0) {
        Object* o = Object::Create("Canvas");
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // G must bring a RectTransform with it when added, since the result of GetComponent is used at
    // once without a check.
    template <class G>
    G* MakeGraphic(Object* parent, const RectLayout& layout) {
        Object* o = Object::Create("Graphic", parent);
        auto* g = o->AddComponent<G>();
        o->GetComponent<RectTransform>()->Apply(layout);
        return g;
    }

    // Returns void because ASSERT_TRUE needs that. A failed read ends this helper but not the test
    // that called it.
    void Frame() {
        engine->Step(1 / 60.f);
        window->Render();
        ASSERT_TRUE(window->ReadFrame(pixels, width, height));
    }
    // (x, y) in pixels from the bottom left.
    Rgb At(int x, int y) const {
        // Four bytes a pixel, rows from the bottom up: in a 180 pixel wide frame (2, 2) starts at
        // byte (2 * 180 + 2) * 4 = 1448. The position is not checked, so it must lie inside the
        // last frame read.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb Centre() const { return At(width / 2, height / 2); }

    static inline GameWindow* window = nullptr;
    static inline std::string openError;
    std::unique_ptr<Engine> engine;
    // RGBA bytes of the last frame read; empty until the first Frame, so At and Centre must come
    // after it.
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

::testing::AssertionResult RgbNear(Rgb c, int r, int g, int b, int tol) {
    // Alpha is left out of the comparison, and the tolerance applies to each channel by itself.
    if (std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << c.r << ", " << c.g << ", " << c.b << "), expected (" << r
                                         << ", " << g << ", " << b << ") within " << tol;
}
// A macro, so that a failure is reported at the line of the calling test; more text can be
// streamed onto it.
#define EXPECT_RGB_NEAR(c, R, G, B, tol) EXPECT_TRUE(RgbNear((c), (R), (G), (B), (tol)))

TEST_F(WindowRenderTest, RedQuadIsRedAtTheCentreOverTheClearColour) {
    MakeCamera(Colors::Blue);
    MakeQuad("Red", Colors::Red, 1);
    Frame();
    EXPECT_EQ(width, Screen::width);
    EXPECT_EQ(height, Screen::height);
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(At(2, 2), 0, 0, 255, 2);   // clear colour in the corner
}

// A renderer's coarse copy stands in while the mesh looks smaller than its threshold; the
// bounding sphere of the 2 m quad 5 m away is about 157 pixels across in this window.
TEST_F(WindowRenderTest, TheCoarseCopyIsDrawnOnlyWhileTheMeshIsSmallOnScreen) {
    MakeCamera(Colors::Black);
    MeshRenderer* quad = MakeQuad("Full", Colors::White, 2);
    // The material is white and the two meshes have different vertex colours, so the pixel tells
    // which mesh was drawn.
    quad->mesh = MeshBuilder::Quad(2, 2, Colors::Red);
    quad->lowDetailMesh = MeshBuilder::Quad(2, 2, Colors::Green);
    // At about 157 pixels the quad is not below 0 or 120, so the full red mesh is drawn; it is
    // below 200, so the green copy takes over.
    struct Case {
        float belowPixels;
        Rgb expected;
    } cases[] = {{0, {255, 0, 0}}, {120, {255, 0, 0}}, {200, {0, 255, 0}}};
    for (const auto& c : cases) {
        quad->lowDetailBelowPixels = c.belowPixels;
        Frame();
        EXPECT_RGB_NEAR(Centre(), c.expected.r, c.expected.g, c.expected.b, 2) << "threshold " << c.belowPixels;
    }
}

TEST_F(WindowRenderTest, NoCameraClearsToBlack) {
    MakeQuad("Red", Colors::Red);
    Frame();
    // A tolerance of 0: with nothing drawn, the cleared pixel must be exactly black.
    EXPECT_RGB_NEAR(Centre(), 0, 0, 0, 0);
}

TEST_F(WindowRenderTest, BackFacesAreCulledUnlessDoubleSided) {
    MakeCamera();
    MeshRenderer* q = MakeQuad("Red", Colors::Red);
    q->transform().SetEulerAngles({0, 180, 0});   // facing away
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 0, 0, 0);
    // Changed on the live material, so the next frame must pick up the new culling state without
    // being told.
    q->material->doubleSided = true;
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
}

TEST_F(WindowRenderTest, MirroredTransformStillShowsItsFront) {
    MakeCamera();
    MeshRenderer* q = MakeQuad("Red", Colors::Red);
    // A negative scale on one axis reverses the winding of the triangles on screen. Unless the
    // renderer allows for that, the front would be culled as a back face.
    q->transform().localScale = {-1, 1, 1};
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
}

TEST_F(WindowRenderTest, NearerOpaqueHidesFarther) {
    MakeCamera();
    MakeQuad("Far", Colors::Green, 2, 1);
    MakeQuad("Near", Colors::Red, 1, 0);   // created second but either order must work
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
    // Added after a frame has been drawn, so the new object must also join the depth order of a
    // running scene.
    MakeQuad("Nearest", Colors::Blue, 0.5f, -1);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 0, 255, 2);
}

TEST_F(WindowRenderTest, TransparentBlendsOverOpaqueAndSortsBackToFront) {
    MakeCamera();
    MakeQuad("Near glass", Color(0, 0, 1, 0.5f), 1, -1);   // created first, drawn last
    MakeQuad("Far glass", Color(0, 1, 0, 0.5f), 1, 0.5f);
    // The wall gives (255, 0, 0), the far pane makes it about (128, 128, 0) and the near pane (64,
    // 64, 128). With the panes drawn the other way round the result would be about (64, 128, 64).
    MakeQuad("Wall", Colors::Red, 3, 1);
    Frame();
    // ((red * .5 + green * .5) * .5 + blue * .5)
    EXPECT_RGB_NEAR(Centre(), 64, 64, 128, 3);
}

TEST_F(WindowRenderTest, VertexColoursTextureAndMaterialMultiply) {
    MakeCamera();
    MeshRenderer* q = MakeQuad("Quad", Colors::White);
    // Three factors meet in the pixel: vertex (1, 0.5, 1), texture (0.5, 1, 1) and material (1, 1,
    // 0) multiply to (0.5, 0.5, 0), or 128, 128, 0. Once the texture is white, red rises to 255
    // and the rest stays.
    MeshBuilder::SetColor(*q->mesh, Color(1, 0.5f, 1, 1));
    auto tex = Texture2D::Create(2, 2, Color(0.5f, 1, 1, 1));
    q->material->SetMainTexture(tex);
    q->material->color = Color(1, 1, 0, 1);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 128, 128, 0, 3);
    // Texture writes show after Apply.
    tex->Fill(Colors::White);
    tex->Apply();
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 128, 0, 3);
}

TEST_F(WindowRenderTest, MaskTextureTintsByItsGreenChannel) {
    MakeCamera();
    MeshRenderer* q = MakeQuad("Board", Colors::Black);
    q->material->SetTexture(q->material->maskTextureName, Texture2D::Create(2, 2, Color(0, 1, 0, 1)));
    // The mask's green of 1 times this alpha of 0.5 moves the black base halfway to white, hence
    // 128.
    q->material->maskColor = Color(1, 1, 1, 0.5f);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 128, 128, 128, 3);
}

TEST_F(WindowRenderTest, LightingDependsOnTheLightDirection) {
    MakeCamera();
    MeshRenderer* q = MakeQuad("Lit", Colors::White, 2, 0, false);
    Object* lo = Object::Create("Sun");
    auto* light = lo->AddComponent<Light>();
    // With the light behind the quad this is all that is left: 0.2 * 255 = 51.
    light->ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
    lo->transform.SetEulerAngles({0, 0, 0});   // shining along +z, straight at the quad's front
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 255, 255, 2);
    lo->transform.SetEulerAngles({0, 180, 0});   // from behind: ambient only
    Frame();
    EXPECT_RGB_NEAR(Centre(), 51, 51, 51, 3);
    // Emission is added to the lit colour: red becomes 0.2 + 0.5 = 0.7, about 178, while green and
    // blue stay at 51.
    q->material->emission = Color(0.5f, 0, 0, 1);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 178, 51, 51, 3);
    q->material->unlit = true;
    // Emission is optional, and reset removes it, so the last frame shows the plain material
    // colour.
    q->material->emission.reset();
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 255, 255, 2);
}

TEST_F(WindowRenderTest, BlendShapeWeightsMoveTheDrawnMesh) {
    MakeCamera();
    Object* o = Object::Create("Face");
    auto mesh = MeshBuilder::Quad(1, 1);
    // Full weight moves the quad well off to the right.
    MeshBuilder::AddBlendShape(*mesh, "Slide", [](const glm::vec3& v) { return v + glm::vec3(1.5f, 0, 0); });
    auto mat = Material::Create("Face", Colors::Red);
    mat->unlit = true;
    auto* smr = o->AddComponent<SkinnedMeshRenderer>(mesh, mat);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
    // Weights run to 100, not 1. At full weight the quad, which spans -0.5 to 0.5, moves to 1 to 2
    // and leaves the centre bare.
    smr->SetBlendShapeWeight(0, 100);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 0, 0, 0);
    smr->SetBlendShapeWeight(0, 0);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
}

TEST_F(WindowRenderTest, ChangedMeshIsUploadedAgain) {
    MakeCamera();
    MeshRenderer* q = MakeQuad("Quad", Colors::Red, 1);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
    for (auto& v : q->mesh->vertices) v.x += 2;
    // The vertices were edited in place and the renderer still sees the same mesh object, so this
    // call is what tells it that its uploaded copy is out of date.
    q->mesh->MarkChanged();
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 0, 0, 0);
}

// Meshes up to 65,536 vertices are drawn with 16-bit indices, larger ones with 32-bit: a
// quad whose corners sit on either side of that line, and past it, still draws.
TEST_F(WindowRenderTest, MeshesDrawWhateverTheirIndexSize) {
    MakeCamera();
    MeshRenderer* q = MakeQuad("Quad", Colors::Red, 1);
    // A copy, because q->mesh is replaced inside the loop while the corners and indices are still
    // needed.
    const Mesh quad = *q->mesh;
    for (size_t vertices : {size_t{65536}, size_t{65537}, size_t{70000}}) {
        auto big = std::make_shared<Mesh>();
        // Padding vertices that no index uses, which push the quad's own corners to the very end.
        // The highest index is then vertices - 1: 65535 still fits in 16 bits, but 65536 would
        // wrap to 0 and pull a corner to the origin.
        big->vertices.assign(vertices - quad.vertices.size(), glm::vec3(0));
        big->vertices.insert(big->vertices.end(), quad.vertices.begin(), quad.vertices.end());
        const auto first = static_cast<uint32_t>(vertices - quad.vertices.size());
        for (uint32_t i : quad.indices) big->indices.push_back(first + i);
        q->mesh = big;
        Frame();
        EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2) << vertices << " vertices";
    }
}

TEST_F(WindowRenderTest, ReplacedMeshNeverDrawsStaleBuffers) {
    MakeCamera();
    MeshRenderer* q = MakeQuad("Quad", Colors::Red, 1);
    Frame();
    // Many fresh meshes, each as new as the first (version 1): one will likely reuse the
    // freed address, and whatever address it gets it must show its own shape.
    for (int i = 0; i < 20; ++i) {
        q->mesh = MeshBuilder::Quad(1, 1);
        // Odd rounds move the quad out of the centre and even rounds leave it there, so buffers
        // left from the round before would show the opposite result. MarkChanged is not needed, as
        // this mesh has not been drawn yet.
        for (auto& v : q->mesh->vertices) v.x += (i % 2) ? 2.0f : 0.0f;
        Frame();
        if (i % 2) EXPECT_RGB_NEAR(Centre(), 0, 0, 0, 0) << i;
        else EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2) << i;
    }
}

TEST_F(WindowRenderTest, InactiveAndCulledLayersAreNotDrawn) {
    Camera* cam = MakeCamera();
    MeshRenderer* q = MakeQuad("Quad", Colors::Red);
    q->gameObject()->SetActive(false);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 0, 0, 0);
    q->gameObject()->SetActive(true);
    q->gameObject()->layer = 5;
    // Bit n of the mask stands for layer n, so this keeps all layers but 5.
    cam->cullingMask = ~(1 << 5);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 0, 0, 0);
    cam->cullingMask = ~0;
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
}

TEST_F(WindowRenderTest, OverlayMaterialShowsThroughWalls) {
    MakeCamera();
    // The wall stands between the camera and the red quad, which normal depth testing therefore
    // hides until overlay is set.
    MakeQuad("Wall", Colors::Green, 2, -1);
    MeshRenderer* x = MakeQuad("Xray", Colors::Red, 1, 1);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 255, 0, 2);
    x->material->overlay = true;
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
}

TEST_F(WindowRenderTest, LineRendererDrawsAcrossTheView) {
    MakeCamera();
    Object* o = Object::Create("Line");
    auto* line = o->AddComponent<LineRenderer>();
    // At 5 m the view shows about 55 pixels a metre (157 pixels for a sphere 2.83 m across), so it
    // is about 3.2 m wide and the line runs past both sides. Its width of 0.3 covers some 17
    // pixels around the middle row.
    line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line->SetWidth(0.3f);
    line->SetColor(Colors::Green);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(At(width / 2, height - 5), 0, 0, 0, 0);
}

TEST_F(WindowRenderTest, ParticlesAreCameraFacingSprites) {
    Camera* cam = MakeCamera();
    cam->transform().SetEulerAngles({0, 30, 0});   // seen at an angle, they still face the camera
    // Turns the usual position by the same 30 degrees, to about (-2.5, 0, -4.33), so the camera
    // still looks at the origin. The rotation must be set first, as it is read here.
    cam->transform().localPosition = cam->transform().Rotation() * glm::vec3(0, 0, -5);
    Object* o = Object::Create("Sparks");
    auto* fx = o->AddComponent<ParticleSystem>();
    // No speed and no radius hold the particle at the origin, and a lifetime of 100 seconds
    // outlasts the few frames drawn.
    fx->startSpeed = 0;
    fx->startSize = 1.5f;
    fx->startLifetime = 100;
    fx->shape = ParticleShape::Sphere;
    fx->radius = 0;
    // Both ends of the colour range are the same, so the particle's colour does not depend on
    // chance.
    fx->startColor = fx->startColorMax = Colors::Red;
    fx->texture = Texture2D::Create(4, 4, Colors::White);
    fx->Emit(1);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
    fx->texture = nullptr;   // the soft dot: full at its middle, gone at its edge
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 8);
    fx->additive = true;
    // Red added to green gives yellow; ordinary blending would have covered the green with the
    // opaque middle of the dot.
    MakeQuad("Green wall", Colors::Green, 30, 5);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 255, 0, 8);
}

TEST_F(WindowRenderTest, UiImagesDrawAboveTheSceneInSortingOrder) {
    MakeCamera();
    MakeQuad("Red", Colors::Red, 3);
    // The canvas that belongs on top is created first, so creation order alone would give the
    // wrong picture.
    Canvas* top = MakeCanvas(10);
    Canvas* below = MakeCanvas(0);
    auto* a = MakeGraphic<Image>(top->gameObject(), RectLayout::Centered({0, 0}, {200, 200}));
    a->color = Colors::Blue;
    auto* b = MakeGraphic<Image>(below->gameObject(), RectLayout::Stretch());
    b->color = Colors::Green;
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(At(5, 5), 0, 255, 0, 2);
    // Now below the other canvas's 0, so the stretched green image covers the blue one. The order
    // must be read again for each frame.
    top->sortingOrder = -1;
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 255, 0, 2);
}

TEST_F(WindowRenderTest, WorldSpaceCanvasSitsInTheSceneBehindNearerThings) {
    MakeCamera();
    Object* o = Object::Create("Board canvas");
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 200};
    o->transform.localScale = {0.01f, 0.01f, 0.01f};   // 2 x 2 world units at the origin
    auto* canvas = o->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    MakeGraphic<Image>(o, RectLayout::Stretch())->color = Colors::Red;
    MakeQuad("Surface", Colors::Green, 3, 0);   // the canvas lies on this very surface
    Frame();
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
    // 40 pixels is about 0.7 units, still inside the canvas, which reaches 1 unit from its centre.
    // A second point helps because two surfaces at the same depth may win in some pixels and lose
    // in others.
    EXPECT_RGB_NEAR(At(width / 2, height / 2 + 40), 255, 0, 0, 2);
    // One unit nearer than the canvas, so the canvas must take part in depth testing and not be
    // painted over the scene as an overlay is.
    MakeQuad("Pillar", Colors::Blue, 0.5f, -1);
    Frame();
    EXPECT_RGB_NEAR(Centre(), 0, 0, 255, 2);
}

TEST_F(WindowRenderTest, FilledImageShowsItsFillAmount) {
    MakeCamera();
    Canvas* c = MakeCanvas();
    auto* bar = MakeGraphic<Image>(c->gameObject(), RectLayout::Stretch());
    bar->color = Colors::White;
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = Image::FillOrigin::Left;
    // In a window 180 pixels wide the fill ends at 90, between the two points read at 45 and 135.
    bar->SetFillAmount(0.5f);
    Frame();
    EXPECT_RGB_NEAR(At(width / 4, height / 2), 255, 255, 255, 2);
    EXPECT_RGB_NEAR(At(width * 3 / 4, height / 2), 0, 0, 0, 0);
    bar->fillMethod = Image::FillMethod::Radial360;
    bar->fillOrigin = Image::FillOrigin::Top;
    bar->SetFillAmount(0.25f);   // clockwise from 12 to 3 o'clock: the top-right quarter
    Frame();
    // Rows count from the bottom, so three quarters of the height lies in the upper half.
    EXPECT_RGB_NEAR(At(width * 3 / 4, height * 3 / 4), 255, 255, 255, 2);
    EXPECT_RGB_NEAR(At(width / 4, height * 3 / 4), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(At(width * 3 / 4, height / 4), 0, 0, 0, 0);
}

TEST_F(WindowRenderTest, SpriteTextureShowsInAnImage) {
    MakeCamera();
    Canvas* c = MakeCanvas();
    auto* img = MakeGraphic<Image>(c->gameObject(), RectLayout::Stretch());
    auto tex = Texture2D::Create(2, 1, Colors::Red);
    tex->SetPixel(1, 0, Colors::Blue);
    // Without smoothing each of the two texels fills its 90 pixel half with a solid colour instead
    // of blending into the other.
    tex->linearFilter = false;
    tex->Apply();
    img->sprite = Sprite(tex);
    Frame();
    EXPECT_RGB_NEAR(At(width / 4, height / 2), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(At(width * 3 / 4, height / 2), 0, 0, 255, 2);
}

TEST_F(WindowRenderTest, MaskClipsItsChildren) {
    MakeCamera();
    Canvas* c = MakeCanvas();
    // A mask over the left half, with a child that would fill the whole canvas.
    auto* viewport = MakeGraphic<Image>(c->gameObject(), RectLayout::Stretch(0, 0, 540, 0));
    // The viewport's own image now serves just as the shape of the mask, so the green on the left
    // can come from the child alone.
    viewport->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // The negative inset pushes the right edge 540 units past the parent, out to the full canvas
    // width. The right half would turn green if the mask did not clip it.
    auto* content = MakeGraphic<Image>(viewport->gameObject(), RectLayout::Stretch(0, 0, -540, 0));
    content->color = Colors::Green;
    Frame();
    EXPECT_RGB_NEAR(At(width / 4, height / 2), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(At(width * 3 / 4, height / 2), 0, 0, 0, 0);
}

TEST_F(WindowRenderTest, TextIsDrawnInsideItsRectInItsColour) {
    MakeCamera();
    Canvas* c = MakeCanvas();
    auto* label = MakeGraphic<Text>(c->gameObject(), RectLayout::At({0, 1}, {0, 0}, {540, 400}, {0, 1}));
    label->text = "HHHH";
    label->fontSize = 200;
    label->alignment = TextAnchor::UpperLeft;
    label->color = Colors::Yellow;
    Frame();
    // Somewhere in the top-left quarter there is yellow; the bottom half stays clear.
    int yellow = 0, elsewhere = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb p = At(x, y);
            bool lit = p.r > 128;
            // The label's rect is 540 by 400 canvas units, here 90 by about 67 pixels in the top
            // left corner. It lies wholly inside this area, so any lit pixel outside has spilled
            // out of the rect.
            if (lit && x < width / 2 && y > height * 3 / 4) {
                ++yellow;
            } else if (lit) {
                ++elsewhere;
            }
            if (lit) {
                // Yellow holds no blue and the background is black, so blue in a lit pixel would
                // mean that the text lost its tint.
                EXPECT_LT(p.b, 60);
            }
        }
    EXPECT_GT(yellow, 50);
    EXPECT_EQ(elsewhere, 0);
}

// A scene drawn smaller in a buffer of its own (a software renderer) draws again only what
// changed in it since the last frame and keeps the rest: each step of the table must come
// out exactly as the same frame drawn whole.
TEST_F(WindowRenderTest, ScenesDrawnInPartMatchTheSameScenesDrawnWhole) {
    auto* sdl = dynamic_cast<SdlGameWindow*>(window);
    ASSERT_NE(sdl, nullptr);
    GlRenderer& renderer = sdl->renderer();
    // Kept so that the end of the test can restore it, because the renderer belongs to the window
    // that all tests of the suite share.
    const float startScale = renderer.sceneScale();
    // The 180 by 320 window then gets a scene buffer of about 135 by 240 pixels.
    renderer.SetSceneScale(0.75f);
    Camera* cam = MakeCamera(Colors::Blue);
    MakeQuad("Wall", Colors::Gray, 6, 2, false);
    MeshRenderer* mover = MakeQuad("Mover", Colors::Red, 0.5f, 0);
    MeshRenderer* glass = MakeQuad("Glass", Color(0, 1, 0, 0.5f), 0.8f, -1);
    Object* lo = Object::Create("Sun");
    lo->AddComponent<Light>()->ambientColor = Color(0.3f, 0.3f, 0.3f, 1);
    auto* fx = Object::Create("Sparks")->AddComponent<ParticleSystem>();
    fx->startSpeed = 0.6f;
    fx->startSize = 0.3f;
    fx->startLifetime = 100;
    fx->startColor = fx->startColorMax = Colors::Yellow;
    Canvas* c = MakeCanvas();
    auto* badge = MakeGraphic<Image>(c->gameObject(), RectLayout::Centered({0, -300}, {120, 120}));
    badge->color = Color(1, 0, 1, 1);
    auto* label = MakeGraphic<Text>(c->gameObject(), RectLayout::At({0, 1}, {0, 0}, {540, 200}, {0, 1}));
    label->text = "12";
    label->fontSize = 120;

    // The steps run in order on one scene and their changes add up, so a step may depend on those
    // before it: the mesh shown again was hidden one step earlier.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool wholeScene;   // the change reaches every pixel of the scene
    };
    const Step steps[] = {
        {"nothing changes", [] {}, false},
        {"a mesh moves", [&] { mover->transform().localPosition.x += 0.3f; }, false},
        {"a transparent colour fades", [&] { glass->material->color.a = 0.25f; }, false},
        {"a mesh behind a transparent one moves under it", [&] { mover->transform().localPosition = {0, 0, 0}; }, false},
        {"particles are born and move", [&] { fx->Emit(4); }, false},
        {"an image over the scene moves", [&] { badge->rectTransform()->anchoredPosition.x += 40; }, false},
        {"a label over the scene changes", [&] { label->text = "345"; }, false},
        {"a mesh is hidden", [&] { mover->gameObject()->SetActive(false); }, false},
        {"a mesh is shown again", [&] { mover->gameObject()->SetActive(true); }, false},
        {"the light turns", [&] { lo->transform.SetEulerAngles({20, 10, 0}); }, true},
        {"the camera turns", [&] { cam->transform().SetEulerAngles({0, 5, 0}); }, true},
        {"the sparks move on after a whole frame", [] {}, false},
    };
    // Partial drawing needs a complete frame to keep pixels from, so the first frame is drawn
    // whole.
    renderer.SetRedrawAll(true);
    Frame();
    renderer.SetRedrawAll(false);
    std::vector<uint8_t> whole;
    for (const Step& step : steps) {
        step.change();
        // Frame is not used here because it reads back at once, and the share has to be taken
        // between drawing and reading.
        engine->Step(1 / 60.f);
        window->Render();
        const float share = renderer.stats().redrawnShare;   // reading the frame back draws it again
        ASSERT_TRUE(window->ReadFrame(pixels, width, height));
        renderer.SetRedrawAll(true);
        // No engine step lies between the two renders, so both show the same moment, with the
        // particles in the same places.
        window->Render();
        ASSERT_TRUE(window->ReadFrame(whole, width, height));
        renderer.SetRedrawAll(false);
        size_t differing = 0;
        // Counts differing bytes with no tolerance, alpha included.
        for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != whole[i];
        EXPECT_EQ(differing, 0u) << step.what;
        // A change that touches everything must redraw the full scene, while a local one must stay
        // under half. Without the second check, a renderer that redraws it all each time would
        // pass too.
        if (step.wholeScene) EXPECT_EQ(share, 1.0f) << step.what;
        else EXPECT_LT(share, 0.5f) << step.what;
    }
    renderer.SetSceneScale(startScale);
}

TEST_F(WindowRenderTest, ScreenshotWritesAPngOfTheDrawableSize) {
    MakeCamera(Colors::Red);
    Frame();
    // The process id keeps test programs running side by side from writing to the same file.
    fs::path file = fs::temp_directory_path() / ("classact-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(window->SaveScreenshot(file.string(), error)) << error;
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the size: an 8 byte signature, the length and name of the first
    // chunk at 4 bytes each, then width and height at 4 bytes each.
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_EQ(in.gcount(), 24);
    // The signature's first byte is not a letter, so the name starts at the second.
    EXPECT_EQ(std::string(head.begin() + 1, head.begin() + 4), "PNG");
    // PNG stores numbers with the highest byte first: a height of 320 is 0, 0, 1, 64.
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), width);
    EXPECT_EQ(be32(20), height);
    fs::remove(file);
    // A file that cannot be created must be reported as false.
    EXPECT_FALSE(window->SaveScreenshot("/nonexistent-dir/x.png", error));
}

TEST_F(WindowRenderTest, MouseEventsBecomeBottomLeftPointerPositions) {
    auto* sdl = static_cast<SdlGameWindow*>(window);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;   // from the top
    sdl->HandleEvent(e);
    // Events handed to the window are gathered, and show up in the Input queries once a frame
    // begins.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The offscreen window has as many pixels as points.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10);
    // SDL counts rows from the top, so 20 becomes 320 - 1 - 20 = 299.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, Screen::height - 1 - 20);

    e.type = SDL_MOUSEBUTTONUP;
    sdl->HandleEvent(e);
    // A touch-generated mouse event is ignored: the finger event carries it.
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.button = SDL_BUTTON_LEFT;
    fake.button.which = SDL_TOUCH_MOUSEID;
    sdl->HandleEvent(fake);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The false press came after the real release, so the button would read as held here if it had
    // been counted.
    EXPECT_FALSE(Input::GetMouseButton(0));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    // Finger positions are fractions of the window, measured from the top left, not pixels.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    sdl->HandleEvent(f);
    f.tfinger.fingerId = 8;   // a second finger is not a second pointer
    f.tfinger.y = 0.9f;
    sdl->HandleEvent(f);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A quarter of the way down is 319 * 0.75 = 239.25 from the bottom. Had the second finger
    // moved the pointer, it would be at about 32.
    EXPECT_NEAR(Input::mousePosition().y, (Screen::height - 1) * 0.75f, 0.01f);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    sdl->HandleEvent(k);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    // Losing focus lets go of everything held.
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Neither the finger nor the Escape key has been released by an event, so the releases seen
    // below can come just from the loss of focus.
    sdl->HandleEvent(w);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowRenderTest, ScreenAndFrameFollowTheWindowSize) {
    // Wrong values on purpose, to show that PumpEvents writes the real size even when the window
    // itself did not change.
    Screen::width = 1;
    Screen::height = 1;
    window->PumpEvents();
    EXPECT_EQ(Screen::width, 180);
    EXPECT_EQ(Screen::height, 320);

    auto* sdl = static_cast<SdlGameWindow*>(window);
    SDL_SetWindowSize(sdl->sdlWindow(), 300, 200);   // landscape: the UI letterboxes
    window->PumpEvents();
    MakeCamera(Colors::Blue);
    Canvas* c = MakeCanvas();
    MakeGraphic<Image>(c->gameObject(), RectLayout::Stretch())->color = Colors::Red;
    Frame();
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    // The canvas keeps its portrait shape in the middle of the wide window, so the stretched image
    // covers the centre but not the sides.
    EXPECT_RGB_NEAR(Centre(), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(At(10, 100), 0, 0, 255, 2);   // the bar beside the reference canvas shows the scene
    // The next test gets the same window and expects the first size; pumping afterwards lets
    // Screen follow.
    SDL_SetWindowSize(sdl->sdlWindow(), 180, 320);
    window->PumpEvents();
}

// The same shaders under the desktop GL 3.3 core fallback.
TEST(DesktopGlFallback, RendersTheSameRedQuad) {
    // This test has no fixture, so it must set the drivers itself in case it runs alone.
    UseTestDrivers();
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    o.samples = 4;
    o.desktopGl = true;
    o.mute = true;
    std::string error;
    auto w = GameWindow::Open(o, error);
    if (!w) GTEST_SKIP() << "no desktop GL 3.3 context here: " << error;
    // Makes sure that the fallback was really taken; an ES context would draw the same picture and
    // prove nothing about desktop GL.
    EXPECT_FALSE(static_cast<SdlGameWindow*>(w.get())->gles());
    // Declared after the window, so it is destroyed first and its scene is gone before the GL
    // context closes.
    Engine engine;
    Object* camObj = Object::Create("Cam");
    camObj->transform.localPosition = {0, 0, -5};
    // Marks the main camera by its flag, where MakeCamera uses the tag.
    camObj->AddComponent<Camera>()->isMain = true;
    auto mat = Material::Create("Red", Colors::Red);
    Object::Create("Quad")->AddComponent<MeshRenderer>(MeshBuilder::Quad(1, 1), mat);
    engine.Step(1 / 60.f);
    w->Render();
    std::vector<uint8_t> px;
    int fw = 0, fh = 0;
    ASSERT_TRUE(w->ReadFrame(px, fw, fh));
    // The middle pixel, (32, 32) of 64 by 64, starts at byte (32 * 64 + 32) * 4 = 8320. It lies
    // well inside the quad, so smoothing at the edges does not affect it.
    const uint8_t* c = &px[(static_cast<size_t>(fh / 2) * fw + fw / 2) * 4];
    // Lit by the default light: red only, darker than full.
    EXPECT_GT(c[0], 60);
    EXPECT_LT(c[1], 5);
    EXPECT_LT(c[2], 5);
}

}  // namespace
