/*
 * Builds the marking level's object tree in code: the desk and the teacher's hands in the room,
 * then the paper, stamps, start button and hints on the level canvas. BuildMarkTheBoxLevel runs
 * the steps and stores what the level needs in MarkTheBoxLevel's public fields; BuildPaper fills
 * in TestPaper, and BuildAnswerRow wires up one MarkImage per row. BuildLevelBase has to run
 * before the UI steps, because it supplies the canvas parent they hang from. Control comes back
 * from this tree through the start button, whose listener calls TapToStartButton. The layout
 * constants at the top depend on one another, so change them together.
 */
#include "tasks/MarkTheBox/MarkTheBoxLevelTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/CharacterAnimations.h"
#include "content/GameSounds.h"
#include "content/LevelBase.h"
#include "content/Painter.h"
#include "content/kit/Palette.h"
#include "content/kit/TextureCache.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILine.h"
#include "engine/ui/Ui.h"
#include "game/MarkRecognizer.h"
#include "tasks/MarkTheBox/MarkImage.h"
#include "tasks/MarkTheBox/MarkTheBoxLevel.h"
#include "tasks/MarkTheBox/MarkTheBoxLevelValues.h"
#include "tasks/MarkTheBox/MarkTheBoxSounds.h"
#include "tasks/MarkTheBox/MarkTheBoxStudent.h"
#include "tasks/MarkTheBox/TestPaper.h"

namespace {

// --- the room ---------------------------------------------------------------------------
// The teacher marks at a desk at the back of the room, looking towards the board; the
// students queue up the left aisle, facing back at the desk. The queue runs along the
// level's forward axis (+z) and a marked student walks off to the right (+x), behind the
// back row, back to the seats.
constexpr glm::vec3 kCheckingPos{-2.45f, 0, -3.5f};
constexpr float kQueueGap = 1.0f;
// The desk covers z -4.46 to -3.84. That leaves 0.34 up to the front student at -3.5 and 0.46 back
// to the camera at -4.92, so moving the desk means checking both gaps.
constexpr glm::vec3 kDeskPos{-2.45f, 0, -4.15f};
constexpr glm::vec3 kDeskSize{1.3f, 0.76f, 0.62f};
constexpr glm::vec3 kCamPos{-2.45f, 1.75f, -4.92f};
// A 17 degree downward pitch from 1.75 high meets the front student, 1.42 ahead, at a height of
// about 1.3, while the desk top still shows below.
constexpr glm::vec3 kCamEuler{17, 0, 0};
constexpr float kCamFov = 66;

// --- the paper (reference canvas 1080 x 1920, offsets from the centre) --------------------
constexpr glm::vec2 kPaperSize{980, 1300};
// The bottom edge 330 above the screen's (clear of the ad and the hints), the top just under
// the day bar.
constexpr glm::vec2 kPaperEnd{0, 20};
constexpr glm::vec2 kPaperStart{-250, -180};   // the student's hand
// Shrinks the 980 x 1300 sheet to about 118 x 156 canvas units, the size of a sheet held in a
// hand.
constexpr float kPaperStartScale = 0.12f;
constexpr float kPaperStartTilt = -25;
constexpr float kHeaderHeight = 180;
// Below the header 1300 - 180 = 1120 units remain, enough for four rows of 270 (1080). A fifth row
// would run off the sheet, so a higher kMarkTheBoxMaxBoxes needs a smaller row height.
constexpr float kRowHeight = 270;
constexpr glm::vec2 kBoxSize{240, 240};   // 120 px at phone size: room for a mouse tick
// BuildAnswerRow takes 20 off this, so the box is centred at 310 and ends at 430, inside the row's
// half width of 470.
constexpr float kBoxX = 330;
constexpr float kLabelFont = 62;
constexpr float kInkThickness = 16;
const Color kMarkerInk = ColorHex(0x1A237E);

// Paired by index with kStampColors and ordered from lowest to highest grade. The stamp loop
// counts these words, so a new word needs a colour at the same index.
const char* const kStampWords[] = {"POOR", "FAIR", "GOOD", "GREAT", "SUPER", "STAR!"};
const Color kStampColors[] = {ColorHex(0xC62828), ColorHex(0xEF6C00), ColorHex(0xF9A825),
                              ColorHex(0x7CB342), ColorHex(0x2E7D32), ColorHex(0x6A1B9A)};

struct Hint {
    const char* title;
    const char* subtitle;
};
// One for the first paper's arrival and one after each of its three boxes.
const Hint kHints[] = {
    {"MARK EVERY ANSWER", "tick the right ones, cross the wrong ones"},
    {"NICE MARK!", "now mark the next box"},
    {"KEEP GOING", "a cross is two quick lines"},
    {"SHEET MARKED", "every right sheet raises your pay"},
};

std::shared_ptr<Texture2D> BoxTexture() {
    return TextureCache::RoundedTile(120, 120, 14, Colors::White, ColorHex(0x455A64), 4);
}

// The verdict tint of a box: a thick ring and a faint fill, so the strokes stay readable.
std::shared_ptr<Texture2D> VerdictTexture() {
    // The texels are all white and only alpha varies, so the colour of the verdict comes from the
    // Image that shows the texture.
    return TextureCache::Get("MarkVerdictRing", [] {
        const int n = 120;
        auto t = Texture2D::Create(n, n, Colors::Clear, "MarkVerdictRing");
        const float ring = 9, radius = 16;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance inside the rounded square's edge.
                float cx = std::max({radius - x, 0.0f, x - (n - 1 - radius)});
                // cx and cy measure how far the texel reaches into a corner zone, and are zero
                // along the straight middle part. With radius 16 and n 120 the zones cover 0 to 15
                // and 104 to 119.
                float cy = std::max({radius - y, 0.0f, y - (n - 1 - radius)});
                // In a corner the depth is measured from the arc, elsewhere from the nearest side.
                // Texel (0, 0) has cx = cy = 16, giving 16 - 22.6 = -6.6, which is outside the
                // shape; texel (60, 4) gives 4.
                float d = cx > 0 && cy > 0 ? radius - std::sqrt(cx * cx + cy * cy)
                                           : std::min({float(x), float(y), float(n - 1 - x), float(n - 1 - y)});
                // Outside is clear, depths from 0 up to 9 are the solid ring, and anything deeper
                // gets the 0.22 fill. So (60, 4) is ring and (60, 60), at depth 59, is fill.
                float a = d < 0 ? 0 : d < ring ? 1 : 0.22f;
                t->SetPixel(x, y, {1, 1, 1, a});
            }
        t->Apply();
        return t;
    });
}

std::shared_ptr<Texture2D> PaperTexture() {
    return TextureCache::Get("ExamPaper", [] {
        // A quarter of the paper's width (980 / 4 = 245) and about a quarter of its height, so one
        // texel covers roughly four canvas units and a one-texel rule shows as a line about four
        // units thick.
        const int w = 245, h = 320;
        auto t = Texture2D::Create(w, h, Colors::Clear, "ExamPaper");
        Painter p(*t, 1);
        // The full-size grey shape goes down first and the cream one is painted over it slightly
        // inset, which leaves a thin grey rim as the sheet's edge.
        p.RoundRect({0, 0}, {float(w), float(h)}, 8, ColorHex(0xCFD8DC));
        p.RoundRect({2, 3}, {w - 2.0f, float(h - 1)}, 7, Palette::Paper);
        // Faint ruled lines and the red margin of an exam sheet.
        for (int y = 20; y < h - 60; y += 17) p.Rect({6, float(y)}, {w - 6.0f, y + 1.0f}, ColorHex(0xBBDEFB, 0.7f));
        p.Rect({24, 4}, {25.5f, h - 4.0f}, ColorHex(0xEF9A9A, 0.8f));
        t->Apply();
        return t;
    });
}

MaterialPtr Mat(const char* name, Color c) {
    auto m = Material::Create(name, c);
    return m;
}

// Puts the desk together from a slab and four legs, sized from kDeskSize so that they meet: the
// slab fills 0.71 to 0.76 and the legs reach from the floor to 0.71.
void BuildDesk(Object& root) {
    Object* desk = Object::Create("MarkingDesk", &root);
    desk->transform.localPosition = kDeskPos;
    // Function statics are created on the first call and shared by every desk built later, so
    // changing one of these materials at run time would change all of them.
    static MaterialPtr wood = Mat("MarkingDeskWood", ColorHex(0x8D5A3B));
    static MaterialPtr legs = Mat("MarkingDeskLegs", ColorHex(0x4E342E));
    static MeshPtr top = MeshBuilder::Box({kDeskSize.x, 0.05f, kDeskSize.z});
    static MeshPtr leg = MeshBuilder::Box({0.06f, kDeskSize.y - 0.05f, 0.06f});
    Object* t = Object::Create("Top", desk);
    t->transform.localPosition = {0, kDeskSize.y - 0.025f, 0};
    t->AddComponent<MeshRenderer>(top, wood);
    for (int i = 0; i < 4; ++i) {
        Object* l = Object::Create("Leg" + std::to_string(i), desk);
        // Bit 0 of i picks the x side and bit 1 the z side, so 0 to 3 visit the four corners. The
        // 0.1 taken off each dimension puts leg centres at x ±0.6 and z ±0.26, inside the slab's
        // edges.
        l->transform.localPosition = {(i & 1 ? 0.5f : -0.5f) * (kDeskSize.x - 0.1f), (kDeskSize.y - 0.05f) * 0.5f,
                                      (i & 2 ? 0.5f : -0.5f) * (kDeskSize.z - 0.1f)};
        l->AddComponent<MeshRenderer>(leg, legs);
    }
}

// The teacher's hands resting on the desk's front edge, at the bottom of the view.
Object* BuildHands(Object& root) {
    Object* hands = Object::Create("Hands", &root);
    // x follows the camera, so the hands stay centred in the view, while height and depth follow
    // the desk. The 0.03 lifts them clear of the slab's upper face.
    hands->transform.localPosition = {kCamPos.x, kDeskSize.y + 0.03f, kDeskPos.z + 0.24f};
    static MaterialPtr skin = Mat("TeacherHands", ColorHex(0xE8B18E));
    static MaterialPtr sleeve = Mat("TeacherSleeves", ColorHex(0x3949AB));
    static MaterialPtr pen = Mat("RedPen", ColorHex(0xD32F2F));
    static MeshPtr palm = MeshBuilder::RoundedBox({0.085f, 0.03f, 0.1f}, 0.014f);
    static MeshPtr arm = MeshBuilder::Capsule(0.038f, 0.24f);
    static MeshPtr penMesh = MeshBuilder::Cylinder(0.008f, 0.14f);
    // Steps from -1 straight to 1, so side works both as the loop counter and as the sign that
    // mirrors the offset and the yaw.
    for (int side = -1; side <= 1; side += 2) {
        Object* h = Object::Create(side < 0 ? "Left" : "Right", hands);
        h->transform.localPosition = {side * 0.2f, 0, 0};
        h->transform.SetLocalEulerAngles({0, -side * 14.0f, 0});
        Object* p = Object::Create("Palm", h);
        p->AddComponent<MeshRenderer>(palm, skin);
        Object* a = Object::Create("Sleeve", h);
        a->transform.localPosition = {0, 0.0f, -0.15f};
        a->transform.SetLocalEulerAngles({90, 0, 0});
        a->AddComponent<MeshRenderer>(arm, sleeve);
        // Only the hand on the +x side holds the pen.
        if (side > 0) {
            Object* pn = Object::Create("Pen", h);
            pn->transform.localPosition = {-0.02f, 0.03f, 0.04f};
            pn->transform.SetLocalEulerAngles({70, 0, 30});
            pn->AddComponent<MeshRenderer>(penMesh, pen);
        }
    }
    return hands;
}

// Adds the component to the template's root and gives it an empty child as the anchor for its
// model; no mesh is attached here.
void BuildStudent(Object& root) {
    auto* st = root.AddComponent<MarkTheBoxStudent>();
    Object* modelPos = Object::Create("ModelPos", &root);
    st->modelPos = Ref<Object>(modelPos);
}

void BuildStrokeLine(Object& root) {
    // The template's root is the stroke itself, stretched over the box that instantiates it.
    auto* rt = root.AddComponent<RectTransform>();
    rt->Apply(RectLayout::Stretch());
    auto* line = root.AddComponent<UILine>();
    line->thickness = kInkThickness;
    line->color = kMarkerInk;
}

// Builds one answer row and returns its MarkImage with its references set. The label stays empty
// and the picture, icon and verdict ring stay hidden, so the row shows no answer until it is
// filled in.
MarkImage* BuildAnswerRow(Object* answers, int index, TestPaper& paper, MarkRecognizer* recognizer,
                          const Template& line) {
    const float top = kPaperSize.y * 0.5f - kHeaderHeight;
    // Rows are stacked down from the header and centred in their slots: with top at 650 - 180 =
    // 470, index 0 sits at y 335, index 1 at 65 and index 2 at -205.
    const float y = top - kRowHeight * (index + 0.5f);
    Object* row = Ui::CreateRect(answers, "Answer" + std::to_string(index),
                                 RectLayout::Centered({0, y}, {kPaperSize.x - 40, kRowHeight - 10}))
                      ->gameObject();
    // Comes to 940 - 240 - 90 = 610, the row width less the box and 90 units of margins, so that
    // long answers stay out of the drawing area.
    const float labelWidth = kPaperSize.x - 40 - kBoxSize.x - 90;
    Text* label = UiKit::Label(row, "Label", RectLayout::At({0, 0.5f}, {40, 0}, {labelWidth, kRowHeight - 30}), "",
                               kLabelFont, Palette::Ink, {.bold = false});
    label->alignment = TextAnchor::MiddleLeft;
    label->minFontSize = 44;
    // Shares the label's anchor, offset and width, so an answer can be shown as a picture in the
    // same place as its text.
    Image* labelImg = UiKit::Picture(row, "LabelImage", RectLayout::At({0, 0.5f}, {40, 0}, {labelWidth, kRowHeight - 40}),
                                     nullptr);
    labelImg->gameObject()->SetActive(false);

    Image* boxImg = Ui::CreateImage(row, "Box", RectLayout::Centered({kBoxX - 20, 0}, kBoxSize), Colors::White,
                                    Sprite(BoxTexture()));
    Object* box = boxImg->gameObject();
    auto* m = box->AddComponent<MarkImage>();
    Image* fade = UiKit::Picture(box, "RedFade", RectLayout::Stretch(), VerdictTexture());
    fade->gameObject()->SetActive(false);
    Image* icon = UiKit::Picture(box, "Icon", RectLayout::Stretch(20, 20, 20, 20), nullptr);
    icon->gameObject()->SetActive(false);
    m->lineRendererPrefab = line;
    m->testPaper = Ref<TestPaper>(&paper);
    // The drawing area is the box's own rect, so resizing kBoxSize resizes it too.
    m->imageArea = Ref<RectTransform>(box->GetComponent<RectTransform>());
    // Every row gets the same recognizer, the one BuildPaper adds to the paper object.
    m->markRecognizer = Ref<MarkRecognizer>(recognizer);
    m->iconImg = Ref<Image>(icon);
    m->text = Ref<Text>(label);
    m->textImage = Ref<Image>(labelImg);
    m->redFade = Ref<Image>(fade);
    m->markerStrokeAudioClip = MarkerSqueakSound();
    m->checkMarkAudioClip = TickMarkSound();
    m->crossAudioClip = CrossMarkSound();
    return m;
}

void BuildPaper(Object* ui, MarkTheBoxLevel& level) {
    // PaperStart and PaperEnd are bare rects with no image. They only hold the two poses,
    // position, scale and tilt, that the level keeps as the paper's start and end.
    Object* start = Ui::CreateRect(ui, "PaperStart", RectLayout::Centered(kPaperStart, kPaperSize))->gameObject();
    start->transform.localScale = glm::vec3(kPaperStartScale);
    start->transform.SetLocalEulerAngles({0, 0, kPaperStartTilt});
    Object* end = Ui::CreateRect(ui, "PaperEnd", RectLayout::Centered(kPaperEnd, kPaperSize))->gameObject();
    level.testPaperStartPos = Ref<Object>(start);
    level.testPaperEndPos = Ref<Object>(end);

    Image* sheet = Ui::CreateImage(ui, "Paper", RectLayout::Centered(kPaperEnd, kPaperSize), Colors::White,
                                   Sprite(PaperTexture()));
    // The sheet's background takes no pointer hits, which leaves them to the boxes on top of it.
    sheet->raycastTarget = false;
    Object* paperObj = sheet->gameObject();
    auto* paper = paperObj->AddComponent<TestPaper>();
    auto* recognizer = paperObj->AddComponent<MarkRecognizer>();
    paper->level = Ref<MarkTheBoxLevel>(&level);
    level.testPaper = Ref<TestPaper>(paper);
    level.testPaperObj = Ref<Object>(paperObj);

    Text* title = UiKit::Title(paperObj, "Title", RectLayout::At({0.5f, 1}, {0, -22}, {kPaperSize.x - 120, 96}),
                               "EXAM", 80, Palette::Navy);
    level.paperTitle = Ref<Text>(title);
    // The one line that tells a new player what to draw: large and dark enough to read on the cream paper.
    UiKit::Label(paperObj, "Instructions", RectLayout::At({0.5f, 1}, {0, -116}, {kPaperSize.x - 80, 60}),
                 "Tick the right answers, cross the wrong ones", 46, ColorHex(0x455A64), {.bold = false, .wrap = false});

    Object* answers = Ui::CreateRect(paperObj, "Answers", RectLayout::Stretch())->gameObject();
    Template line = MarkStrokeLineTemplate();
    // Row i lands at markImages[i], top to bottom. ParseMarkTheBoxValues enforces the same
    // maximum, so a parsed sheet never has more answers than there are rows.
    for (int i = 0; i < kMarkTheBoxMaxBoxes; ++i)
        paper->markImages.emplace_back(BuildAnswerRow(answers, i, *paper, recognizer, line));

    Image* green = UiKit::Backdrop(paperObj, "GreenFade", RectLayout::Stretch(), Color(0.25f, 0.85f, 0.35f, 0.18f));
    green->gameObject()->SetActive(false);
    paper->greenFade = Ref<Object>(green->gameObject());
    // Both verdict banners sit at the same spot, 150 above the paper's bottom edge, so they are
    // meant to be shown one at a time.
    auto perfect = UiKit::PopBanner(paperObj, "PerfectMarking", {0, -kPaperSize.y * 0.5f + 150}, {820, 200},
                                    "PERFECT!", 130, Palette::Right, Colors::White, true);
    auto bad = UiKit::PopBanner(paperObj, "BadMarking", {0, -kPaperSize.y * 0.5f + 150}, {820, 200}, "WRONG MARKS!",
                                110, Palette::Wrong, Colors::White, true);
    paper->perfectMarking = Ref<Object>(perfect ? perfect->gameObject() : nullptr);
    paper->badMarking = Ref<Object>(bad ? bad->gameObject() : nullptr);
    // Hidden only once everything is wired up; the paper stays off screen until it is switched on.
    paperObj->SetActive(false);
}

}  // namespace

// The stroke template is handed to every MarkImage as its lineRendererPrefab, and the student one
// to the level as studentPrefab.
Template MarkTheBoxStudentTemplate() { return {"MarkTheBoxStudent", BuildStudent}; }
Template MarkStrokeLineTemplate() { return {"Stroke", BuildStrokeLine}; }

void BuildMarkTheBoxLevel(Object& root) {
    auto* level = root.AddComponent<MarkTheBoxLevel>();
    level->type = LevelType::MarkTheBox;
    // Runs before the rest because taskUi is the parent of the paper, stamps, button and hints,
    // and because camPos is read just below.
    LevelBaseParts parts = BuildLevelBase(root, *level);
    Object* ui = parts.taskUi;
    Ref<MarkTheBoxLevel> self(level);

    // The desk view, with a virtual camera so the rig glides here after a fade-less start.
    if (Object* cam = level->camPos.get()) {
        cam->transform.localPosition = kCamPos;
        cam->transform.SetLocalEulerAngles(kCamEuler);
        cam->AddComponent<VirtualCamera>()->fieldOfView = kCamFov;
    }
    BuildDesk(root);
    level->hands = Ref<Object>(BuildHands(root));

    Object* checking = Object::Create("StudentCheckingPos", &root);
    checking->transform.localPosition = kCheckingPos;
    checking->transform.SetLocalEulerAngles({0, 180, 0});   // facing the desk
    level->studentCheckingPos = Ref<Object>(checking);
    level->studentParent = Ref<Object>(Object::Create("Students", &root));
    level->studentPosGap = kQueueGap;
    level->studentPrefab = MarkTheBoxStudentTemplate();
    level->studentAnimController = MarkTheBoxStudentController();

    BuildPaper(ui, *level);

    // Stamps pop over the view as the paper flies back.
    for (int i = 0; i < static_cast<int>(std::size(kStampWords)); ++i) {
        // Pushed in kStampWords order, so an index into grades is also a grade from 0 (POOR) to 5
        // (STAR!).
        auto stamp = UiKit::PopBanner(ui, std::string("Stamp") + kStampWords[i], {0, 380}, {640, 240}, kStampWords[i],
                                      150, kStampColors[i], Colors::White, false);
        stamp->gameObject()->transform.SetLocalEulerAngles({0, 0, 8});
        level->grades.push_back(stamp);
    }

    Button* start = UiKit::BigButton(ui, "StartButton", RectLayout::Centered({0, -600}, {800, 220}), Palette::Orange,
                                     "START MARKING", 84);
    // Captures a Ref instead of the raw pointer and checks it on each press, so a press does
    // nothing once the Ref no longer yields a level.
    start->onClick.AddListener(level, [self] {
        if (MarkTheBoxLevel* l = self.get()) l->TapToStartButton();
    });
    level->startButton = Ref<Object>(start->gameObject());

    int i = 0;
    // Keeps the order of kHints: entry 0 goes with the paper's arrival and the later ones with
    // each marked box, so reordering the texts changes when they appear.
    for (const Hint& h : kHints) level->tutorialUI.emplace_back(UiKit::HintPill(ui, "Hint" + std::to_string(i++), h.title, h.subtitle));

    level->maleHurrayAudioClip = MaleHurraySound();
    level->femaleHurrayAudioClip = FemaleHurraySound();
    level->levelCompleteAudioClip = LevelCompleteGoodSound();
    level->perfectMarkingAudioClip = PerfectSound();
    level->badMarkingAudioClip = BadMarkingSound();
}

Template MarkTheBoxLevelTemplate() { return {"MarkTheBoxLevel", BuildMarkTheBoxLevel}; }
