/*
 * Builds UI elements by creating an object, giving it a RectTransform, then adding and filling in
 * its components. The larger builders stack on the smaller ones: a button or scroll view starts
 * from CreateImage, and a switch is a configured slider. References between parts, such as a
 * slider's fill and handle, are wired here once the children exist, so a change to the child
 * structure has to change the wiring with it.
 */
#include "engine/ui/Ui.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILine.h"

namespace {
RectTransform* MakeRect(Object* parent, std::string name, const RectLayout& layout) {
    Object* o = Object::Create(std::move(name), parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->Apply(layout);
    return rt;
}
}  // namespace

Canvas* Ui::CreateCanvas(std::string name, int sortingOrder, Object* parent) {
    Object* o = Object::Create(std::move(name), parent);
    auto* rt = o->AddComponent<RectTransform>();
    // A root has no parent rect to stretch over, so no layout is applied to it.
    if (parent) rt->Apply(RectLayout::Stretch());
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->overrideSorting = parent != nullptr;
    return c;
}

RectTransform* Ui::CreateRect(Object* parent, std::string name, const RectLayout& layout) {
    return MakeRect(parent, std::move(name), layout);
}

Image* Ui::CreateImage(Object* parent, std::string name, const RectLayout& layout, Color color, Sprite sprite) {
    RectTransform* rt = MakeRect(parent, std::move(name), layout);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    return img;
}

Image* Ui::CreateFilledImage(Object* parent, std::string name, const RectLayout& layout, Color color,
                             Image::FillMethod method, Image::FillOrigin origin, float fillAmount) {
    Image* img = CreateImage(parent, std::move(name), layout, color);
    img->type = Image::Type::Filled;
    img->fillMethod = method;
    img->fillOrigin = origin;
    img->SetFillAmount(fillAmount);
    return img;
}

Text* Ui::CreateText(Object* parent, std::string name, const RectLayout& layout, std::string text, float fontSize,
                     Color color, TextAnchor alignment) {
    RectTransform* rt = MakeRect(parent, std::move(name), layout);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

Button* Ui::CreateButton(Object* parent, std::string name, const RectLayout& layout, Color color, std::string label,
                         float fontSize, Color labelColor) {
    Image* img = CreateImage(parent, std::move(name), layout, color);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    if (!label.empty()) CreateText(img->gameObject(), "Label", RectLayout::Stretch(), std::move(label), fontSize, labelColor);
    return b;
}

Slider* Ui::CreateSlider(Object* parent, std::string name, const RectLayout& layout, float minValue, float maxValue,
                         bool wholeNumbers, Color background, Color fill, Color handle) {
    Image* bg = CreateImage(parent, std::move(name), layout, background);
    Object* o = bg->gameObject();
    // Sampled once: the insets and the knob width below keep this height if the slider is resized
    // later.
    float h = bg->rectTransform()->GetRect().height;
    // The knob's centre travels between half a knob in from either end; the fill reaches
    // back over the left half knob so it starts at the track's left edge.
    RectTransform* fillArea = MakeRect(o, "Fill Area", RectLayout::Stretch(h * 0.5f, 0, h * 0.5f, 0));
    Image* fillImg = CreateImage(fillArea->gameObject(), "Fill", RectLayout::Stretch(), fill);
    fillImg->raycastTarget = false;
    // With h = 40 on a slider 400 wide, the fill area is 360. At half value the anchors span 180,
    // the extra 20 makes the fill 200, and with a centred pivot the shift of -10 puts its edges at
    // the track's left end and the knob's centre.
    fillImg->rectTransform()->sizeDelta = {h * 0.5f, 0};
    fillImg->rectTransform()->anchoredPosition = {-h * 0.25f, 0};
    RectTransform* handleArea = MakeRect(o, "Handle Slide Area", RectLayout::Stretch(h * 0.5f, 0, h * 0.5f, 0));
    RectLayout knob;
    // Both x anchors are equal and the y anchors span the height, so the knob stays h wide and
    // Slider moves it by changing x alone.
    knob.anchorMin = {0, 0};
    knob.anchorMax = {0, 1};
    knob.sizeDelta = {h, 0};
    Image* handleImg = CreateImage(handleArea->gameObject(), "Handle", knob, handle);

    auto* s = o->AddComponent<Slider>();
    s->fillRect = fillImg->rectTransform();
    s->handleRect = handleImg->rectTransform();
    // Awake would otherwise default to the background image; this puts the press tint on the knob.
    s->targetGraphic = handleImg;
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->wholeNumbers = wholeNumbers;
    // The limits have to be set by now, because the setter clamps against them.
    s->SetValueWithoutNotify(minValue);
    // Needed because the setter returns early when the value does not change: with limits 5 to 10
    // the stored 0 already reads as 5, so setting 5 draws nothing.
    s->UpdateVisuals();
    return s;
}

Slider* Ui::CreateSwitch(Object* parent, std::string name, const RectLayout& layout, bool on, Color background,
                         Color fill, Color handle) {
    Slider* s = CreateSlider(parent, std::move(name), layout, 0, 1, true, background, fill, handle);
    s->toggleOnTap = true;
    s->SetValueWithoutNotify(on ? 1.0f : 0.0f);
    s->UpdateVisuals();
    return s;
}

ScrollRect* Ui::CreateScrollView(Object* parent, std::string name, const RectLayout& layout, float contentWidth,
                                 Color background) {
    Image* view = CreateImage(parent, std::move(name), layout, background);
    Object* o = view->gameObject();
    o->AddComponent<Mask>();
    RectLayout c;
    c.anchorMin = {0, 0};
    c.anchorMax = {0, 1};
    // A left pivot keeps the left edge in place when the width changes, so wider content grows to
    // the right.
    c.pivot = {0, 0.5f};
    c.sizeDelta = {contentWidth, 0};
    RectTransform* content = MakeRect(o, "Content", c);
    auto* s = o->AddComponent<ScrollRect>();
    // viewport stays unset, so ScrollRect measures against this object's own rect.
    s->content = content;
    s->horizontal = true;
    s->vertical = false;
    return s;
}

UILine* Ui::CreateLine(Object* parent, std::string name, float thickness, Color color) {
    RectLayout l = RectLayout::Stretch();
    // Copying the pivot makes (0, 0) in the line the same spot as (0, 0) in the parent, which a
    // stretched rect with another pivot would not.
    if (parent)
        if (auto* prt = parent->GetComponent<RectTransform>()) l.pivot = prt->pivot;
    RectTransform* rt = MakeRect(parent, std::move(name), l);
    auto* line = rt->gameObject()->AddComponent<UILine>();
    line->thickness = thickness;
    line->color = color;
    return line;
}
