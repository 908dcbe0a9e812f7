/*
 * Reads the slider when enabled and again late in each frame, so the colour and labels follow its
 * value however it was changed.
 */
#include "game/SwitchLook.h"

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void SwitchLook::Refresh() {
    Slider* s = slider.get();
    if (!s) return;
    // The halfway point decides, so a knob between the ends still shows one definite state.
    bool on = s->value() >= 0.5f;
    if (Image* t = track.get()) t->color = on ? onColor : offColor;
    if (Text* t = onText.get(); t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
    if (Text* t = offText.get(); t && t->gameObject()->activeSelf() == on) t->gameObject()->SetActive(!on);
}
