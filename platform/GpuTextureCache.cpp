/*
 * Keeps one GL texture for each Texture2D in use, keyed by address, and uploads again when the
 * owner, version, filter or wrap mode changes. Get returns the GL name, leaving the plain white
 * texture to stand in for anything that cannot be uploaded. After an upload it lets the Texture2D
 * release its pixels and stamps the entry, so equal stamps mean equal contents. Collect and Clear
 * delete GL names and, like Get, need the current context.
 */
#include "platform/GpuTextureCache.h"

#include "engine/render/Texture2D.h"
#include "platform/GpuStamp.h"
#include "platform/MipLevels.h"

namespace {
// Compares control blocks rather than addresses, so a new texture at a freed one's address is told
// apart.
bool SameOwner(const std::weak_ptr<Texture2D>& a, const std::shared_ptr<Texture2D>& b) {
    return !a.owner_before(b) && !b.owner_before(a) && !a.expired();
}

// The smaller levels made on the CPU: a GPU mipmap pass is a blit with shaders of its own,
// which a software renderer compiles at the first upload (most of the splash's start-up).
void UploadMipLevels(const uint8_t* base, int w, int h, bool sameSize) {
    MipLevel next{w, h, {}};
    const uint8_t* src = base;
    // Runs until both sides are 1, as a complete mipmap chain must: 8x2 gives 4x1, 2x1 and 1x1 as
    // levels 1 to 3.
    for (int level = 1; next.width > 1 || next.height > 1; ++level) {
        next = HalveRgba(src, next.width, next.height);
        if (sameSize)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, next.width, next.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            next.rgba.data());
        else
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, next.width, next.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         next.rgba.data());
        // The assignment above replaced the buffer `src` pointed into, so it must be set again
        // before the next level.
        src = next.rgba.data();
    }
}
}  // namespace

// Made on first use and kept outside `entries_`, so Collect leaves it alone and only Clear deletes
// it. It is bound here only when created.
GLuint GpuTextureCache::White() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

GLuint GpuTextureCache::Get(const std::shared_ptr<Texture2D>& texture, uint64_t frame, uint64_t* stamp) {
    // Cleared first so that each early return of the white texture reports 0.
    if (stamp) *stamp = 0;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return White();
    // GL reads width * height * 4 bytes from the pointer it is given, so a buffer of another size
    // must not reach the upload.
    const Texture2D& t = *texture;
    // (Pixels let go after their upload are painted again only when needed.)
    if (t.hasPixels() && t.data().size() != static_cast<size_t>(t.width()) * t.height() * 4) return White();
    Entry& e = entries_[texture.get()];
    bool same = SameOwner(e.owner, texture);
    if (e.id && !same) {
        glDeleteTextures(1, &e.id);
        e = Entry{};
    }
    if (!e.id) glGenTextures(1, &e.id);
    // Bound even when nothing has changed, so each call that gets this far alters the active
    // texture unit's binding.
    glBindTexture(GL_TEXTURE_2D, e.id);
    if (!same || e.version != t.version() || e.linear != t.linearFilter || e.repeat != t.repeat) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage can be refilled in place only if every level already exists at this size. The
        // filter must match too: a texture uploaded as nearest has no smaller levels, so turning
        // linear on has to allocate them. A changed wrap mode needs no new storage.
        const bool sameSize = same && e.width == t.width() && e.height == t.height() && e.linear == t.linearFilter;
        if (sameSize)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.data().data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.data().data());
        if (t.linearFilter) UploadMipLevels(t.data().data(), t.width(), t.height(), sameSize);
        // The mipmapped filter samples correctly only with a full chain, which is why the levels
        // are uploaded just for linear textures.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.linearFilter ? GL_LINEAR : GL_NEAREST);
        GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        e.width = t.width();
        e.height = t.height();
        e.version = t.version();
        e.linear = t.linearFilter;
        e.repeat = t.repeat;
        e.owner = texture;
        e.stamp = NextGpuStamp();
        ++uploads_;
        // Art that can be painted again needs no copy in memory beside the GPU's.
        texture->ReleasePixels();
    }
    e.lastUsed = frame;
    if (stamp) *stamp = e.stamp;
    return e.id;
}

void GpuTextureCache::Collect(uint64_t frame, uint64_t maxIdleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Unsigned like the frame counter, so `frame` must never run behind `lastUsed`; an entry
        // exactly `maxIdleFrames` old is still kept.
        if (it->second.owner.expired() || frame - it->second.lastUsed > maxIdleFrames) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuTextureCache::Clear() {
    for (auto& [t, e] : entries_)
        if (e.id) glDeleteTextures(1, &e.id);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    // Zeroed so that White can build a new one after a Clear.
    white_ = 0;
}
