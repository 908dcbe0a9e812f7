#include "content/CharacterSelectionScreen.h"

#include <algorithm>

#include "content/Painter.h"
#include "content/Characters.h"
#include "engine/Object.h"
#include "engine/audio/SoundSynth.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "game/CharacterSelection.h"
#include "game/Teacher.h"

namespace {
using S = SoundSynth;

constexpr float kAvatarSpacing = 0.6f;   // each avatar this far left or right of the middle
const Color kGold = ColorHex(0xFFD54F);

AudioClipPtr ConfirmChime() {
    static AudioClipPtr clip = AudioClip::Deferred("ConfirmChime", [] {
        S::Samples s;
        const int notes[] = {3, 10, 15};   // C5 G5 C6
        for (int i = 0; i < 3; ++i) {
            auto n = S::Tone(S::NoteFrequency(notes[i]), 0.35f, Wave::Triangle, 0.45f);
            S::Envelope(n, 0.005f, 0.1f, 0.5f, 0.15f);
            S::Mix(s, n, 0.07f * i);
        }
        S::Normalize(s, 0.8f);
        return S::ToClip("ConfirmChime", s);
    });
    return clip;
}

// A voice-like "hooray": a rising then falling buzz through a soft filter, with a crowd behind.
AudioClipPtr Hooray(float baseHz, const char* name) {
    auto up = S::Sweep(baseHz, baseHz * 1.6f, 0.35f, Wave::Saw, 0.4f);
    auto down = S::Sweep(baseHz * 1.6f, baseHz * 1.25f, 0.55f, Wave::Saw, 0.4f);
    auto voice = S::Concat({up, down});
    S::LowPass(voice, baseHz * 6);
    S::Envelope(voice, 0.04f, 0.2f, 0.8f, 0.3f);
    auto crowd = S::Noise(1.1f, 0.25f, 11);
    S::LowPass(crowd, 2200);
    S::Envelope(crowd, 0.1f, 0.2f, 0.6f, 0.4f);
    S::Mix(voice, crowd, 0.05f);
    S::Normalize(voice, 0.8f);
    return S::ToClip(name, voice);
}

AudioClipPtr MaleHooray() {
    static AudioClipPtr clip = AudioClip::Deferred("MaleHurray", [] { return Hooray(140, "MaleHurray"); });
    return clip;
}
AudioClipPtr FemaleHooray() {
    static AudioClipPtr clip = AudioClip::Deferred("FemaleHurray", [] { return Hooray(240, "FemaleHurray"); });
    return clip;
}

// An avatar turned to face the camera (-z). It carries its own collider (taps hit its
// root) and the teacher controller with "Forward", "Backward" and "Happy".
Teacher* Avatar(Object& root, CharacterType type, float x) {
    Teacher* t = BuildTeacher(root, type);
    Object* o = t->gameObject();
    o->transform.localPosition = {x, 0, 0};
    o->transform.SetLocalEulerAngles({0, 180, 0});
    return t;
}

std::shared_ptr<Texture2D> BlackboardTexture() {
    return Painter::PaintLater(Texture2D::Create(1024, 384, ColorHex(0x2E5E4E), "WelcomeBoard"), 1, [=](Painter& p) {
        // The middle shows between the two teachers' heads; the sides get chalk doodles.
        const char* line = "WELCOME!";
        float h = 80 * std::min(1.0f, 330 / Painter::TextWidth(line, 80));
        float w = Painter::TextWidth(line, h);
        Color chalk = ColorHex(0xFFFFFF, 0.85f);
        p.Text(line, {512 - w / 2, 190 - h / 2}, h, h * 0.12f, chalk);
        p.Text("ABC", {50, 300}, 60, 7, ColorHex(0xFFF59D, 0.8f));
        p.Text("1+2=3", {770, 300}, 56, 7, ColorHex(0xFFF59D, 0.8f));
        p.Line({60, 120}, {260, 130}, 5, chalk);
        p.Line({780, 110}, {960, 100}, 5, chalk);
    });
}

// A white rounded square for sliced buttons.
Sprite RoundedSprite() {
    static Sprite s = [] {
        auto tex = Painter::PaintLater(Texture2D::Create(96, 96, Colors::Clear, "MenuRounded"), 1, [](Painter& p) { p.RoundRect({0, 0}, {96, 96}, 32, Colors::White); });
        return Sprite(tex, {}, glm::vec4(40));
    }();
    return s;
}

Object* Prop(Object* parent, const char* name, MeshPtr mesh, Color color, glm::vec3 pos, glm::vec3 euler = {0, 0, 0}) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = pos;
    o->transform.SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(std::move(mesh), Material::Create(name, color));
    return o;
}

void BuildStage(Object* root) {
    Object* stage = Object::Create("Stage", root);
    Prop(stage, "Floor", MeshBuilder::Plane(10, 10), ColorHex(0xC8A27A), {0, 0, 1});
    Prop(stage, "Wall", MeshBuilder::Box({10, 5, 0.2f}), ColorHex(0xFFF3E0), {0, 2.5f, 2.6f});
    // The teachers stand in front of the board.
    Prop(stage, "BoardFrame", MeshBuilder::Box({3.35f, 1.28f, 0.06f}), ColorHex(0x8D6E63), {0, 1.95f, 2.47f});
    Object* board = Prop(stage, "Blackboard", MeshBuilder::Quad(3.2f, 1.2f), Colors::White, {0, 1.95f, 2.43f});
    board->GetComponent<MeshRenderer>()->material->SetMainTexture(BlackboardTexture());
    board->GetComponent<MeshRenderer>()->material->unlit = true;
    // A spot on the floor under each avatar.
    for (float x : {-kAvatarSpacing, kAvatarSpacing})
        Prop(stage, "Spot", MeshBuilder::Disc(0.45f), ColorHex(0xFFE082), {x, 0.01f, 0}, {90, 0, 0});
}
}  // namespace

CharacterSelection* BuildCharacterSelectionScreen(Object& parent) {
    Object* root = Object::Create("CharacterSelection", &parent);
    auto* cs = root->AddComponent<CharacterSelection>();

    Object* cam = Object::Create("Cam", root);
    cam->transform.localPosition = {0, 1.3f, -4.2f};
    cam->transform.SetLocalEulerAngles({4, 0, 0});
    auto* vcam = cam->AddComponent<VirtualCamera>();
    vcam->Priority = 30;
    vcam->fieldOfView = 60;
    cam->SetActive(false);
    cs->cam = Ref<Object>(cam);

    BuildStage(root);
    cs->maleTeach = Ref<Teacher>(Avatar(*root, CharacterType::Male, -kAvatarSpacing));
    cs->femaleTeach = Ref<Teacher>(Avatar(*root, CharacterType::Female, kAvatarSpacing));

    Canvas* canvas = Ui::CreateCanvas("Canvas", 30, root);
    Object* ui = canvas->gameObject();
    // The top 190 units stay clear for the HUD (cash and settings).
    Image* header = Ui::CreateImage(ui, "Header", RectLayout::At({0.5f, 1}, {0, -190}, {1080, 330}), ColorHex(0x1A237E, 0.88f));
    Text* title = Ui::CreateText(header->gameObject(), "Title", RectLayout::Centered({0, 55}, {1040, 150}),
                                 "CHOOSE YOUR TEACHER", 110, Colors::White);
    title->bold = true;
    title->bestFit = true;
    // One line that shrinks to fit: at a window twice the size the same words measure a few
    // pixels wider, and a wrap there would break the title in two.
    title->wrap = false;
    title->minFontSize = 80;
    Ui::CreateText(header->gameObject(), "Hint", RectLayout::Centered({0, -95}, {1000, 90}),
                   "Tap a teacher to step forward", 62, kGold);

    Button* confirm = Ui::CreateButton(ui, "ConfirmButton", RectLayout::At({0.5f, 0}, {0, 140}, {760, 200}),
                                       ColorHex(0x43A047), "CONFIRM", 104, Colors::White);
    confirm->GetComponent<Image>()->sprite = RoundedSprite();
    confirm->GetComponent<Image>()->type = Image::Type::Sliced;
    confirm->gameObject()->GetComponentInChildren<Text>(true)->bold = true;
    Ref<CharacterSelection> ref(cs);
    confirm->onClick.AddListener(cs, [ref] {
        if (CharacterSelection* c = ref.get()) c->Confirm();
    });
    confirm->gameObject()->SetActive(false);
    cs->confirmButton = Ref<Object>(confirm->gameObject());

    cs->confirmAudioClip = ConfirmChime();
    cs->maleHurrayAudioClip = MaleHooray();
    cs->femaleHurrayAudioClip = FemaleHooray();

    root->SetActive(false);
    return cs;
}
