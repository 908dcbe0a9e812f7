/*
 * Assembles the board-cleaning level as a tree of objects and, separately, turns a board's JSON
 * record into checked values. The build starts from the shared level base, because the camera
 * anchor and the UI parent come from it, then adds layers, camera shot, board, duster and UI,
 * leaving references to them in the level's fields for use at run time. The board's renderer and
 * its paint component share one material and one mask name, which is how wiped chalk shows on
 * screen. The parser touches no scene object: it hands back either complete values or null with a
 * message.
 */
#include "tasks/EraseTheBlackboard/EraseTheBlackboardLevelTemplate.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/LevelBase.h"
#include "content/Painter.h"
#include "content/Rooms.h"
#include "content/kit/Palette.h"
#include "content/kit/TextureCache.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tasks/EraseTheBlackboard/ChalkWriting.h"
#include "tasks/EraseTheBlackboard/EraseTheBlackboardLevel.h"
#include "tasks/EraseTheBlackboard/EraseTheBlackboardSounds.h"
#include "tasks/EraseTheBlackboard/EraseTheBoardLevelValues.h"
#include "tasks/Shared/Painting/PaintableMesh.h"

using nlohmann::json;

namespace {
// The task's own board lies just in front of the classroom's, same size, so the room's frame
// and chalk tray surround it. 160 mask texels a metre.
constexpr glm::vec3 kBoardPlace = RoomLayout::kBoardCentre + glm::vec3(0, 0, -0.012f);
// The mask below gives 160 texels a metre only for a board of 3.2 by 1.3 m (512 / 160 and 208 /
// 160), so a change of the room's board size needs a new mask size too.
constexpr glm::vec2 kBoardSize = RoomLayout::kBoardSize;
constexpr int kMaskWidth = 512, kMaskHeight = 208;
// Square onto the board from the middle of the room, the board's full width in view on a
// portrait screen (field of view 60, vertical).
constexpr float kShotDistance = 5.3f;
// Inclusive: 22 characters pass, 23 are refused.
constexpr float kMaxLineLength = 22;   // characters: longer lines would be too small to read
constexpr size_t kMaxLines = 4;

const Color kSlate = ColorHex(0x27463A);

// A worn slate: faint smudges of old chalk that no duster gets off.
std::shared_ptr<Texture2D> SlateTexture() {
    // The random sequence starts from a fixed seed, so the smudges fall in the same places on each
    // run. The third draw sets both size and tilt: radii of 10 to 33 by 4 to 12 pixels, turned 0
    // to 179 degrees.
    return TextureCache::Get("BoardSlate", [] {
        return Painter::Paint(Texture2D::Create(256, 104, Colors::White, "BoardSlate"), 1, [](Painter& p) {
            uint32_t x = 7;
            for (int i = 0; i < 40; ++i) {
                x = x * 1664525u + 1013904223u;
                float cx = static_cast<float>(x % 256);
                x = x * 1664525u + 1013904223u;
                float cy = static_cast<float>(x % 104);
                x = x * 1664525u + 1013904223u;
                p.Ellipse({cx, cy}, {10.0f + static_cast<float>(x % 24), 4.0f + static_cast<float>(x % 9)},
                          Color{0.82f, 0.86f, 0.84f, 0.25f}, static_cast<float>(x % 180));
            }
        });
    });
}

MaterialPtr BoardMaterial() {
    auto m = Material::Create("ChalkBoard", Colors::White);
    m->SetMainTexture(SlateTexture());
    // The base texture is near white; the slate colour comes from a tint over it.
    m->color = kSlate;
    // Must stay the same name as the paint component's maskProperty in the level builder, or the
    // two would refer to different textures.
    m->maskTextureName = "_ChalkMask";
    m->maskColor = Color{0.96f, 0.97f, 0.94f, 0.95f};
    return m;
}

// The position is relative to the parent, and each part gets a material of its own, so recolouring
// one leaves the others alone.
Object* Part(Object* parent, const std::string& name, MeshPtr mesh, Color c, glm::vec3 at) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = at;
    o->AddComponent<MeshRenderer>(std::move(mesh), Material::Create("", c));
    return o;
}

// The duster: a felt pad under a wooden back, its pivot in the middle of the felt's face.
// Long side along local x, short along z (the way it moves), y away from the board.
Object* BuildDuster(Object* parent, glm::vec2 footprint) {
    Object* d = Object::Create("Duster", parent);
    // The parts stack up from the pivot at y = 0: felt to 0.02, back to 0.065, grip to 0.077. Each
    // centre is the height below it plus half its own thickness, for the grip 0.02 + 0.045 + 0.006
    // = 0.071.
    const float felt = 0.02f, block = 0.045f;
    Part(d, "Felt", MeshBuilder::RoundedBox({footprint.x, felt, footprint.y}, 0.006f, 2), ColorHex(0x9E9E9E),
         {0, felt * 0.5f, 0});
    Part(d, "Back", MeshBuilder::RoundedBox({footprint.x - 0.01f, block, footprint.y - 0.01f}, 0.012f, 3),
         ColorHex(0xA1683A), {0, felt + block * 0.5f, 0});
    Part(d, "Grip", MeshBuilder::RoundedBox({footprint.x * 0.55f, 0.012f, footprint.y * 0.4f}, 0.005f, 2),
         ColorHex(0x6D4C41), {0, felt + block + 0.006f, 0});
    return d;
}

void BuildEraseTheBlackboardLevel(Object& root) {
    auto* level = root.AddComponent<EraseTheBlackboardLevel>();
    level->type = LevelType::CleanTheBoard;
    LevelBaseParts parts = BuildLevelBase(root, *level);

    int boardLayer = LayerMask::AddLayer("Board");
    // A layer index becomes a one-bit mask: layer 8 gives 256. A negative index gives an empty
    // mask, and the object itself then goes on layer 0.
    level->targetLayerMask = boardLayer >= 0 ? (1 << boardLayer) : 0;
    int dusterLayer = LayerMask::AddLayer("Duster");
    level->dusterLayerMask = dusterLayer >= 0 ? (1 << dusterLayer) : 0;

    if (Object* cam = level->camPos.get()) {
        cam->transform.SetPosition(kBoardPlace - glm::vec3(0, 0, kShotDistance));
        cam->transform.SetRotation(Transform::Euler({0, 0, 0}));
        // At 5.3 m this angle shows 2 * 5.3 * tan(30°) = 6.12 m of height; a 9:16 portrait screen
        // then shows 3.44 m of width, just over a 3.2 m board.
        cam->AddComponent<VirtualCamera>()->fieldOfView = 60;
        level->boardCam = level->camPos;
    }

    // The board: a quad facing the room, its collider on the board layer, its chalk mask.
    Object* board = Object::Create("BoardSurface", &root);
    board->transform.localPosition = kBoardPlace;
    board->layer = std::max(0, boardLayer);
    MeshPtr quad = MeshBuilder::Quad(kBoardSize.x, kBoardSize.y);
    // BoardMaterial makes a new material on each call, so the one made here has to go to both the
    // renderer and the paint component.
    MaterialPtr material = BoardMaterial();
    auto* renderer = board->AddComponent<MeshRenderer>(quad, material);
    // The collider takes the drawn quad itself, so a ray meets the board exactly where it is seen.
    board->AddComponent<MeshCollider>()->sharedMesh = quad;
    auto* paint = board->AddComponent<PaintableMesh>();
    paint->surfaceSize = kBoardSize;
    paint->material = material;
    paint->maskProperty = "_ChalkMask";
    // Only the size is settled here; the builder has no record at hand, so the writing has to be
    // put on later.
    paint->SetMask(PaintMask(kMaskWidth, kMaskHeight));
    paint->SetEnabled(false);
    level->paintableMesh = Ref<PaintableMesh>(paint);
    level->boardMeshRenderer = Ref<MeshRenderer>(renderer);

    // The duster rests at the board's lower right, lying flat, ready to sweep left.
    Object* duster = BuildDuster(&root, level->dusterFootprint);
    duster->layer = std::max(0, dusterLayer);
    // Part leaves the layer unset, so the children are given the duster's own.
    for (auto& ch : duster->children()) ch->layer = duster->layer;
    // Forward is left and up is out of the board, so the felt faces the slate and the long side
    // stands upright, across the first sweep.
    duster->transform.SetPositionAndRotation(
        kBoardPlace + glm::vec3(kBoardSize.x * 0.5f - 0.25f, -kBoardSize.y * 0.5f + 0.12f, 0),
        Transform::LookRotation({-1, 0, 0}, {0, 0, -1}));
    level->duster = Ref<Object>(duster);
    auto* loop = duster->AddComponent<AudioSource>();
    loop->clip = DusterRubLoop();
    loop->loop = true;
    loop->volume = 0.7f;
    level->dusterLoopAudioSource = Ref<AudioSource>(loop);
    level->readyAudioClip = BoardReadySound();

    Object* ui = parts.taskUi;
    // The chalk left, high on the wall above the board, clear of the clock over it.
    Image* counterPill = UiKit::RoundedPanel(ui, "ChalkCounter", RectLayout::At({0.5f, 0.5f}, {0, 560}, {600, 96}),
                                             Palette::Hint);
    // Keeps the pill from taking touches meant for what lies behind it.
    counterPill->raycastTarget = false;
    Text* counter = UiKit::Label(counterPill->gameObject(), "Text", RectLayout::Stretch(20, 6, 20, 6), "", 56,
                                 Colors::White);
    // The paint component and the level hold the same label, so text written by one is what the
    // other sees.
    paint->counter = Ref<Text>(counter);
    paint->counterPrefix = "CHALK LEFT ";
    level->counter = Ref<Text>(counter);

    Button* start = UiKit::BigButton(ui, "CleanTheBoardButton", RectLayout::At({0.5f, 0}, {0, 230}, {820, 200}, {0.5f, 0}),
                                     Palette::Orange, "CLEAN THE BOARD", 76);
    Ref<EraseTheBlackboardLevel> self(level);
    // The listener keeps a Ref and looks the level up at each click, so a click after the level is
    // gone does nothing.
    start->onClick.AddListener(level, [self] {
        if (EraseTheBlackboardLevel* l = self.get()) l->CleanTheBoardButton();
    });
    level->startButton = Ref<Object>(start->gameObject());

    level->cleanItTag = Ref<Object>(UiKit::HintPill(ui, "CleanItTag", "CLEAN IT!", "drag the duster over the chalk", 230));
    level->readyForClass = UiKit::PopBanner(ui, "ReadyForClassBanner", {0, 0}, {980, 340}, "READY FOR\nCLASS!", 130,
                                            ColorHex(0x3949AB), ColorHex(0xFFEB3B), true);
}

// Works byte by byte and keeps the length. The cast matters because toupper is undefined for
// negative char values.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

Template EraseTheBlackboardLevelTemplate() { return {"EraseTheBlackboardLevel", BuildEraseTheBlackboardLevel}; }

// Faults are gathered so that one run reports them together; only a missing, empty or non-array
// "lines" returns at once, since the checks below rely on it. On success error is left untouched.
LevelValuesPtr ParseEraseTheBoardValues(const json& record, std::string& error) {
    std::vector<std::string> errors;
    auto values = std::make_shared<EraseTheBoardLevelValues>();
    if (!record.is_object() || !record.contains("lines") || !record["lines"].is_array() || record["lines"].empty()) {
        error = "needs \"lines\": 1 to " + std::to_string(kMaxLines) +
                " lines of chalk, e.g. {\"lines\": [\"2 + 3 = 5\"], \"drawing\": \"triangle\"}";
        return nullptr;
    }
    // A misspelt key such as "drawings" is reported instead of being silently ignored.
    for (auto it = record.begin(); it != record.end(); ++it)
        if (it.key() != "lines" && it.key() != "drawing")
            errors.push_back("unknown field \"" + it.key() + "\"; the fields are \"lines\" and \"drawing\"");
    const json& lines = record["lines"];
    if (lines.size() > kMaxLines)
        errors.push_back("has " + std::to_string(lines.size()) + " lines; the board holds " + std::to_string(kMaxLines));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string where = "line " + std::to_string(i);
        // The type test comes first because get would throw on a non-string.
        if (!lines[i].is_string() || lines[i].get<std::string>().empty()) {
            errors.push_back(where + ": must be a non-empty text");
            continue;
        }
        // Capitals are made before the letter check, so "2h" is accepted and stored as "2H".
        std::string text = Upper(lines[i].get<std::string>());
        if (text.size() > kMaxLineLength)
            errors.push_back(where + " (\"" + text + "\"): " + std::to_string(text.size()) + " characters; at most " +
                             std::to_string(static_cast<int>(kMaxLineLength)) + " fit the board readably");
        // Adds one message for each bad character, so a line with two of them is reported twice.
        for (char c : text)
            if (!ChalkWriting::CanWrite(c))
                errors.push_back(where + " (\"" + text + "\"): the chalk cannot write '" + std::string(1, c) +
                                 "'; use letters, digits, spaces and + - = ? ! . $");
        // A faulty line is stored as well, which does no harm: values is dropped if there is any
        // error.
        values->lines.push_back(text);
    }
    // A missing field and an empty text both leave drawing empty. The d declared in the else-if
    // condition is still in scope in the last branch.
    if (record.contains("drawing")) {
        const auto& names = ChalkWriting::Drawings();
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
        if (!record["drawing"].is_string())
            errors.push_back("\"drawing\" must be one of " + list + " (or left out)");
        else if (std::string d = record["drawing"].get<std::string>();
                 !d.empty() && std::find(names.begin(), names.end(), d) == names.end())
            errors.push_back("\"drawing\" is \"" + d + "\"; it must be one of " + list + " (or left out)");
        else
            values->drawing = d;
    }
    if (!errors.empty()) {
        // Clears the caller's old text first, because the join takes an empty string to mean that
        // no separator is due yet.
        error.clear();
        for (const std::string& e : errors) error += (error.empty() ? "" : "; ") + e;
        return nullptr;
    }
    return values;
}
