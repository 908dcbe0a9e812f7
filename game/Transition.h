#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"

class Canvas;
class Image;

// The full-screen black fade over every change of level. One instance survives scene
// loads; a later one destroys itself. Only the alpha of the black image is animated.
class Transition : public Component {
public:
    static inline Ref<Transition> instance;
    Ref<Canvas> canvas;
    Ref<Image> blackImg;

    // Darkens the screen over `fadeDuration`; OnFadeIn runs at once, not when it is black.
    static void FadeIn(std::function<void()> OnFadeIn, float fadeDuration);
    // Clears the screen over `fadeDuration`, then disables the overlay and calls OnFadeOut.
    static void FadeOut(std::function<void()> OnFadeOut, float fadeDuration);

    void Awake() override;

private:
    void SetAlpha(float a);
};
