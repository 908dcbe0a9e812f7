/*
 * Builds a scene in code for trying the gesture recogniser and the solar panel. Camera, light and
 * scenery come first, then three drawable objects sharing one layer, then the canvas with its
 * captions, and last the Playground and GestureRecognition components. The recogniser is given
 * that layer as a mask, and Playground holds a Ref to the recogniser to read its results and
 * caption the objects. RegisterPlaygroundScene makes the scene known to SceneManager by name.
 */
#include "tasks/Playground/PlaygroundScene.h"

#include "content/Painter.h"
#include "content/kit/Palette.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/GestureRecognition.h"
#include "tasks/Playground/Playground.h"
#include "tasks/SolarPanel/SolarPanel.h"
#include "tasks/SolarPanel/SolarPanelTemplate.h"

namespace {
constexpr const char* kSceneName = "Playground";

// Position and angles are local to the parent, and each call makes its own material, so
// recolouring one piece leaves the others alone.
Object* Mesh(Object* parent, const std::string& name, MeshPtr mesh, Color c, glm::vec3 at, glm::vec3 euler = {}) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = at;
    o->transform.SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(std::move(mesh), Material::Create(name, c));
    return o;
}

// A drawable object: its own collider on the drawable layer, facing the camera (-z), so the
// strokes lie just in front of it.
Object* Drawable(Object* parent, const std::string& name, glm::vec3 at, glm::vec3 colliderSize, int layer) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = at;
    o->layer = layer;
    o->AddComponent<BoxCollider>()->size = colliderSize;
    return o;
}

// 200 by 260 pixels has the same 1 : 1.3 shape as the sheet's quad, so the ruling is not
// stretched. The rules fall every 20 pixels from 20 to 220, and the line at x = 34 marks the
// margin.
std::shared_ptr<Texture2D> RuledPaper() {
    return Painter::Paint(Texture2D::Create(200, 260, Palette::Paper, "RuledPaper"), 1, [](Painter& p) {
        for (int i = 1; i < 12; ++i) p.Line({12, 20.0f * i}, {188, 20.0f * i}, 1.5f, ColorHex(0x90CAF9));
        p.Line({34, 0}, {34, 260}, 1.5f, ColorHex(0xEF9A9A));
    });
}

void BuildScenery(Object* world) {
    Mesh(world, "Wall", MeshBuilder::Quad(12, 10), ColorHex(0xF3E5C8), {0, 2.5f, 4.7f});
    Mesh(world, "Floor", MeshBuilder::Plane(12, 10), ColorHex(0xB08556), {0, -1.05f, 0});
}

Object* BuildBoard(Object* drawables, int layer) {
    Object* board = Drawable(drawables, "Board", {0, 3.6f, 4.0f}, {2.8f, 1.15f, 0.06f}, layer);
    Mesh(board, "Frame", MeshBuilder::Box({2.94f, 1.29f, 0.04f}), ColorHex(0x8D6E63), {0, 0, 0.03f});
    // The frame's front face is at z = 0.03 - 0.02 = 0.01, so the slate at -0.011 shows in front
    // of it while staying behind the collider's face at -0.03.
    Mesh(board, "Slate", MeshBuilder::Quad(2.8f, 1.15f), ColorHex(0x2E5A45), {0, 0, -0.011f});
    return board;
}

Object* BuildPaper(Object* drawables, Object* world, int layer) {
    // A slanted desk top, the sheet lying on it.
    Object* desk = Object::Create("Desk", world);
    desk->transform.localPosition = {-0.95f, 0, 3.4f};
    Mesh(desk, "Top", MeshBuilder::Box({1.3f, 1.55f, 0.06f}), ColorHex(0x8D5A3B), {0, 2.0f, 0.06f});
    for (float x : {-0.55f, 0.55f})
        Mesh(desk, "Leg", MeshBuilder::Box({0.07f, 2.2f, 0.07f}), ColorHex(0x6D4C41), {x, 0.1f, 0.1f});
    // The paper is a child of drawables, not of the desk, so its position repeats the desk's by
    // hand and the two must be moved together. The desk top starts 0.03 behind the paper's centre
    // and the collider reaches only 0.01 back, so the desk does not cover the sheet.
    Object* paper = Drawable(drawables, "Paper", {-0.95f, 2.0f, 3.4f}, {1.0f, 1.3f, 0.02f}, layer);
    auto mat = Material::Create("Paper", Colors::White);
    mat->SetMainTexture(RuledPaper());
    Object* sheet = Object::Create("Sheet", paper);
    sheet->transform.localPosition = {0, 0, -0.011f};
    sheet->AddComponent<MeshRenderer>(MeshBuilder::Quad(1.0f, 1.3f), mat);
    return paper;
}

Object* BuildBox(Object* drawables, Object* world, int layer) {
    Mesh(world, "Stool", MeshBuilder::Box({0.8f, 1.55f, 0.8f}), ColorHex(0x78909C), {0.95f, 0.2f, 3.4f});
    // The box's front face is half its depth in front of its centre, where the strokes lie.
    Object* box = Drawable(drawables, "Box", {0.95f, 1.5f, 3.4f}, {1.0f, 1.0f, 1.0f}, layer);
    Mesh(box, "Carton", MeshBuilder::RoundedBox({1.0f, 1.0f, 1.0f}, 0.03f, 2), ColorHex(0xC8A165), {0, 0, 0});
    // The tape is 0.02 larger than the carton in height and depth, so it stands 0.01 proud of the
    // faces instead of flickering in the same plane.
    Mesh(box, "Tape", MeshBuilder::Box({0.18f, 1.02f, 1.02f}), ColorHex(0xE0C48A), {0, 0, 0});
    return box;
}

// Returns the text, but Playground::Follow moves the text's parent, so the text must stay a direct
// child of the pill. The pill is no raycast target, which keeps it from catching a stroke drawn
// beneath it.
Text* Caption(Object* ui, const std::string& name, float size, Color colour) {
    Image* pill = UiKit::RoundedPanel(ui, name, RectLayout::Centered({0, 0}, {660, 64}), Palette::Hint);
    pill->raycastTarget = false;
    return UiKit::Title(pill->gameObject(), "Text", RectLayout::Stretch(14, 4, 14, 4), "", size, colour);
}
}  // namespace

void BuildPlaygroundScene(Scene&) {
    // A negative index would make the shift 1 << layer below undefined, so layer 0 is used in its
    // place.
    const int layer = std::max(0, LayerMask::AddLayer("Drawable"));

    Object* camObj = Object::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform.localPosition = {0, 1.45f, -2.4f};
    auto* cam = camObj->AddComponent<Camera>();
    cam->isMain = true;
    cam->backgroundColor = ColorHex(0x87CEEB);
    Object* lightObj = Object::Create("Directional Light");
    lightObj->transform.SetLocalEulerAngles({40, -25, 0});
    lightObj->AddComponent<Light>();

    Object* world = Object::Create("World");
    BuildScenery(world);
    Object* drawables = Object::Create("Drawables");
    Object* paper = BuildPaper(drawables, world, layer);
    Object* board = BuildBoard(drawables, layer);
    Object* box = BuildBox(drawables, world, layer);
    Object* solar = Instantiate(SolarPanelTemplate(), {0, -1.05f, 3.0f}, glm::quat(1, 0, 0, 0), world);
    solar->name = "SolarPanel";

    Canvas* canvas = Ui::CreateCanvas("PlaygroundUI", 10);
    Object* ui = canvas->gameObject();
    UiKit::Title(ui, "Title", RectLayout::At({0.5f, 1}, {0, -30}, {1000, 110}), "PLAYGROUND", 90, Palette::Navy);
    UiKit::Label(ui, "Help", RectLayout::At({0.5f, 1}, {0, -140}, {1000, 70}),
                 "Draw a tick or a cross on the paper, the board or the box", 40, Palette::Ink);
    Text* last = Caption(ui, "LastResult", 40, Colors::White);
    // This caption is not among the drawables, so Follow does not move it and it keeps its place
    // at the bottom of the screen.
    last->gameObject()->parent()->GetComponent<RectTransform>()->Apply(RectLayout::At({0.5f, 0}, {0, 40}, {1000, 80}));
    last->text = "no drawing classified yet";

    auto* playground = Object::Create("Playground")->AddComponent<Playground>();
    for (Object* sprite : {paper, board, box}) {
        Text* label = Caption(ui, sprite->name + "Label", 30, Colors::White);
        playground->drawables.push_back({Ref<Object>(sprite), Ref<Text>(label)});
    }
    Text* solarLabel = Caption(ui, "SolarPanelLabel", 30, Palette::Gold);
    playground->solarPanel = Ref<SolarPanel>(solar->GetComponent<SolarPanel>());
    playground->solarLabel = Ref<Text>(solarLabel);
    playground->lastResult = Ref<Text>(last);

    auto* gestures = Object::Create("Gestures")->AddComponent<GestureRecognition>();
    gestures->linePrefab = Template{"Stroke", [](Object& root) {
                                        auto* line = root.AddComponent<LineRenderer>();
                                        line->SetWidth(0.05f);
                                        line->SetColor(Colors::White);
                                    }};
    // The field takes a mask and not an index: layer 3 gives 8.
    gestures->spriteLayer = 1 << layer;
    // Playground's lastResult is this same text, so the dump reports just what the recogniser
    // writes here.
    gestures->textDebug = Ref<Text>(last);
    gestures->SelfChecking = true;
    playground->gestures = Ref<GestureRecognition>(gestures);

    Button* clear = UiKit::BigButton(ui, "ClearButton", RectLayout::At({1, 0}, {-30, 150}, {240, 100}, {1, 0}),
                                     Palette::Violet, "CLEAR", 46);
    Ref<GestureRecognition> g(gestures);
    // Playground is not told of the clear: its Update puts the idle caption back once it finds no
    // points left for a sprite.
    clear->onClick.AddListener(gestures, [g] {
        if (GestureRecognition* r = g.get()) r->ClearAllSprites();
    });
}

int RegisterPlaygroundScene() {
    int index = SceneManager::BuildIndexOf(kSceneName);
    // A repeated call returns the existing index rather than registering the scene twice.
    if (index >= 0) return index;
    SceneManager::Register(kSceneName, BuildPlaygroundScene);
    return SceneManager::BuildIndexOf(kSceneName);
}
