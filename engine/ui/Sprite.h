#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/Texture2D.h"
#include "engine/ui/Rect.h"

// A picture for an Image: a texture, optionally a sub-rectangle of it (pixels, origin at
// the bottom left) and nine-slice borders (left, bottom, right, top, in sprite pixels).
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;                 // empty: the whole texture
    glm::vec4 border{0};

    Sprite() = default;
    Sprite(std::shared_ptr<Texture2D> tex, Rect r = {}, glm::vec4 b = glm::vec4(0))
        : texture(std::move(tex)), rect(r), border(b) {}

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const Sprite& o) const { return texture == o.texture && rect == o.rect && border == o.border; }

    Rect PixelRect() const {
        if (!texture) return {};
        if (rect.width > 0 && rect.height > 0) return rect;
        return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    // Texture coordinates of the sprite's rectangle: x, y of the minimum corner, then size.
    Rect UvRect() const {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
        Rect p = PixelRect();
        float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        return {p.x / w, p.y / h, p.width / w, p.height / h};
    }
};
