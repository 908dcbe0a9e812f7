/*
 * Builds ready-styled UI pieces by creating plain elements through Ui and then overriding their
 * font, sprite and raycast settings. The larger builders stack the smaller ones: a banner is made
 * of backdrops and titles, a hint pill of a backdrop, a title and a text. Animated pieces get a
 * TweenAnimation configured here and are handed back inactive, so the caller decides when they
 * appear. Rounded panels and buttons share one sprite that is created on first use.
 */
#include "content/kit/UiKit.h"

#include <algorithm>

#include "content/Painter.h"
#include "content/kit/HudIcons.h"
#include "content/kit/Palette.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/RewardedAdWait.h"

namespace UiKit {
namespace {
// Pops in past full size, settles, holds, and shrinks away: a verdict that clears itself.
float PopHoldAway(float t) {
    // Over the banner's 1.5 s this peaks at 0.21 s, is settled by 0.36 s, holds until 1.2 s and
    // reaches zero at the end. InBack first dips below zero, so the banner swells slightly before
    // it shrinks.
    if (t < 0.14f) return 1.15f * EaseValue(Ease::OutQuad, t / 0.14f);
    if (t < 0.24f) return 1.15f - 0.15f * EaseValue(Ease::InOutQuad, (t - 0.14f) / 0.1f);
    if (t < 0.8f) return 1;
    return 1 - EaseValue(Ease::InBack, (t - 0.8f) / 0.2f);
}
// Pops in and stays.
float PopStay(float t) {
    // Over 0.55 s the 1.15 peak falls at about 0.3 s, and the second half eases back to exactly 1.
    if (t < 0.55f) return 1.15f * EaseValue(Ease::OutQuad, t / 0.55f);
    return 1.15f - 0.15f * EaseValue(Ease::InOutQuad, (t - 0.55f) / 0.45f);
}
}  // namespace

Text* Label(Object* parent, const std::string& name, const RectLayout& at, const std::string& text, float size,
            Color color, const LabelStyle& style) {
    Text* t = Ui::CreateText(parent, name, at, text, size, color);
    t->bold = style.bold;
    t->wrap = style.wrap;
    t->bestFit = style.bestFit;
    // The floor follows the requested size: 50 with the default minScale may shrink to 40.
    t->minFontSize = size * style.minScale;
    return t;
}

Text* Title(Object* parent, const std::string& name, const RectLayout& at, const std::string& text, float size,
            Color color) {
    Text* t = Ui::CreateText(parent, name, at, text, size, color);
    t->bold = true;
    t->bestFit = true;
    // Sizes up to 90 keep their full size as the floor, so they do not shrink. A size of 100 may
    // drop to 90, and from 120 upwards the three-quarter rule wins: 160 may drop to 120.
    t->minFontSize = std::max(std::min(90.0f, size), size * 0.75f);
    t->wrap = false;
    return t;
}

Image* Picture(Object* parent, const std::string& name, const RectLayout& at, std::shared_ptr<Texture2D> tex,
               Color color) {
    Image* img = Ui::CreateImage(parent, name, at, color, Sprite(std::move(tex)));
    img->raycastTarget = false;
    return img;
}

Image* Backdrop(Object* parent, const std::string& name, const RectLayout& at, Color color) {
    Image* img = Ui::CreateImage(parent, name, at, color);
    img->raycastTarget = false;
    return img;
}

Sprite RoundedSprite() {
    static Sprite s = [] {
        auto tex = Painter::PaintLater(Texture2D::Create(96, 96, Colors::Clear, "PanelRounded"), 1,
                                  [](Painter& p) { p.RoundRect({0, 0}, {96, 96}, 32, Colors::White); });
        // The 40-pixel border is wider than the 32-pixel corner radius, so the curves stay out of
        // the stretched parts, which leaves a 16-pixel middle to stretch.
        return Sprite(tex, {}, glm::vec4(40));
    }();
    return s;
}

Image* RoundedPanel(Object* parent, const std::string& name, const RectLayout& at, Color color) {
    Image* img = Ui::CreateImage(parent, name, at, color, RoundedSprite());
    img->type = Image::Type::Sliced;
    return img;
}

Button* BigButton(Object* parent, const std::string& name, const RectLayout& at, Color color, const std::string& label,
                  float size) {
    Button* b = Ui::CreateButton(parent, name, at, color, label, size, Colors::White);
    auto* img = b->gameObject()->GetComponent<Image>();
    img->sprite = RoundedSprite();
    img->type = Image::Type::Sliced;
    // Passing true includes inactive children, so the label is styled even when the button is
    // built under a hidden parent.
    if (Text* t = b->gameObject()->GetComponentInChildren<Text>(true)) {
        t->bold = true;
        t->bestFit = true;
        t->minFontSize = size * 0.7f;
    }
    return b;
}

Ref<TweenAnimation> PopBanner(Object* parent, const std::string& name, glm::vec2 centre, glm::vec2 size,
                              const std::string& text, float fontSize, Color fill, Color ink, bool stays) {
    RectTransform* r = Ui::CreateRect(parent, name, RectLayout::Centered(centre, size));
    Object* o = r->gameObject();
    // Layers are created back to front, with the offset dark copy of the text just before the real
    // one. Changing the order changes what covers what.
    Backdrop(o, "Shadow", RectLayout::Stretch(-6, -18, -6, 6), Palette::Shadow);
    Backdrop(o, "Edge", RectLayout::Stretch(-8, -8, -8, -8), Colors::White);
    Backdrop(o, "Ribbon", RectLayout::Stretch(), fill);
    Title(o, "Shade", RectLayout::Stretch(24, -8, 16, 0), text, fontSize, ColorHex(0x000000, 0.3f));
    Title(o, "Label", RectLayout::Stretch(20, 0, 20, 0), text, fontSize, ink);

    o->transform.localScale = glm::vec3(0);   // hidden until opened
    auto* open = o->AddComponent<TweenAnimation>();
    open->id = "Open";
    open->kind = TweenKind::Scale;
    open->useFrom = true;
    // Going from 0 to 1 makes the curve's output the scale itself, so a curve value of 1.15 shows
    // the banner at 115%.
    open->from = {0, 0, 0, 1};
    open->to = {1, 1, 1, 1};
    open->duration = stays ? 0.55f : 1.5f;
    open->curve = stays ? EaseFunction(PopStay) : EaseFunction(PopHoldAway);
    open->autoPlay = false;
    o->SetActive(false);
    // The caller has to activate the object and play this tween. A Ref is returned so that the
    // handle expires with the banner.
    return Ref<TweenAnimation>(open);
}

Object* HintPill(Object* parent, const std::string& name, const std::string& title, const std::string& subtitle,
                 float y) {
    Image* pill = Backdrop(parent, name, RectLayout::At({0.5f, 0}, {0, y}, {860, 190}), Palette::Hint);
    Object* o = pill->gameObject();
    Title(o, "Title", RectLayout::At({0.5f, 1}, {0, -12}, {820, 110}), title, 90, Palette::Gold);
    Text* sub = Ui::CreateText(o, "Subtitle", RectLayout::At({0.5f, 0}, {0, 14}, {820, 64}), subtitle, 54, Colors::White);
    sub->bestFit = true;
    sub->minFontSize = 40;
    auto* pulse = o->AddComponent<TweenAnimation>();
    pulse->id = "Pulse";
    pulse->kind = TweenKind::Scale;
    pulse->useFrom = true;
    pulse->from = {1, 1, 1, 1};
    pulse->to = {1.06f, 1.06f, 1, 1};
    pulse->duration = 0.6f;
    pulse->ease = Ease::InOutSine;
    // Yoyo runs each 0.6 s leg back the other way, so one full pulse takes 1.2 s and has no jump
    // at the loop.
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    o->SetActive(false);
    return o;
}

Object* AdWaitSpinner(Object* mark, const RectLayout& at, Color color) {
    // The waiting component sits on the parent because the mark itself gets hidden, and components
    // on an inactive object receive no updates.
    Object* holder = mark->transform.parent() ? mark->transform.parent()->gameObject() : mark;
    Image* spin = Picture(holder, "AdLoading", at, HudIcons::Spinner(), color);
    auto* wait = holder->AddComponent<RewardedAdWait>();
    wait->readyMark = Ref<Object>(mark);
    wait->spinner = Ref<Object>(spin->gameObject());
    spin->gameObject()->SetActive(false);
    return spin->gameObject();
}

}  // namespace UiKit
