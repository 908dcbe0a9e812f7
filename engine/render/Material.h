#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/render/Texture2D.h"

// How a surface is drawn. Shared between renderers (a shared_ptr), so changing a
// material changes every object that uses it.
//
// What the platform renderer honours:
// - colour = `color` x the "_MainTex" texel (when set) x the mesh's vertex colour;
// - when a texture named `maskTextureName` is set, its green channel (0..1) mixes
//   `maskColor` over that colour, scaled by maskColor's alpha (dirt and chalk masks);
// - `unlit` skips lighting; `transparent` draws after opaque objects, blended by alpha;
// - `emission`, when set, is added after lighting;
// - `overlay` draws after everything else without a depth test (an X-ray look).
class Material {
public:
    explicit Material(std::string name = "", Color color = Colors::White);
    static std::shared_ptr<Material> Create(std::string name = "", Color color = Colors::White);
    // A copy that can be changed without touching the original (textures stay shared).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    Color color = Colors::White;
    bool unlit = false;
    bool transparent = false;
    bool overlay = false;
    bool doubleSided = false;
    std::optional<Color> emission;
    std::string maskTextureName = "_MaskTex";
    Color maskColor = Colors::Clear;

    static constexpr const char* MainTex = "_MainTex";

    // Null clears the slot.
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    // Null when the slot is empty.
    const std::shared_ptr<Texture2D>& GetTexture(const std::string& property) const;
    bool HasTexture(const std::string& property) const;
    const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }

    const std::shared_ptr<Texture2D>& mainTexture() const { return GetTexture(MainTex); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(MainTex, std::move(texture)); }

    // Named scalar and colour values for renderer features without a field of their own.
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property, float fallback = 0) const;
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    Color GetColor(const std::string& property, Color fallback = Colors::White) const;

private:
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;
