#pragma once
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Sprite.h"

class Button;
class Image;
class Object;
class Text;
class TweenAnimation;

// The builders every screen and task template uses, with one set of defaults, so labels,
// buttons and banners look and behave the same everywhere. Sizes are reference-canvas
// units (1080 x 1920).
namespace UiKit {

struct LabelStyle {
    bool bold = true;
    bool wrap = true;
    bool bestFit = true;        // shrinks to fit, down to minScale of the size
    float minScale = 0.8f;
};

// A text label (bold, wrapping, shrinking a little to fit by default).
Text* Label(Object* parent, const std::string& name, const RectLayout& at, const std::string& text, float size,
            Color color, const LabelStyle& style = {});
// A one-line bold title that shrinks to fit rather than wrap.
Text* Title(Object* parent, const std::string& name, const RectLayout& at, const std::string& text, float size,
            Color color);
// A picture that lets taps through.
Image* Picture(Object* parent, const std::string& name, const RectLayout& at, std::shared_ptr<Texture2D> tex,
               Color color = Colors::White);
// A plain panel that lets taps through (a backdrop).
Image* Backdrop(Object* parent, const std::string& name, const RectLayout& at, Color color);

// The shared rounded 9-slice sprite, and a panel drawn with it.
Sprite RoundedSprite();
Image* RoundedPanel(Object* parent, const std::string& name, const RectLayout& at, Color color);

// A rounded button with a bold white label ("Label" child).
Button* BigButton(Object* parent, const std::string& name, const RectLayout& at, Color color,
                  const std::string& label, float size = 80);

// A ribbon banner (shadow, white edge, fill, shaded bold text) that pops in with its
// "Open" TweenAnimation: `stays` pops in and stays, otherwise it pops, holds and shrinks
// away by itself (1.5 s). Starts inactive, at scale 0.
Ref<TweenAnimation> PopBanner(Object* parent, const std::string& name, glm::vec2 centre, glm::vec2 size,
                              const std::string& text, float fontSize, Color fill, Color ink, bool stays);

// A hint pill above the banner ad's strip: a bold title and a smaller line under it, with a
// gentle endless pulse. Starts inactive.
Object* HintPill(Object* parent, const std::string& name, const std::string& title, const std::string& subtitle,
                 float y = 125);

// The "an ad is loading" spinner on a rewarded-ad button: placed at `at` inside `mark`'s
// parent, shown instead of `mark` while no rewarded ad is ready. Put it on the ad mark that
// shows only when the button goes through an ad.
Object* AdWaitSpinner(Object* mark, const RectLayout& at, Color color = Colors::White);

}  // namespace UiKit
