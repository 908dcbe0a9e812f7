#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/render/Texture2D.h"

// Procedural textures made once per key and shared by every level built after, so a level
// that is built again (the next day) paints nothing.
class TextureCache {
public:
    // The texture under `key`, made by `make` the first time.
    static std::shared_ptr<Texture2D> Get(const std::string& key, const std::function<std::shared_ptr<Texture2D>()>& make);
    // A rounded card w x h pixels, optionally with an edge of another colour.
    static std::shared_ptr<Texture2D> RoundedTile(int w, int h, float radius, Color fill, Color edge = Colors::Clear,
                                                  float edgeWidth = 0);
};
