/*
 * Runs the black overlay's fades on one shared instance, which Awake registers. The static fades
 * find it through `instance`, set the starting alpha, enable the canvas and leave the animation to
 * FadeAlpha, whose tween writes to the image. With no instance they only run the callback.
 */
#include "game/Transition.h"

#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

void Transition::Awake() {
    Transition* registered = instance.get();
    if (registered && registered != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = Ref<Transition>(this);
    Object::DontDestroyOnLoad(gameObject());
}

void Transition::SetAlpha(float a) {
    if (Image* img = blackImg.get()) img->color.a = a;
}

namespace {
// Fades run side by side: a new one never stops one that is running.
Tween FadeAlpha(Transition* t, float to, float duration) {
    // The closures hold a Ref to the image and check it at each step, so a missing image reads as
    // 0 and is not written.
    Ref<Image> img = t->blackImg;
    return Tween::To<float>(
               [img] { return img ? img->color.a : 0.0f; },
               [img](float a) {
                   if (Image* i = img.get()) i->color.a = a;
               },
               to, duration)
        .SetOwner(TweenLink(t));
}
}  // namespace

void Transition::FadeIn(std::function<void()> OnFadeIn, float fadeDuration) {
    Transition* t = instance.get();
    if (t) {
        t->SetAlpha(0);
        if (Canvas* c = t->canvas.get()) c->SetEnabled(true);
        FadeAlpha(t, 1, fadeDuration);
    }
    if (OnFadeIn) OnFadeIn();
}

void Transition::FadeOut(std::function<void()> OnFadeOut, float fadeDuration) {
    Transition* t = instance.get();
    if (!t) {
        if (OnFadeOut) OnFadeOut();
        return;
    }
    t->SetAlpha(1);
    if (Canvas* c = t->canvas.get()) c->SetEnabled(true);
    // The overlay is looked up again at completion; OnFadeOut is called whether or not it is still
    // there.
    Ref<Transition> self(t);
    FadeAlpha(t, 0, fadeDuration).OnComplete([self, OnFadeOut] {
        if (Transition* tr = self.get())
            if (Canvas* c = tr->canvas.get()) c->SetEnabled(false);
        if (OnFadeOut) OnFadeOut();
    });
}
