#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

class Texture2D;

// GL textures of the Texture2Ds drawn, uploaded again whenever the texture's version
// changes (Apply). Entries die with their Texture2D.
class GpuTextureCache {
public:
    GpuTextureCache() = default;
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;
    ~GpuTextureCache() { Clear(); }

    // The GL texture for `texture` (null: the 1x1 white texture); `stamp`, when asked, is the
    // upload it holds (0 for the white texture).
    GLuint Get(const std::shared_ptr<Texture2D>& texture, uint64_t frame, uint64_t* stamp = nullptr);
    GLuint White();
    void Collect(uint64_t frame, uint64_t maxIdleFrames = 600);
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t uploads() const { return uploads_; }

private:
    struct Entry {
        GLuint id = 0;
        int width = 0, height = 0;
        uint64_t version = 0;
        bool linear = true, repeat = false;
        std::weak_ptr<Texture2D> owner;
        uint64_t lastUsed = 0;
        uint64_t stamp = 0;
    };
    std::unordered_map<const Texture2D*, Entry> entries_;
    GLuint white_ = 0;
    size_t uploads_ = 0;
};
