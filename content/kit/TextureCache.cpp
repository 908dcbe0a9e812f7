/*
 * Keeps painted textures in one process-wide map, so a key that has been filled is served from
 * memory. RoundedTile turns its arguments into a key and hands Get a maker that runs just on a
 * miss.
 */
#include "content/kit/TextureCache.h"

#include <cstdio>
#include <map>

#include "content/Painter.h"

namespace {
std::map<std::string, std::shared_ptr<Texture2D>>& Made() {
    static std::map<std::string, std::shared_ptr<Texture2D>> made;
    return made;
}
}  // namespace

std::shared_ptr<Texture2D> TextureCache::Get(const std::string& key,
                                             const std::function<std::shared_ptr<Texture2D>()>& make) {
    std::shared_ptr<Texture2D>& tex = Made()[key];
    // A maker that returns null leaves an empty slot, so the next request for that key tries
    // again.
    if (!tex) tex = make();
    return tex;
}

std::shared_ptr<Texture2D> TextureCache::RoundedTile(int w, int h, float radius, Color fill, Color edge, float edgeWidth) {
    char key[192];
    std::snprintf(key, sizeof key, "RoundedTile %d %d %g %g %g %g %g %g %g %g %g %g", w, h, radius, fill.r, fill.g,
                  fill.b, fill.a, edge.r, edge.g, edge.b, edge.a, edgeWidth);
    return Get(key, [&] {
        return Painter::PaintLater(Texture2D::Create(w, h, Colors::Clear, "RoundedTile"), 1, [=](Painter& p) {
            if (edgeWidth > 0) {
                p.RoundRect({0, 0}, {float(w), float(h)}, radius, edge);
                // With w = h = 100, edgeWidth 4 and radius 20, the fill spans 4 to 96 with radius
                // 16, keeping both curves concentric.
                p.RoundRect({edgeWidth, edgeWidth}, {w - edgeWidth, h - edgeWidth}, radius - edgeWidth, fill);
            } else {
                p.RoundRect({0, 0}, {float(w), float(h)}, radius, fill);
            }
        });
    });
}
