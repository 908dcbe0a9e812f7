/*
 * Each function builds one Tween::To from a getter, a setter, an end value and a duration, linked
 * to its target through TweenLink. Fill amount and scroll position go through the widget's own
 * methods, the other values straight into public fields. RegisterUiTweenAnimationKinds gives
 * TweenAnimation factories that look up the component and call these same functions.
 */
#include "engine/ui/UiTweens.h"

#include "engine/Object.h"
#include "engine/tween/TweenAnimation.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// The getters and setters capture raw pointers: a tween tied to its target never calls
// them once the target is gone.
namespace UiTweens {

Tween DOFillAmount(Image* image, float end, float duration) {
    if (!image) return {};
    return Tween::To<float>(
        TweenLink(image), [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, end,
        duration);
}

// Tweens all four channels as one vec4, alpha included, so a DOFade running on the same graphic
// would write the same alpha.
Tween DOColor(Graphic* graphic, Color end, float duration) {
    if (!graphic) return {};
    return Tween::To<glm::vec4>(
        TweenLink(graphic), [graphic] { return graphic->color; }, [graphic](glm::vec4 c) { graphic->color = c; }, end,
        duration);
}

// Reads and writes just color.a, so red, green and blue can be changed by other code while the
// fade runs.
Tween DOFade(Graphic* graphic, float alpha, float duration) {
    if (!graphic) return {};
    return Tween::To<float>(
        TweenLink(graphic), [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; },
        alpha, duration);
}

Tween DOAnchorPos(RectTransform* rect, glm::vec2 end, float duration) {
    if (!rect) return {};
    return Tween::To<glm::vec2>(
        TweenLink(rect), [rect] { return rect->anchoredPosition; },
        [rect](glm::vec2 p) { rect->anchoredPosition = p; }, end, duration);
}

// The end value is added to the anchor span in UiSpace::LayoutChild: with a span of 200, an end of
// -20 gives a width of 180. It equals the final size only where the anchors coincide.
Tween DOSizeDelta(RectTransform* rect, glm::vec2 end, float duration) {
    if (!rect) return {};
    return Tween::To<glm::vec2>(
        TweenLink(rect), [rect] { return rect->sizeDelta; }, [rect](glm::vec2 s) { rect->sizeDelta = s; }, end,
        duration);
}

Tween DOHorizontalNormalizedPos(ScrollRect* scroll, float end, float duration) {
    if (!scroll) return {};
    return Tween::To<float>(
        TweenLink(scroll), [scroll] { return scroll->horizontalNormalizedPosition(); },
        [scroll](float v) { scroll->SetHorizontalNormalizedPosition(v); }, end, duration);
}

}  // namespace UiTweens

// Fade and FillAmount take their end value from a.to.x alone, while Color uses the whole vector.
// An object without the needed component yields an empty Tween.
void RegisterUiTweenAnimationKinds() {
    TweenAnimation::RegisterKind(TweenKind::Fade, [](TweenAnimation& a) {
        auto* g = a.GetComponent<Graphic>();
        return g ? UiTweens::DOFade(g, a.to.x, a.duration) : Tween();
    });
    TweenAnimation::RegisterKind(TweenKind::FillAmount, [](TweenAnimation& a) {
        auto* img = a.GetComponent<Image>();
        return img ? UiTweens::DOFillAmount(img, a.to.x, a.duration) : Tween();
    });
    TweenAnimation::RegisterKind(TweenKind::Color, [](TweenAnimation& a) {
        auto* g = a.GetComponent<Graphic>();
        return g ? UiTweens::DOColor(g, Color(a.to), a.duration) : Tween();
    });
}
