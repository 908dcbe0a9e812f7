/*
 * Holds a surface's settings and its named textures, floats and colours in maps keyed by property
 * name. Lookups use find, so asking for a missing name adds no entry and returns a fallback.
 */
#include "engine/render/Material.h"

Material::Material(std::string n, Color c) : name(std::move(n)), color(c) {}

std::shared_ptr<Material> Material::Create(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    // Null is never stored, which lets HasTexture test only for the key.
    if (texture) textures_[property] = std::move(texture);
    else textures_.erase(property);
}

const std::shared_ptr<Texture2D>& Material::GetTexture(const std::string& property) const {
    // The getter returns a reference, so a miss needs an empty pointer that outlives the call.
    static const std::shared_ptr<Texture2D> none;
    auto it = textures_.find(property);
    return it == textures_.end() ? none : it->second;
}

bool Material::HasTexture(const std::string& property) const { return textures_.count(property) != 0; }

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}
