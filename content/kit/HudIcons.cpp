/*
 * Draws small icons on clear 128-pixel textures, in coordinates from 0 to 1. Each function asks
 * the texture cache for its picture by name and passes along the callback that makes it. The names
 * must differ, or two icons would share one texture.
 */
#include "content/kit/HudIcons.h"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "content/Painter.h"
#include "content/kit/TextureCache.h"

namespace HudIcons {

std::shared_ptr<Texture2D> Bell() {
    return TextureCache::Get("HudBell", [] {
        return Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "HudBell"), 128, [](Painter& p) {
            // The dome: a rounded top flaring out to a lip.
            std::vector<glm::vec2> dome = Painter::ArcPoints({0.5f, 0.56f}, {0.26f, 0.26f}, 0, 180, 20);
            // The arc ends at the left, so the added points go down the left side, across the
            // bottom and up the right; another order would make the outline cross itself.
            dome.push_back({0.2f, 0.38f});
            dome.push_back({0.12f, 0.26f});
            dome.push_back({0.88f, 0.26f});
            dome.push_back({0.8f, 0.38f});
            p.Polygon(dome, Colors::White);
            p.RoundRect({0.08f, 0.2f}, {0.92f, 0.29f}, 0.04f, Colors::White);
            p.Circle({0.5f, 0.14f}, 0.08f, Colors::White);    // clapper
            p.Circle({0.5f, 0.85f}, 0.06f, Colors::White);    // the ring on top
        });
    });
}

std::shared_ptr<Texture2D> Gear() {
    return TextureCache::Get("HudGear", [] {
        return Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "HudGear"), 128, [](Painter& p) {
            const glm::vec2 c{0.5f, 0.5f};
            for (int i = 0; i < 8; ++i) {
                float a = glm::radians(45.0f * i);
                glm::vec2 dir{std::cos(a), std::sin(a)};
                // Teeth start 0.2 from the centre, which keeps the hub's hole open, and the ring
                // is painted over their inner ends.
                p.Line(c + dir * 0.2f, c + dir * 0.42f, 0.15f, Colors::White);
            }
            p.Ring(c, 0.22f, 0.18f, Colors::White);   // the hub, with its hole
        });
    });
}

std::shared_ptr<Texture2D> Coin() {
    return TextureCache::Get("HudCoin", [] {
        return Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "HudCoin"), 128, [](Painter& p) {
            p.Circle({0.5f, 0.5f}, 0.46f, ColorHex(0xE0A800));
            p.Circle({0.5f, 0.5f}, 0.38f, ColorHex(0xFFD54F));
            float w = Painter::TextWidth("$", 0.44f);
            // A height of 0.44 starting from y 0.28 puts the sign's middle at 0.5.
            p.Text("$", {0.5f - w / 2, 0.28f}, 0.44f, 0.07f, ColorHex(0xB07800));
        });
    });
}

std::shared_ptr<Texture2D> Spinner() {
    return TextureCache::Get("HudSpinner", [] {
        return Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "HudSpinner"), 128, [](Painter& p) {
            const int dots = 10;
            for (int i = 0; i < dots; ++i) {
                // The first dot is at the top and each next one 36 degrees clockwise. k falls from
                // 1 to 0.1, taking alpha from 1 to 0.235 and the radius from 0.1 to 0.055.
                float a = glm::radians(90.0f - 36.0f * i);
                float k = 1.0f - float(i) / dots;
                Color c = Colors::White;
                c.a = 0.15f + 0.85f * k;
                p.Circle({0.5f + 0.36f * std::cos(a), 0.5f + 0.36f * std::sin(a)}, 0.05f + 0.05f * k, c);
            }
        });
    });
}

std::shared_ptr<Texture2D> Star() {
    return TextureCache::Get("HudStar", [] {
        return Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "HudStar"), 128, [](Painter& p) {
            p.Polygon(Painter::StarPoints({0.5f, 0.48f}, 0.48f, 0.2f, 5, 90), Colors::White);
        });
    });
}

}  // namespace HudIcons
