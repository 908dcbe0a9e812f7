#pragma once
#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/tween/Tween.h"

class Graphic;
class Image;
class RectTransform;
class ScrollRect;

// Tweens of UI values on top of Tween::To. Each is tied to its target by Ref: it stops,
// without callbacks, once the target is destroyed. A null target gives an empty handle.
namespace UiTweens {
Tween DOFillAmount(Image* image, float end, float duration);
Tween DOColor(Graphic* graphic, Color end, float duration);
// Only the alpha of the colour.
Tween DOFade(Graphic* graphic, float alpha, float duration);
Tween DOAnchorPos(RectTransform* rect, glm::vec2 end, float duration);
Tween DOSizeDelta(RectTransform* rect, glm::vec2 end, float duration);
Tween DOHorizontalNormalizedPos(ScrollRect* scroll, float end, float duration);
}  // namespace UiTweens

// Teaches TweenAnimation the UI kinds (Fade, FillAmount, Color); the engine calls it once.
void RegisterUiTweenAnimationKinds();
