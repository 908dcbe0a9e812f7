/*
 * Builds the end-of-day unlock panel as a tree of hidden UI parts and hands the panel component
 * references to the ones it has to show, fill or move. The helpers at the top make the sprites,
 * sounds, labels and tiles, each sprite and sound being built once and shared. The builder sets
 * the panel's data first, because the strip's filler tiles are cut from it. It then lays out the
 * backdrop, three cards on the same spot, the strip and the continue button. Nothing is played or
 * shown here: the buttons only pass their clicks on to the panel.
 */
#include "content/NewGamePanelScreen.h"

#include <algorithm>
#include <string>

#include "content/GameSounds.h"
#include "content/Painter.h"
#include "content/kit/HudIcons.h"
#include "content/kit/UiKit.h"
#include "content/TaskIcons.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Ui.h"
#include "game/NewGamePanel.h"

namespace {
using S = SoundSynth;

const Color kGold = ColorHex(0xFFD54F);
const Color kCard = ColorHex(0x283593);
const Color kInk = ColorHex(0x1A237E);

// The strip: tiles of this pitch, the last three of which sit in the window at the end.
constexpr float kTile = 300;
// Half of this gap lies on each side of a tile, so the pitch is 300 + 30 = 330.
constexpr float kTileGap = 30;
constexpr float kPitch = kTile + kTileGap;
constexpr int kFillerTiles = 18;

// Places a box by its centre, measured from the parent's bottom left corner. Inside a card 920
// wide, an x of 460 is therefore the middle.
RectLayout Box(float cx, float cy, float w, float h) { return RectLayout::At({0, 0}, {cx, cy}, {w, h}, {0.5f, 0.5f}); }

using UiKit::RoundedSprite;

// Sliced drawing keeps the sprite's round corners at their own size however large the box is.
Image* RoundedImage(Object* parent, const std::string& name, const RectLayout& layout, Color c) {
    Image* img = Ui::CreateImage(parent, name, layout, c, RoundedSprite());
    img->type = Image::Type::Sliced;
    return img;
}

// A rounded outline: coverage of the outer rounded square less the inner one.
Sprite FrameSprite() {
    static Sprite s = [] {
        const int n = 128;
        auto tex = Texture2D::Create(n, n, Colors::Clear, "PanelFrame");
        // Signed distance from p to the edge of a rounded square centred on the origin, negative
        // inside. The first term measures outside the core square, the second inside it, and r
        // then pushes the edge outwards.
        auto rounded = [](glm::vec2 p, float half, float r) {
            glm::vec2 q = glm::abs(p) - glm::vec2(half - r);
            return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                glm::vec2 p{x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f};
                // Half a pixel either side of the edge fades from full to no coverage, which
                // smooths the outline. The outer square fills the texture (64 is half of 128) and
                // the inner one stops at 50, leaving a band 14 px wide on the straight sides.
                float outer = std::clamp(0.5f - rounded(p, 64, 30), 0.0f, 1.0f);
                float inner = std::clamp(0.5f - rounded(p, 50, 18), 0.0f, 1.0f);
                tex->SetPixel(x, y, Color(1, 1, 1, outer * (1 - inner)));
            }
        tex->Apply();
        // The border of 40 px holds the whole corner, whose inner curve ends 14 + 18 = 32 px from
        // the edge, so only straight band is stretched.
        return Sprite(tex, {}, glm::vec4(40));
    }();
    return s;
}

Sprite PadlockSprite() {
    static Sprite s = [] {
        // With a unit of 256 on a 256 px texture, the drawing coordinates run from 0 to 1. The
        // shackle is painted first so that the body, which reaches up to 0.54, covers the ends of
        // its legs at 0.5.
        auto tex = Painter::PaintLater(Texture2D::Create(256, 256, Colors::Clear, "PanelPadlock"), 256, [=](Painter& p) {
            p.Arc({0.5f, 0.58f}, {0.2f, 0.22f}, 0, 180, 0.07f, ColorHex(0xB0BEC5));
            // The legs carry on from the ends of the arc, at x = 0.5 - 0.2 and 0.5 + 0.2.
            p.Line({0.3f, 0.58f}, {0.3f, 0.5f}, 0.07f, ColorHex(0xB0BEC5));
            p.Line({0.7f, 0.58f}, {0.7f, 0.5f}, 0.07f, ColorHex(0xB0BEC5));
            p.RoundRect({0.18f, 0.08f}, {0.82f, 0.54f}, 0.07f, ColorHex(0xFFB300));
            p.Circle({0.5f, 0.34f}, 0.065f, ColorHex(0x5D4037));
            p.Rect({0.475f, 0.17f}, {0.525f, 0.32f}, ColorHex(0x5D4037));
        });
        return Sprite(tex);
    }();
    return s;
}

Sprite GiftSprite() {
    static Sprite s = [] {
        auto tex = Painter::PaintLater(Texture2D::Create(256, 256, Colors::Clear, "PanelGift"), 256, [=](Painter& p) {
            p.RoundRect({0.14f, 0.08f}, {0.86f, 0.6f}, 0.04f, ColorHex(0xE53935));
            p.RoundRect({0.1f, 0.56f}, {0.9f, 0.72f}, 0.04f, ColorHex(0xEF5350));
            // Later shapes cover earlier ones, so the ribbon must follow the box and the lid, and
            // the knot must follow both loops of the bow.
            p.Rect({0.44f, 0.08f}, {0.56f, 0.72f}, kGold);
            p.Ellipse({0.38f, 0.8f}, {0.12f, 0.07f}, kGold, 20);
            p.Ellipse({0.62f, 0.8f}, {0.12f, 0.07f}, kGold, -20);
            p.Circle({0.5f, 0.75f}, 0.05f, ColorHex(0xFFB300));
            p.Text("?", {0.42f, 0.22f}, 0.2f, 0.04f, Colors::White);
        });
        return Sprite(tex);
    }();
    return s;
}

// Best fit is off, so the text keeps the given size and the caller must leave room for it.
// UnlockedText turns it back on for itself.
Text* Label(Object* parent, const std::string& name, const RectLayout& layout, const std::string& text, float size,
            Color c, bool bold = true) {
    return UiKit::Label(parent, name, layout, text, size, c, {.bold = bold, .bestFit = false});
}

Button* BigButton(Object* parent, const std::string& name, const RectLayout& layout, Color color,
                  const std::string& label, float size) {
    Button* b = Ui::CreateButton(parent, name, layout, color, label, size, Colors::White);
    // The background image sits on the button's own object, while the text is on a child, hence
    // the two different lookups.
    b->GetComponent<Image>()->sprite = RoundedSprite();
    b->GetComponent<Image>()->type = Image::Type::Sliced;
    b->GetComponentInChildren<Text>(true)->bold = true;
    return b;
}

// A pop-in the panel plays each time it shows this part.
void PopWhenShown(Object* o) {
    auto* a = o->AddComponent<TweenAnimation>();
    a->id = "Appear";
    a->kind = TweenKind::Scale;
    a->useFrom = true;
    a->from = {0.6f, 0.6f, 0.6f, 0};
    a->to = {1, 1, 1, 0};
    a->duration = 0.3f;
    // OutBack runs a little past full size before it settles at 1, which gives the pop.
    a->ease = Ease::OutBack;
    // Without this the animation could start by itself instead of when the panel asks for it.
    a->autoPlay = false;
}

// Half a second of softened noise with a sine rising from 300 to 1200 Hz under it. Each layer gets
// its own envelope before mixing, and the level is set last because the sum of the two has a
// different peak.
AudioClipPtr WhooshClip() {
    static AudioClipPtr clip = AudioClip::Deferred("NewGameWhoosh", [] {
        auto s = S::Noise(0.5f, 0.6f, 21);
        S::LowPass(s, 1800);
        S::Envelope(s, 0.15f, 0.1f, 0.6f, 0.25f);
        auto rise = S::Sweep(300, 1200, 0.5f, Wave::Sine, 0.25f);
        S::Envelope(rise, 0.05f, 0.1f, 0.7f, 0.2f);
        S::Mix(s, rise);
        S::Normalize(s, 0.7f);
        return S::ToClip("NewGameWhoosh", s);
    });
    return clip;
}

// Two struck notes, the second entering 0.12 s after the first and ringing over it until 0.12 +
// 1.2 = 1.32 s. Normalizing comes after both are mixed, since they add up where they overlap.
AudioClipPtr UnlockChime() {
    static AudioClipPtr clip = AudioClip::Deferred("UnlockChime", [] {
        std::vector<S::Partial> partials{{1, 0.5f, 3}, {2, 0.3f, 4}, {3, 0.15f, 6}, {4.2f, 0.08f, 8}};
        S::Samples s;
        S::Mix(s, S::Partials(S::NoteFrequency(10), 1.0f, partials), 0);      // G5
        S::Mix(s, S::Partials(S::NoteFrequency(15), 1.2f, partials), 0.12f);  // C6
        S::Normalize(s, 0.8f);
        return S::ToClip("UnlockChime", s);
    });
    return clip;
}

// The strip's ratchet: a tick every 60 ms, made to loop.
AudioClipPtr TickLoop() {
    static AudioClipPtr clip = AudioClip::Deferred("StripTicks", [] {
        // The length must stay 8 ticks x 0.06 s = 0.48 s. The last tick starts at 0.42 s, so the
        // first one of the next round follows after the same 0.06 s and the loop has no audible
        // seam.
        S::Samples s = S::Silence(0.48f);
        for (int i = 0; i < 8; ++i) {
            auto tick = S::Tone(2400, 0.012f, Wave::Square, 0.3f);
            S::Envelope(tick, 0.001f, 0.008f, 0, 0.003f);
            S::Mix(s, tick, 0.06f * i);
        }
        return S::ToClip("StripTicks", s);
    });
    return clip;
}

// Puts a tile in slot `index`, counted from the left end of the strip's content and centred in
// height. Slot 0 has its centre at 15 + 150 = 165, slot 19 at 15 + 19 x 330 + 150 = 6435.
Image* Tile(Object* content, const std::string& name, int index, const Sprite& sprite) {
    Image* img = Ui::CreateImage(content, name, RectLayout::At({0, 0.5f}, {kTileGap / 2 + index * kPitch + kTile / 2, 0}, {kTile, kTile}, {0.5f, 0.5f}),
                                 Colors::White, sprite);
    img->raycastTarget = false;
    // A picture that is not square is fitted into the square tile without being stretched.
    img->preserveAspect = true;
    return img;
}
}  // namespace

std::vector<LevelSpriteData> UnlockStripData() {
    struct Entry {
        LevelType type;
        const char* name;
        bool byDefault;
        int price;
    };
    // The row order is kept in the result, and the filler tiles run through it in the same order.
    // Tasks owned from the start carry a price of 0.
    const Entry entries[] = {
        {LevelType::AskTheClass, "ASK THE CLASS", true, 0},
        {LevelType::SharpenThePencil, "SHARPEN THE PENCIL", true, 0},
        {LevelType::MarkTheBox, "MARK THE BOX", false, 40},
        {LevelType::CleanTheBoard, "CLEAN THE BOARD", false, 80},
        {LevelType::MonitorTheHall, "MONITOR THE HALL", false, 120},
        {LevelType::FindTheCheater, "FIND THE CHEATER", false, 180},
        {LevelType::BreakTheFight, "BREAK THE FIGHT", false, 250},
    };
    std::vector<LevelSpriteData> data;
    for (const Entry& e : entries) data.push_back({e.type, TaskIcons::Get(e.type), e.name, e.byDefault, e.price});
    return data;
}

NewGamePanel* BuildNewGamePanelScreen(Object& parent) {
    Object* root = Object::Create("NewGamePanel", &parent);
    auto* panel = root->AddComponent<NewGamePanel>();
    // Must come before the strip is built, because the filler tiles read their pictures from it.
    panel->data = UnlockStripData();
    Canvas* canvas = Ui::CreateCanvas("Canvas", 40, root);
    Object* ui = canvas->gameObject();
    // The click handlers hold this reference rather than the raw pointer, so a click that arrives
    // after the panel is gone finds null and does nothing.
    Ref<NewGamePanel> ref(panel);

    // The backdrop, with the title every state shares.
    Image* fade = Ui::CreateImage(ui, "FadePanel", RectLayout::Stretch(), ColorHex(0x0D1033, 0.86f));
    Object* f = fade->gameObject();
    // Below the cash pill (its bottom is 150 px from the top), with a margin at both sides.
    Label(f, "Title", Box(540, 1650, 1000, 160), "DAY COMPLETE!", 120, kGold);
    Label(f, "Subtitle", Box(540, 1525, 1000, 80), "Well done, teacher!", 64, Colors::White, false);
    // The cash over the backdrop, where the HUD shows it, so the price is seen leaving it.
    Image* cashBg = UiKit::RoundedPanel(f, "Cash", RectLayout::At({0, 1}, {30, -30}, {300, 120}, {0, 1}),
                                        ColorHex(0x1B5E20, 0.92f));
    cashBg->raycastTarget = false;
    UiKit::Picture(cashBg->gameObject(), "Coin", RectLayout::At({0, 0.5f}, {12, 0}, {92, 92}, {0, 0.5f}),
                   HudIcons::Coin());
    // The left inset of 110 clears the coin, whose right edge is at 12 + 92 = 104. A long amount
    // shrinks rather than wrapping to a second line.
    Text* cash = UiKit::Label(cashBg->gameObject(), "CashText", RectLayout::Stretch(110, 0, 16, 0), "$0", 70,
                              Colors::White, {.wrap = false, .minScale = 0.6f});
    panel->cashText = Ref<Text>(cash);
    f->SetActive(false);
    panel->fadePanel = Ref<Object>(f);

    // Paid: the new task is waiting behind the new-game button.
    Image* buttonCard = RoundedImage(ui, "NewGameButtonPanel", Box(540, 980, 920, 860), kCard);
    Object* bc = buttonCard->gameObject();
    Label(bc, "Heading", Box(460, 760, 860, 120), "NEW TASK READY!", 80, kGold);
    Ui::CreateImage(bc, "Gift", Box(460, 515, 320, 320), Colors::White, GiftSprite())->raycastTarget = false;
    // The text is a placeholder. The panel gets the reference so that the real price can be put
    // in.
    panel->paidPriceText = Ref<Text>(Label(bc, "Price", Box(460, 305, 860, 90), "PRICE $0", 72, Colors::White));
    BigButton(bc, "NewGameButton", Box(460, 150, 700, 180), ColorHex(0x43A047), "UNLOCK", 100)
        ->onClick.AddListener(panel, [ref] {
            if (NewGamePanel* p = ref.get()) p->NewGameButton();
        });
    PopWhenShown(bc);
    // Hidden only after its children are made and wired. The panel turns the card on through the
    // reference stored next.
    bc->SetActive(false);
    panel->newGameButtonPanel = Ref<Object>(bc);

    // Not enough cash: the price of the next task.
    Image* priceCard = RoundedImage(ui, "NewGamePricePanel", Box(540, 980, 920, 860), kCard);
    Object* pc = priceCard->gameObject();
    Label(pc, "Heading", Box(460, 760, 860, 120), "NEXT TASK", 100, Colors::White);
    Ui::CreateImage(pc, "Padlock", Box(460, 530, 300, 300), Colors::White, PadlockSprite())->raycastTarget = false;
    Label(pc, "UnlockFor", Box(460, 330, 860, 90), "UNLOCKS FOR", 64, ColorHex(0xC5CAE9));
    Text* price = Label(pc, "Price", Box(460, 200, 860, 180), "$0", 170, kGold);
    panel->newGamePrice = Ref<Text>(price);
    Label(pc, "Hint", Box(460, 60, 860, 70), "Earn more in class!", 54, Colors::White, false);
    PopWhenShown(pc);
    pc->SetActive(false);
    panel->newGamePricePanel = Ref<Object>(pc);

    // Everything unlocked.
    Image* soonCard = RoundedImage(ui, "CommingSoonPanel", Box(540, 980, 920, 700), kCard);
    Object* sc = soonCard->gameObject();
    Label(sc, "Heading", Box(460, 530, 860, 150), "COMING SOON", 110, kGold);
    Text* soonText = Label(sc, "Text", Box(460, 280, 840, 240),
                           "Every task is unlocked.\nNew tasks are on the way!", 60, Colors::White, false);
    // The text has two lines, set slightly apart.
    soonText->lineSpacing = 1.1f;
    PopWhenShown(sc);
    sc->SetActive(false);
    panel->commingSoonPanel = Ref<Object>(sc);

    // The strip: pictures race by and stop on the new task.
    Object* strip = Ui::CreateRect(ui, "NewGameUnlockPanel", RectLayout::Stretch())->gameObject();
    // The heading has its own reference, so it can be switched separately from the rest of the
    // strip.
    panel->stripHeading =
        Ref<Object>(Label(strip, "Heading", Box(540, 1320, 1000, 120), "UNLOCKING...", 96, Colors::White)->gameObject());
    // 18 fillers and the three final tiles make 21 slots, 21 x 330 = 6930 px of content. The
    // window is 3 x 330 = 990 px wide, so at the far end it shows 5940 to 6930, exactly the last
    // three slots.
    int tiles = kFillerTiles + 3;
    ScrollRect* scroll = Ui::CreateScrollView(strip, "Strip", Box(540, 1000, 3 * kPitch, kTile + 60), tiles * kPitch,
                                              ColorHex(0x000000, 0.35f));
    scroll->horizontal = false;   // the strip is a show, not a control
    // No leftover speed may carry the content on once the animation has set its final position.
    scroll->inertia = false;
    scroll->GetComponent<Image>()->raycastTarget = false;
    Object* content = scroll->content->gameObject();
    for (int i = 0; i < kFillerTiles; ++i) {
        // The index wraps round the list: with 7 entries, tile 7 shows entry 0 again and tile 17
        // shows entry 3. The list must not be empty, which the fixed table in UnlockStripData
        // ensures.
        const LevelSpriteData& d = panel->data[static_cast<size_t>(i) % panel->data.size()];
        Tile(content, "Tile" + std::to_string(i), i, d.levelSprite);
    }
    // The last three tiles start without a picture, since the task to unlock is not known yet.
    // They are handed to the panel to be filled.
    panel->itemBehind = Ref<Image>(Tile(content, "ItemBehind", kFillerTiles, {}));
    // This slot's centre, 6435, is the middle of the window's final 5940 to 6930, so the new task
    // stops right inside the frame. Changing the number of tiles after it would break that.
    panel->itemToUnlock = Ref<Image>(Tile(content, "ItemToUnlock", kFillerTiles + 1, {}));
    panel->itemAhead = Ref<Image>(Tile(content, "ItemAhead", kFillerTiles + 2, {}));
    // A child of the strip and not of the scrolled content, so it stays still while the tiles
    // pass. It is 50 px larger than a tile, 25 px on each side.
    Image* frame = Ui::CreateImage(strip, "Frame", Box(540, 1000, kTile + 50, kTile + 50), kGold, FrameSprite());
    frame->type = Image::Type::Sliced;
    frame->raycastTarget = false;
    panel->scroll = Ref<ScrollRect>(scroll);
    Text* name = Label(strip, "UnlockedText", Box(540, 700, 1040, 150), "", 116, kGold);
    // Task names differ a lot in length, so a long one may shrink from 116 down to 90 to fit the
    // width.
    name->bestFit = true;
    name->minFontSize = 90;
    name->gameObject()->SetActive(false);
    panel->unlockedText = Ref<Text>(name);
    strip->SetActive(false);
    panel->newGameUnlockPanel = Ref<Object>(strip);
    // The run goes from the left end of the content to the right end. By the curve below, 45% of
    // the time covers 70% of the way, about 4158 of the 5940 px, and the remaining 55% is spent on
    // the last 1782 px.
    panel->startScroll = 0;
    panel->endScroll = 1;
    panel->scrollAnimDuration = 3;
    // Fast at first, then a long slow-down onto the new task.
    panel->animCurve = AnimationCurve{{0, 0, Interpolation::Linear}, {0.45f, 0.7f, Interpolation::Smooth},
                                      {1, 1, Interpolation::Smooth}};

    // A child of the canvas and not of a card, so the same button serves whichever card is up. Its
    // top edge, 250 + 95 = 345, stays below the cards.
    Button* cont = BigButton(ui, "TapToContinueButton", Box(540, 250, 720, 190), ColorHex(0xFB8C00), "CONTINUE", 96);
    cont->onClick.AddListener(panel, [ref] {
        if (NewGamePanel* p = ref.get()) p->TapToContinueButton();
    });
    PopWhenShown(cont->gameObject());
    cont->gameObject()->SetActive(false);
    panel->tapToContinueButton = Ref<Object>(cont->gameObject());

    const GameSounds& sounds = GameSounds::Get();
    panel->newLevelClip = sounds.fanfare;
    panel->newLevelButtonClip = WhooshClip();
    panel->unlockClip = UnlockChime();
    // The source sits on the root, which stays active, so hiding the strip does not disable it.
    // The clip is far shorter than the run and has to loop.
    auto* ticks = root->AddComponent<AudioSource>();
    ticks->clip = TickLoop();
    ticks->loop = true;
    panel->scrollAudio = Ref<AudioSource>(ticks);
    return panel;
}
